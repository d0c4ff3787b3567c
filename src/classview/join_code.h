#pragma once
#include <string>
#include <string_view>

namespace kelvara {

// A random six-digit join code, made anew for each start of the class view.
std::string NewJoinCode();

// Whether a code given by a viewer is the join code, in a time that does not depend on
// where they differ.
bool JoinCodeMatches(std::string_view given, std::string_view code);

} // namespace kelvara

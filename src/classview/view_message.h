#pragma once
#include <string>
#include <string_view>

namespace kelvara {

// The few pieces of JSON the class view sends, without a library.
void AppendJsonString(std::string& out, std::string_view utf8);
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, long long value);

} // namespace kelvara

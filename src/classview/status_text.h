#pragma once
#include <string>

namespace kelvara {

// What the status line ends with while the class view runs, UTF-8:
// " – Klassenansicht: 3 verbunden".
std::string ClassViewStatusSuffix(int viewers);

} // namespace kelvara

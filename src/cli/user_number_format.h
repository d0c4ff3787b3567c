#pragma once
#include "common/number_format.h"

namespace kelvara::cli {

// The number format of the user's locale (LC_ALL, LC_NUMERIC, LANG; on Windows the
// regional settings) for the numbers a person reads. The C library itself is left to
// write numbers with a point.
NumberFormat UserNumberFormat();

} // namespace kelvara::cli

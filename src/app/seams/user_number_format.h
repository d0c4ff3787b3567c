#pragma once
#include "common/number_format.h"

namespace kelvara::gui {

// The number format of the user's locale as Qt knows it (the system's on every platform,
// unless the application chose another default) for the numbers the user reads: the
// text copy, the X-Y voltage panels, the program's clock.
NumberFormat UserNumberFormat();

} // namespace kelvara::gui

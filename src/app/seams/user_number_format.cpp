#include "app/seams/user_number_format.h"

#include <QLocale>

#include "widgets/text.h"

namespace kelvara::gui {

NumberFormat UserNumberFormat() {
    // A separator that Windows-1252 cannot hold in one byte falls back to the point.
    const std::string point = ToCp1252(QLocale().decimalPoint());
    if (point.size() != 1 || point[0] == '?') return PlainNumbers;
    return NumberFormat{point[0]};
}

} // namespace kelvara::gui

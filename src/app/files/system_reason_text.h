#pragma once
#include <QString>

namespace kelvara::gui {

// A reason Qt gives for a failed file operation (QFileDevice::errorString, which is the
// C library's text of the errno, or Qt's translation of a few of them) as the command
// line words it: German on a German desktop, whether or not the C library's or Qt's
// translations are installed. A text that is no errno's stays as it is.
QString GermanReason(const QString& qtReason);

} // namespace kelvara::gui

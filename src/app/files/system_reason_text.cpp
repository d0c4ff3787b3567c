/*
 * Works backwards from an error text to its errno: GermanReason tries the numbers from 1 upward,
 * Names compares the text with Qt's and the C library's wordings for each, and SystemReason words
 * the first match anew.
 */
#include "app/files/system_reason_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

#include "common/system_reason.h"

namespace kelvara::gui {

namespace {

// The errno values qt_error_string words itself, in its translation context.
struct QtWorded {
    int errnum;
    const char* english;
};
constexpr QtWorded kQtWorded[] = {
    {EACCES, "Permission denied"},
    {EMFILE, "Too many open files"},
    {ENOENT, "No such file or directory"},
    {ENOSPC, "No space left on device"},
};

bool Names(const QString& reason, int errnum) {
    for (const QtWorded& w : kQtWorded)
        if (w.errnum == errnum &&
            (reason == QLatin1String(w.english) || reason == QCoreApplication::translate("QIODevice", w.english)))
            return true;
    if (reason == QString::fromLocal8Bit(std::strerror(errnum))) return true;
#ifndef _WIN32
    // Matches the untranslated C text even when the process runs in another locale. Made once, on
    // the first call that gets this far, and kept until the process ends.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c && reason == QString::fromLocal8Bit(::strerror_l(errnum, c))) return true;
#endif
    return false;
}

} // namespace

QString GermanReason(const QString& qtReason) {
    // The errno values of Linux and Windows lie below 200.
    for (int e = 1; e < 200; ++e)
        if (Names(qtReason, e)) return QString::fromStdString(SystemReason(e));
    // No number matched, so the caller still gets a usable text.
    return qtReason;
}

} // namespace kelvara::gui

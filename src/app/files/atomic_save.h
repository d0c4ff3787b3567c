#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace kelvara::gui {

// The one way the program writes a user's file whole: into a temporary file beside it
// (a QSaveFile), every write checked, renamed over the old file only once everything is
// written and flushed, so an old file survives any failure. Returns the reason of a
// failure in German, empty when the file is saved. write gets the open device and
// returns false, with its own reason in why or none, when it could not write everything.
// A name with bytes that are no UTF-8 (see FileNameFromBytes) is saved under those bytes.
QString SaveAtomically(const QString& path, const std::function<bool(QIODevice& out, QString& why)>& write);

// The bytes, written whole.
QString SaveBytesAtomically(const QString& path, const QByteArray& bytes);

} // namespace kelvara::gui

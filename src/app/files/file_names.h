#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvara::gui {

// A file name given as bytes, as a Unix command line gives it. Valid UTF-8 reads as
// QFile::decodeName reads it; a byte that is not part of valid UTF-8 (a Windows-1252 name
// from old media) is kept as the code point U+DC00 + byte, which NativeFileName turns back
// into the same byte, so the file opens under the name given.
QString FileNameFromBytes(const QByteArray& raw);
// The bytes to open a file by: QFile::encodeName, kept bytes as they came.
QByteArray NativeFileName(const QString& name);
// The name as the window title shows it: a kept byte as its Windows-1252 character.
QString ShownFileName(const QString& name);

// The arguments after the program's name, as given. On Windows Qt reads them as UTF-16
// from the system; elsewhere they are the bytes of argv.
QStringList CommandLineArguments(int argc, char** argv);

} // namespace kelvara::gui

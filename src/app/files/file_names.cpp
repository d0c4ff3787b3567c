/*
 * Carries file names between raw bytes and QString without losing bytes that are no UTF-8.
 * FileNameFromBytes cuts the bytes into well-formed runs, which Qt decodes, and stray bytes, each
 * stored as a lone low surrogate. IsKeptByte finds those marks again, for NativeFileName to
 * restore the bytes and for ShownFileName to make them readable. Well-formed UTF-8 never decodes
 * to a lone surrogate, so a mark cannot be mistaken for decoded text.
 */
#include "app/files/file_names.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdint>

#include "widgets/text.h"

namespace kelvara::gui {

namespace {

// The byte 0xE4, for example, is kept as U+DCE4.
constexpr char16_t kKeptByteBase = 0xDC00;

// The length of the well-formed UTF-8 sequence at p, 0 when there is none.
int Utf8SequenceLength(const unsigned char* p, qsizetype left) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    int len = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) { len = 2; least = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { len = 3; least = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { len = 4; least = 0x10000; }
    else return 0;
    if (left < len) return 0;
    // Keeps the payload bits of the lead byte: for len 2 the mask is 0x1F, so 0xC3 gives 3, and a
    // following 0xA4 makes it 0xE4.
    uint32_t cp = lead & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms as well: 0xC0 0x80 would give 0, below the least value 0x80 of two
    // bytes.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// A low surrogate of its own in the range of the bytes 0x80..0xFF; one that ends a pair
// is half of a real character.
bool IsKeptByte(const QString& name, qsizetype i) {
    const char16_t c = name[i].unicode();
    if (c < kKeptByteBase + 0x80 || c > kKeptByteBase + 0xFF) return false;
    return i == 0 || !name[i - 1].isHighSurrogate();
}

} // namespace

QString FileNameFromBytes(const QByteArray& raw) {
    QString name;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < raw.size();) {
        const int len = Utf8SequenceLength(bytes + i, raw.size() - i);
        if (len > 0) {
            i += len;
            continue;
        }
        name += QFile::decodeName(raw.mid(runStart, i - runStart));
        name += QChar(static_cast<char16_t>(kKeptByteBase + bytes[i]));
        // Steps over the one stray byte only, so 0xE4 followed by "b" becomes U+DCE4 and a normal
        // "b".
        runStart = ++i;
    }
    return name + QFile::decodeName(raw.mid(runStart));
}

QByteArray NativeFileName(const QString& name) {
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsKeptByte(name, i)) continue;
        out += QFile::encodeName(name.mid(runStart, i - runStart));
        out += static_cast<char>(name[i].unicode() - kKeptByteBase);
        runStart = i + 1;
    }
    return out + QFile::encodeName(name.mid(runStart));
}

QString ShownFileName(const QString& name) {
    QString shown;
    for (qsizetype i = 0; i < name.size(); ++i)
        shown += IsKeptByte(name, i) ? FromCp1252(std::string(1, static_cast<char>(name[i].unicode() - kKeptByteBase)))
                                     : QString(name[i]);
    return shown;
}

QStringList CommandLineArguments(int argc, char** argv) {
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    return arguments;
#else
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << FileNameFromBytes(QByteArray(argv[i]));
    return arguments;
#endif
}

} // namespace kelvara::gui

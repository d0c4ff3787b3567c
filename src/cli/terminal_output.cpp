/*
 * Turns text into UTF-8 fit for a terminal and writes the output window's lines to standard
 * output. Window lines come from Windows-1252 and are masked only when visible is set; names are
 * arbitrary bytes, so they are repaired into valid UTF-8 first and then masked whatever the
 * destination.
 */
#include "cli/terminal_output.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/checked_output.h"
#include "common/cp1252.h"

namespace kelvara::cli {

namespace {

// UTF-8 text with its control characters shown: C0 and DEL in caret notation, C1 as
// U+FFFD; layout keeps tab, line end and form feed as they are.
std::string ShownControls(const std::string& text, bool layout) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (layout && (c == '\t' || c == '\n' || c == '\f')) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            out.push_back('^');
            // Flipping bit 6 gives the caret character: ESC 0x1B becomes 0x5B, '[', and DEL 0x7F
            // becomes 0x3F, '?'.
            out.push_back(static_cast<char>(c ^ 0x40));
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += "\xEF\xBF\xBD"; // U+0080..U+009F
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The length of the UTF-8 sequence at text[i], 0 when it is none.
size_t Utf8Length(const std::string& text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    unsigned lowest = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2, lowest = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, lowest = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, lowest = 0x10000;
    else return 0;
    if (i + n > text.size()) return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    unsigned code = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        code = code << 6 | (t & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the last code point: E0 80 80 has the
    // right shape but decodes to 0, below 0x800.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

} // namespace

std::string TerminalText(const std::string& cp1252Line, bool visible) {
    const std::string text = Cp1252ToUtf8(cp1252Line);
    return visible ? ShownControls(text, true) : text;
}

std::string TerminalName(const std::string& bytes) {
    std::string valid;
    valid.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            valid.push_back(static_cast<char>(c));
            ++i;
        } else if (const size_t n = Utf8Length(bytes, i)) {
            valid.append(bytes, i, n);
            i += n;
        } else {
            valid += "\xEF\xBF\xBD";
            // Only one byte is given up, so the next is tried afresh: C3 41 becomes U+FFFD and
            // then 'A'.
            ++i;
        }
    }
    // Masking comes second because ShownControls takes 0xC2 and a following byte below 0xA0 as one
    // C1 character, which holds only in valid UTF-8. A line end in a name becomes ^J.
    return ShownControls(valid, false);
}

bool StdoutIsTerminal() {
#ifdef _WIN32
    return ::_isatty(::_fileno(stdout)) != 0;
#else
    return ::isatty(STDOUT_FILENO) == 1;
#endif
}

void TerminalOutput::Clear() { WriteStandardLine("\f"); }

void TerminalOutput::Append(const std::string& line) { WriteStandardLine(TerminalText(line, visible)); }

} // namespace kelvara::cli

#include "cli/terminal_output.h"

#include <cstdio>

#include "cli/console_text.h"
#include "common/cp1252.h"

namespace kelvara::cli {

std::string TerminalText(const std::string& cp1252Line, bool visible) {
    const std::string text = Cp1252ToUtf8(cp1252Line);
    if (!visible) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == '\n' || c == '\f') {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            out.push_back('^');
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

bool StdoutIsTerminal() { return StartedOnTerminal(1); } // the console relay turns it into a pipe

void TerminalOutput::Clear() {
    std::fputs("\f\n", stdout);
    std::fflush(stdout);
}

void TerminalOutput::Append(const std::string& line) {
    const std::string text = TerminalText(line, visible);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelvara::cli

#include "cli/terminal_output.h"

#include <cstdio>

#include "common/cp1252.h"

namespace kelvara::cli {

void TerminalOutput::Clear() {
    std::fputs("\f\n", stdout);
    std::fflush(stdout);
}

void TerminalOutput::Append(const std::string& line) {
    const std::string text = Cp1252ToUtf8(line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelvara::cli

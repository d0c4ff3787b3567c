/*
 * Asks a yes-or-no question and reads the whole answer line, so that nothing of it is left over
 * for the next question.
 */
#include "cli/terminal_user_prompt.h"

#include <cctype>
#include <string>

#include "common/cp1252.h"

namespace kelvara::cli {

bool TerminalUserPrompt::AskYesNo(const std::string& text, const std::string& caption) {
    std::fprintf(out, "%s: %s [j/n] ", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
    std::fflush(out);
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) line += static_cast<char>(c);
    // Only the first non-blank character decides: " Ja" is yes, an empty line is no.
    const auto first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && std::tolower(static_cast<unsigned char>(line[first])) == 'j';
}

} // namespace kelvara::cli

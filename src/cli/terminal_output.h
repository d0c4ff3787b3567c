#pragma once
#include <string>

#include "program/output_lines.h"

namespace kelvara::cli {

// A line of the output window in UTF-8 for standard output. On a terminal (visible),
// control characters other than tab and form feed would act on the terminal (retitle,
// clear, move the cursor), so they are shown instead: C0 and DEL in caret notation
// ("^["), the C1 characters that Windows-1252's undefined bytes become as U+FFFD.
// In a file or pipe the bytes stay as they are.
std::string TerminalText(const std::string& cp1252Line, bool visible);

// A name from the user or the file system (bytes, UTF-8 as a rule) as it goes into a
// message: control characters in caret notation as above, C1 characters and bytes that
// are no UTF-8 as U+FFFD, wherever the message goes, since a message is read on a terminal.
std::string TerminalName(const std::string& bytes);

// Whether standard output is a terminal.
bool StdoutIsTerminal();

// The output window on standard output: each line in UTF-8 as soon as it is written,
// "Neues Blatt" as a form feed on a line of its own.
class TerminalOutput final : public OutputLines {
public:
    explicit TerminalOutput(bool visibleControls = StdoutIsTerminal()) : visible(visibleControls) {}
    void Clear() override;
    void Append(const std::string& line) override;

private:
    bool visible;
};

} // namespace kelvara::cli

#pragma once
#include "program/output_lines.h"

namespace kelvara::cli {

// The output window on standard output: each line in UTF-8 as soon as it is written,
// "Neues Blatt" as a form feed on a line of its own.
class TerminalOutput final : public OutputLines {
public:
    void Clear() override;
    void Append(const std::string& line) override;
};

} // namespace kelvara::cli

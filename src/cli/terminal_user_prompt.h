#pragma once
#include <cstdio>

#include "hardware/platform/user_prompt.h"

namespace kelvara::cli {

// The search's questions on a terminal: "confirm" stands for the held Ctrl key; each
// question goes to `out` with its caption and is answered with a line on `in`, "j" for
// yes. Anything else, or the end of the input, is no.
class TerminalUserPrompt final : public UserPrompt {
public:
    TerminalUserPrompt(bool confirm, std::FILE* in, std::FILE* out) : confirm(confirm), in(in), out(out) {}
    bool CtrlHeld() override { return confirm; }
    bool AskYesNo(const std::string& text, const std::string& caption) override;

private:
    bool confirm;
    std::FILE* in;
    std::FILE* out;
};

} // namespace kelvara::cli

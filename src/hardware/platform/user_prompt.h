#pragma once
#include <string>

namespace kelvara {

// What the core may ask of the user: whether the Ctrl key is held, and a modal question
// with the buttons Yes and No. Texts are Windows-1252 bytes.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual bool CtrlHeld() = 0;
    // True when Yes was pressed.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// For hosts without a user at the keys: Ctrl is never held, so nothing is ever asked.
class NoUserPrompt final : public UserPrompt {
public:
    bool CtrlHeld() override { return false; }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

} // namespace kelvara

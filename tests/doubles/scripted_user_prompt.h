#pragma once
#include <deque>
#include <string>
#include <vector>

#include "hardware/platform/user_prompt.h"

namespace kelvara {

// Test double: Ctrl held or not as set; the questions are answered from a queue (No once
// it runs dry) and remembered.
class ScriptedUserPrompt final : public UserPrompt {
public:
    struct Question {
        std::string text;
        std::string caption;
    };

    bool ctrlHeld = false;
    std::deque<bool> answers;
    std::vector<Question> asked;

    bool CtrlHeld() override { return ctrlHeld; }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        asked.push_back({text, caption});
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
};

} // namespace kelvara

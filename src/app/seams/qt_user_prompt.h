#pragma once
#include <QObject>

#include "hardware/platform/user_prompt.h"

class QWidget;

namespace kelvara::gui {

// The user prompt of the window: the live Ctrl key and a modal Yes/No message box over
// the window that owns it.
class QtUserPrompt final : public QObject, public UserPrompt {
    Q_OBJECT
public:
    explicit QtUserPrompt(QWidget* window);
    bool CtrlHeld() override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;

private:
    QWidget* window;
};

} // namespace kelvara::gui

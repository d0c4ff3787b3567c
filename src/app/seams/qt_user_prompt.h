#pragma once
#include <QObject>
#include <QString>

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
    // How wide a question box must be for its title to show whole.
    static int TitleWidth(const QString& title);

private:
    QWidget* window;
};

} // namespace kelvara::gui

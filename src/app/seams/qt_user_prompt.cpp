#include "app/seams/qt_user_prompt.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "widgets/text.h"

namespace kelvara::gui {

QtUserPrompt::QtUserPrompt(QWidget* w) : QObject(w), window(w) {}

// Asks the platform, not the last input event: the search runs inside one handler,
// where no key event arrives.
bool QtUserPrompt::CtrlHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

bool QtUserPrompt::AskYesNo(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, FromCp1252(caption), FromCp1252(text), QMessageBox::Yes | QMessageBox::No,
                    window);
    // Qt ships no German button texts unless its translations are installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace kelvara::gui

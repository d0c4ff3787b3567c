#include "app/seams/qt_user_prompt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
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

int QtUserPrompt::TitleWidth(const QString& title) {
    constexpr int kTitleBarButtons = 120;
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarButtons;
}

bool QtUserPrompt::AskYesNo(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, FromCp1252(caption), FromCp1252(text), QMessageBox::Yes | QMessageBox::No,
                    window);
    // Qt ships no German button texts unless its translations are installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(QMessageBox::Yes);
    // The question is short; the caption names the box found and must not be cut off in
    // the title bar, beside the title bar's own buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec() == QMessageBox::Yes;
}

} // namespace kelvara::gui

#pragma once
#include <QWidget>
#include <memory>

#include "app/seams/memo_lines.h"
#include "program/runner.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace kelvara::gui {

class DeviceUseHandOver;
class GuiStepHandOver;
class ProgramPage;
class Station;

// The "RUN" tab of the command tabs (TabSheet19): the controls of a program run and
// the output window. Appended as the last tab of the program page's PageControl2 and
// shown first; it runs that page's program list.
class RunTab : public QWidget {
    Q_OBJECT
public:
    RunTab(Station& station, ProgramPage& program);
    ~RunTab() override;

    // FormCreate: the runner, created suspended.
    void CreateRunner();
    // FormDestroy: suspends the runner and ends its thread before the controls go.
    void FormDestroy();

    Runner* runner() const { return Runner1.get(); }

    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr; // "Programm"
    QPushButton* ButtonRUN = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* Label2 = nullptr; // "Turbo"
    QSlider* RxSlider1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

public slots:
    void ButtonRUNClick();
    void RxSlider1Change(int value);
    void CheckBox2Click();

private:
    class ButtonCaption;
    class ListPopupMenu;

    Station& station;
    ProgramPage& program;
    std::unique_ptr<MemoLines> memoLines;
    std::unique_ptr<ButtonCaption> buttonCaption;
    std::unique_ptr<ListPopupMenu> popupMenu;
    std::unique_ptr<GuiStepHandOver> handOver;
    std::unique_ptr<DeviceUseHandOver> deviceUse; // steps wait while a search holds the box
    std::unique_ptr<Runner> Runner1;
};

} // namespace kelvara::gui

#pragma once
#include <QWidget>
#include <memory>

#include "app/seams/list_box_lines.h"

class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;

namespace kelvara::gui {

class CommandTabs;
class MultiLineTabs;
class ProgramEditor;
class ProgramFiles;
class Station;

// Page "Programm": the program list above, the command tabs below, a splitter between.
// The command tabs and the RUN tab are added by their own classes.
class ProgramPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgramPage(Station& station);
    ~ProgramPage() override;

    QListWidget* ListBox1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    MultiLineTabs* PageControl2Rows = nullptr; // the rows of PageControl2's tabs
    QMenu* PopupMenu1 = nullptr;

    // The program list as the core sees it.
    LineList& lines() { return *listLines; }

    // The list's right-click menu opens only while this is on; a run switches it off.
    void SetPopupMenuAutoPopup(bool on) { autoPopup = on; }
    // During a run the marked line is painted by the list's delegate; the list's own
    // selection follows when the run stops.
    void HoldListSelection(bool hold) { listLines->HoldSelection(hold); }
    bool PopupMenuAutoPopup() const { return autoPopup; }

    // The interpreter's ResetRun(0), called after "&Neu" and after a program file was
    // loaded so that the next step begins the program; tells runReset after it.
    void ResetRun();

    // FormShow's part: the choice boxes on their first items, a new program with "ENDE."
    // selected, the file dialogs in the executable's folder.
    void SetUpNewProgram();

    CommandTabs& commandTabs() { return *tabs; }
    ProgramEditor& editor() { return *programEditor; }
    ProgramFiles& files() { return *programFiles; }

signals:
    void runReset();

private:
    Station& station;
    std::unique_ptr<ListBoxLines> listLines;
    std::unique_ptr<CommandTabs> tabs;
    ProgramEditor* programEditor = nullptr;
    ProgramFiles* programFiles = nullptr;
    bool autoPopup = true;
};

} // namespace kelvara::gui

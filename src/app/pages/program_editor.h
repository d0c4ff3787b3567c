#pragma once
#include <QObject>

class QListWidget;

namespace kelvara {
class LineList;
}

namespace kelvara::gui {

class CommandTabs;

// The program list's editing: "&OK" of every command tab, the Delete key and "Zeile
// Löschen", and the double click that brings a line back into its tab.
class ProgramEditor : public QObject {
    Q_OBJECT
public:
    ProgramEditor(QListWidget* listBox1, LineList& lines, CommandTabs& tabs, QObject* parent = nullptr);

public slots:
    void Button1Click();
    void Lschen2Click();
    void ListBox1DblClick();

public:
    void ListBox1KeyUp(int key);
    void ShowLineInTabs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCurrentLine();

    QListWidget* listBox;
    LineList& lines;
    CommandTabs& tabs;
};

} // namespace kelvara::gui

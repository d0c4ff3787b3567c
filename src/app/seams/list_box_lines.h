#pragma once
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "program/line_list.h"

class QListWidget;

namespace kelvara::gui {

// The program list ListBox1 as the core's line list. The list widget keeps the lines;
// this only translates (Windows-1252 <-> Unicode) and maps current line and selection.
class ListBoxLines final : public LineList {
public:
    explicit ListBoxLines(QListWidget* list);
    ~ListBoxLines() override;

    int Count() const override;
    std::string Line(int index) const override;
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    void Clear() override;
    int CurrentLine() const override;
    void SetCurrentLine(int index) override;
    bool IsSelected(int index) const override;
    void SetSelected(int index, bool selected) override;
    void ClearSelection() override;

    // While held (during a run), the lines selected from code are kept here and painted
    // by the list's delegate as selected, instead of going through the list's selection
    // model step by step; the user's own clicks still count. Letting go selects them in
    // the list in one go.
    void HoldSelection(bool hold);
    bool Holding() const { return holding; }
    // What a held row shows; only meaningful while holding.
    bool HeldSelected(int row) const;

    QListWidget* widget() const { return list; }

private:
    // Shows the held lines changed since the last time, once per frame rather than per step.
    void ShowHeld();

    QListWidget* list;
    bool holding = false;
    std::vector<char> held;
    std::vector<int> changed; // rows to paint again; all of them when it runs over
    int follow = -1;          // the line last selected from code, to be kept in view
    QPointer<QTimer> frame; // the list's child: it may go first
    QMetaObject::Connection userSelection;
};

} // namespace kelvara::gui

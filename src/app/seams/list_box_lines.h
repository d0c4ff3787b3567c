#pragma once
#include "program/line_list.h"

class QListWidget;

namespace kelvara::gui {

// The program list ListBox1 as the core's line list. The list widget keeps the lines;
// this only translates (Windows-1252 <-> Unicode) and maps current line and selection.
class ListBoxLines final : public LineList {
public:
    explicit ListBoxLines(QListWidget* list) : list(list) {}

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

    QListWidget* widget() const { return list; }

private:
    QListWidget* list;
};

} // namespace kelvara::gui

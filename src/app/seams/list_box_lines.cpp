#include "app/seams/list_box_lines.h"

#include <QItemSelectionModel>
#include <QListWidget>

#include "widgets/text.h"

namespace kelvara::gui {

int ListBoxLines::Count() const { return list->count(); }

std::string ListBoxLines::Line(int index) const {
    const QListWidgetItem* item = list->item(index);
    return item ? ToCp1252(item->text()) : std::string();
}

void ListBoxLines::Insert(int index, const std::string& text) {
    if (index < 0) index = 0;
    if (index > list->count()) index = list->count();
    list->insertItem(index, FromCp1252(text));
}

void ListBoxLines::Delete(int index) {
    if (index < 0 || index >= list->count()) return;
    delete list->takeItem(index);
}

void ListBoxLines::Clear() { list->clear(); }

int ListBoxLines::CurrentLine() const { return list->currentRow(); }

void ListBoxLines::SetCurrentLine(int index) {
    // Moving the focus must not change the selection, which the callers set themselves.
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

bool ListBoxLines::IsSelected(int index) const {
    const QListWidgetItem* item = list->item(index);
    return item && item->isSelected();
}

// A line selected from code is the one the user is to look at: the line marked during a
// run, a new line's place, the first line of a loaded program.
void ListBoxLines::SetSelected(int index, bool selected) {
    QListWidgetItem* item = list->item(index);
    if (!item) return;
    item->setSelected(selected);
    if (selected) list->scrollToItem(item);
}

void ListBoxLines::ClearSelection() { list->clearSelection(); }

} // namespace kelvara::gui

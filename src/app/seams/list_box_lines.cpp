/*
 * Carries line edits, the current line and the selection between the core and a list widget,
 * converting text on the way. Normally the selection lives in the widget. Between
 * HoldSelection(true) and HoldSelection(false) it lives in held, one mark per row, and a
 * single-shot timer gathers the changes into one repaint per frame. Inserting and deleting
 * therefore shift the marks together with the rows.
 */
#include "app/seams/list_box_lines.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <algorithm>

#include "widgets/text.h"

namespace kelvara::gui {

namespace {

// Above this many changed rows the whole viewport is painted instead. The changed list stops
// growing at 65 entries, which is enough to show that it ran over.
constexpr int kMostRowsChanged = 64;
constexpr int kFrameMs = 16;

} // namespace

ListBoxLines::ListBoxLines(QListWidget* list) : list(list), frame(new QTimer(list)) {
    frame->setSingleShot(true);
    frame->setInterval(kFrameMs);
    QObject::connect(frame, &QTimer::timeout, list, [this] { ShowHeld(); });
}

// Both connections capture this, so neither may outlive it. If the list went first, it took the
// timer along and the QPointer is null, which delete accepts.
ListBoxLines::~ListBoxLines() {
    QObject::disconnect(userSelection);
    delete frame.data();
}

int ListBoxLines::Count() const { return list->count(); }

std::string ListBoxLines::Line(int index) const {
    const QListWidgetItem* item = list->item(index);
    return item ? ToCp1252(item->text()) : std::string();
}

void ListBoxLines::Insert(int index, const std::string& text) {
    if (index < 0) index = 0;
    if (index > list->count()) index = list->count();
    list->insertItem(index, FromCp1252(text));
    // The new row starts unmarked and pushes later marks down with their rows. held can be shorter
    // than the list, so the place is capped at its end.
    if (holding) held.insert(held.begin() + std::min<size_t>(static_cast<size_t>(index), held.size()), 0);
}

void ListBoxLines::Delete(int index) {
    if (index < 0 || index >= list->count()) return;
    // The selection model tells of a selected line going away; the mark goes after it.
    delete list->takeItem(index);
    if (holding && index < static_cast<int>(held.size())) held.erase(held.begin() + index);
}

void ListBoxLines::Clear() {
    list->clear();
    if (holding) held.clear();
}

int ListBoxLines::CurrentLine() const { return list->currentRow(); }

void ListBoxLines::SetCurrentLine(int index) {
    // Moving the focus must not change the selection, which the callers set themselves.
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

bool ListBoxLines::IsSelected(int index) const {
    // Rows beyond the end of held count as unselected.
    if (holding) return index >= 0 && index < static_cast<int>(held.size()) && held[static_cast<size_t>(index)];
    const QListWidgetItem* item = list->item(index);
    return item && item->isSelected();
}

bool ListBoxLines::HeldSelected(int row) const { return IsSelected(row); }

void ListBoxLines::ShowHeld() {
    if (changed.size() > kMostRowsChanged) {
        list->viewport()->update();
    } else {
        for (int row : changed)
            if (QListWidgetItem* item = list->item(row)) list->viewport()->update(list->visualItemRect(item));
    }
    changed.clear();
    // follow is -1 until code selects a line, and item(-1) is null, so nothing scrolls then. A row
    // already wholly in view does not move the list either.
    if (QListWidgetItem* item = list->item(follow);
        item && !list->viewport()->rect().contains(list->visualItemRect(item)))
        list->scrollToItem(item);
}

// A line selected from code is the one the user is to look at: the line marked during a
// run, a new line's place, the first line of a loaded program.
void ListBoxLines::SetSelected(int index, bool selected) {
    QListWidgetItem* item = list->item(index);
    if (!item) return;
    if (holding) {
        // Lines put into the widget past this list come unselected.
        if (held.size() < static_cast<size_t>(list->count())) held.resize(static_cast<size_t>(list->count()), 0);
        char& mark = held[static_cast<size_t>(index)];
        // Setting a mark to the value it has asks for no repaint, but a selected line still
        // becomes the one to follow.
        if (mark != static_cast<char>(selected)) {
            mark = selected;
            if (changed.size() <= kMostRowsChanged) changed.push_back(index);
        }
        if (selected) follow = index;
        // A running timer is not started again: steps closer together than 16 ms would otherwise
        // put the repaint off for as long as they kept coming.
        if (!frame->isActive()) frame->start();
        return;
    }
    item->setSelected(selected);
    if (selected) list->scrollToItem(item);
}

void ListBoxLines::ClearSelection() {
    if (holding) {
        std::fill(held.begin(), held.end(), 0);
        // 65 dummy entries push the list over its limit, so the next frame repaints everything.
        // Their values are not looked at.
        changed.assign(kMostRowsChanged + 1, 0);
        if (!frame->isActive()) frame->start();
        return;
    }
    list->clearSelection();
}

// Moves the selection from the widget's model into held, or back. Asking for the state already in
// force does nothing, so a repeated hold keeps its marks.
void ListBoxLines::HoldSelection(bool hold) {
    if (hold == holding) return;
    QItemSelectionModel* model = list->selectionModel();
    if (hold) {
        held.assign(static_cast<size_t>(list->count()), 0);
        for (const QModelIndex& i : model->selectedIndexes())
            if (i.row() < list->count()) held[static_cast<size_t>(i.row())] = 1;
        follow = -1;
        changed.clear();
        // The user's clicks still change the model, and their differences are copied into held.
        // Rows held does not reach are passed over.
        userSelection = QObject::connect(model, &QItemSelectionModel::selectionChanged, list,
                                         [this](const QItemSelection& on, const QItemSelection& off) {
                                             for (const QModelIndex& i : off.indexes())
                                                 if (i.row() < static_cast<int>(held.size())) held[static_cast<size_t>(i.row())] = 0;
                                             for (const QModelIndex& i : on.indexes())
                                                 if (i.row() < static_cast<int>(held.size())) held[static_cast<size_t>(i.row())] = 1;
                                         });
        holding = true;
        return;
    }
    // The connection goes first, so that the selection made below is not copied back. Stopping the
    // timer and calling ShowHeld by hand brings the followed line into view without a late
    // timeout.
    QObject::disconnect(userSelection);
    frame->stop();
    ShowHeld();
    holding = false;
    QItemSelection selection;
    const int count = std::min(list->count(), static_cast<int>(held.size()));
    // Each run of neighbouring marks becomes one range: marks 0,1,1,0,1 give rows 1 to 2 and row
    // 4. The model then gets them all in a single select call.
    for (int row = 0; row < count;) {
        if (!held[static_cast<size_t>(row)]) {
            ++row;
            continue;
        }
        int last = row;
        while (last + 1 < count && held[static_cast<size_t>(last + 1)]) ++last;
        selection.select(list->model()->index(row, 0), list->model()->index(last, 0));
        row = last + 1;
    }
    held.clear();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    list->viewport()->update();
}

} // namespace kelvara::gui

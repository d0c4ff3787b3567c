/*
 * Ties the command tabs to the program list in both directions. Button1Click reads the boxes of
 * the tab in front and inserts the composed line or block into lines; ShowLineInTabs takes the
 * current line apart and puts its words back into the boxes. Key releases and double clicks arrive
 * through eventFilter, which leaves them to the list as well.
 */
#include "app/pages/program_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <optional>

#include "app/pages/command_tabs.h"
#include "program/editor.h"
#include "program/line_list.h"

namespace kelvara::gui {

ProgramEditor::ProgramEditor(QListWidget* listBox1, LineList& l, CommandTabs& t, QObject* parent)
    : QObject(parent), listBox(listBox1), lines(l), tabs(t) {
    for (QPushButton* ok : tabs.OkButtons()) connect(ok, &QPushButton::clicked, this, &ProgramEditor::Button1Click);
    listBox->installEventFilter(this);
    // Mouse events go to the viewport and key events to the list itself, so both need the filter.
    listBox->viewport()->installEventFilter(this);
    // The double click from the keyboard; Return is the default button's.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), listBox, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &ProgramEditor::ShowLineInTabs);
}

void ProgramEditor::Button1Click() {
    const QWidget* page = tabs.PageControl2->currentWidget();
    const std::optional<CommandTab> k = page ? tabs.TabOf(page) : std::nullopt;
    if (!k) return;
    if (*k == ctWiederhole || *k == ctWenn) {
        const QTabWidget* conditions = *k == ctWiederhole ? tabs.PageControl3 : tabs.PageControl4;
        // For a block the two words are in the boxes of the inner tab, not in the page's own.
        const QWidget* tab = conditions->currentWidget();
        const std::optional<ConditionTab> j = tab ? tabs.ConditionOf(tab) : std::nullopt;
        if (!j) return;
        InsertBlock(lines, *k,
                    ComposeCondition(*j, CommandTabs::FieldText(tab, 1), CommandTabs::FieldText(tab, 2)));
    } else {
        InsertLine(lines, ComposeLine(*k, CommandTabs::FieldText(page, 1), CommandTabs::FieldText(page, 2)));
    }
    ShowCurrentLine();
}

void ProgramEditor::ListBox1KeyUp(int key) {
    if (key == Qt::Key_Delete) DeleteLines(lines);
}

void ProgramEditor::Lschen2Click() { DeleteLines(lines); }

void ProgramEditor::ListBox1DblClick() { ShowLineInTabs(); }

void ProgramEditor::ShowLineInTabs() {
    const int current = lines.CurrentLine();
    const LineRecall recall = RecallLine(lines.Line(current < 0 ? 0 : current), tabs.TabFields());
    if (recall.tab < 0) return;
    tabs.PageControl2->setCurrentIndex(recall.tab);
    const QList<QComboBox*> boxes = CommandTabs::ValueBoxes(tabs.PageControl2->widget(recall.tab));
    // Stops at the shorter of both lists. Wiederhole and Wenn have no boxes of their own, so for
    // them only the tab is opened.
    for (qsizetype i = 0; i < boxes.size() && i < static_cast<qsizetype>(recall.words.size()); ++i)
        CommandTabs::ShowWord(boxes[i], recall.words[static_cast<size_t>(i)]);
}

bool ProgramEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listBox && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key can send repeated releases; skipping those makes one press delete once.
        if (!key->isAutoRepeat()) ListBox1KeyUp(key->key());
    } else if (watched == listBox->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
    }
    return QObject::eventFilter(watched, event);
}

// The new line's place may have scrolled out of view in a long program.
void ProgramEditor::ShowCurrentLine() {
    // item gives null for an index out of range, such as a negative one for no current line, and
    // then nothing scrolls.
    if (QListWidgetItem* item = listBox->item(lines.CurrentLine())) listBox->scrollToItem(item);
}

} // namespace kelvara::gui

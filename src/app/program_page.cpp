/*
 * Builds the program page: a list of program lines above a tab widget in a vertical splitter, with
 * a context menu for the list. Program text goes in through listLines, an adapter over the list
 * widget, so code that edits lines needs no Qt types. SetUpNewProgram uses that same path to
 * replace the contents with an empty program.
 */
#include "app/program_page.h"

#include <QAction>
#include <QFont>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/main_window.h"

namespace kelvara::gui {

ProgramPage::ProgramPage(TForm1& f) : QWidget(nullptr), form(f) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    ListBox1 = new QListWidget(Splitter1);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont mono("Liberation Mono");
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    mono.setPixelSize(13);
    ListBox1->setFont(mono);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    listLines = std::make_unique<ListBoxLines>(ListBox1);

    PageControl2 = new QTabWidget(Splitter1);
    PageControl2->setObjectName("PageControl2");
    // Extra height goes to the list alone; the tabs keep theirs until the user drags the splitter.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const struct {
        const char* name;
        const char* text;
    } entries[] = {
        {"Lschen2", "Zeile Löschen"}, {nullptr, nullptr},          {"Neu1", "&Neu"},
        {nullptr, nullptr},           {"ffnen1", "Öffnen ..."},    {"Speichern1", "Speichern ..."},
        {nullptr, nullptr},           {"Drucken1", "Drucken"},
    };
    // An entry without a name stands for a separator.
    for (const auto& e : entries) {
        if (!e.name) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(e.text));
        a->setObjectName(e.name);
    }
    // autoPopup is read at each request, so changing it later takes effect without reconnecting.
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (autoPopup) PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos));
    });
}

ProgramPage::~ProgramPage() = default;

void ProgramPage::SetUpNewProgram() {
    LineList& l = *listLines;
    l.Clear();
    l.Add("PROGRAMM");
    l.Add("ENDE.");
    l.ClearSelection();
    l.SetCurrentLine(1);
    l.SetSelected(1, true);
}

} // namespace kelvara::gui

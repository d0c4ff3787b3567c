#include "app/pages/program_page.h"

#include <QAction>
#include <QFont>
#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/pages/command_tabs.h"
#include "app/pages/program_editor.h"
#include "app/files/program_files.h"
#include "app/pages/program_list_delegate.h"
#include "app/station/station.h"
#include "widgets/multi_line_tabs.h"
#include "program/editor.h"

namespace kelvara::gui {

ProgramPage::ProgramPage(Station& s) : QWidget(nullptr), station(s) {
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
    auto* delegate = new ProgramListDelegate(ListBox1);
    ListBox1->setItemDelegate(delegate);
    ListBox1->setUniformItemSizes(true);
    listLines = std::make_unique<ListBoxLines>(ListBox1);
    delegate->SetLines(listLines.get());

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName("PageControl2");
    // Twelve tabs do not fit one row at the window's start width; they wrap into rows
    // like the main page control's, so that none hides behind arrows.
    PageControl2Rows = new MultiLineTabs(PageControl2, Splitter1);
    PageControl2Rows->setObjectName("PageControl2Rows");
    // The program list starts with room for a few lines, the tabs with what their
    // pages need; a larger window gives both more room.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    tabs = std::make_unique<CommandTabs>(PageControl2);
    programEditor = new ProgramEditor(ListBox1, *listLines, *tabs, this);
    programFiles = new ProgramFiles(this, *listLines, [this] { ResetRun(); }, station.dialogFolder());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // The file entries have a key of their own on this page, left out of the menu's look;
    // like the menu, they rest while a program runs.
    const struct {
        const char* name;
        const char* text;
        void (ProgramEditor::*editor)();
        void (ProgramFiles::*files)();
        QKeyCombination key;
    } entries[] = {
        {"Lschen2", "Zeile Löschen", &ProgramEditor::Lschen2Click, nullptr, {}},
        {nullptr, nullptr, nullptr, nullptr, {}},
        {"Neu1", "&Neu", nullptr, &ProgramFiles::Neu1Click, Qt::CTRL | Qt::Key_N},
        {nullptr, nullptr, nullptr, nullptr, {}},
        {"ffnen1", "Öffnen ...", nullptr, &ProgramFiles::ffnen1Click, Qt::CTRL | Qt::Key_O},
        {"Speichern1", "Speichern ...", nullptr, &ProgramFiles::Speichern1Click, Qt::CTRL | Qt::Key_S},
        {nullptr, nullptr, nullptr, nullptr, {}},
        {"Drucken1", "Drucken", nullptr, &ProgramFiles::Drucken1Click, Qt::CTRL | Qt::Key_P},
    };
    for (const auto& e : entries) {
        if (!e.name) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(e.text));
        a->setObjectName(e.name);
        if (e.editor) connect(a, &QAction::triggered, programEditor, e.editor);
        else connect(a, &QAction::triggered, programFiles, e.files);
        if (e.key.key() == Qt::Key_unknown) continue;
        connect(new QShortcut(QKeySequence(e.key), this), &QShortcut::activated, a, [this, a] {
            if (autoPopup) a->trigger();
        });
    }
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (autoPopup) PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos));
    });
    // Shift+F10 opens the menu at the current line, as the menu key does.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), ListBox1, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] {
                emit ListBox1->customContextMenuRequested(ListBox1->visualItemRect(ListBox1->currentItem()).center());
            });
}

ProgramPage::~ProgramPage() = default;

void ProgramPage::ResetRun() {
    station.interpreter().ResetRun(0);
    emit runReset();
}

void ProgramPage::SetUpNewProgram() {
    tabs->SetFixedListsToFirstItem();
    NewProgram(*listLines);
    programFiles->MarkUnchanged();
}

} // namespace kelvara::gui

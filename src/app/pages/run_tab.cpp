/*
 * Builds the controls of a program run and joins them to the Runner. Clicks, slider moves and the
 * Return keys reach the runner through the tab's slots; the runner reports back through two small
 * adapters, one for the button, the held selection and the end message, one for the list's menu.
 * Until CreateRunner has been called the slots do nothing. FormDestroy ends the runner while the
 * controls it works with still exist.
 */
#include "app/pages/run_tab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

#include "app/station/device_use_hand_over.h"
#include "app/seams/gui_step_hand_over.h"
#include "app/pages/program_page.h"
#include "common/cp1252.h"
#include "widgets/text.h"
#include "app/station/station.h"

namespace kelvara::gui {

// Turns one report, running or not, into the button's caption, the hold on the list's selection
// and a callback at the end. It owns neither the button nor the page, so both must outlive it.
class RunTab::ButtonCaption final : public RunDisplay {
public:
    ButtonCaption(QPushButton* b, ProgramPage& p, std::function<void()> ended)
        : button(b), page(p), ended(std::move(ended)) {}
    void ShowRunning(bool running) override {
        button->setText(running ? "&Stop" : "&Start");
        page.HoldListSelection(running);
        // Comes last, so the list's selection is released before the callback writes to the output
        // window.
        if (!running) ended();
    }

private:
    QPushButton* button;
    ProgramPage& page;
    std::function<void()> ended;
};

// Passes the runner's switch on to the page's autoPopup flag, which the page tests before it opens
// the menu or acts on a file shortcut.
class RunTab::ListPopupMenu final : public PopupMenu {
public:
    explicit ListPopupMenu(ProgramPage* p) : page(p) {}
    void SetAutoPopup(bool on) override { page->SetPopupMenuAutoPopup(on); }

private:
    ProgramPage* page;
};

RunTab::RunTab(Station& s, ProgramPage& p) : QWidget(nullptr), station(s), program(p) {
    setObjectName("TabSheet19");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("RunPanel");
    Panel1->setFixedWidth(120);
    auto* panel = new QVBoxLayout(Panel1);
    // Tight enough that the slider keeps room for its six steps at the window's start size.
    panel->setContentsMargins(8, 4, 8, 4);
    panel->setSpacing(3);

    Label1 = new QLabel("Programm", Panel1);
    Label1->setObjectName("RunLabelProgramm");
    panel->addWidget(Label1);

    ButtonRUN = new QPushButton("&Start", Panel1);
    ButtonRUN->setObjectName("ButtonRUN");
    ButtonRUN->setDefault(true);
    panel->addWidget(ButtonRUN);

    CheckBox2 = new QCheckBox("&Markiert", Panel1);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setChecked(true);
    panel->addWidget(CheckBox2);

    // "Turbo" beside the slider rather than above it: the slider gets the height.
    auto* turbo = new QHBoxLayout;
    turbo->setSpacing(6);
    Label2 = new QLabel("Turbo", Panel1);
    Label2->setObjectName("RunLabelTurbo");
    turbo->addWidget(Label2, 0, Qt::AlignTop);

    RxSlider1 = new QSlider(Qt::Vertical, Panel1);
    RxSlider1->setObjectName("RxSlider1");
    RxSlider1->setRange(0, 5);
    RxSlider1->setSingleStep(1);
    RxSlider1->setPageStep(1);
    RxSlider1->setTickPosition(QSlider::TicksRight);
    RxSlider1->setTickInterval(1);
    RxSlider1->setValue(0);
    RxSlider1->setMinimumHeight(56);
    turbo->addWidget(RxSlider1, 1, Qt::AlignLeft);
    panel->addLayout(turbo, 1);
    layout->addWidget(Panel1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true); // the Tab key leads on, out of the output window
    layout->addWidget(Memo1, 1);

    memoLines = std::make_unique<MemoLines>(Memo1);
    // A run the interpreter had to end says so in the output window, not silently.
    buttonCaption = std::make_unique<ButtonCaption>(ButtonRUN, program, [this] {
        // The callback is made before the runner, hence the test of Runner1. Of the ways a run can
        // end, only NestingFull adds a line here.
        if (Runner1 && Runner1->LastEnd() == StepResult::NestingFull)
            memoLines->Append(Utf8ToCp1252(NestingMessage(Runner1->LastEndLine())));
    });
    popupMenu = std::make_unique<ListPopupMenu>(&program);

    QTabWidget* tabs = program.PageControl2;
    // The tab widget takes this page as its child, so PageControl2 deletes it unless it is deleted
    // earlier.
    tabs->addTab(this, "RUN");
    tabs->setCurrentWidget(this);

    // "&Start" is the default button: Return on the tab and in the program list starts
    // and stops the run. The output window keeps Return for its own lines.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Acts while the focus is on the tab or one of its children; the list's shortcut below
        // needs the focus on the list itself.
        connect(new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated,
                this, &RunTab::ButtonRUNClick);
        connect(new QShortcut(key, program.ListBox1, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
                this, &RunTab::ButtonRUNClick);
    }
    connect(ButtonRUN, &QPushButton::clicked, this, &RunTab::ButtonRUNClick);
    connect(RxSlider1, &QSlider::valueChanged, this, &RunTab::RxSlider1Change);
    connect(CheckBox2, &QCheckBox::clicked, this, &RunTab::CheckBox2Click);
}

// The body runs before the members and the child widgets are destroyed, so the runner is shut down
// while what it refers to is still alive.
RunTab::~RunTab() { FormDestroy(); }

void RunTab::CreateRunner() {
    if (Runner1) return;
    // deviceUse refers to handOver, and the runner to deviceUse, so they are made in this order.
    // The members are declared in the same order and are therefore destroyed in reverse, the
    // runner first.
    handOver = std::make_unique<GuiStepHandOver>();
    deviceUse = std::make_unique<DeviceUseHandOver>(station, *handOver);
    Runner1 = std::make_unique<Runner>(*memoLines, program.lines(), *buttonCaption, *popupMenu,
                                       station.interpreter(), *deviceUse);
    // Slider moves made before the runner existed were dropped by the slot, so the present
    // position is handed over now.
    Runner1->RxSlider1Change(RxSlider1->value());
}

void RunTab::FormDestroy() {
    if (!Runner1) return;
    // Runner1 stays set afterwards, so after an explicit call the destructor makes both calls
    // again.
    Runner1->Suspend();
    Runner1->Shutdown();
}

void RunTab::ButtonRUNClick() {
    if (Runner1) Runner1->ButtonRUNClick();
}

void RunTab::RxSlider1Change(int value) {
    if (Runner1) Runner1->RxSlider1Change(value);
}

void RunTab::CheckBox2Click() {
    if (Runner1) Runner1->CheckBox2Click(CheckBox2->isChecked());
}

} // namespace kelvara::gui

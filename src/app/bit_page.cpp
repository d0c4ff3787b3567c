/*
 * Lays out the page of the bit recorder and ties its widgets to a BitRecorder. The constructor
 * builds chart, controls, timer and menu first, then the adapters and the recorder that is given
 * them, and connects the signals last. From then on user input goes through thin slots to rec,
 * which has the chart, the adapters and two callbacks to act back through. The destructor cuts
 * ties that could reach rec after its end.
 */
#include "app/bit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/clipboard_copy.h"
#include "app/diagram_widget.h"
#include "app/main_window.h"
#include "app/text.h"
#include "recorders/time_base.h"
#include "widgets/color_combo_box.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

constexpr int BottomPanelHeight = 27;

// The style's own hint leaves spare room; the panel has none to give.
void FitToEntries(QComboBox* box, int extra = 0) {
    // Measures what is in the box now, so it must run after the entries and the font are set. A
    // widest text of 60 pixels with extra 5 gives 60 + 26 + 5 = 91.
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->setFixedWidth(widest + 26 + extra);
}

} // namespace

BitPage::BitPage(TForm1& f) : QWidget(nullptr), form(f) {
    // Set before the children exist, so that they inherit it and FitToEntries measures with it.
    QFont small("Liberation Sans");
    small.setPointSize(8);
    setFont(small);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName("ddsplitter");
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(3);
    outer->addWidget(splitter);

    dddiagram = new DiagramWidget(splitter);
    dddiagram->setObjectName("dddiagram");
    splitter->addWidget(dddiagram);

    auto* panel = new QWidget(splitter);
    panel->setObjectName("ddpanel");
    panel->setMinimumHeight(BottomPanelHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({1000, BottomPanelHeight});

    ddswitch = new TRxSwitch("&Start", panel, TRxSwitch::TextPosition::Right);
    ddswitch->setObjectName("ddswitch");
    SetTag(ddswitch, 0);
    ddswitch->setMinimumWidth(ddswitch->sizeHint().width());
    row->addWidget(ddswitch);

    timedd = new QComboBox(panel);
    timedd->setObjectName("timedd");
    // An entry's index is its row in TimeBaseTable, and the index is all that timeddChange passes
    // on.
    for (const auto& t : TimeBaseTable) timedd->addItem(FromCp1252(t.Text));
    row->addWidget(timedd);

    bitdauer = new QCheckBox("&Dauer", panel);
    bitdauer->setObjectName("bitdauer");
    row->addWidget(bitdauer);

    colordd = new TColorComboBox(panel);
    colordd->setObjectName("colordd");
    row->addWidget(colordd);

    ddcolorsel = new QComboBox(panel);
    ddcolorsel->setObjectName("ddcolorsel");
    row->addWidget(ddcolorsel);
    row->addStretch(1);
    FitToEntries(timedd);

    ddmemo = new QPlainTextEdit(this);
    ddmemo->setObjectName("ddmemo");
    ddmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ddmemo->hide();

    ddtimer = new QTimer(this);
    ddtimer->setObjectName("ddtimer");
    // Qt's default coarse timer may be off by 5 percent, which is 5 ms at this interval.
    ddtimer->setTimerType(Qt::PreciseTimer);
    ddtimer->setInterval(100);

    ddmenu = new QMenu(this);
    ddmenu->setObjectName("ddmenu");
    QAction* alsText = ddmenu->addAction("Kopieren als Text");
    alsText->setObjectName("MenuItem1");
    dddiagram->SetPopupMenu(ddmenu);

    TDiagram& chart = dddiagram->diagram();
    BitRecorder::ApplyLayout(chart);
    // The adapters are dereferenced for the recorder, so they must exist before it, as must the
    // chart.
    timerAdapter = std::make_unique<QtRecorderTimer>(*ddtimer);
    switchAdapter = std::make_unique<QtRecorderSwitch>(*ddswitch);
    rec = std::make_unique<BitRecorder>(form.device(), form.clock(), chart, *timerAdapter, *switchAdapter);
    // These names come from the recorder, so this box can only be filled and fitted now.
    for (const auto& e : rec->Colors().Elements()) ddcolorsel->addItem(FromCp1252(e.name));
    FitToEntries(ddcolorsel, 5);

    // The defaults of window creation.
    timedd->setCurrentIndex(rec->timedd);
    ddcolorsel->setCurrentIndex(rec->ddcolorsel);
    colordd->setColorValue(clNavy);

    rec->NoHardClick = [this] { form.NoHardClick(); };
    rec->OnChoicesEnabled = [this](bool enabled) { timedd->setEnabled(enabled); };

    connect(ddswitch, &TRxSwitch::on, this, &BitPage::ddswitchOff);
    connect(ddswitch, &TRxSwitch::off, this, &BitPage::ddswitchOff);
    connect(ddtimer, &QTimer::timeout, this, &BitPage::ddtimerTimer);
    // activated fires on user choices alone, so a setCurrentIndex in code does not reach the
    // recorder.
    connect(timedd, &QComboBox::activated, this, &BitPage::timeddChange);
    connect(bitdauer, &QCheckBox::toggled, this, [this](bool on) { rec->bitdauer = on; });
    connect(ddcolorsel, &QComboBox::activated, this, &BitPage::ddcolorselChange);
    connect(colordd, &TColorComboBox::Change, this, &BitPage::colorddChange);
    connect(alsText, &QAction::triggered, this, &BitPage::MenuItem1Click);
}

BitPage::~BitPage() {
    // Members such as rec are destroyed right after this body, but the child widgets only later,
    // in QWidget's destructor; a tick or switch signal in between would reach a slot without its
    // recorder.
    ddtimer->stop();
    disconnect(ddswitch, nullptr, this, nullptr);
    // The chart outlasts rec as well, so no callback may stay behind in it.
    dddiagram->diagram().OnPainted = nullptr;
}

void BitPage::ddswitchOff() { rec->ddswitchOff(); }
void BitPage::ddtimerTimer() { rec->ddtimerTimer(); }
void BitPage::timeddChange(int entry) { rec->timeddChange(entry); }

// The recorder returns a colour for the chosen element, which colordd then shows.
void BitPage::ddcolorselChange(int entry) { colordd->setColorValue(rec->ddcolorselChange(entry)); }

void BitPage::colorddChange() { rec->colorddChange(colordd->ColorValue()); }

void BitPage::MenuItem1Click() { CopyLinesAsText(*ddmemo, rec->TextLines()); }

} // namespace kelvara::gui

/*
 * Joins the bit recorder to its widgets. The constructor builds the controls, creates the
 * BitRecorder on the chart and connects the two; from then on the slots pass the user's actions to
 * rec, which holds the recording. Colours go both ways: picking an element shows its colour in
 * colordd, and picking a colour there hands it to rec.
 */
#include "app/charts/chart_tools_host.h"
#include "app/pages/bit_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/files/clipboard_copy.h"
#include "app/charts/diagram_widget.h"
#include "app/charts/recorder_page_frame.h"
#include "widgets/text.h"
#include "app/station/station.h"
#include "app/seams/user_number_format.h"
#include "recorders/time_base.h"
#include "widgets/color_combo_box.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

namespace kelvara::gui {

BitPage::BitPage(Station& s) : RecorderPageOf(s) {
    const RecorderPageFrame frame = BuildRecorderPageFrame(this, "dd", "dddiagram", 27);
    dddiagram = frame.chart;
    QWidget* panel = frame.panel;
    QHBoxLayout* row = frame.row;
    ddswitch = AddStartSwitch(frame, "ddswitch");

    timedd = new QComboBox(panel);
    timedd->setObjectName("timedd");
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
    // A child widget would otherwise appear with the page; this one only serves MenuItem1Click,
    // which passes it to CopyLinesAsText.
    ddmemo->hide();

    ddtimer = new QTimer(this);
    ddtimer->setObjectName("ddtimer");
    ddtimer->setTimerType(Qt::PreciseTimer);
    ddtimer->setInterval(100);

    ddmenu = new QMenu(this);
    ddmenu->setObjectName("ddmenu");
    QAction* alsText = ddmenu->addAction("Kopieren als Text");
    alsText->setObjectName("MenuItem1");
    dddiagram->SetPopupMenu(ddmenu);

    TDiagram& chart = dddiagram->diagram();
    BitRecorder::ApplyLayout(chart);
    // Must stay ahead of the recorder's creation, which dereferences timerAdapter and
    // switchAdapter.
    Hold(dddiagram, ddmenu, ddswitch, ddtimer);
    rec = std::make_unique<BitRecorder>(station.device(), station.clock(), chart, *timerAdapter, *switchAdapter);
    // Filled in the order of Elements(), so an entry's index in the box is the element's position
    // there; ddcolorselChange passes that index on.
    for (const auto& e : rec->Colors().Elements()) ddcolorsel->addItem(FromCp1252(e.name));
    FitToEntries(ddcolorsel, 5);

    // The defaults of window creation.
    timedd->setCurrentIndex(rec->timedd);
    ddcolorsel->setCurrentIndex(rec->ddcolorsel);
    // Set before Change is connected below, so this start value does not reach the recorder as a
    // user's choice.
    colordd->setColorValue(clNavy);

    rec->NoHardClick = [this] { station.NoHardClick(); };
    dddiagram->setAccessibleName("Bit-Schreiber");
    // Asks rec at the time of each call, so the chart gets the present count and not the one from
    // construction.
    dddiagram->SetValueCount([this] { return rec->BitCount; });
    rec->OnChoicesEnabled = [this](bool enabled) { timedd->setEnabled(enabled); };

    // Both events lead to the same slot, which does not pass on which of them came.
    connect(ddswitch, &TRxSwitch::on, this, &BitPage::ddswitchOff);
    connect(ddswitch, &TRxSwitch::off, this, &BitPage::ddswitchOff);
    connect(ddtimer, &QTimer::timeout, this, &BitPage::ddtimerTimer);
    // The activated signal reports a user's pick only, even of the entry already shown;
    // setCurrentIndex in code does not raise it.
    connect(timedd, &QComboBox::activated, this, &BitPage::timeddChange);
    // Unlike activated, toggled also follows a change made by code, so rec->bitdauer keeps step
    // with the box either way.
    connect(bitdauer, &QCheckBox::toggled, this, [this](bool on) { rec->bitdauer = on; });
    connect(ddcolorsel, &QComboBox::activated, this, &BitPage::ddcolorselChange);
    connect(colordd, &TColorComboBox::Change, this, &BitPage::colorddChange);
    connect(alsText, &QAction::triggered, this, &BitPage::MenuItem1Click);
    ChartToolsHost::ForSweep(*dddiagram, *ddmenu, *rec, station.voltageScale(), nullptr);
}

BitPage::~BitPage() = default;

void BitPage::ddswitchOff() { rec->ddswitchOff(); }
// The box is the search's while one runs: the tick reads nothing then.
void BitPage::ddtimerTimer() {
    if (!station.SearchRunning()) rec->ddtimerTimer();
}
void BitPage::timeddChange(int entry) { rec->timeddChange(entry); }

void BitPage::ddcolorselChange(int entry) { colordd->setColorValue(rec->ddcolorselChange(entry)); }

void BitPage::colorddChange() { rec->colorddChange(colordd->ColorValue()); }

void BitPage::MenuItem1Click() { CopyLinesAsText(*ddmemo, rec->TextLines(UserNumberFormat())); }

int BitPage::KeptSamples() const { return rec->Count; }

// Changes only what the box shows: timeddChange does not run, so the recorder is not told of the
// entry from here.
void BitPage::ShowSettings(const MeasurementHeader& h) {
    timedd->setCurrentIndex(h.TimeBaseEntry);
}

} // namespace kelvara::gui

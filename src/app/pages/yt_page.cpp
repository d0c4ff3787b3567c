/*
 * Builds the page that records the inputs over time and connects its controls to a YtRecorder. The
 * shared frame supplies the chart, the panel and the row that holds the controls; the recorder is
 * then built on the chart, the timer and the switch, and its colour names and defaults fill the
 * boxes. After that the slots pass user choices and timer ticks on to the recorder, which in turn
 * can lock the time base and channel boxes through a callback.
 */
#include "app/pages/yt_page.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/charts/chart_tools_host.h"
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

namespace {

QComboBox* ChoiceBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

YtPage::YtPage(Station& s) : RecorderPageOf(s) {
    const RecorderPageFrame frame = BuildRecorderPageFrame(this, "yt", "YTDiagram", 29);
    YTDiagram = frame.chart;
    QWidget* panel = frame.panel;
    QHBoxLayout* row = frame.row;
    ytswitch = AddStartSwitch(frame, "ytswitch");

    Timeyt = ChoiceBox("Timeyt", panel);
    // Entry i of the box is row i of TimeBaseTable. The plain index goes to the recorder and comes
    // back from a measurement's header, so the order of the table matters to both.
    for (const auto& t : TimeBaseTable) Timeyt->addItem(FromCp1252(t.Text));
    row->addWidget(Timeyt);

    ytchannel = ChoiceBox("ytchannel", panel);
    // The position is the channel number handed to the recorder and read from a header: 0 for A, 1
    // for B, 2 for both. Reordering the texts would change what a stored number shows.
    ytchannel->addItems({"A-Eingang", "B-Eingang", "A/B-Eingang"});
    row->addWidget(ytchannel);

    YTDauer = new QCheckBox("&Dauer", panel);
    YTDauer->setObjectName("YTDauer");
    row->addWidget(YTDauer);

    Coloryt = new TColorComboBox(panel);
    Coloryt->setObjectName("Coloryt");
    row->addWidget(Coloryt);

    ytcolorsel = ChoiceBox("ytcolorsel", panel);
    row->addWidget(ytcolorsel);
    row->addStretch(1);
    // Called once the entries are in, as the width goes by them. ytcolorsel has to wait until the
    // recorder has supplied its names.
    FitToEntries(Timeyt);
    FitToEntries(ytchannel);

    ytmemo = new QPlainTextEdit(this);
    ytmemo->setObjectName("ytmemo");
    ytmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ytmemo->hide();

    yttimer = new QTimer(this);
    yttimer->setObjectName("yttimer");
    yttimer->setTimerType(Qt::PreciseTimer);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    QAction* kopieren = PopupMenu2->addAction("Kopieren");
    kopieren->setObjectName("Kopieren1");
    QAction* alsText = PopupMenu2->addAction("Kopieren als Text");
    alsText->setObjectName("KopierenalsText1");
    YTDiagram->SetPopupMenu(PopupMenu2);

    TDiagram& chart = YTDiagram->diagram();
    YtRecorder::ApplyLayout(chart);
    // Has to precede the recorder, whose constructor is given *timerAdapter and *switchAdapter.
    Hold(YTDiagram, PopupMenu2, ytswitch, yttimer);
    rec = std::make_unique<YtRecorder>(station.device(), station.clock(), station.voltageScale(), chart,
                                       *timerAdapter, *switchAdapter);
    for (const auto& e : rec->Colors().Elements()) ytcolorsel->addItem(FromCp1252(e.name));
    FitToEntries(ytcolorsel, 5);

    // The defaults of window creation.
    Timeyt->setCurrentIndex(rec->Timeyt);
    // Shows the recorder's own default; code that sets an index does not emit activated, so no
    // choice is sent back.
    ytchannel->setCurrentIndex(rec->ytchannel);
    ytcolorsel->setCurrentIndex(rec->ytcolorsel);
    Coloryt->setColorValue(clNavy);

    rec->NoHardClick = [this] { station.NoHardClick(); };
    YTDiagram->setAccessibleName("TY-Schreiber");
    YTDiagram->SetValueCount([this] { return rec->YtCount; });
    rec->OnChoicesEnabled = [this](bool enabled) {
        // Locks only the time base and the channel; "Dauer" and the colours can still be changed
        // meanwhile.
        Timeyt->setEnabled(enabled);
        ytchannel->setEnabled(enabled);
    };

    // Only the Y axis follows the voltage scale, since the X axis is time.
    connect(&station, &Station::scalesChanged, this,
            [this](double fullScaleVolts) { YTDiagram->diagram().SetYmax(fullScaleVolts); });
    // Both signals lead to ytswitchOff, so despite its name it also runs when the switch is turned
    // on.
    connect(ytswitch, &TRxSwitch::on, this, &YtPage::ytswitchOff);
    connect(ytswitch, &TRxSwitch::off, this, &YtPage::ytswitchOff);
    connect(yttimer, &QTimer::timeout, this, &YtPage::yttimerTimer);
    connect(Timeyt, &QComboBox::activated, this, &YtPage::TimeytChange);
    connect(ytchannel, &QComboBox::activated, this, &YtPage::ytchannelChange);
    // Unlike the boxes' activated, toggled is also emitted when code changes the check mark, so
    // the recorder's flag follows in either case.
    connect(YTDauer, &QCheckBox::toggled, this, [this](bool on) { rec->YTDauer = on; });
    connect(ytcolorsel, &QComboBox::activated, this, &YtPage::ytcolorselChange);
    connect(Coloryt, &TColorComboBox::Change, this, &YtPage::ColorytChange);
    connect(kopieren, &QAction::triggered, this, &YtPage::Kopieren1Click);
    connect(alsText, &QAction::triggered, this, &YtPage::KopierenalsText1Click);
    ChartToolsHost::ForSweep(*YTDiagram, *PopupMenu2, *rec, station.voltageScale(), rec.get());
    // Two pen colours, as the page can record two inputs at once. There is no callback for a point
    // being read, so nullptr stands in its place.
    fitHost = new FitHost(*this, {[this] { return std::vector<TColor>{rec->YtPen1Color, rec->YtPen2Color}; },
                                  [this](auto more) { rec->MoreReadout = std::move(more); }, nullptr});
}

YtPage::~YtPage() = default;

void YtPage::ytswitchOff() { rec->ytswitchOff(); }
// The box is the search's while one runs: the tick reads nothing then.
void YtPage::yttimerTimer() {
    // Ticks that fall into a search are dropped while the timer goes on; the next one after it
    // reads again.
    if (!station.SearchRunning()) rec->yttimerTimer();
}
void YtPage::TimeytChange(int entry) { rec->TimeytChange(entry); }
void YtPage::ytchannelChange(int entry) { rec->ytchannelChange(entry); }

// The recorder returns the colour of the newly chosen element, so that the colour box shows what a
// change would replace.
void YtPage::ytcolorselChange(int entry) { Coloryt->setColorValue(rec->ytcolorselChange(entry)); }

void YtPage::ColorytChange() { rec->ColorytChange(Coloryt->ColorValue()); }

// window() is the top-level window, so the picture takes in more than this page's chart.
void YtPage::Kopieren1Click() { CopyWindowPicture(*window()); }

void YtPage::KopierenalsText1Click() { CopyLinesAsText(*ytmemo, rec->TextLines(UserNumberFormat())); }

int YtPage::KeptSamples() const { return rec->Count; }

void YtPage::ShowSettings(const MeasurementHeader& h) {
    // Shows the header's time base and channel without running their slots, because activated is
    // emitted for user choices only. "Dauer" and the colours stay as they are.
    Timeyt->setCurrentIndex(h.TimeBaseEntry);
    ytchannel->setCurrentIndex(h.Channel);
}

} // namespace kelvara::gui

/*
 * Builds the page that plots one input against the other and connects its controls to an
 * XyRecorder, which does the recording. User choices and timer ticks go from the widgets through
 * short slots to the recorder; status texts and gauge values come back through callbacks set on
 * it. The chart, timer and switch must exist before the recorder, because it is built on them, and
 * the boxes that show its choices are filled after it. The page also gives the chart tools and the
 * curve fit access to the recorder.
 */
#include "app/charts/chart_tools_host.h"
#include "app/pages/xy_page.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/files/clipboard_copy.h"
#include "app/charts/diagram_widget.h"
#include "widgets/text.h"
#include "app/station/station.h"
#include "app/seams/user_number_format.h"
#include "widgets/color_combo_box.h"
#include "widgets/qt_surface.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

constexpr int ControlPanelWidth = 89;
constexpr int StatusPanelWidth = 50;
constexpr QSize GaugeSize{73, 5};

QLabel* NewStatusPanel(const char* name, QWidget* parent) {
    // The text is only a first value; OnStatusText writes over it.
    auto* panel = new QLabel("5,00", parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

XyPage::XyPage(Station& s) : RecorderPageOf(s) {
    QFont small("Liberation Sans");
    small.setPointSize(8);
    setFont(small);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("xysplitter");
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(3);
    outer->addWidget(splitter);

    auto* panel = new QWidget(splitter);
    panel->setObjectName("xypanel");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(4);

    // Disabled, so it takes no clicks; its texts still read as on an enabled bar.
    StatusBar2 = new QWidget(panel);
    StatusBar2->setObjectName("StatusBar2");
    auto* panels = new QHBoxLayout(StatusBar2);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    StatusPanel[0] = NewStatusPanel("StatusBar2Panel0", StatusBar2);
    StatusPanel[0]->setFixedWidth(StatusPanelWidth);
    StatusPanel[1] = NewStatusPanel("StatusBar2Panel1", StatusBar2);
    panels->addWidget(StatusPanel[0]);
    panels->addWidget(StatusPanel[1], 1);
    QPalette readable = StatusBar2->palette();
    // Qt draws a disabled label with the palette's Disabled group, so that group gets the text
    // colour of the Active one.
    readable.setColor(QPalette::Disabled, QPalette::WindowText, readable.color(QPalette::Active, QPalette::WindowText));
    StatusBar2->setPalette(readable);
    StatusBar2->setEnabled(false);
    column->addWidget(StatusBar2);

    xytime = new QComboBox(panel);
    xytime->setObjectName("xytime");
    xytime->addItems({"Sehr Schnell", "Schnell", "Mittel", "Langsam", "Sehr Langsam"});
    column->addWidget(xytime);
    // The layout's width, unless the style's list needs more to show "Sehr Langsam" whole.
    const int panelWidth = std::max(ControlPanelWidth, xytime->sizeHint().width() + 4);
    // A size hint of 80 gives 84, so the panel keeps its 89 pixels; a hint of 100 makes the
    // minimum 104.
    panel->setMinimumWidth(panelWidth);

    auto* gaugeFrame = new QFrame(panel);
    gaugeFrame->setObjectName("xygaugeframe");
    gaugeFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    gaugeFrame->setLineWidth(1);
    gaugeFrame->setFixedSize(GaugeSize + QSize(4, 4));
    auto* gaugeBox = new QHBoxLayout(gaugeFrame);
    gaugeBox->setContentsMargins(2, 2, 2, 2);
    xygauge = new QProgressBar(gaugeFrame);
    xygauge->setObjectName("xygauge");
    xygauge->setFixedSize(GaugeSize);
    xygauge->setTextVisible(false);
    xygauge->setRange(0, 100);
    xygauge->setValue(0);
    xygauge->setStyleSheet(QString("QProgressBar { border: none; background: %1; }"
                                   "QProgressBar::chunk { background: %2; }")
                               .arg(ToQColor(clInactiveCaption).name(), ToQColor(clActiveCaption).name()));
    gaugeBox->addWidget(xygauge);
    column->addWidget(gaugeFrame, 0, Qt::AlignHCenter);

    xyswitch = new TRxSwitch("&Start", panel, TRxSwitch::TextPosition::Right);
    xyswitch->setObjectName("xyswitch");
    SetTag(xyswitch, 0);
    column->addWidget(xyswitch);
    column->addStretch(1);

    colorxy = new TColorComboBox(panel);
    colorxy->setObjectName("colorxy");
    column->addWidget(colorxy);
    xycolorsel = new QComboBox(panel);
    xycolorsel->setObjectName("xycolorsel");
    column->addWidget(xycolorsel);

    xydiagram = new DiagramWidget(splitter);
    xydiagram->setObjectName("xydiagram");
    // The stretch factors and sizes below go by position: the panel has to be 0 and the chart 1.
    // With factors 0 and 1 the chart takes the extra width when the window grows.
    splitter->addWidget(panel);
    splitter->addWidget(xydiagram);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({panelWidth, 1000});

    // Never shown by this page: it stays hidden and is handed to CopyLinesAsText when the points
    // are copied.
    xymemo = new QPlainTextEdit(this);
    xymemo->setObjectName("xymemo");
    xymemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    xymemo->hide();

    xytimer = new QTimer(this);
    xytimer->setObjectName("xytimer");
    xytimer->setTimerType(Qt::PreciseTimer); // "Sehr Schnell" asks for 10 ms

    xymenu = new QMenu(this);
    xymenu->setObjectName("xymenu");
    QAction* alsText = xymenu->addAction("Kopieren als Text");
    alsText->setObjectName("KopierenalsText2");
    xydiagram->SetPopupMenu(xymenu);

    TDiagram& chart = xydiagram->diagram();
    XyRecorder::ApplyLayout(chart);
    // Comes before the recorder is made, which is given *timerAdapter and *switchAdapter for this
    // timer and switch.
    Hold(xydiagram, xymenu, xyswitch, xytimer);
    rec = std::make_unique<XyRecorder>(station.device(), station.voltageScale(), chart, *timerAdapter, *switchAdapter,
                                       UserNumberFormat());
    // The entries are added in the order of the recorder's colour elements, so a position in the
    // box serves as the recorder's index without conversion.
    for (const auto& e : rec->Colors().Elements()) xycolorsel->addItem(FromCp1252(e.name));

    // The defaults of window creation; the recorder has started its timer.
    xytime->setCurrentIndex(rec->xytime);
    // Setting an index from code does not emit QComboBox::activated, the signal the slots below
    // are connected to. The boxes thus only mirror what the recorder already holds.
    xycolorsel->setCurrentIndex(rec->xycolorsel);
    colorxy->setColorValue(clNavy);

    rec->NoHardClick = [this] { station.NoHardClick(); };
    xydiagram->setAccessibleName("XY-Schreiber");
    // The count is read through rec at each call, so the chart sees the present number of points
    // and not the one at creation.
    xydiagram->SetValueCount([this] { return rec->XyCount; });
    rec->OnStatusText = [this] {
        for (int i = 0; i < 2; ++i) StatusPanel[i]->setText(FromCp1252(rec->StatusText[i]));
    };
    rec->OnGauge = [this] {
        // The maximum has to go first, because QProgressBar ignores a value outside its range.
        // With the maximum still at 100, a progress of 300 out of 500 would be lost.
        xygauge->setMaximum(rec->GaugeMaxValue);
        xygauge->setValue(rec->GaugeProgress);
    };

    connect(&station, &Station::scalesChanged, this, [this](double fullScaleVolts) {
        // Both axes show a voltage, so one full scale serves both: 5 volts sets Ymax and Xmax to
        // 5.
        xydiagram->diagram().SetYmax(fullScaleVolts);
        xydiagram->diagram().SetXmax(fullScaleVolts);
    });
    // Turning the switch off has no handler: the cursor goes on, no more points are kept.
    connect(xyswitch, &TRxSwitch::on, this, &XyPage::xyswitchOn);
    connect(xytimer, &QTimer::timeout, this, &XyPage::xytimerTimer);
    connect(xytime, &QComboBox::activated, this, &XyPage::xytimeChange);
    connect(xycolorsel, &QComboBox::activated, this, &XyPage::xycolorselChange);
    connect(colorxy, &TColorComboBox::Change, this, &XyPage::colorxyChange);
    connect(alsText, &QAction::triggered, this, &XyPage::KopierenalsText2Click);
    ChartToolsHost::ForXy(*xydiagram, *xymenu, *rec, [this] { return xyswitch->StateOn(); });
    // The three callbacks give the fit the colour of the single curve, take an extra readout from
    // it for the recorder, and tell which point is being read. The last returns -1 while there is
    // no point readout, so PointIndex counts only while PointReadout is set.
    fitHost = new FitHost(*this, {[this] { return std::vector<TColor>{rec->XyPenColor}; },
                                  [this](auto more) { rec->MoreReadout = std::move(more); },
                                  [this] { return rec->PointReadout ? rec->PointIndex : -1; }});
}

XyPage::~XyPage() = default;

// The box is the search's while one runs: the tick reads nothing then.
void XyPage::xytimerTimer() {
    // The timer itself goes on during a search. Its ticks are dropped, not saved up, and reading
    // resumes with the first tick after the search.
    if (!station.SearchRunning()) rec->xytimerTimer();
}
void XyPage::xytimeChange(int entry) { rec->xytimeChange(entry); }
void XyPage::xyswitchOn() { rec->xyswitchOn(); }

// The recorder switches to the chosen element and returns that element's colour, which the colour
// box then shows. A later choice in the colour box goes back through colorxyChange.
void XyPage::xycolorselChange(int entry) { colorxy->setColorValue(rec->xycolorselChange(entry)); }

void XyPage::colorxyChange() { rec->colorxyChange(colorxy->ColorValue()); }

// The number format is fetched anew for each copy, apart from the one the recorder was given at
// creation.
void XyPage::KopierenalsText2Click() { CopyLinesAsText(*xymemo, rec->TextLines(UserNumberFormat())); }

int XyPage::KeptSamples() const { return rec->XyCount; }

void XyPage::ShowSettings(const MeasurementHeader& h) {
    // Only the box changes here: activated is not emitted, so xytimeChange does not run and the
    // recorder is not told by this call.
    xytime->setCurrentIndex(h.SpeedEntry);
}

} // namespace kelvara::gui

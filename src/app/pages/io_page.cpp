/*
 * Shows the state of the box and sends switch changes back to it. On each tick Timer1Timer first
 * sets the switches from the output byte, then reads the inputs into lamps, counter and meters; a
 * negative reading ends the tick through NoHardClick. A switch that changes, by hand or by the
 * poll, runs RxSwitch1Off, which adds up the Tags of the switches that are on and writes the sum.
 * Both methods walk the same list of switches, so a switch missing there is neither polled nor
 * counted.
 */
#include "app/pages/io_page.h"

#include "app/seams/user_number_format.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "app/charts/analog_meter.h"
#include "app/station/station.h"
#include "app/seams/user_number_format.h"
#include "widgets/am_adv_led.h"
#include "widgets/counter.h"
#include "widgets/qt_surface.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

// Bit 7 at the left, bit 0 at the right, in two groups of four around the counter.
struct BitPlace {
    int tag;
    const char* switchName;
    const char* caption;
    int switchX;
    const char* ledName;
    int ledX;
};
// Bit 0 comes first, although it stands at the far right; the constructor relies on this order for
// the Tab key. The well of the counter fills the gap between the switch of bit 4, which ends at x
// 69, and that of bit 3, which starts at 129.
constexpr BitPlace bitPlaces[] = {
    {1, "RxSwitch1", "&0", 177, "AMAdvLed9", 184}, {2, "RxSwitch2", "&1", 161, "AMAdvLed8", 168},
    {4, "RxSwitch3", "&2", 145, "AMAdvLed7", 152}, {8, "RxSwitch4", "&3", 129, "AMAdvLed6", 136},
    {16, "RxSwitch5", "&4", 49, "AMAdvLed5", 52},  {32, "RxSwitch6", "&5", 33, "AMAdvLed4", 36},
    {64, "RxSwitch7", "&6", 17, "AMAdvLed3", 20},  {128, "RxSwitch8", "&7", 1, "AMAdvLed2", 4},
};

QFrame* Panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

QFrame* IoPage::MeterPanel(const char* name, int x, const char* label, const char* labelName, AnalogMeter*& meter,
                           const char* meterName, const char* caption) {
    auto* title = new QLabel(label, this);
    title->setObjectName(labelName);
    title->move(x + 4, 16);
    title->adjustSize();

    QFrame* panel = Panel(this, name, QRect(x, 32, 205, 137), QFrame::Sunken);
    meter = new AnalogMeter(panel);
    meter->setObjectName(meterName);
    meter->setGeometry(4, 4, 197, 129);
    TAnal& a = meter->Anal();
    a.SetCaption(caption);
    a.SetBKColor(clWindow);
    a.SetBBColor(clInactiveCaption);
    a.SetNeedleColor(clBlack);
    a.SetValue(0);
    a.SetMax(255);
    a.SetMinor(1);
    a.SetScale("0;1;2;3;4;5");
    ShowBandVolts(*meter);
    return panel;
}

void IoPage::ShowBandVolts(AnalogMeter& meter) {
    meter.Anal().SetBandVolts(station.voltageScale().CountsPerVolt, UserNumberFormat().decimalSeparator);
}

QFrame* IoPage::BitPanel(const char* name, const char* wellName, int x, TCounter*& counter,
                         const char* counterName) {
    QFrame* panel = Panel(this, name, QRect(x, 172, 205, 53), QFrame::Raised);
    QFrame* well = Panel(panel, wellName, QRect(68, 12, 61, 33), QFrame::Sunken);
    counter = new TCounter(well);
    counter->setObjectName(counterName);
    counter->setGeometry(3, 4, 54, 24);
    counter->setNumDigits(3);
    counter->setValue("0");
    return panel;
}

IoPage::IoPage(Station& s) : QWidget(nullptr), station(s) {
    MeterPanel("Panel1", 4, "Analog 1", "Label1", Anal1, "Anal1", "A-Eingang");
    MeterPanel("Panel2", 220, "Analog 2", "Label2", Anal2, "Anal2", "B-Eingang");

    QFrame* pin = BitPanel("PIN", "PanelIn", 4, Counterin, "Counterin");
    QFrame* pout = BitPanel("Pout", "PanelOut", 220, Counterout, "Counterout");
    Counterin->setAccessibleName("Eingangsbyte");
    Counterout->setAccessibleName("Ausgangsbyte");

    for (const auto& b : bitPlaces) {
        auto* sw = new TRxSwitch(b.caption, pout);
        sw->setObjectName(b.switchName);
        sw->setGeometry(b.switchX, 5, 20, 40);
        const QString bit = QString(b.caption).remove('&');
        sw->setAccessibleName("Ausgang " + bit);
        SetTag(sw, b.tag);
        switches.append({sw, b.tag});
        own.append({sw, b.tag});
        connect(sw, &TRxSwitch::on, this, &IoPage::RxSwitch1Off);
        connect(sw, &TRxSwitch::off, this, &IoPage::RxSwitch1Off);

        auto* led = new TAMAdvLed(pin);
        led->setObjectName(b.ledName);
        led->setGeometry(b.ledX, 28, 13, 13);
        led->setAccessibleName("Eingang " + bit);
        led->setLitColor(ToQColor(clYellow));
        led->setDarkColor(ToQColor(clBlack));
        SetTag(led, b.tag);
        lamps.append({led, b.tag});
    }

    NoHard = new QPushButton("Hardware &ignorieren", this);
    NoHard->setObjectName("NoHard");
    NoHard->setGeometry(4, 228, 205, 25);
    connect(NoHard, &QPushButton::clicked, &station, &Station::NoHardClick);

    HardFind = new QPushButton("Harware &suchen.", this);
    HardFind->setObjectName("HardFind");
    HardFind->setGeometry(220, 228, 205, 25);
    connect(HardFind, &QPushButton::clicked, this, &IoPage::HardFindClicked);

    // The Tab key goes in reading order: output 7 stands on the left, output 0 on the right.
    QList<QWidget*> order;
    // At this point switches holds just this page's eight, bit 0 first; prepending turns them
    // round to 7 down to 0.
    for (const Tagged<TRxSwitch>& sw : switches) order.prepend(sw.control.data());
    order << NoHard << HardFind;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // The new scale text comes with the signal, but the band reads voltageScale from the station,
    // so that must be up to date when the signal is sent.
    connect(&station, &Station::scalesChanged, this, [this](double, const std::string& meterScale) {
        for (AnalogMeter* meter : {Anal1, Anal2}) {
            meter->Anal().SetScale(meterScale);
            ShowBandVolts(*meter);
        }
    });
}

// The Tag is read once, here, so it must be set beforehand; later changes to it are not seen.
void IoPage::AddPolledSwitches(const QList<TRxSwitch*>& others) {
    for (TRxSwitch* sw : others) switches.append({sw, Tag(sw)});
}

void IoPage::SetHardwareControlsEnabled(bool on) {
    // Walks own and not switches, so the recorders' start switches are left as they are.
    for (const Tagged<TRxSwitch>& sw : own)
        if (sw.control) sw.control->setEnabled(on);
    NoHard->setEnabled(on);
    HardFind->setEnabled(on);
}

void IoPage::Timer1Timer() {
    if (station.SearchRunning()) return; // the box is the search's until it ends
    Device& dev = station.device();
    // Read once before the walk, so writes raised on the way do not move the target. With 5 read
    // and all switches off, the switch with Tag 1 comes on and 1 is written, then the one with Tag
    // 4 and 5 is written.
    const int o = dev.GetDigitalOutputs();
    // Every polled switch, the recorders' start switches (Tag 0) included; each switch
    // that changes raises its event at once, in the middle of this walk.
    for (const Tagged<TRxSwitch>& sw : switches)
        if (sw.control) sw.control->setStateOn((sw.tag & o) != 0);

    const int in = dev.ReadDigitalInputs();
    // A negative value means the reading failed; the lamps and the counter then keep their last
    // state.
    if (in < 0) {
        station.NoHardClick();
        return;
    }
    for (const Tagged<TAMAdvLed>& led : lamps)
        if (led.control) led.control->setLedOn((led.tag & in) != 0);
    Counterin->setValue(QString::number(in));

    const int a = dev.ReadAnalogInput(1);
    if (a < 0) {
        station.NoHardClick();
        return;
    }
    const int b = dev.ReadAnalogInput(2);
    if (b < 0) {
        station.NoHardClick();
        return;
    }
    // Both meters are set only after both readings succeeded, so they show values of the same tick
    // or keep their old ones.
    Anal1->Anal().SetValue(a);
    Anal2->Anal().SetValue(b);
}

// Each output's Tag is a different bit, so the sum is the output byte: outputs 0 and 3 on give 1 +
// 8 = 9, all eight give 255. Start switches with Tag 0 add nothing.
void IoPage::RxSwitch1Off() {
    int sum = 0;
    for (const Tagged<TRxSwitch>& sw : switches)
        if (sw.control && sw.control->StateOn()) sum += sw.tag;
    Counterout->setValue(QString::number(sum));
    station.device().WriteDigitalOutputs(sum);
}

} // namespace kelvara::gui

// The poll's walk over the window's switches and lamps when controls come and go.
#include <QtTest>

#include "app/app_font.h"
#include "app/io_page.h"
#include "app/main_window.h"
#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "widgets/am_adv_led.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

uint32_t TimeOfInput(int value) {
    for (uint32_t ms = 0; ms < 40000; ++ms)
        if (Device::SimulatedAnalogInput(1, ms) == value) return ms;
    return 0;
}

} // namespace

class IoPageControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    void aLampGoneSinceTheLastTickLeavesTheOthersFollowingTheInputs() {
        FakeClock clock(TimeOfInput(129));
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.ioPage()->Timer1Timer();
        delete form.findChild<TAMAdvLed*>("AMAdvLed9"); // bit 0
        clock.Set(TimeOfInput(254));
        form.ioPage()->Timer1Timer();
        const auto lamps = form.findChildren<TAMAdvLed*>();
        QCOMPARE(lamps.size(), 7);
        for (const TAMAdvLed* lamp : lamps) QVERIFY2(lamp->LedOn(), qPrintable(lamp->objectName()));
    }

    void aSwitchMadeAfterASwitchWentIsTurnedOffByTheNextTick() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.ioPage()->Timer1Timer();
        delete form.findChild<TRxSwitch*>("RxSwitch1");
        auto* start = new TRxSwitch("Start", form.findChild<QWidget*>("TabSheet3"));
        SetTag(start, 0);
        start->setStateOn(true);
        form.device().WriteDigitalOutputs(255);
        form.ioPage()->Timer1Timer();
        QVERIFY(!start->StateOn());
        QVERIFY(form.findChild<TRxSwitch*>("RxSwitch8")->StateOn());
    }

    void anOutputSwitchGoneAddsNothingToTheByteWritten() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.device().WriteDigitalOutputs(0x81);
        form.ioPage()->Timer1Timer();
        delete form.findChild<TRxSwitch*>("RxSwitch8"); // bit 7, on
        form.findChild<TRxSwitch*>("RxSwitch2")->setStateOn(true);
        QCOMPARE(form.device().LastOutputByte, 3);
    }
};

QTEST_MAIN(IoPageControlsTest)
#include "io_page_controls_test.moc"

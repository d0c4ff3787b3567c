// The poll's switches and lamps when controls come and go.
#include <QtTest>

#include "app/pages/app_font.h"
#include "app/pages/io_page.h"
#include "app/station/station.h"
#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "widgets/am_adv_led.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Tries each millisecond of the first 40 seconds until the simulated input has the count, so tests
// can name a count instead of a time.
uint32_t TimeOfInput(int value) {
    for (uint32_t ms = 0; ms < 40000; ++ms)
        if (Device::SimulatedAnalogInput(1, ms) == value) return ms;
    // A count that is not reached gives 0, the same as a count found at the very first reading.
    return 0;
}

} // namespace

class IoPageControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    // At 254 = 11111110 only bit 0 is dark, and its lamp is the one deleted. The seven lamps left
    // must therefore all be lit after the second tick.
    void aLampGoneSinceTheLastTickLeavesTheOthersFollowingTheInputs() {
        FakeClock clock(TimeOfInput(129));
        Station station(clock);
        IoPage page(station);
        page.Timer1Timer();
        delete page.findChild<TAMAdvLed*>("AMAdvLed9"); // bit 0
        clock.Set(TimeOfInput(254));
        page.Timer1Timer();
        const auto lamps = page.findChildren<TAMAdvLed*>();
        QCOMPARE(lamps.size(), 7);
        for (const TAMAdvLed* lamp : lamps) QVERIFY2(lamp->LedOn(), qPrintable(lamp->objectName()));
    }

    // The new switch may be given the memory address of the deleted one. Its tag 0 matches no bit,
    // so it has to go off even with all eight outputs on.
    void aSwitchMadeAfterASwitchWentIsTurnedOffByTheNextTick() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        page.Timer1Timer();
        delete page.findChild<TRxSwitch*>("RxSwitch1");
        QWidget otherPage;
        auto* start = new TRxSwitch("Start", &otherPage);
        SetTag(start, 0);
        page.AddPolledSwitches({start});
        start->setStateOn(true);
        station.device().WriteDigitalOutputs(255);
        page.Timer1Timer();
        QVERIFY(!start->StateOn());
        QVERIFY(page.findChild<TRxSwitch*>("RxSwitch8")->StateOn());
    }

    // 0x81 turns on bits 7 and 0. With the switch of bit 7 gone, turning on bit 1 writes 1 + 2 =
    // 3, not 131.
    void anOutputSwitchGoneAddsNothingToTheByteWritten() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        station.device().WriteDigitalOutputs(0x81);
        page.Timer1Timer();
        delete page.findChild<TRxSwitch*>("RxSwitch8"); // bit 7, on
        page.findChild<TRxSwitch*>("RxSwitch2")->setStateOn(true);
        QCOMPARE(station.device().LastOutputByte, 3);
    }
};

// The generated code included below needs the class above to be complete.
QTEST_MAIN(IoPageControlsTest)
#include "io_page_controls_test.moc"

/*
 * Checks the page with the output switches, input lamps and analog meters against a station whose
 * clock the tests set by hand. A click on a switch goes from the page to the device as a new
 * output byte, while a call of Timer1Timer brings the device's state back to the controls. With no
 * box found, the inputs are a function of the clock, so a chosen time gives known counts. Tests
 * that need the status line or the recorders build the whole window and stop its timer first, so
 * that only their own calls make a tick.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/charts/analog_meter.h"
#include "app/pages/app_font.h"
#include "app/pages/bit_page.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "doubles/fake_clock.h"
#include "gui/io_fixtures.h"
#include "app/station/station.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "widgets/am_adv_led.h"
#include "widgets/counter.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Records what each run of the switch handler wrote, by listening after it.
struct WriteSpy {
    // Both lists grow together: the entry at one index in each belongs to the same run.
    QList<int> bytes;
    QStringList counterTexts;
};

// Qt calls slots in the order they were connected, so the page must already exist with its own
// handlers; only then does the record see the byte after it was written.
void Spy(IoPage& page, const Device& dev, WriteSpy& spy) {
    for (int i = 1; i <= 8; ++i) {
        auto* sw = page.findChild<TRxSwitch*>(QString("RxSwitch%1").arg(i));
        auto record = [&page, &dev, &spy] {
            spy.bytes.push_back(dev.LastOutputByte);
            spy.counterTexts.push_back(page.Counterout->Value());
        };
        // Turning on and turning off are separate signals, and both are recorded, so each change
        // of a switch adds one entry.
        QObject::connect(sw, &TRxSwitch::on, &page, record);
        QObject::connect(sw, &TRxSwitch::off, &page, record);
    }
}

// The caption is compared with its & included, as in "&3". The first match wins, and null is
// returned when no switch has the caption.
TRxSwitch* SwitchCaptioned(const QWidget& root, const QString& caption) {
    for (auto* sw : root.findChildren<TRxSwitch*>())
        if (sw->caption() == caption) return sw;
    return nullptr;
}

// findChildren does not sort by position, hence the sort. x() counts from the parent's edge, so
// the order means something only for lamps that share a parent.
QList<TAMAdvLed*> LampsLeftToRight(const QWidget& root) {
    auto lamps = root.findChildren<TAMAdvLed*>();
    std::sort(lamps.begin(), lamps.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return lamps;
}

} // namespace

class IoPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    // Positions are relative to each control's parent, which is why the two meters can have the
    // same rectangle although their panels stand side by side.
    void theControlsStandWhereTheClassicPageHasThem() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        const QList<std::pair<const char*, QRect>> places{
            {"Panel1", {4, 32, 205, 137}},  {"Panel2", {220, 32, 205, 137}},  {"Anal1", {4, 4, 197, 129}},
            {"Anal2", {4, 4, 197, 129}},    {"PIN", {4, 172, 205, 53}},       {"Pout", {220, 172, 205, 53}},
            {"Counterin", {3, 4, 54, 24}},  {"Counterout", {3, 4, 54, 24}},   {"NoHard", {4, 228, 205, 25}},
            {"HardFind", {220, 228, 205, 25}}, {"RxSwitch8", {1, 5, 20, 40}}, {"RxSwitch1", {177, 5, 20, 40}},
            {"AMAdvLed2", {4, 28, 13, 13}}, {"AMAdvLed9", {184, 28, 13, 13}},
        };
        for (const auto& [name, rect] : places) {
            // The search goes through all levels below the page, so controls inside panels are
            // found by name too.
            auto* w = page.findChild<QWidget*>(name);
            QVERIFY2(w, name);
            QCOMPARE(w->geometry(), rect);
        }
        QCOMPARE(page.findChild<QLabel*>("Label1")->text(), QString("Analog 1"));
        QCOMPARE(page.findChild<QLabel*>("Label2")->pos(), QPoint(224, 16));
        QCOMPARE(page.NoHard->text(), QString("Hardware &ignorieren"));
        QCOMPARE(page.HardFind->text(), QString("Harware &suchen."));
        QCOMPARE(page.Anal1->Anal().Caption(), std::string("A-Eingang"));
        QCOMPARE(page.Anal2->Anal().Caption(), std::string("B-Eingang"));
        QCOMPARE(page.Counterin->Value(), QString("0"));
        QCOMPARE(page.Counterout->NumDigits(), 3);
        // Bit 7 at the left, bit 0 at the right, with the caption of its bit.
        const auto lamps = LampsLeftToRight(page);
        QCOMPARE(lamps.size(), 8);
        for (int i = 0; i < 8; ++i) {
            // The tag is the value of the lamp's bit: i = 0 gives 128, i = 7 gives 1.
            QCOMPARE(Tag(lamps[i]), 128 >> i);
            QCOMPARE(lamps[i]->LitColor(), QColor(Qt::yellow));
            QVERIFY(!lamps[i]->LedOn());
            // Switch names count from 1 and captions from 0. For i = 0 this is RxSwitch8 with tag
            // 128 and caption "&7".
            auto* sw = page.findChild<TRxSwitch*>(QString("RxSwitch%1").arg(8 - i));
            QCOMPARE(Tag(sw), 128 >> i);
            QCOMPARE(sw->caption(), QString("&%1").arg(7 - i));
            QVERIFY(!sw->StateOn());
        }
    }

    // The caption is the bit number, so "&3" stands for 8 and "&7" for 128. Together they write
    // 136, and a second click on "&3" takes the 8 away again and leaves 128.
    void switchThreeWritesEightAndSwitchSevenAddsOneHundredTwentyEight() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        QTest::mouseClick(SwitchCaptioned(page, "&3"), Qt::LeftButton);
        QCOMPARE(station.device().LastOutputByte, 8);
        QCOMPARE(page.Counterout->Value(), QString("8"));
        QTest::mouseClick(SwitchCaptioned(page, "&7"), Qt::LeftButton);
        QCOMPARE(station.device().LastOutputByte, 136);
        QCOMPARE(page.Counterout->Value(), QString("136"));
        QTest::mouseClick(SwitchCaptioned(page, "&3"), Qt::LeftButton);
        QCOMPARE(station.device().LastOutputByte, 128);
    }

    void theDigitOfACaptionIsTheSwitchsAccelerator() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        page.show();
        // Access keys work only in the active window, so the page is shown and activated before
        // Alt+5 is sent.
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::keyClick(&page, Qt::Key_5, Qt::AltModifier);
        // Caption 5 is bit 5, that is 32, and belongs to RxSwitch6 because the names start at 1.
        QCOMPARE(station.device().LastOutputByte, 32);
        QVERIFY(page.findChild<TRxSwitch*>("RxSwitch6")->StateOn());
    }

    // 5 = 101 in binary. The tick turns on switch 1 first, whose handler writes 1, then switch 3,
    // whose handler writes 1 + 4 = 5. For a moment the device holds only 1, so the tick must work
    // from the byte as it was before its own first write.
    void outputsWrittenElsewhereShowWithinOneTickWritingOneThenFive() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        WriteSpy spy;
        Spy(page, station.device(), spy);
        station.device().WriteDigitalOutputs(5);
        page.Timer1Timer();
        QCOMPARE(spy.bytes, (QList<int>{1, 5}));
        QCOMPARE(spy.counterTexts, (QStringList{"1", "5"}));
        QVERIFY(page.findChild<TRxSwitch*>("RxSwitch1")->StateOn());
        QVERIFY(!page.findChild<TRxSwitch*>("RxSwitch2")->StateOn());
        QVERIFY(page.findChild<TRxSwitch*>("RxSwitch3")->StateOn());
        // Nothing changed since: the next tick writes nothing.
        page.Timer1Timer();
        // The switches already agree with the byte, so none changes and no handler runs. Otherwise
        // every tick would write to the device again.
        QCOMPARE(spy.bytes.size(), 2);
        // Clearing a bit elsewhere turns just that switch off.
        station.device().WriteDigitalOutputs(4);
        // From 5 to 4 only bit 0 differs: switch 1 goes off and its handler writes the remaining
        // 4.
        page.Timer1Timer();
        QCOMPARE(spy.bytes, (QList<int>{1, 5, 4}));
    }

    void theTickTurnsOffEveryPolledSwitchWithoutABit() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        // A recorder's start switch on another page, given to the poll as the window does.
        QWidget otherPage;
        auto* start = new TRxSwitch("Start", &otherPage);
        // Tag 0 has no bit in common with any byte, so the poll finds this switch off whatever the
        // outputs are.
        SetTag(start, 0);
        page.AddPolledSwitches({start});
        start->setStateOn(true);
        // The spy is attached after the switch was turned on and therefore counts only what the
        // tick does.
        QSignalSpy offs(start, &TRxSwitch::off);
        station.device().WriteDigitalOutputs(255);
        page.Timer1Timer();
        QVERIFY(!start->StateOn());
        QCOMPARE(offs.count(), 1);
        // It adds nothing to the byte the output switches write.
        start->setStateOn(true);
        // The tick has turned on all eight output switches. Clicking bit 0 off leaves 255 - 1 =
        // 254, and the start switch, on again, adds its tag of 0.
        QTest::mouseClick(SwitchCaptioned(page, "&0"), Qt::LeftButton);
        QCOMPARE(station.device().LastOutputByte, 254);
    }

    void anInputByteOf129LightsTheOuterLampsAndShows129() {
        // The time is chosen by the count of analog input A; the simulation gives the same number
        // as the input byte at that time.
        FakeClock clock(TimeOfInput(129));
        Station station(clock);
        IoPage page(station);
        page.Timer1Timer();
        const auto lamps = LampsLeftToRight(page);
        // 129 = 10000001, so only the lamps at the two ends, for bits 7 and 0, are lit.
        for (int i = 0; i < 8; ++i) QCOMPARE(lamps[i]->LedOn(), i == 0 || i == 7);
        QCOMPARE(page.Counterin->Value(), QString("129"));
    }

    // Time 0 gives 127 on A and 254 on B. Ten seconds later A has reached 254, and the lamps and
    // the counter follow it.
    void withoutADeviceTheMetersAndLampsFollowTheSimulation() {
        FakeClock clock(0);
        Station station(clock);
        IoPage page(station);
        page.Timer1Timer();
        QCOMPARE(page.Anal1->Anal().Value(), 127);
        QCOMPARE(page.Anal2->Anal().Value(), 254);
        QCOMPARE(page.Counterin->Value(), QString("127"));
        clock.Set(10000);
        page.Timer1Timer();
        QCOMPARE(page.Anal1->Anal().Value(), 254);
        QCOMPARE(page.Counterin->Value(), QString("254"));
        const auto lamps = LampsLeftToRight(page);
        for (int i = 0; i < 8; ++i) QCOMPARE(lamps[i]->LedOn(), i != 7); // 254 = 11111110
    }

    // 255 counts cover the full range. On 5 V, 171 counts are 171 / 51 = 3.353 V, shown as 3,35;
    // on 2.5 V they are 171 / 102 = 1.676 V, shown as 1,68.
    void theBandsShowTheCountAndItsVoltageOnTheFoundBoxsScale_data() {
        QTest::addColumn<int>("foundKind");
        QTest::addColumn<QString>("band");
        QTest::newRow("sios, 5 V") << int(hkSios) << "171  =  3,35 V";
        QTest::newRow("none, 5 V") << int(hkNone) << "171  =  3,35 V";
        QTest::newRow("zelle, 2.5 V") << int(hkZelle) << "171  =  1,68 V";
    }
    void theBandsShowTheCountAndItsVoltageOnTheFoundBoxsScale() {
        QFETCH(int, foundKind);
        QFETCH(QString, band);
        // The expected texts have a decimal comma. The guard restores the former locale when the
        // function is left, also when a check fails and returns early.
        const GermanNumbers german;
        FakeClock clock(TimeOfInput(171));
        Station station(clock);
        IoPage page(station);
        // The kind has to be applied before the tick, because the tick fills in the band's text.
        station.ApplyFoundKind(foundKind);
        page.Timer1Timer();
        QCOMPARE(QString::fromStdString(page.Anal1->Anal().BandText()), band);
        // The picture shows the band text, not only the meter's state.
        const QImage counted = page.Anal1->Picture().copy(0, 100, 197, 29);
        // Only the band's voltage changes here, so a difference in the bottom strip of the picture
        // must come from the text drawn there.
        page.Anal1->Anal().SetBandVolts(0.0, '.');
        QVERIFY(page.Anal1->Picture().copy(0, 100, 197, 29) != counted);
    }

    void aDeviceThatStopsAnsweringFallsBackToSimulationWithinOneTick() {
        FakeClock clock(10000);
        Station station(clock);
        IoPage page(station);
        // The device is told that a box is present although none answers, so the next read fails.
        station.device().HardwareKind = hkSios;
        QSignalSpy lost(&station, &Station::hardwareLost);
        page.Timer1Timer();
        // The loss is reported once through the signal, and no dialog may open: it would hold up
        // the timer's tick until someone answered it.
        QCOMPARE(lost.count(), 1);
        QCOMPARE(station.device().HardwareKind, int32_t(hkNone));
        QVERIFY(!QApplication::activeModalWidget());
        // The failed read ended the tick: nothing else was updated.
        QCOMPARE(page.Counterin->Value(), QString("0"));
        QCOMPARE(page.Anal1->Anal().Value(), 0);
        // The kind is now hkNone, so this tick reads the simulation, which gives 254 at 10000 ms.
        page.Timer1Timer();
        QCOMPARE(page.Counterin->Value(), QString("254"));
        QCOMPARE(page.Anal1->Anal().Value(), 254);
    }

    void ignoringTheHardwareReleasesTheDeviceAndKeepsTheOutputByte() {
        FakeClock clock;
        Station station(clock);
        IoPage page(station);
        station.device().WriteDigitalOutputs(6);
        station.device().HardwareKind = hkSios;
        station.device().SetActiveComPort(2);
        QSignalSpy lost(&station, &Station::hardwareLost);
        QTest::mouseClick(page.NoHard, Qt::LeftButton);
        QCOMPARE(station.device().HardwareKind, int32_t(hkNone));
        QCOMPARE(station.device().ActiveComPort(), 0);
        // Giving up the device must not change the outputs: the byte 6 written before is still
        // reported.
        QCOMPARE(station.device().GetDigitalOutputs(), 6);
        QCOMPARE(lost.count(), 1);
        // Without a box the scale is that of 5 V: 255 / 5 = 51 counts per volt.
        QCOMPARE(station.voltageScale().CountsPerVolt, 51.0);
    }

    void inTheWindowAFailedReadAndIgnoringTheHardwareBothSayKeineSimulation() {
        // Each way of losing the hardware gets a new window, so the second run cannot pass on what
        // the first one left behind.
        for (const bool byButton : {false, true}) {
            FakeClock clock(10000);
            TForm1 form(clock, {});
            // With the window's own timer running, a tick could meet the missing box before the
            // test does.
            form.Timer1->stop();
            form.station().device().HardwareKind = hkSios;
            // A text that names a box is put in first, so the check shows that the line was really
            // replaced.
            form.SetStatusLine("Hardware: SIOS an Com1.");
            if (byButton) QTest::mouseClick(form.ioPage()->NoHard, Qt::LeftButton);
            else form.ioPage()->Timer1Timer();
            QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
            QCOMPARE(form.station().device().HardwareKind, int32_t(hkNone));
        }
    }

    // Here the window itself has handed the three start switches to the poll; the test adds none
    // by hand.
    void inTheWindowTheRecordersStartSwitchesAreTurnedOffByTheTick() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        const QList<TRxSwitch*> starts{form.ytPage()->ytswitch, form.xyPage()->xyswitch, form.bitPage()->ddswitch};
        for (TRxSwitch* start : starts) start->setStateOn(true);
        form.station().device().WriteDigitalOutputs(255);
        form.ioPage()->Timer1Timer();
        for (TRxSwitch* start : starts) QVERIFY2(!start->StateOn(), qPrintable(start->objectName()));
    }

    void searchingAgainSendsTheSwitchesByte() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        QTest::mouseClick(SwitchCaptioned(form, "&2"), Qt::LeftButton);
        // The field is cleared directly and the switch stays on. The 4 expected below can
        // therefore only come from the search sending the switches' state again.
        form.station().device().LastOutputByte = 0;
        QTest::mouseClick(form.ioPage()->HardFind, Qt::LeftButton);
        QCOMPARE(form.station().device().LastOutputByte, 4);
        QCOMPARE(form.ioPage()->Counterout->Value(), QString("4"));
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }
};

QTEST_MAIN(IoPageTest)
#include "io_page_test.moc"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/analog_meter.h"
#include "app/app_font.h"
#include "app/io_page.h"
#include "app/main_window.h"
#include "doubles/fake_clock.h"
#include "widgets/am_adv_led.h"
#include "widgets/counter.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Records what each run of the switch handler wrote, by listening after it.
struct WriteSpy {
    QList<int> bytes;
    QStringList counterTexts;
};

void Spy(TForm1& form, WriteSpy& spy) {
    for (int i = 1; i <= 8; ++i) {
        auto* sw = form.findChild<TRxSwitch*>(QString("RxSwitch%1").arg(i));
        auto record = [&form, &spy] {
            spy.bytes.push_back(form.device().LastOutputByte);
            spy.counterTexts.push_back(form.ioPage()->Counterout->Value());
        };
        QObject::connect(sw, &TRxSwitch::on, &form, record);
        QObject::connect(sw, &TRxSwitch::off, &form, record);
    }
}

TRxSwitch* SwitchCaptioned(TForm1& form, const QString& caption) {
    for (auto* sw : form.findChildren<TRxSwitch*>())
        if (sw->caption() == caption) return sw;
    return nullptr;
}

QList<TAMAdvLed*> LampsLeftToRight(TForm1& form) {
    auto lamps = form.findChildren<TAMAdvLed*>();
    std::sort(lamps.begin(), lamps.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return lamps;
}

// First clock reading at which the simulated input byte has the given value.
uint32_t TimeOfInput(int value) {
    for (uint32_t ms = 0; ms < 40000; ++ms)
        if (Device::SimulatedAnalogInput(1, ms) == value) return ms;
    return 0;
}

} // namespace

class IoPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    void theControlsStandWhereTheClassicPageHasThem() {
        FakeClock clock;
        TForm1 form(clock, {});
        const QList<std::pair<const char*, QRect>> places{
            {"Panel1", {4, 32, 205, 137}},  {"Panel2", {220, 32, 205, 137}},  {"Anal1", {4, 4, 197, 129}},
            {"Anal2", {4, 4, 197, 129}},    {"PIN", {4, 172, 205, 53}},       {"Pout", {220, 172, 205, 53}},
            {"Counterin", {3, 4, 54, 24}},  {"Counterout", {3, 4, 54, 24}},   {"NoHard", {4, 228, 205, 25}},
            {"HardFind", {220, 228, 205, 25}}, {"RxSwitch8", {1, 5, 20, 40}}, {"RxSwitch1", {177, 5, 20, 40}},
            {"AMAdvLed2", {4, 28, 13, 13}}, {"AMAdvLed9", {184, 28, 13, 13}},
        };
        for (const auto& [name, rect] : places) {
            auto* w = form.findChild<QWidget*>(name);
            QVERIFY2(w, name);
            QCOMPARE(w->geometry(), rect);
        }
        QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QString("Analog 1"));
        QCOMPARE(form.findChild<QLabel*>("Label2")->pos(), QPoint(224, 16));
        QCOMPARE(form.ioPage()->NoHard->text(), QString("Hardware &ignorieren"));
        QCOMPARE(form.ioPage()->HardFind->text(), QString("Harware &suchen."));
        QCOMPARE(form.ioPage()->Anal1->Anal().Caption(), std::string("A-Eingang"));
        QCOMPARE(form.ioPage()->Anal2->Anal().Caption(), std::string("B-Eingang"));
        QCOMPARE(form.ioPage()->Counterin->Value(), QString("0"));
        QCOMPARE(form.ioPage()->Counterout->NumDigits(), 3);
        // Bit 7 at the left, bit 0 at the right, with the caption of its bit.
        const auto lamps = LampsLeftToRight(form);
        QCOMPARE(lamps.size(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(Tag(lamps[i]), 128 >> i);
            QCOMPARE(lamps[i]->LitColor(), QColor(Qt::yellow));
            QVERIFY(!lamps[i]->LedOn());
            auto* sw = form.findChild<TRxSwitch*>(QString("RxSwitch%1").arg(8 - i));
            QCOMPARE(Tag(sw), 128 >> i);
            QCOMPARE(sw->caption(), QString("&%1").arg(7 - i));
            QVERIFY(!sw->StateOn());
        }
    }

    void switchThreeWritesEightAndSwitchSevenAddsOneHundredTwentyEight() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        QTest::mouseClick(SwitchCaptioned(form, "&3"), Qt::LeftButton);
        QCOMPARE(form.device().LastOutputByte, 8);
        QCOMPARE(form.ioPage()->Counterout->Value(), QString("8"));
        QTest::mouseClick(SwitchCaptioned(form, "&7"), Qt::LeftButton);
        QCOMPARE(form.device().LastOutputByte, 136);
        QCOMPARE(form.ioPage()->Counterout->Value(), QString("136"));
        QTest::mouseClick(SwitchCaptioned(form, "&3"), Qt::LeftButton);
        QCOMPARE(form.device().LastOutputByte, 128);
    }

    void theDigitOfACaptionIsTheSwitchsAccelerator() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.show();
        form.SetActivePage(1);
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_5, Qt::AltModifier);
        QCOMPARE(form.device().LastOutputByte, 32);
        QVERIFY(form.findChild<TRxSwitch*>("RxSwitch6")->StateOn());
    }

    void outputsWrittenElsewhereShowWithinOneTickWritingOneThenFive() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        WriteSpy spy;
        Spy(form, spy);
        form.device().WriteDigitalOutputs(5);
        form.ioPage()->Timer1Timer();
        QCOMPARE(spy.bytes, (QList<int>{1, 5}));
        QCOMPARE(spy.counterTexts, (QStringList{"1", "5"}));
        QVERIFY(form.findChild<TRxSwitch*>("RxSwitch1")->StateOn());
        QVERIFY(!form.findChild<TRxSwitch*>("RxSwitch2")->StateOn());
        QVERIFY(form.findChild<TRxSwitch*>("RxSwitch3")->StateOn());
        // Nothing changed since: the next tick writes nothing.
        form.ioPage()->Timer1Timer();
        QCOMPARE(spy.bytes.size(), 2);
        // Clearing a bit elsewhere turns just that switch off.
        form.device().WriteDigitalOutputs(4);
        form.ioPage()->Timer1Timer();
        QCOMPARE(spy.bytes, (QList<int>{1, 5, 4}));
    }

    void theTickTurnsOffEveryToggleSwitchOfTheWindowWithoutABit() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        // A recorder's start switch on another page, added after the page, as its owner does.
        auto* start = new TRxSwitch("Start", form.findChild<QWidget*>("TabSheet3"));
        SetTag(start, 0);
        start->setStateOn(true);
        QSignalSpy offs(start, &TRxSwitch::off);
        form.device().WriteDigitalOutputs(255);
        form.ioPage()->Timer1Timer();
        QVERIFY(!start->StateOn());
        QCOMPARE(offs.count(), 1);
        // It adds nothing to the byte the output switches write.
        start->setStateOn(true);
        QTest::mouseClick(SwitchCaptioned(form, "&0"), Qt::LeftButton);
        QCOMPARE(form.device().LastOutputByte, 254);
    }

    void anInputByteOf129LightsTheOuterLampsAndShows129() {
        FakeClock clock(TimeOfInput(129));
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.ioPage()->Timer1Timer();
        const auto lamps = LampsLeftToRight(form);
        for (int i = 0; i < 8; ++i) QCOMPARE(lamps[i]->LedOn(), i == 0 || i == 7);
        QCOMPARE(form.ioPage()->Counterin->Value(), QString("129"));
    }

    void withoutADeviceTheMetersAndLampsFollowTheSimulation() {
        FakeClock clock(0);
        TForm1 form(clock, {});
        form.Timer1->stop();
        IoPage& page = *form.ioPage();
        page.Timer1Timer();
        QCOMPARE(page.Anal1->Anal().Value(), 127);
        QCOMPARE(page.Anal2->Anal().Value(), 254);
        QCOMPARE(page.Counterin->Value(), QString("127"));
        clock.Set(10000);
        page.Timer1Timer();
        QCOMPARE(page.Anal1->Anal().Value(), 254);
        QCOMPARE(page.Counterin->Value(), QString("254"));
        const auto lamps = LampsLeftToRight(form);
        for (int i = 0; i < 8; ++i) QCOMPARE(lamps[i]->LedOn(), i != 7); // 254 = 11111110
    }

    void aDeviceThatStopsAnsweringFallsBackToSimulationWithinOneTick() {
        FakeClock clock(10000);
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.device().HardwareKind = hkSios;
        form.SetStatusLine("Hardware: SIOS an Com1.");
        IoPage& page = *form.ioPage();
        page.Timer1Timer();
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        QCOMPARE(form.device().HardwareKind, int32_t(hkNone));
        QVERIFY(!QApplication::activeModalWidget());
        // The failed read ended the tick: nothing else was updated.
        QCOMPARE(page.Counterin->Value(), QString("0"));
        QCOMPARE(page.Anal1->Anal().Value(), 0);
        page.Timer1Timer();
        QCOMPARE(page.Counterin->Value(), QString("254"));
        QCOMPARE(page.Anal1->Anal().Value(), 254);
    }

    void ignoringTheHardwareReleasesTheDeviceAndKeepsTheOutputByte() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        form.device().WriteDigitalOutputs(6);
        form.device().HardwareKind = hkSios;
        form.device().SetActiveComPort(2);
        form.SetStatusLine("Hardware: SIOS an Com2.");
        QTest::mouseClick(form.ioPage()->NoHard, Qt::LeftButton);
        QCOMPARE(form.device().HardwareKind, int32_t(hkNone));
        QCOMPARE(form.device().ActiveComPort(), 0);
        QCOMPARE(form.device().GetDigitalOutputs(), 6);
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        QCOMPARE(form.voltageScale().CountsPerVolt, 51.0);
    }

    void searchingAgainSendsTheSwitchesByte() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.Timer1->stop();
        QTest::mouseClick(SwitchCaptioned(form, "&2"), Qt::LeftButton);
        form.device().LastOutputByte = 0;
        QTest::mouseClick(form.ioPage()->HardFind, Qt::LeftButton);
        QCOMPARE(form.device().LastOutputByte, 4);
        QCOMPARE(form.ioPage()->Counterout->Value(), QString("4"));
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }
};

QTEST_MAIN(IoPageTest)
#include "io_page_test.moc"

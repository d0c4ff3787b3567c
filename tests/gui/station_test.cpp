// What the station gives the pages: the found kind's scales, the loss of the hardware and
// the search state the window keeps it in.
#include <QSignalSpy>
#include <QtTest>

#include "app/charts/analog_meter.h"
#include "app/pages/app_font.h"
#include "app/charts/diagram_widget.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "app/station/station.h"
#include "widgets/text.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "hardware/hardware_kind.h"
#include "hardware/hardware_status_text.h"
#include "doubles/fake_clock.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The pages that show volts, on one station.
struct ScaledPages {
    // Members are built in this order and destroyed in reverse. The station needs the clock and
    // the pages need the station, so moving a page above them would hand it an object that is not
    // built yet.
    FakeClock clock;
    Station station{clock};
    IoPage io{station};
    YtPage yt{station};
    XyPage xy{station};

    // One reading of the scales, copied out as plain values so that a test can compare them after
    // the pages have moved on.
    struct Shown {
        std::string meter1, meter2;
        double ytYmax, xyYmax, xyXmax, countsPerVolt;
    };
    // Asks each meter and diagram for its own scale and the station for its factor. A page that
    // did not follow the station therefore shows up as a difference.
    Shown Now() {
        return {io.Anal1->Anal().Scale(),      io.Anal2->Anal().Scale(),       yt.YTDiagram->diagram().Ymax(),
                xy.xydiagram->diagram().Ymax(), xy.xydiagram->diagram().Xmax(), station.voltageScale().CountsPerVolt};
    }
};

// A failing QCOMPARE leaves this function but not the test that called it, which goes on with its
// next line. One volts value serves for three axis ends, as both recorders are expected to share
// the range.
void Compare(const ScaledPages::Shown& got, const char* meter, double volts, double countsPerVolt) {
    QCOMPARE(got.meter1, std::string(meter));
    QCOMPARE(got.meter2, std::string(meter));
    QCOMPARE(got.ytYmax, volts);
    QCOMPARE(got.xyYmax, volts);
    QCOMPARE(got.xyXmax, volts);
    QCOMPARE(got.countsPerVolt, countsPerVolt);
}

// The labels of a meter from 0 to 5 volts, parted by semicolons. The other range ends at 2.5 and
// is written with decimal commas.
constexpr char kFiveVolts[] = "0;1;2;3;4;5";
constexpr char kZelle[] = "0;0,5;1;1,5;2;2,5";

} // namespace

class StationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    void onlyAZelleChangesThePagesScales() {
        const struct {
            int32_t kind;
            const char* meter;
            double volts;
            double countsPerVolt;
        } cases[] = {
            {hkNone, kFiveVolts, 5.0, 51.0},        {hkCompuLabCom, kFiveVolts, 5.0, 51.0},
            {hkSios, kFiveVolts, 5.0, 51.0},        {hkRsBox, kFiveVolts, 5.0, 51.0},
            {hkCompuLabUsb, kFiveVolts, 5.0, 51.0}, {hkZelle, kZelle, 2.5, 102.0},
        };
        // Each kind gets new pages, since a scale once changed would carry over into the next row.
        // Both ranges end at the same count: 5.0 * 51.0 and 2.5 * 102.0 are both 255.
        for (const auto& c : cases) {
            ScaledPages pages;
            QSignalSpy changed(&pages.station, &Station::scalesChanged);
            pages.station.ApplyFoundKind(c.kind);
            QCOMPARE(changed.count(), c.kind == hkZelle ? 1 : 0);
            Compare(pages.Now(), c.meter, c.volts, c.countsPerVolt);
        }
    }

    void aZellesScalesStayWhenAnotherKindIsFoundLater() {
        ScaledPages pages;
        pages.station.ApplyFoundKind(hkZelle);
        // The later kinds include hkNone, so even finding nothing must leave the 2.5 volt scales
        // in place.
        for (int32_t later : {hkNone, hkSios, hkCompuLabUsb}) {
            pages.station.ApplyFoundKind(later);
            Compare(pages.Now(), kZelle, 2.5, 102.0);
        }
    }

    void losingTheHardwareClosesItAndTellsOnce() {
        FakeClock clock;
        Station station(clock);
        // Kind and port are set by hand, so that the station has something to lose and the zeros
        // checked below are a real change.
        station.device().HardwareKind = hkSios;
        station.device().SetActiveComPort(1);
        QSignalSpy lost(&station, &Station::hardwareLost);
        station.NoHardClick();
        QCOMPARE(lost.count(), 1);
        QCOMPARE(station.device().HardwareKind, int32_t(hkNone));
        QCOMPARE(station.device().ActiveComPort(), 0);
    }

    void theSearchStateIsToldOnlyWhenItChanges() {
        FakeClock clock;
        Station station(clock);
        QSignalSpy told(&station, &Station::searchRunningChanged);
        // The station starts with no search running, so this call changes nothing and must not
        // emit.
        station.SetSearchRunning(false);
        QCOMPARE(told.count(), 0);
        station.SetSearchRunning(true);
        // The repeated true must stay silent: four calls in all, but two signals, one for each
        // real change.
        station.SetSearchRunning(true);
        QVERIFY(station.SearchRunning());
        station.SetSearchRunning(false);
        QCOMPARE(told.count(), 2);
        QCOMPARE(told[0][0].toBool(), true);
        QCOMPARE(told[1][0].toBool(), false);
    }

    void theWindowsSearchRunsWhileTheStationSaysSoWithTheSearchingLineShown() {
        FakeClock clock;
        TForm1 form(clock, {});
        // Without its ticks, Timer1 cannot act between the click and the checks.
        form.Timer1->stop();
        QStringList linesWhenTold;
        // The lambda runs inside the emission, so it notes the status line as it stands at that
        // moment. Reading it after HardFindClick would show just the final text.
        connect(&form.station(), &Station::searchRunningChanged, this,
                [&](bool running) { linesWhenTold << QString("%1 %2").arg(running).arg(form.StatusLine()); });
        form.HardFindClick();
        const QString searching = FromCp1252(SearchingStatusText());
        // A bool passed to arg is written as 1 or 0. The second entry shows that the searching
        // line is still up when the end is told; the result replaces it afterwards.
        QCOMPARE(linesWhenTold, (QStringList{"1 " + searching, "0 " + searching}));
        QVERIFY(!form.station().SearchRunning());
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }
};

QTEST_MAIN(StationTest)
#include "station_test.moc"

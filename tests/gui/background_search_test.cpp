// The application's search, off the main thread: the window paints and shows how far the
// search got, the controls that reach the box are off until it ends, the questions still
// come up as message boxes, and the result is the blocking search's. Against kelvara-box
// on pseudo-terminals.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <thread>

#include "app/pages/bit_page.h"
#include "app/station/device_use_hand_over.h"
#include "app/seams/gui_step_hand_over.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "app/pages/run_tab.h"
#include "app/station/station.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "common/clock.h"
#include "gui/search_place.h"
#include "hardware/hardware_kind.h"
#include "integration/box_process.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::Answerer;
using kelvara::test::BoxProcess;
using kelvara::test::SearchPlace;
using kelvara::test::SiosAndCamface;

namespace {

// Boxes that take the line but never answer, on COM1 to COMn.
struct SilentBoxes {
    std::vector<std::unique_ptr<BoxProcess>> boxes;
    bool ready = true;
    explicit SilentBoxes(int count) {
        for (int n = 1; n <= count; ++n) {
            boxes.push_back(std::make_unique<BoxProcess>("sios"));
            ready = ready && boxes.back()->Started() && boxes.back()->Command("silent");
            SearchPlace::SetPort(n, boxes.back()->Link());
        }
    }
};

// Every control that reaches the box.
QList<QWidget*> HardwareControls(TForm1& form) {
    QList<QWidget*> controls{form.ioPage()->NoHard, form.ioPage()->HardFind, form.ytPage()->ytswitch,
                             form.xyPage()->xyswitch, form.bitPage()->ddswitch, form.runTab()->ButtonRUN};
    for (TRxSwitch* sw : form.ioPage()->findChildren<TRxSwitch*>()) controls << sw;
    return controls;
}

int EnabledCount(const QList<QWidget*>& controls) {
    int n = 0;
    for (QWidget* c : controls) n += c->isEnabled() ? 1 : 0;
    return n;
}

// What the status line painted while the search ran, and what the controls were then.
class PaintWatch : public QObject {
public:
    PaintWatch(TForm1& f) : form(f), controls(HardwareControls(f)) {
        form.findChild<QLabel*>("StatusText")->installEventFilter(this);
    }
    QStringList paintedWhileSearching;
    int enabledWhileSearching = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && form.station().SearchRunning()) {
            const QString text = static_cast<QLabel*>(watched)->text();
            if (paintedWhileSearching.isEmpty() || paintedWhileSearching.back() != text) paintedWhileSearching << text;
            enabledWhileSearching += EnabledCount(controls);
        }
        return false;
    }

private:
    TForm1& form;
    QList<QWidget*> controls;
};

// The window as the application makes it, shown; returns once its first search has ended.
std::unique_ptr<TForm1> ApplicationWindow(Clock& clock) {
    auto form = std::make_unique<TForm1>(clock, QStringList{});
    form->SetSearchAfterFirstFrame(true);
    form->show();
    return form;
}

bool WaitForSearchEnd(TForm1& form, int limitMs = 20000) {
    QElapsedTimer waited;
    waited.start();
    // Wait for the search to begin after the first frame, then for its end.
    while (!form.station().SearchRunning() && form.StatusLine().startsWith("Hardware wird") &&
           waited.elapsed() < limitMs)
        QTest::qWait(5);
    while (form.station().SearchRunning() && waited.elapsed() < limitMs) QTest::qWait(5);
    return !form.station().SearchRunning();
}

} // namespace

class BackgroundSearchTest : public QObject {
    Q_OBJECT
private slots:
    void withFourSilentPortsTheWindowPaintsEachPlaceAndKeepsTheBoxControlsOff() {
        SearchPlace place;
        SilentBoxes silent(4);
        QVERIFY(silent.ready);
        SteadyClock clock;
        TForm1 form(clock, {});
        form.SetSearchAfterFirstFrame(true);
        PaintWatch watch(form);
        form.show();
        const QList<QWidget*> controls = HardwareControls(form);
        QCOMPARE(controls.size(), 14);
        QCOMPARE(EnabledCount(controls), 0); // off from the first frame on
        QVERIFY(WaitForSearchEnd(form));

        const QString searching = "Hardware wird gesucht .....";
        QStringList places;
        for (const QString& line : watch.paintedWhileSearching)
            if (line.startsWith(searching + " COM")) places << line.mid(searching.size() + 1);
        QCOMPARE(places, (QStringList{"COM1", "COM2", "COM3", "COM4"}));
        QCOMPARE(watch.enabledWhileSearching, 0);
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        QCOMPARE(EnabledCount(controls), controls.size());
    }

    void theBackgroundSearchFindsWhatTheBlockingOneFinds() {
        const struct {
            const char* kind;
            int port;
            const char* line;
        } cases[] = {{nullptr, 0, "Hardware: Keine, Simulation"},
                     {"sios", 2, "Hardware: SIOS an Com2."},
                     {"zelle", 1, "Hardware: Zelle an Com1."},
                     {"camface", 3, "Hardware: Camface an Com3."}};
        for (const auto& c : cases) {
            SearchPlace place;
            std::unique_ptr<BoxProcess> box;
            if (c.kind) {
                box = std::make_unique<BoxProcess>(c.kind);
                QVERIFY(box->Started());
                SearchPlace::SetPort(c.port, box->Link());
            }
            SteadyClock clock;
            struct Found {
                QString line;
                int32_t kind;
                int port;
                double countsPerVolt;
                bool tookOutputsOff;
            };
            auto found = [&](bool background) -> Found {
                TForm1 form(clock, {});
                form.SetSearchAfterFirstFrame(background);
                form.show();
                if (!WaitForSearchEnd(form)) return {};
                const Device& dev = form.station().device();
                const bool off = box && !box->LinesUntil("outputs 0").empty();
                return {form.StatusLine(), dev.HardwareKind, dev.ActiveComPort(),
                        form.station().voltageScale().CountsPerVolt, off};
            };
            const Found blocking = found(false);
            const Found background = found(true);
            QCOMPARE(blocking.line, QString(c.line));
            QCOMPARE(background.line, blocking.line);
            QCOMPARE(background.kind, blocking.kind);
            QCOMPARE(background.port, blocking.port);
            QCOMPARE(background.countsPerVolt, blocking.countsPerVolt);
            QCOMPARE(background.tookOutputsOff, c.kind != nullptr);
            QCOMPARE(blocking.tookOutputsOff, c.kind != nullptr);
        }
    }

    void withCtrlHeldTheQuestionsComeUpAndTheButtonGivesTheFoundBoxTheSwitches() {
        SearchPlace place;
        SiosAndCamface boxes;
        QVERIFY(boxes.Started());
        SteadyClock clock;
        auto form = ApplicationWindow(clock);
        QVERIFY(WaitForSearchEnd(*form));
        QCOMPARE(form->StatusLine(), QString("Hardware: SIOS an Com1."));
        form->findChild<TRxSwitch*>("RxSwitch3")->setStateOn(true);

        Answerer answers({QMessageBox::No, QMessageBox::Yes});
        QTest::keyPress(form.get(), Qt::Key_Control, Qt::ControlModifier);
        form->ioPage()->HardFind->click();
        QVERIFY(form->station().SearchRunning()); // the click returned while it searches
        QVERIFY(WaitForSearchEnd(*form));
        QTest::keyRelease(form.get(), Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(answers.asked, (QStringList{"SIOS an COM1: Übernehmen?", "CAMFACE an COM2: Übernehmen?"}));
        QCOMPARE(form->StatusLine(), QString("Hardware: Camface an Com2."));
        QCOMPARE(form->station().device().ActiveComPort(), 2);
        QVERIFY(!boxes.camface.LinesUntil("outputs 4").empty());
    }

    // The station stops the search at its next place and joins its thread, so the window
    // can go while one runs.
    void aWindowClosedDuringTheSearchGoesWithIt() {
        SearchPlace place;
        SilentBoxes silent(2);
        QVERIFY(silent.ready);
        SteadyClock clock;
        auto form = ApplicationWindow(clock);
        QTRY_COMPARE_WITH_TIMEOUT(form->StatusLine(), QString("Hardware wird gesucht ..... COM2"), 10000);
        QVERIFY(form->station().SearchRunning());
        form.reset(); // neither hangs on the search thread nor leaves it running on a dead device
        QVERIFY(!form);
    }

    void theTicksLeaveTheBoxAloneWhileASearchRuns() {
        // A box that has gone: a tick that reads it drops it to the simulation.
        const struct {
            const char* poller;
            std::function<void(TForm1&)> tick;
        } pollers[] = {
            {"input/output", [](TForm1& f) { f.ioPage()->Timer1Timer(); }},
            {"X-Y", [](TForm1& f) { f.xyPage()->xytimerTimer(); }},
        };
        for (const auto& p : pollers) {
            for (const bool searching : {true, false}) {
                SearchPlace place;
                SteadyClock clock;
                TForm1 form(clock, {});
                form.Timer1->stop();
                form.xyPage()->xytimer->stop();
                form.station().device().HardwareKind = hkSios;
                form.station().SetSearchRunning(searching);
                p.tick(form);
                QCOMPARE(form.station().device().HardwareKind, searching ? int32_t(hkSios) : int32_t(hkNone));
                form.station().SetSearchRunning(false);
            }
        }
    }

    void programStepsWaitForTheSearchAndASearchWaitsForTheStepOnItsWay() {
        SearchPlace place;
        SilentBoxes silent(1);
        QVERIFY(silent.ready);
        SteadyClock clock;
        Station station(clock);
        GuiStepHandOver gui;
        DeviceUseHandOver handOver(station, gui);
        // Once the search tells its first place it has the box: from then on until it
        // ends no step may run. Before that, the one step on its way may.
        bool probing = false;
        connect(&station, &Station::searchProgress, this, [&] { probing = true; });
        connect(&station, &Station::searchFinished, this, [&] { probing = false; });
        int ran = 0, ranWhileSearching = 0, ranWhileProbing = 0;
        struct Pacing {
            std::thread thread;
            ~Pacing() {
                if (thread.joinable()) thread.join();
            }
        } pacing;
        struct CancelAtEnd {
            DeviceUseHandOver& h;
            ~CancelAtEnd() { h.Cancel(); }
        } cancelAtEnd{handOver}; // before the pacing thread is joined
        pacing.thread = std::thread([&] {
            while (handOver.HandOver([&] {
                ++ran;
                if (station.SearchRunning()) ++ranWhileSearching;
                if (probing) ++ranWhileProbing;
            })) {
            }
        });
        QTRY_VERIFY(ran > 10);
        QSignalSpy finished(&station, &Station::searchFinished);
        QVERIFY(station.StartSearch());
        QVERIFY(!station.StartSearch()); // one at a time
        QVERIFY(finished.wait(10000));
        const int afterSearch = ran;
        QTRY_VERIFY(ran > afterSearch + 10); // steps go on
        QCOMPARE(ranWhileProbing, 0);
        QVERIFY(ranWhileSearching <= 1);

        // A step waiting for a search is let go when the run is cancelled.
        QVERIFY(station.StartSearch());
        QTRY_VERIFY(probing);
        handOver.Cancel();
        pacing.thread.join();
        QVERIFY(finished.wait(10000));
        QCOMPARE(ranWhileProbing, 0);
    }
};

QTEST_MAIN(BackgroundSearchTest)
#include "background_search_test.moc"

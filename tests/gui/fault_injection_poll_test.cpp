// The window with kelvara-box on COM1 when the plug is pulled while it polls, records or
// runs a program: the pollers fall back to the simulation and say so in the status line,
// the Y-t samples taken so far stay; a program run reads -1 and keeps its lines.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/pages/app_font.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "hardware/device.h"
#include "common/clock.h"
#include "hardware/serial_definition.h"
#include "integration/box_process.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"
#include "widgets/counter.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::BoxProcess;

namespace {

const QString kSimulation = "Hardware: Keine, Simulation";

// Pulls the plug from another thread while the window's timers run.
class Unplugger {
public:
    Unplugger(BoxProcess& box, int afterMs)
        : thread([&box, afterMs, this] {
              std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
              // The result of the command is kept for Join, since the QtTest macros belong in the
              // test function and not in this thread.
              done = box.Command("unplug", "unplugged");
          }) {}
    bool Join() {
        thread.join();
        return done;
    }

private:
    // Declared before the thread: members are initialised in this order, so the flag exists before
    // the thread can write to it.
    std::atomic<bool> done{false};
    std::thread thread;
};

struct Window {
    // The clock and the box are declared before the form, so they are built first and outlive it
    // when the window goes.
    SteadyClock clock;
    BoxProcess box;
    TForm1 form{clock, {}};
    int32_t kind;
    // Only the pointer is kept and Attach reads it each time, so the caller's text has to live as
    // long as the window.
    const char* templateText;
    bool exposed = false;

    Window(const char* boxKind, int32_t k, const char* t) : box(boxKind), kind(k), templateText(t) {
        ::setenv("KELVARA_COM1", box.Link().c_str(), 1);
        for (const char* other : {"KELVARA_COM2", "KELVARA_COM3", "KELVARA_COM4"}) ::setenv(other, "", 1);
        form.show();
        // Kept for the case to check: a QVERIFY here would leave only the constructor, and the
        // case would go on.
        exposed = QTest::qWaitForWindowExposed(&form);
        // The X-Y page reads the inputs from the start and falls back itself: stopped, so
        // that the case shows what the poller under test does.
        form.xyPage()->xytimer->stop();
    }
    // Opens COM1 and takes the kind, as detection does when the box answers.
    bool Attach() {
        Device& d = form.station().device();
        if (d.OpenSerialPort(SerialDefinitionForPort(templateText, 1)) != 1) return false;
        for (int i = 0; i < 11; ++i) d.SendSerialByte(0);
        d.DelayMs(10);
        // The kind is set last, when the port is open and the bytes are out. After a failed open
        // neither the kind nor the status line changes.
        d.HardwareKind = kind;
        // Needed from the second round on: the line still shows the simulation from the round
        // before, and a wait for that text would end before the plug is pulled.
        form.SetStatusLine("Hardware: am COM1");
        return true;
    }
};

} // namespace

class FaultInjectionPollTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first case, so the font is set before any window is built.
    void initTestCase() { SetApplicationFont(); }

    // Each row pairs the box to start with the kind and the port template that Attach uses for it.
    void unpluggedDuringTheInputOutputPoll_data() {
        QTest::addColumn<QString>("boxKind");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("templateText");
        QTest::newRow("compulab") << "compulab" << int(hkCompuLabCom) << kSerialTemplate19200;
        QTest::newRow("zelle") << "zelle" << int(hkZelle) << kSerialTemplate9600;
        QTest::newRow("rsbox") << "rsbox" << int(hkRsBox) << kSerialTemplate19200;
    }
    void unpluggedDuringTheInputOutputPoll() {
        QFETCH(QString, boxKind);
        QFETCH(int, kind);
        QFETCH(QString, templateText);
        // Declared before the window, which keeps a pointer into these bytes.
        const QByteArray t = templateText.toLatin1();
        Window w(boxKind.toLatin1().constData(), kind, t.constData());
        QVERIFY(w.box.Started());
        QVERIFY(w.exposed);
        QVERIFY(w.form.Timer1->isActive());
        // Each round uses another input value and pulls the plug at another moment of the poll:
        // for i = 2 the inputs are 5 and the plug goes after 5 + 23 * 2 = 51 ms.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(w.box.Command("inputs " + std::to_string(3 + i)));
            QVERIFY(w.Attach());
            // The counter showing the box's value proves that the poll has read the box before the
            // plug is pulled.
            QTRY_COMPARE_WITH_TIMEOUT(w.form.ioPage()->Counterin->Value(), QString::number(3 + i), 3000);
            QCOMPARE(w.form.StatusLine(), QString("Hardware: am COM1"));

            Unplugger unplugger(w.box, 5 + 23 * i);
            QTRY_COMPARE_WITH_TIMEOUT(w.form.StatusLine(), kSimulation, 3000);
            QVERIFY(unplugger.Join());
            // The fallback has to clear the kind and close the port as well as change the text;
            // the next round opens the port again.
            QCOMPARE(w.form.station().device().HardwareKind, int32_t(hkNone));
            QVERIFY(!w.form.station().device().SerialHandle);
            QVERIFY(w.form.Timer1->isActive()); // the poll goes on, simulated
            // Only after Join, so that this command cannot overtake the unplug. The next Attach
            // needs the box back.
            QVERIFY(w.box.Command("plug", "ready " + w.box.Link()));
        }
    }

    void unpluggedDuringAYtSweepKeepsTheSamples() {
        Window w("compulab", hkCompuLabCom, kSerialTemplate19200);
        QVERIFY(w.box.Started());
        QVERIFY(w.exposed);
        QVERIFY(w.box.Command("analog 1 40"));
        QVERIFY(w.box.Command("analog 2 90"));
        w.form.PageControl1->setCurrentIndex(2);
        YtPage* page = w.form.ytPage();
        page->Timeyt->setCurrentIndex(4); // 20 s
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w.Attach());
            page->ytswitch->setStateOn(true);
            YtRecorder& rec = page->recorder();
            // Three samples from the box must be there before the plug goes, because the loop
            // below checks the first three.
            QTRY_VERIFY_WITH_TIMEOUT(rec.YtCount >= 3, 3000);

            Unplugger unplugger(w.box, 5 + 17 * i);
            QTRY_COMPARE_WITH_TIMEOUT(w.form.StatusLine(), kSimulation, 3000);
            QVERIFY(unplugger.Join());
            QCOMPARE(w.form.station().device().HardwareKind, int32_t(hkNone));
            // Read after the fallback, so simulated samples may already be counted. That is why
            // only the first three are compared with the box's values, and this count serves just
            // to see the sweep grow.
            const int kept = rec.YtCount;
            for (int s = 0; s < 3; ++s) {
                // A comes from analog input 1 and B from analog input 2, as set at the start of
                // the case.
                QCOMPARE(int(rec.YtSamples[size_t(s)].A), 40);
                QCOMPARE(int(rec.YtSamples[size_t(s)].B), 90);
            }
            // The sweep goes on with simulated inputs after the samples already taken.
            QTRY_VERIFY_WITH_TIMEOUT(rec.YtCount > kept, 3000);
            QCOMPARE(int(rec.YtSamples[0].A), 40);
            // Switched off so that the next round starts its own recording with the box attached.
            page->ytswitch->setStateOn(false);
            QVERIFY(w.box.Command("plug", "ready " + w.box.Link()));
        }
    }

    void unpluggedDuringAnXyRecordingKeepsThePoints() {
        Window w("sios", hkSios, kSerialTemplate19200);
        QVERIFY(w.box.Started());
        QVERIFY(w.exposed);
        QVERIFY(w.box.Command("analog 1 40"));
        QVERIFY(w.box.Command("analog 2 90"));
        w.form.PageControl1->setCurrentIndex(3);
        XyPage* page = w.form.xyPage();
        // The constructor stopped this timer; here the X-Y page is itself the poller under test.
        page->xytimer->start();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w.Attach());
            page->xyswitch->setStateOn(true);
            XyRecorder& rec = page->recorder();
            // One point is enough, as only the first is compared below.
            QTRY_VERIFY_WITH_TIMEOUT(rec.XyCount >= 1, 3000);

            Unplugger unplugger(w.box, 5 + 31 * i);
            QTRY_COMPARE_WITH_TIMEOUT(w.form.StatusLine(), kSimulation, 3000);
            QVERIFY(unplugger.Join());
            QCOMPARE(w.form.station().device().HardwareKind, int32_t(hkNone));
            QCOMPARE(int(rec.XyPoints[0].A), 40);
            QCOMPARE(int(rec.XyPoints[0].B), 90);
            // Where the box's points end is kept for the chart and the file.
            QVERIFY(rec.LostAt >= 1);
            QVERIFY(page->xytimer->isActive());
            page->xyswitch->setStateOn(false);
            QVERIFY(w.box.Command("plug", "ready " + w.box.Link()));
        }
    }

    // The input/output poll or another recorder may see the loss first: every recording
    // marks where its box's samples end all the same.
    void aLossSeenByAnotherPollerMarksEveryRecording() {
        Window w("sios", hkSios, kSerialTemplate19200);
        QVERIFY(w.box.Started());
        QVERIFY(w.exposed);
        QVERIFY(w.box.Command("analog 1 40"));
        QVERIFY(w.Attach());
        w.form.PageControl1->setCurrentIndex(2);
        YtPage* ytPage = w.form.ytPage();
        XyPage* xyPage = w.form.xyPage();
        ytPage->Timeyt->setCurrentIndex(4); // 20 s
        ytPage->ytswitch->setStateOn(true);
        xyPage->xytimer->start();
        xyPage->xyswitch->setStateOn(true);
        YtRecorder& yt = ytPage->recorder();
        XyRecorder& xy = xyPage->recorder();
        QTRY_VERIFY_WITH_TIMEOUT(yt.YtCount >= 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(xy.XyCount >= 1, 3000);
        // Read right before the call, with no wait in between, so the marks can be compared
        // exactly: with 5 samples taken, the mark must be 5.
        const int samples = yt.YtCount, points = xy.XyCount;
        w.form.station().NoHardClick();
        QCOMPARE(w.form.StatusLine(), kSimulation);
        QCOMPARE(yt.Lost.sample, samples);
        QCOMPARE(xy.LostAt, points);
        ytPage->ytswitch->setStateOn(false);
        xyPage->xyswitch->setStateOn(false);
    }

    void unpluggedDuringAProgramRun() {
        Window w("compulab", hkCompuLabCom, kSerialTemplate19200);
        QVERIFY(w.box.Started());
        QVERIFY(w.exposed);
        QVERIFY(w.box.Command("analog 1 77"));
        QListWidget* list = w.form.programPage()->ListBox1;
        const QStringList body{" Wiederhole", " \tSchreibe A-Eingang", " Bis Durchl\u00e4ufe = 200"};
        // The three lines go in at rows 1 to 3, after the first line of the list and before
        // whatever follows it.
        for (int i = 0; i < body.size(); ++i) list->insertItem(1 + i, body[i]);
        QStringList program;
        // The whole list is noted, not just the inserted lines, to show after each run that it
        // left the program as it was.
        for (int i = 0; i < list->count(); ++i) program << list->item(i)->text();
        RunTab* run = w.form.runTab();
        run->RxSlider1->setValue(5); // Turbo: no pause between the steps
        w.form.PageControl1->setCurrentIndex(5);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w.Attach());
            run->ButtonRUN->click();
            // 77 is the value set for analog input 1, so the program has read the box before the
            // plug is pulled.
            QTRY_VERIFY_WITH_TIMEOUT(run->Memo1->toPlainText().startsWith("77"), 3000);

            Unplugger unplugger(w.box, 5 + 19 * i);
            // The button showing its start text again marks the end of the run. The limit is
            // longer than elsewhere because the rest of the 200 passes must still go by without
            // the box.
            QTRY_COMPARE_WITH_TIMEOUT(run->ButtonRUN->text(), QString("&Start"), 10000);
            QVERIFY(unplugger.Join());
            // No fallback while a program runs: it reads "no answer" to its end.
            QVERIFY2(run->Memo1->toPlainText().trimmed().endsWith("-1"),
                     qPrintable(run->Memo1->toPlainText().right(40)));
            QCOMPARE(w.form.StatusLine(), QString("Hardware: am COM1"));
            QCOMPARE(w.form.station().device().HardwareKind, int32_t(hkCompuLabCom));
            QStringList after;
            for (int l = 0; l < list->count(); ++l) after << list->item(l)->text();
            QCOMPARE(after, program);
            // No fallback has closed the port in this case, so it is closed by hand before the
            // next round attaches again.
            w.form.station().device().CloseHardware();
            QVERIFY(w.box.Command("plug", "ready " + w.box.Link()));
        }
    }
};

QTEST_MAIN(FaultInjectionPollTest)
#include "fault_injection_poll_test.moc"

/*
 * Tests the X-Y page by driving its tick handler by hand and then looking at the recorder's
 * points, the pixels of the chart image, the gauge and the clipboard. Fixture puts the page either
 * alone or inside the main window, stops the page's timer unless told otherwise, and waits until
 * the chart is painted. Ticks then advances the fake clock and calls the handler, so readings do
 * not depend on how fast the test runs. Picture checks need painting to be finished first, which
 * is why Present comes before ticks that are compared or counted.
 */
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "app/charts/diagram_widget.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "gui/page_alone.h"
#include "gui/window_on.h"
#include "app/pages/xy_page.h"
#include "doubles/fake_clock.h"
#include "gui/german_user.h"
#include "widgets/color_combo_box.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The X-Y page on its station.
struct Alone : PageAlone<XyPage> {
    Alone() : PageAlone(5000) {}
};

// Used where a test needs the form itself: its tabs, its status line or the input/output page. The
// 3 is the page's tab index, the same one aRecordingTracesTheInputsAndShowsTheGauge switches back
// to.
struct InWindow : WindowOn<XyPage> {
    InWindow() : WindowOn(3, &TForm1::xyPage, 5000) {}
};

// Either. The page's own timer is stopped so that the test's ticks, on the fake clock,
// are the only ones.
template <typename Host>
struct Fixture : Host {
    using Host::clock;
    using Host::page;
    // The timer is stopped before Present because Present runs the event loop, where a live timer
    // could slip in a tick of its own. Pass false only when the timer itself is under test.
    explicit Fixture(bool quiet = true) {
        if (quiet) page->xytimer->stop();
        Present();
    }
    // Lets the chart host paint what was invalidated, as the window's event loop does.
    void Present() {
        QCoreApplication::processEvents();
        QTRY_VERIFY(!page->xydiagram->diagram().NeedsPaint());
    }
    // The clock moves before each tick, so even the first tick reads a later time than the start.
    // With the default step, 200 ticks cover 100 simulated seconds.
    void Ticks(int n, uint32_t stepMs = 500) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(stepMs);
            page->xytimerTimer();
        }
    }
    // Gives a reference to the chart's live image. A test that wants a "before" picture has to
    // take a copy(), as later ticks draw into this image.
    const QImage& Image() const { return page->xydiagram->image(); }
};
using Page = Fixture<Alone>;
using Window = Fixture<InWindow>;

// The pixels where two images differ, as a bounding box; empty when they are the same.
QRect Difference(const QImage& a, const QImage& b) {
    // Starts as a null rectangle, and uniting with a null one yields the other operand, so the
    // first differing pixel sets the box. Differences at (3,4) and (6,5) give a box 4 wide and 2
    // high at (3,4). Both images must have the same size, since the loops follow the first.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// The square that the cursor marker covers around a data point.
QRect MarkerBox(const TDiagram& d, double x, double y) {
    // The marker reaches s pixels to each side of its centre pixel, hence the 2 * s + 1. If s were
    // 4, a centre at x = 100 would cover 96 to 104, nine pixels.
    const int s = TDiagram::MarkerSize;
    return QRect(d.DataToPixelX(x) - s, d.DataToPixelY(y) - s, 2 * s + 1, 2 * s + 1);
}

// Counts exact matches only; a blended or exclusive-or pixel of nearly the same colour is not
// counted.
int CountPixels(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

} // namespace

// QtTest runs each private slot as a test of its own. Each one builds its own page, but the
// clipboard is shared by the whole process, so tests that check it set its content first or copy
// to it themselves.
class XyPageTest : public QObject {
    Q_OBJECT
private slots:
    void thePageHoldsEveryControlWithItsStartValues() {
        PageAlone<XyPage> alone(5000, false);
        XyPage* p = alone.page;
        QVERIFY(p->findChild<DiagramWidget*>("xydiagram"));
        const TDiagram& d = p->xydiagram->diagram();
        QCOMPARE(d.CaptionX(), std::string("U1 in Volt"));
        QCOMPARE(d.CaptionY(), std::string("U2 in Volt"));
        QCOMPARE(d.Xmax(), 5.0);
        QCOMPARE(d.ColorGrid(), clSilver);
        QCOMPARE(d.ColorLine(), clLime);

        auto* bar = p->findChild<QWidget*>("StatusBar2");
        QVERIFY(bar && !bar->isEnabled());
        // Both panels start at "5,00" before any tick;
        // theTimerShowsTheVoltagesWhileAnotherPageIsShown waits for the text to leave this value.
        QCOMPARE(p->findChild<QLabel*>("StatusBar2Panel0")->text(), QString("5,00"));
        QCOMPARE(p->findChild<QLabel*>("StatusBar2Panel1")->text(), QString("5,00"));
        auto* speed = p->findChild<QComboBox*>("xytime");
        QCOMPARE(speed->count(), 5);
        QCOMPARE(speed->itemText(0), QString("Sehr Schnell"));
        QCOMPARE(speed->itemText(4), QString("Sehr Langsam"));
        QCOMPARE(speed->currentText(), QString("Schnell"));
        auto* gauge = p->findChild<QProgressBar*>("xygauge");
        QCOMPARE(gauge->size(), QSize(73, 5));
        QVERIFY(!gauge->isTextVisible());
        QCOMPARE(gauge->value(), 0);
        auto* sel = p->findChild<QComboBox*>("xycolorsel");
        // The order matters beyond the display: the position is the index handed to
        // xycolorselChange, where other tests use 1 for Punkt, 2 for Stift and 3 for Gitter.
        const QStringList elements{"Hintergrund", "Punkt", "Stift", "Gitter", "Schrift"};
        QCOMPARE(sel->count(), elements.size());
        for (int i = 0; i < elements.size(); ++i) QCOMPARE(sel->itemText(i), elements[i]);
        QCOMPARE(sel->currentIndex(), 0);
        QCOMPARE(p->findChild<TColorComboBox*>("colorxy")->ColorValue(), clNavy);
        QVERIFY(p->findChild<QPlainTextEdit*>("xymemo")->isHidden());
        auto* timer = p->findChild<QTimer*>("xytimer");
        QVERIFY(timer->isActive()); // from creation on, before the page is even shown
        // The same interval that entry 1 sets in
        // theSpeedChoiceSetsTheIntervalAtOnceAlsoWhileRecording.
        QCOMPARE(timer->interval(), 100);
        auto* menu = p->findChild<QMenu*>("xymenu");
        // The original entries and nothing else before the separator of the chart tools
        // (see chart_tools_page_test).
        QVERIFY(menu->actions().size() > 1);
        QVERIFY(menu->actions()[1]->isSeparator());
        QCOMPARE(p->xydiagram->PopupMenu(), menu);
        QCOMPARE(menu->actions()[0]->text(), QString("Kopieren als Text"));
        auto* sw = p->findChild<TRxSwitch*>("xyswitch");
        QCOMPARE(sw->caption(), QString("&Start"));
        // A Tag of 0 shares no bit with any output byte, so the input/output poll switches this
        // one off; theInputOutputPollStopsTheRecordingAndKeepsTheTrace depends on it.
        QCOMPARE(Tag(sw), 0);
        QVERIFY(!sw->StateOn());
    }

    void theTimerShowsTheVoltagesWhileAnotherPageIsShown() {
        FakeClock clock{5000}; // the simulated A is 4.25 V at 5 s
        TForm1 form{clock, {}};
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.PageControl1->currentIndex(), 0);
        auto* panel = form.xyPage()->StatusPanel[0];
        QTRY_VERIFY(panel->text() != "5,00");
        // No locale is forced in this test, so either decimal separator is accepted.
        QVERIFY(QRegularExpression("^4[.,]25$").match(panel->text()).hasMatch());
        QVERIFY(form.xyPage()->xytimer->isActive());
    }

    void theCursorMovesWithoutLeavingMarks() {
        Page w;
        const TDiagram& d = w.page->xydiagram->diagram();
        // Every tick is compared with this cursor-free picture and not with the previous one. A
        // remnant of any earlier marker therefore widens the difference beyond the current
        // marker's box.
        const QImage clean = w.Image().copy();
        for (int i = 0; i < 30; ++i) {
            w.Ticks(1);
            const XyRecorder& r = w.page->recorder();
            const QRect changed = Difference(clean, w.Image());
            QVERIFY(!changed.isEmpty());
            QVERIFY2(MarkerBox(d, r.XyLastA, r.XyLastB).contains(changed),
                     qPrintable(QString("tick %1: marks outside the cursor").arg(i)));
        }
        // A painting wipes the cursor; the next tick draws one without erasing first.
        w.page->recorder().xycolorselChange(3);
        w.page->recorder().colorxyChange(clGray); // "Gitter": repaints at once
        // Taken after the repaint, so it holds no marker. The cursor is drawn in exclusive-or,
        // where erasing means drawing again: an erase on this picture would add a mark at the old
        // position instead of removing one.
        const QImage repainted = w.Image().copy();
        w.Ticks(1);
        const XyRecorder& r = w.page->recorder();
        const QRect drawn = Difference(repainted, w.Image());
        QVERIFY(!drawn.isEmpty());
        QVERIFY(MarkerBox(d, r.XyLastA, r.XyLastB).contains(drawn));
    }

    void aRecordingTracesTheInputsAndShowsTheGauge() {
        Window w;
        w.page->xyswitch->setStateOn(true);
        QCOMPARE(w.page->xygauge->maximum(), 8192);
        w.Present();
        w.Ticks(200);
        const int kept = w.page->recorder().XyCount;
        QVERIFY(kept > 150);
        // The gauge shows the number of points less one, the same relation as 8189 for 8190 points
        // in the full buffer test.
        QCOMPARE(w.page->xygauge->value(), kept - 1);
        QVERIFY(CountPixels(w.Image(), QColor(255, 255, 0)) > 300);

        // Shown again, the page redraws the trace from the points.
        w.form.PageControl1->setCurrentIndex(0);
        w.form.PageControl1->setCurrentIndex(3);
        w.Present();
        QVERIFY(CountPixels(w.Image(), QColor(255, 255, 0)) > 300);
    }

    void aFullBufferStopsTheRecordingWithTheGaugeAt8189() {
        Page w;
        XyRecorder& r = w.page->recorder();
        int tick = 0;
        // Spreads the tick number over both channels, low byte on channel 1 and high byte on the
        // other, so no pair of readings repeats during the run. Tick 300 gives 44 and 1.
        r.ReadAnalogInput = [&tick](int ch) { return ch == 1 ? tick % 256 : (tick / 256) % 256; };
        w.page->xyswitch->setStateOn(true);
        w.Present();
        // The bound of 9000 ends the loop if the recording fails to stop by itself; the count of
        // 8191 below then fails.
        while (w.page->xyswitch->StateOn() && tick < 9000) {
            w.page->xytimerTimer();
            ++tick;
        }
        QCOMPARE(tick, 8191);
        QCOMPARE(r.XyCount, 8190);
        QCOMPARE(w.page->xygauge->value(), 8189);
        QCOMPARE(w.page->xygauge->maximum(), 8192);
    }

    void theInputOutputPollStopsTheRecordingAndKeepsTheTrace() {
        Window w;
        w.page->xyswitch->setStateOn(true);
        w.Present();
        w.Ticks(20);
        const int kept = w.page->recorder().XyCount;
        w.form.ioPage()->Timer1Timer(); // its walk sets every toggle switch from its Tag
        QVERIFY(!w.page->xyswitch->StateOn());
        w.Ticks(20);
        QCOMPARE(w.page->recorder().XyCount, kept);
        // No repaint is pending after the stop, so the trace already on the chart stays as drawn.
        QVERIFY(!w.page->xydiagram->diagram().NeedsPaint());
    }

    void copyAsTextPutsAThenBWithCrLfOnTheClipboard() {
        Page w;
        XyRecorder& r = w.page->recorder();
        int a = 120;
        // Readings are counts with 255 as 5 V. Channel 1 gives 120 * 5 / 255 = 2.35 and later
        // 5.00, the other channel 50 * 5 / 255 = 0.98.
        r.ReadAnalogInput = [&a](int ch) { return ch == 1 ? a : 50; };
        w.page->xyswitch->setStateOn(true);
        w.Present();
        w.page->xytimerTimer();
        a = 255;
        w.page->xytimerTimer();
        // Set up after recording but before the copy, because the decimal comma is decided when
        // the text is made.
        const test::GermanUser german;
        w.page->xymenu->actions()[0]->trigger(); // the chart's context menu
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("2,35\t0,98\r\n5,00\t0,98\r\n"));
        QVERIFY(w.page->xymemo->toPlainText().isEmpty());
    }

    void copyAsTextWithoutPointsLeavesTheClipboardAsItWas() {
        Page w;
        QGuiApplication::clipboard()->setText("vorher");
        w.page->KopierenalsText2Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
    }

    void choosingPunktShowsTheCursorColourInUse() {
        Page w;
        w.page->xycolorsel->setCurrentIndex(1);
        // The handler is called by hand after each setCurrentIndex, standing for the user's
        // choice. The colour picker needs no such call: setColorValue alone changes the chart's
        // point colour below.
        w.page->xycolorselChange(1);
        QCOMPARE(w.page->colorxy->ColorValue(), clYellow);
        w.page->colorxy->setColorValue(clRed);
        QCOMPARE(w.page->xydiagram->diagram().ColorPoint(), clRed);
        // The repaint has to come before the tick, as painting wipes the cursor whose pixels are
        // counted next.
        w.Present();
        w.Ticks(1);
        QVERIFY(CountPixels(w.Image(), QColor(255, 0, 128)) > 0); // red on navy, exclusive-or

        w.page->xycolorsel->setCurrentIndex(2);
        w.page->xycolorselChange(2);
        QCOMPARE(w.page->colorxy->ColorValue(), clYellow); // "Stift"
        w.page->xycolorsel->setCurrentIndex(1);
        w.page->xycolorselChange(1);
        // Coming back to Punkt shows red and not the yellow it began with, so the picker follows
        // the colour in use and choosing Stift in between did not overwrite it.
        QCOMPARE(w.page->colorxy->ColorValue(), clRed);
    }

    void theSpeedChoiceSetsTheIntervalAtOnceAlsoWhileRecording() {
        Page w(false);
        w.page->xyswitch->setStateOn(true);
        // Entry 1 stands last because its 100 ms is also the start interval; tried first, it would
        // pass even if the handler did nothing.
        const std::pair<int, int> cases[] = {{0, 10}, {2, 1000}, {3, 5000}, {4, 60000}, {1, 100}};
        for (const auto& [entry, ms] : cases) {
            w.page->xytime->setCurrentIndex(entry);
            w.page->xytimeChange(entry);
            QCOMPARE(w.page->xytimer->interval(), ms);
            QVERIFY(w.page->xytimer->isActive());
        }
    }

    void aFailedReadingFallsBackToSimulation() {
        Window w;
        w.form.SetStatusLine("Hardware: CompuLAB");
        // Only channel 2 fails, with -1, while the other still delivers 100. One failed channel is
        // enough for the fallback.
        w.page->recorder().ReadAnalogInput = [](int ch) { return ch == 2 ? -1 : 100; };
        w.page->xytimerTimer();
        QCOMPARE(w.form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }
};

// Supplies main with a QApplication. The class has Q_OBJECT in a .cpp file, so the moc output has
// to be included after it.
QTEST_MAIN(XyPageTest)
#include "xy_page_test.moc"

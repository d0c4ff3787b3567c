/*
 * Runs the page that records eight digital inputs as stacked traces, one band for each bit, and
 * checks its controls, its sweep, its clipboard text and its pixels. The same fixture works on the
 * page alone or on the page inside the whole window. Ticks moves the fake clock and calls the
 * timer slot by hand, so the sample times come from the test. Painting waits for the event loop,
 * so a test calls Present after its last change and before it reads Image.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "app/pages/bit_page.h"
#include "app/charts/diagram_widget.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "doubles/fake_clock.h"
#include "gui/page_alone.h"
#include "gui/window_on.h"
#include "gui/german_user.h"
#include "widgets/color_combo_box.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The bit page on its station.
struct Alone : PageAlone<BitPage> {
    Alone() : PageAlone(5000) {}
};

// The page inside the whole TForm1, for the tests that also need the status line or the poll of
// the input/output page.
struct InWindow : WindowOn<BitPage> {
    InWindow() : WindowOn(4, &TForm1::bitPage, 5000) {}
};

// Either, with the sweep clock in the test's hand.
template <typename Host>
struct Fixture : Host {
    using Host::clock;
    using Host::page;
    // Every test starts with a chart that has already been painted once.
    Fixture() { Present(); }
    void Present() {
        QCoreApplication::processEvents();
        // QTRY_VERIFY keeps the event loop turning until the paint is done. On a timeout it marks
        // the test as failed but returns only from Present, not from the test function.
        QTRY_VERIFY(!page->dddiagram->diagram().NeedsPaint());
    }
    // n is an upper limit, as the loop ends once the sweep has stopped its timer. The clock moves
    // before the slot runs, so each tick sees its own new time.
    void Ticks(int n, uint32_t stepMs = 20) {
        for (int i = 0; i < n && page->ddtimer->isActive(); ++i) {
            clock.Advance(stepMs);
            page->ddtimerTimer();
        }
    }
    const QImage& Image() const { return page->dddiagram->image(); }
};
using Page = Fixture<Alone>;
using Window = Fixture<InWindow>;

// Counts exact matches over the whole image; a pixel blended with its neighbour's colour does not
// count.
int CountPixels(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

// The pen's pixels in the band of one bit, between its grid line and the next.
int PenPixelsInBand(const QImage& img, const TDiagram& d, int bit, QColor pen) {
    int n = 0;
    // Pixel rows grow downwards, so the line of bit + 1 is the upper edge. That row is left out
    // and the band's own lower line counted, so no row belongs to two bands.
    for (int y = d.DataToPixelY(bit + 1) + 1; y <= d.DataToPixelY(bit); ++y)
        for (int x = d.PlotLeft + 1; x < d.PlotLeft + d.PlotWidth; ++x)
            if (img.pixelColor(x, y) == pen) ++n;
    return n;
}

} // namespace

class BitPageTest : public QObject {
    Q_OBJECT
private slots:
    // Most controls are looked up by object name rather than through the page's members, so the
    // names are checked along with the values.
    void thePageHoldsEveryControlWithItsStartValues() {
        Page w;
        BitPage* p = w.page;
        const TDiagram& d = p->findChild<DiagramWidget*>("dddiagram")->diagram();
        QCOMPARE(d.Ymax(), 8.0);
        QCOMPARE(d.Ydiv(), 1.0);
        // The chart takes its caption in a single-byte code, where \xE4 is the a umlaut, not in
        // UTF-8.
        QCOMPARE(d.CaptionY(), std::string("Eing\xE4nge"));
        auto* timedd = p->findChild<QComboBox*>("timedd");
        QCOMPARE(timedd->count(), 23);
        QCOMPARE(timedd->currentText(), QString(" 10 Sekunden"));
        auto* sel = p->findChild<QComboBox*>("ddcolorsel");
        const QStringList elements{"Hintergrund", "Stift", "Gitter", "Schrift"};
        QCOMPARE(sel->count(), elements.size());
        for (int i = 0; i < elements.size(); ++i) QCOMPARE(sel->itemText(i), elements[i]);
        QCOMPARE(sel->currentIndex(), 0);
        QCOMPARE(p->findChild<TColorComboBox*>("colordd")->ColorValue(), clNavy);
        auto* dauer = p->findChild<QCheckBox*>("bitdauer");
        QCOMPARE(dauer->text(), QString("&Dauer"));
        QVERIFY(!dauer->isChecked());
        QVERIFY(p->findChild<QPlainTextEdit*>("ddmemo")->isHidden());
        auto* timer = p->findChild<QTimer*>("ddtimer");
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), 100);
        auto* menu = p->findChild<QMenu*>("ddmenu");
        // The original entries and nothing else before the separator of the chart tools
        // (see chart_tools_page_test).
        QVERIFY(menu->actions().size() > 1);
        QVERIFY(menu->actions()[1]->isSeparator());
        QCOMPARE(p->dddiagram->PopupMenu(), menu);
        QCOMPARE(menu->actions()[0]->text(), QString("Kopieren als Text"));
        auto* sw = p->findChild<TRxSwitch*>("ddswitch");
        QCOMPARE(sw->caption(), QString("&Start"));
        QCOMPARE(Tag(sw), 0);
    }

    void aSweepDrawsTheSlowWavesBitPatternAndEndsByItself() {
        Page w;
        w.page->ddswitch->setStateOn(true);
        // The start replaces the idle 100 ms by the rate of the chosen time: 10 seconds in 500
        // samples is one every 20 ms.
        QCOMPARE(w.page->ddtimer->interval(), 20);
        QVERIFY(!w.page->timedd->isEnabled());
        w.Present();
        // 600 ticks are more than the 500 samples of a sweep, so the timer must have stopped by
        // itself.
        w.Ticks(600);
        QVERIFY(!w.page->ddtimer->isActive());
        QVERIFY(!w.page->ddswitch->StateOn());
        QVERIFY(w.page->timedd->isEnabled());
        QCOMPARE(w.page->recorder().BitCount, 500);
        w.Present();
        // In simulation the byte is input A: a slow wave, so the low bits change often
        // and bit 7 hardly at all; every band holds its trace.
        const TDiagram& d = w.page->dddiagram->diagram();
        const QColor pen(255, 255, 0);
        for (int bit = 0; bit < 8; ++bit) QVERIFY2(PenPixelsInBand(w.Image(), d, bit, pen) > 100, qPrintable(QString::number(bit)));
        // A bit that flips more often leaves more pen pixels in its band.
        QVERIFY(PenPixelsInBand(w.Image(), d, 0, pen) > PenPixelsInBand(w.Image(), d, 6, pen));
    }

    void dauerStartsTheNextSweepWithAClearedChart() {
        Page w;
        w.page->timedd->setCurrentIndex(0);
        // The slot is called directly, so the test does not rely on setCurrentIndex reaching the
        // page.
        w.page->timeddChange(0);
        w.page->bitdauer->setChecked(true);
        w.page->ddswitch->setStateOn(true);
        w.Present();
        w.Ticks(50);
        QCOMPARE(w.page->recorder().BitCount, 50);
        // The sweep is full at 50 samples of 20 ms. The next tick adds no 51st sample but empties
        // the recorder, while timer and switch stay on.
        w.Ticks(1);
        QVERIFY(w.page->ddtimer->isActive());
        QVERIFY(w.page->ddswitch->StateOn());
        QCOMPARE(w.page->recorder().BitCount, 0);
        w.Present();
        QCOMPARE(CountPixels(w.Image(), QColor(255, 255, 0)), 0);
    }

    void theInputOutputPollStopsTheRecorder() {
        Window w;
        w.page->ddswitch->setStateOn(true);
        w.Ticks(30);
        w.form.ioPage()->Timer1Timer(); // its walk sets every toggle switch from its Tag
        // ddswitch has Tag 0, so the walk turns it off. The 30 samples taken so far are kept.
        QVERIFY(!w.page->ddtimer->isActive());
        QCOMPARE(w.page->recorder().BitCount, 30);
        QVERIFY(w.page->timedd->isEnabled());
    }

    void copyAsTextGivesTimeAndByteWithCrLf() {
        Page w;
        int value = 5;
        w.page->recorder().ReadDigitalInputs = [&value] { return value; };
        w.page->ddswitch->setStateOn(true);
        w.Ticks(1);
        value = 7;
        w.Ticks(1, 30);
        const test::GermanUser german;
        w.page->ddmenu->actions()[0]->trigger(); // the chart's context menu
        // Time counts from the first sample, which is 0,00 although the clock had already moved 20
        // ms; the second comes 30 ms later, at 0,03.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("0,00\t5\r\n0,03\t7\r\n"));
        QVERIFY(w.page->ddmemo->toPlainText().isEmpty());
    }

    void copyAsTextWithoutSamplesLeavesTheClipboardAsItWas() {
        Page w;
        // A known text tells an untouched clipboard from an emptied one.
        QGuiApplication::clipboard()->setText("vorher");
        w.page->MenuItem1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
    }

    void aNewPenColourWhileStoppedRedrawsTheTraces() {
        Page w;
        w.page->ddswitch->setStateOn(true);
        w.Ticks(100);
        w.page->ddswitch->setStateOn(false);
        w.Present();
        w.page->ddcolorsel->setCurrentIndex(1);
        // Choosing the pen must come first: it loads the pen's colour into colordd, and the colour
        // set there then goes to the chosen element.
        w.page->ddcolorselChange(1);
        QCOMPARE(w.page->colordd->ColorValue(), clYellow);
        w.page->colordd->setColorValue(clRed);
        QCOMPARE(w.page->recorder().BitPenColor, clRed);
        w.Present();
        QVERIFY(CountPixels(w.Image(), QColor(255, 0, 0)) > 100);
        QCOMPARE(CountPixels(w.Image(), QColor(255, 255, 0)), 0);
    }

    void aFailedReadingFallsBackToSimulationAndTheSweepGoesOn() {
        Window w;
        // Any text other than the simulation's will do, so that the fallback shows as a change.
        w.form.SetStatusLine("Hardware: CompuLAB");
        w.page->recorder().ReadDigitalInputs = [] { return -1; };
        w.page->ddswitch->setStateOn(true);
        w.Ticks(1);
        QCOMPARE(w.form.StatusLine(), QString("Hardware: Keine, Simulation"));
        QVERIFY(w.page->ddtimer->isActive());
        // The failed reading, -1, is not stored as a sample.
        QCOMPARE(w.page->recorder().BitCount, 0);
    }
};

QTEST_MAIN(BitPageTest)
#include "bit_page_test.moc"

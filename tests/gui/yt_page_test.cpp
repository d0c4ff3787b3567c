/*
 * Tests the Y-t page: a sweep started by its switch, the samples it keeps, and what the colour,
 * time base, channel and copy controls do with them. Most tests turn the switch on, call the timer
 * handler by hand through Ticks while the fake clock advances, and then check the recorder, the
 * chart's pixels or the clipboard. One test leaves the sweep to the real timer instead. Time base
 * and channel are locked while a sweep runs and released when it ends or is switched off.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/charts/diagram_widget.h"
#include "app/window/main_window.h"
#include "app/pages/yt_page.h"
#include "doubles/fake_clock.h"
#include "gui/page_alone.h"
#include "gui/window_on.h"
#include "gui/german_user.h"
#include "widgets/color_combo_box.h"
#include "widgets/qt_surface.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The Y-t page on its station, with the sweep clock in the test's hand.
struct Page : PageAlone<YtPage> {
    Page() : PageAlone(5000) {}
    // Stops early once the sweep has ended, so a test may ask for more ticks than the sweep takes.
    // The page's timer stays active, but no event loop runs between these calls, so it adds no
    // ticks of its own.
    void Ticks(int n, uint32_t stepMs = 20) {
        for (int i = 0; i < n && page->yttimer->isActive(); ++i) {
            clock.Advance(stepMs);
            page->yttimerTimer();
        }
    }
    int CountPixels(const QImage& img, QColor c) const {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c) ++n;
        return n;
    }
};

// Needed only for the copy of the whole window, which takes its picture from the form around the
// page.
struct Window : WindowOn<YtPage> {
    Window() : WindowOn(2, &TForm1::ytPage, 5000) {}
};

} // namespace

// The clipboard outlives each test's page, so a test that expects it unchanged first puts a known
// text there.
class YtPageTest : public QObject {
    Q_OBJECT
private slots:
    void thePageHoldsEveryControlWithItsStartValues() {
        Page w;
        YtPage* p = w.page;
        QVERIFY(p->findChild<DiagramWidget*>("YTDiagram"));
        auto* timeyt = p->findChild<QComboBox*>("Timeyt");
        QCOMPARE(timeyt->count(), 23);
        QCOMPARE(timeyt->currentText(), QString(" 10 Sekunden"));
        QCOMPARE(timeyt->itemText(0), QString("   1 Sekunde"));
        auto* channel = p->findChild<QComboBox*>("ytchannel");
        QCOMPARE(channel->currentText(), QString("A/B-Eingang"));
        auto* sel = p->findChild<QComboBox*>("ytcolorsel");
        QCOMPARE(sel->count(), 5);
        QCOMPARE(sel->currentText(), QString("Hintergrund"));
        QCOMPARE(sel->itemText(1), QString("Stift 1"));
        auto* picker = p->findChild<TColorComboBox*>("Coloryt");
        QCOMPARE(picker->count(), 16);
        QCOMPARE(picker->ColorValue(), clNavy);
        // Looks at one entry as a sample: the colours are listed without a caption.
        QVERIFY(picker->itemText(5).isEmpty());
        QVERIFY(!p->findChild<QCheckBox*>("YTDauer")->isChecked());
        QCOMPARE(p->findChild<QCheckBox*>("YTDauer")->text(), QString("&Dauer"));
        QVERIFY(!p->findChild<QPlainTextEdit*>("ytmemo")->isVisible());
        // Unlike the X-Y page's timer, this one rests until the switch starts a sweep.
        QVERIFY(!p->findChild<QTimer*>("yttimer")->isActive());
        auto* menu = p->findChild<QMenu*>("PopupMenu2");
        // The original entries and nothing else before the separator of the chart tools
        // (see chart_tools_page_test).
        QVERIFY(menu->actions().size() > 2);
        QVERIFY(menu->actions()[2]->isSeparator());
        QCOMPARE(menu->actions()[0]->text(), QString("Kopieren"));
        QCOMPARE(menu->actions()[1]->text(), QString("Kopieren als Text"));
        auto* sw = p->findChild<TRxSwitch*>("ytswitch");
        QCOMPARE(sw->caption(), QString("&Start"));
        // With a Tag of 0 the input/output poll turns the switch off whatever the output byte is,
        // which turningTheSwitchOffStopsAndKeepsTheSamples plays through.
        QCOMPARE(Tag(sw), 0);
        QVERIFY(!sw->StateOn());
    }

    void aSweepDrawsBothCurvesEndsByItselfAndUnlocksTheChoices() {
        Page w;
        w.page->ytswitch->setStateOn(true);
        QVERIFY(w.page->yttimer->isActive());
        QCOMPARE(w.page->yttimer->interval(), 20);
        QVERIFY(!w.page->Timeyt->isEnabled());
        QVERIFY(!w.page->ytchannel->isEnabled());
        // More ticks than needed: 10 seconds at 20 ms a tick are 500 samples, after which the
        // timer stops and Ticks leaves its loop. The count of 500 below confirms that none is lost
        // or added.
        w.Ticks(600);
        QVERIFY(!w.page->yttimer->isActive());
        QVERIFY(!w.page->ytswitch->StateOn());
        QVERIFY(w.page->Timeyt->isEnabled());
        QVERIFY(w.page->ytchannel->isEnabled());
        QCOMPARE(w.page->recorder().YtCount, 500);
        QCoreApplication::processEvents();
        const QImage shown = w.page->YTDiagram->grab().toImage();
        // Yellow is the first pen; pure green is the second curve.
        QVERIFY(w.CountPixels(shown, QColor(255, 255, 0)) > 100);
        QVERIFY(w.CountPixels(shown, QColor(0, 255, 0)) > 100);
    }

    void theRealTimerRunsTheSweep() {
        Page w;
        // No one advances the clock here, so time passes only through the page's own readings of
        // it. Without this step the sweep would never reach its end.
        w.clock.SetStepPerRead(5); // each reading moves the sweep on
        // Chooses the one second entry, the shortest wait, before the switch goes on, since the
        // choice is locked during a sweep.
        w.page->Timeyt->setCurrentIndex(0);
        w.page->TimeytChange(0);
        w.page->ytswitch->setStateOn(true);
        QTRY_VERIFY_WITH_TIMEOUT(!w.page->yttimer->isActive(), 20000);
        QVERIFY(w.page->recorder().YtCount > 0);
    }

    void turningTheSwitchOffStopsAndKeepsTheSamples() {
        Page w;
        w.page->ytswitch->setStateOn(true);
        w.Ticks(150);
        // What the input/output poll does to every toggle switch of Tag 0.
        const int outputByte = 0;
        // Tag & 0 is 0 for every switch, so all of them go off, including the one that holds the
        // sweep.
        for (auto* s : w.page->findChildren<TRxSwitch*>()) s->setStateOn((Tag(s) & outputByte) != 0);
        QVERIFY(!w.page->yttimer->isActive());
        QCOMPARE(w.page->recorder().YtCount, 150);
        QVERIFY(w.page->Timeyt->isEnabled());
    }

    void copyAsTextPutsCrLfLinesOnTheClipboard() {
        Page w;
        w.page->ytswitch->setStateOn(true);
        w.Ticks(3);
        w.page->KopierenalsText1Click();
        const QString text = QGuiApplication::clipboard()->text();
        const QStringList lines = text.split("\r\n");
        // Splitting text that ends in CR LF leaves an empty last piece, so three samples give four
        // pieces.
        QCOMPARE(lines.size(), 4); // three lines, each ending with CR LF
        QVERIFY(lines.last().isEmpty());
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(text.count('\n'), text.count("\r\n"));
        // The second line reads 0.02 because time counts from the first sample, which is at 0.00,
        // and one tick is 20 ms.
        QCOMPARE(lines[1].section('\t', 0, 0), "0" + QLocale().decimalPoint() + "02"); // the desktop's separator
        // Two tabs separate three columns: the time and both inputs.
        QCOMPARE(lines[1].count('\t'), 2);
        QVERIFY(w.page->ytmemo->toPlainText().isEmpty());

        w.page->ytchannel->setCurrentIndex(1);
        w.page->ytchannelChange(1);
        w.page->KopierenalsText1Click();
        // The channel choice at the moment of copying decides the columns. The same samples now
        // give the time and one value, hence a single tab.
        QCOMPARE(QGuiApplication::clipboard()->text().split("\r\n")[0].count('\t'), 1);
    }

    void copyAsTextUsesTheLocalesDecimalSeparator() {
        Page w;
        w.page->ytswitch->setStateOn(true);
        w.Ticks(2);
        // The samples are taken before the German locale is set, so the commas can only come from
        // the copying itself.
        const test::GermanUser german;
        w.page->KopierenalsText1Click();
        const QString first = QGuiApplication::clipboard()->text().split("\r\n")[0];
        QVERIFY2(QRegularExpression("^0,00\t\\d+,\\d\\d\t\\d+,\\d\\d$").match(first).hasMatch(), qPrintable(first));
    }

    void copyAsTextWithoutSamplesLeavesTheClipboardAsItWas() {
        Page w;
        QGuiApplication::clipboard()->setText("vorher");
        w.page->KopierenalsText1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
        w.page->ytswitch->setStateOn(true); // a new sweep has nothing kept yet
        w.page->KopierenalsText1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
    }

    void copyPutsAPictureOfTheWholeWindowOnTheClipboard() {
        Window w;
        w.page->Kopieren1Click();
        const QImage img = QGuiApplication::clipboard()->image();
        // The picture is in device pixels: a form of 800 by 600 at a ratio of 2 would give 1600 by
        // 1200.
        QCOMPARE(img.size(), w.form.size() * w.form.devicePixelRatio());
    }

    void choosingAPenShowsItsColourAndANewOneRedrawsTheCurve() {
        Page w;
        w.page->ytswitch->setStateOn(true);
        w.Ticks(100);
        // The sweep is stopped with 100 samples kept, so any red on the chart later must come from
        // a redraw of those and not from new ticks.
        w.page->ytswitch->setStateOn(false);
        w.page->ytcolorsel->setCurrentIndex(1);
        w.page->ytcolorselChange(1);
        QCOMPARE(w.page->Coloryt->ColorValue(), clYellow);
        w.page->Coloryt->setColorValue(clRed);
        QCOMPARE(w.page->recorder().YtPen1Color, clRed);
        QTRY_VERIFY(!w.page->YTDiagram->diagram().NeedsPaint());
        const QImage img = w.page->YTDiagram->image();
        QVERIFY(w.CountPixels(img, QColor(255, 0, 0)) > 50);
        // Not one yellow pixel may remain: the whole curve is drawn anew in the new colour, not
        // just continued in it.
        QCOMPARE(w.CountPixels(img, QColor(255, 255, 0)), 0);

        w.page->ytcolorsel->setCurrentIndex(0);
        w.page->ytcolorselChange(0);
        QCOMPARE(w.page->Coloryt->ColorValue(), clNavy);
        w.page->Coloryt->setColorValue(clBlack);
        QCOMPARE(w.page->YTDiagram->diagram().Color(), clBlack);
        QCOMPARE(w.page->YTDiagram->image().pixelColor(5, 5), QColor(0, 0, 0)); // repainted at once
    }

    void theTimeBaseRescalesTheKeptSamples() {
        Page w;
        w.page->ytswitch->setStateOn(true);
        w.Ticks(150);
        w.page->ytswitch->setStateOn(false);
        w.page->Timeyt->setCurrentIndex(5);
        w.page->TimeytChange(5);
        TDiagram& d = w.page->YTDiagram->diagram();
        // The axis goes from the 10 seconds chosen at the start to 30, although the samples on
        // hand cover only about 3 seconds (150 ticks of 20 ms).
        QCOMPARE(d.Xmax(), 30.0);
        QCOMPARE(d.Xdiv(), 2.0);
    }
};

// Provides main with a QApplication, which widgets and the clipboard need; the moc file follows
// because the test class is declared in this .cpp.
QTEST_MAIN(YtPageTest)
#include "yt_page_test.moc"

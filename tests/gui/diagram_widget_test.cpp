/*
 * Tests a chart widget that keeps its picture in an image and shows that image on the screen.
 * Drawing calls go into the image at once, but a new painting, caused by Invalidate, a resize or
 * showing the widget again, starts empty and calls OnPainted so that the owner can draw its
 * content anew. The tests therefore wait for the first painting, then draw, and compare single
 * pixels or the whole image. Pixel positions come from the chart's own conversion from data to
 * pixels.
 */
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "app/charts/diagram_widget.h"
#include "widgets/qt_surface.h"

using namespace kelvara;
using namespace kelvara::gui;

class DiagramWidgetTest : public QObject {
    Q_OBJECT

    static void Configure(TDiagram& d) {
        // Sets the colours and ranges the pixel checks rely on: navy is (0, 0, 128), yellow is
        // (255, 255, 0), and the axes end at x = 10 and y = 5.
        d.SetColor(clNavy);
        d.SetColorLine(clYellow);
        d.SetColorPoint(clYellow);
        d.SetXmax(10);
        d.SetYmax(5);
    }

private slots:
    void theFrameHoldsTheLayoutValuesBeforeTheFirstPainting() {
        DiagramWidget w;
        Configure(w.diagram());
        // These are the positions for a size of 300 by 200, although the widget has not been
        // shown: x = 10 lies 30 pixels from the right edge, at 300 - 30 = 270.
        QCOMPARE(w.diagram().DataToPixelX(10), 270);
        QCOMPARE(w.diagram().DataToPixelY(5), 30);
        w.diagram().DrawLine(0, 0, 10, 5); // nothing to draw on yet, and no fault
    }

    void incrementalDrawingsShowAtOnceAndStayUntilTheNextPainting() {
        DiagramWidget w;
        Configure(w.diagram());
        int painted = 0;
        w.diagram().OnPainted = [&](TDiagram&) { ++painted; };
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A window system may ask for more than one painting when a window appears, so the first
        // count is only bounded from below.
        QTRY_VERIFY(painted >= 1);
        QCOMPARE(w.image().pixelColor(5, 5), QColor(0, 0, 128));

        w.diagram().DrawLine(1, 1.2, 9, 1.2); // clear of the grid lines
        const QPoint onLine(w.diagram().DataToPixelX(4.5), w.diagram().DataToPixelY(1.2));
        // Read without an event loop turn in between: the line has to be in the image when
        // DrawLine returns. The grab below checks that the widget shows it as well.
        QCOMPARE(w.image().pixelColor(onLine), QColor(255, 255, 0));
        QCOMPARE(w.grab().toImage().pixelColor(onLine), QColor(255, 255, 0));

        painted = 0;
        w.diagram().Invalidate();
        QTRY_COMPARE(painted, 1);
        QCOMPARE(w.image().pixelColor(onLine), QColor(0, 0, 128)); // every painting starts empty
    }

    void resizingPaintsAgainWithTheNewPlotArea() {
        DiagramWidget w;
        Configure(w.diagram());
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.diagram().PlotWidth, 210);
        w.resize(400, 300);
        QTRY_COMPARE(w.diagram().PlotWidth, 310);
        // The margins stay fixed while the plot grows: 400 - 90 = 310 wide, 300 - 80 = 220 high,
        // and x = 10 moves to 400 - 30 = 370.
        QCOMPARE(w.diagram().PlotHeight, 220);
        QCOMPARE(w.image().size(), QSize(400, 300));
        QCOMPARE(w.diagram().DataToPixelX(10), 370);
    }

    void aMarkerDrawnTwiceWithTheExclusiveOrPenLeavesNoTrace() {
        DiagramWidget w;
        Configure(w.diagram());
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A painting still pending would change the image between the copy and the comparison.
        QTRY_VERIFY(!w.diagram().NeedsPaint());
        const QImage before = w.image().copy();
        w.diagram().GetCanvas()->SetPenMode(PenMode::Xor);
        // Exclusive-or undoes itself: yellow (255, 255, 0) on navy (0, 0, 128) gives (255, 255,
        // 128), and the same again gives navy back.
        w.diagram().DrawPoint(5, 2.5);
        QVERIFY(w.image() != before);
        w.diagram().DrawPoint(5, 2.5);
        QCOMPARE(w.image(), before);
        // The pen mode survives a new canvas after resizing.
        w.resize(320, 220);
        QTRY_COMPARE(w.image().width(), 320);
        QCOMPARE(w.diagram().GetCanvas()->GetPenMode(), PenMode::Xor);
    }

    void showingTheChartAgainPaintsItFromItsOwner() {
        DiagramWidget w;
        Configure(w.diagram());
        int painted = 0;
        w.diagram().OnPainted = [&](TDiagram& d) {
            ++painted;
            // Only this line belongs to the owner's content, so it is the one that survives a new
            // painting.
            d.DrawLine(0, 2.2, 10, 2.2);
        };
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(painted >= 1);
        w.hide();
        w.diagram().DrawLine(0, 3.2, 10, 3.2); // drawn while hidden, like a sweep on another page
        const QPoint hiddenLine(w.diagram().DataToPixelX(4.5), w.diagram().DataToPixelY(3.2));
        QCOMPARE(w.image().pixelColor(hiddenLine), QColor(255, 255, 0));
        painted = 0;
        w.show();
        QTRY_COMPARE(painted, 1);
        QCOMPARE(w.image().pixelColor(hiddenLine), QColor(0, 0, 128));
        QCOMPARE(w.image().pixelColor(w.diagram().DataToPixelX(4.5), w.diagram().DataToPixelY(2.2)), QColor(255, 255, 0));
    }

    void theContextMenuOpensOnTheChart() {
        DiagramWidget w;
        QMenu menu;
        menu.addAction("Kopieren");
        w.SetPopupMenu(&menu);
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool opened = false;
        // The timer fires while sendEvent is still running, inside the menu's own event loop, and
        // its close ends that loop. It has to be set before the event is sent, or the test would
        // hang in the open menu.
        QTimer::singleShot(0, [&] {
            opened = menu.isVisible();
            menu.close();
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(50, 50), w.mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(&w, &e);
        QVERIFY(opened);
    }
};

QTEST_MAIN(DiagramWidgetTest)
#include "diagram_widget_test.moc"

/*
 * Checks the drawing surface pixel by pixel on small images: line ends, exclusive-or, clipping,
 * rectangles and pixel ratios above one. A test fills an image, draws through a QtSurface in an
 * inner scope and reads the pixels once that surface is gone. Expected pixels come from
 * hand-written lists, from simple geometry or from a second drawing of the same shapes. The sets
 * compared leave out order and repeats, so they tell which pixels changed but not how often.
 */
#include <QtTest>

#include <cstdlib>

#include "widgets/qt_surface.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The pixels of img that differ from the background, in scan order.
QSet<QPair<int, int>> ChangedPixels(const QImage& img, QColor background) {
    // A pixel drawn in the background colour, or exclusive-ored twice, does not count as changed.
    QSet<QPair<int, int>> changed;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != background) changed.insert({x, y});
    return changed;
}

// Turns the listed points into the same kind of set that ChangedPixels returns, so the two can be
// compared directly.
QSet<QPair<int, int>> PixelSet(const QPolygon& points) {
    QSet<QPair<int, int>> set;
    for (const QPoint& p : points) set.insert({p.x(), p.y()});
    return set;
}

// The core's kinds of drawing without text, as the charts and meters use them.
void DrawShapes(QtSurface& s) {
    // The first fill covers the whole surface, so the result does not depend on what the image
    // held before.
    s.SetBrushColor(clNavy);
    s.FillRect(0, 0, s.Width(), s.Height());
    s.SetPenColor(clWhite);
    s.Line(3, 4, 37, 4);
    s.Line(5, 30, 5, 2);
    s.Line(2, 3, 31, 19);
    s.Line(30, 28, 8, 6);
    s.Line(36, 2, 33, 27);
    s.SetBrushColor(clYellow);
    s.SetPenColor(clRed);
    s.Rectangle(20, 20, 28, 25);
    // Exclusive-or comes last, so these lines combine with the shapes already drawn. The mode is
    // not set back, which is why callers make a new surface for each call.
    s.SetPenMode(PenMode::Xor);
    s.SetPenColor(clYellow);
    s.Line(0, 15, 39, 15);
    s.Line(10, 0, 22, 29);
}

} // namespace

class QtSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void linesStopOnePixelShortOfTheirEnd() {
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QtSurface s(img);
            s.SetPenColor(clBlack);
            s.Line(2, 5, 10, 5);
            s.Line(4, 8, 4, 12);
        }
        QCOMPARE(img.pixelColor(2, 5), QColor(Qt::black));
        QCOMPARE(img.pixelColor(9, 5), QColor(Qt::black));
        // The end point (10, 5) stays white: the line covers x = 2..9. The vertical one likewise
        // covers y = 8..11.
        QCOMPARE(img.pixelColor(10, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(4, 11), QColor(Qt::black));
        QCOMPARE(img.pixelColor(4, 12), QColor(Qt::white));
    }

    void drawingTwiceInExclusiveOrRestoresThePicture() {
        QImage img(30, 30, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 128));
        const QImage before = img.copy();
        {
            QtSurface s(img);
            s.SetPenColor(clYellow);
            s.SetPenMode(PenMode::Xor);
            // The second pass must undo the first. Within a pass the two long lines cross at (20,
            // 20), which is turned twice and is navy again at once; the other pixels depend on the
            // second pass.
            for (int pass = 0; pass < 2; ++pass) {
                s.Line(10, 6, 14, 10);
                s.Line(14, 10, 10, 14);
                s.Line(10, 14, 6, 10);
                s.Line(6, 10, 10, 6);
                s.Line(2, 20, 25, 20);
                s.Line(20, 25, 20, 2);
            }
        }
        QCOMPARE(img, before);
    }

    void thinLinesSetTheBresenhamPixelsFromTheirStart_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPolygon>("pixels");
        QTest::newRow("horizontal") << QPoint(2, 5) << QPoint(7, 5)
                                    << QPolygon({{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}});
        QTest::newRow("horizontal to the left") << QPoint(7, 2) << QPoint(3, 2)
                                                << QPolygon({{7, 2}, {6, 2}, {5, 2}, {4, 2}});
        QTest::newRow("vertical upwards") << QPoint(4, 9) << QPoint(4, 4)
                                          << QPolygon({{4, 9}, {4, 8}, {4, 7}, {4, 6}, {4, 5}});
        QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(6, 6)
                                  << QPolygon({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
        QTest::newRow("diagonal to the lower left") << QPoint(7, 2) << QPoint(2, 7)
                                                    << QPolygon({{7, 2}, {6, 3}, {5, 4}, {4, 5}, {3, 6}});
        // The line rises a third of a pixel per column: at x = 2 the exact y is 0.67, rounded to
        // 1, and at x = 5 it is 1.67, rounded to 2.
        QTest::newRow("shallow") << QPoint(0, 0) << QPoint(6, 2)
                                 << QPolygon({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}});
        // At x = 1 the exact y is 0.5 and at x = 3 it is 1.5; both ties go onward in the line's
        // direction, to 1 and 2.
        QTest::newRow("shallow, half a pixel steps on") << QPoint(0, 0) << QPoint(4, 2)
                                                        << QPolygon({{0, 0}, {1, 1}, {2, 1}, {3, 2}});
        // For steep lines y advances by one and x is rounded: at y = 3 the exact x is 3.57, so 4.
        QTest::newRow("steep") << QPoint(3, 1) << QPoint(5, 8)
                               << QPolygon({{3, 1}, {3, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 7}});
        // Drawn from its start to the left: at x = 7 the exact y is 7.14, so 7. Starting from the
        // other end would leave out (9, 8) instead of (2, 5).
        QTest::newRow("shallow to the upper left")
            << QPoint(9, 8) << QPoint(2, 5) << QPolygon({{9, 8}, {8, 8}, {7, 7}, {6, 7}, {5, 6}, {4, 6}, {3, 5}});
        // The end is left out even when it is also the start, so the pixel list is empty.
        QTest::newRow("a single point draws nothing") << QPoint(5, 5) << QPoint(5, 5) << QPolygon();
    }

    void thinLinesSetTheBresenhamPixelsFromTheirStart() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPolygon, pixels);
        QImage img(12, 12, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QtSurface s(img);
            s.SetPenColor(clBlack);
            s.Line(from.x(), from.y(), to.x(), to.y());
        }
        QCOMPARE(ChangedPixels(img, Qt::white), PixelSet(pixels));
        // The set only says that a pixel is no longer white; this makes sure it has the full pen
        // colour and no blended grey.
        for (const QPoint& p : pixels) QCOMPARE(img.pixelColor(p), QColor(Qt::black));
    }

    void theCursorDiamondIsNinePixelsWideAndTallWithAllFourTips() {
        QImage img(21, 21, QImage::Format_RGB32);
        const QColor navy(0, 0, 128);
        img.fill(navy);
        {
            QtSurface s(img);
            s.SetPenColor(clYellow);
            s.SetPenMode(PenMode::Xor);
            const int px = 10, py = 10, r = 4;
            // Each side starts where the one before ended. As a line leaves out its end, each tip
            // is set by just one side; set twice in exclusive-or, it would vanish.
            s.Line(px, py - r, px + r, py);
            s.Line(px + r, py, px, py + r);
            s.Line(px, py + r, px - r, py);
            s.Line(px - r, py, px, py - r);
        }
        QSet<QPair<int, int>> ring;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                if (std::abs(x - 10) + std::abs(y - 10) == 4) ring.insert({x, y});
        // Four sides of four pixels each, for example (10, 6), (11, 7), (12, 8) and (13, 9) for
        // the first.
        QCOMPARE(ring.size(), 16);
        QCOMPARE(ChangedPixels(img, navy), ring);
        // Each pixel exclusive-ored once: yellow over navy, no corner turned back.
        for (const auto& p : ring) QCOMPARE(img.pixelColor(p.first, p.second), QColor(255, 255, 128));
    }

    void linesFromFarOutsideDrawTheirVisiblePart() {
        QImage img(16, 12, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QtSurface s(img);
            s.SetPenColor(clBlack);
            // The ends lie 2^31 apart, one more than a 32-bit int can hold, so the length cannot
            // be computed in int without overflow.
            s.Line(-(1 << 30), 3, 1 << 30, 3);
            s.Line(7, 1 << 30, 7, -(1 << 30));
            s.Line(-1000, -1000, 1000, 1000);
        }
        QSet<QPair<int, int>> expected;
        for (int x = 0; x < 16; ++x) expected.insert({x, 3});
        for (int y = 0; y < 12; ++y) expected.insert({7, y});
        // The diagonal passes through (0, 0) and leaves the image at the bottom after (11, 11), as
        // there are only 12 rows.
        for (int i = 0; i < 12; ++i) expected.insert({i, i});
        QCOMPARE(ChangedPixels(img, Qt::white), expected);
    }

    // Every kind of drawing keeps to the clip, and the pixels inside are the ones an
    // unclipped drawing sets there; after ClearClip the whole picture is drawn on again.
    void drawingKeepsToTheClipWithTheSamePixelsInside() {
        QImage clipped(40, 30, QImage::Format_RGB32), whole(40, 30, QImage::Format_RGB32);
        // SetClip takes right and bottom as exclusive, while QRect built from two points includes
        // both corners, hence 29 and 21.
        const QRect inside(QPoint(6, 5), QPoint(29, 21)); // SetClip(6, 5, 30, 22)
        whole.fill(Qt::white);
        {
            QtSurface s(whole);
            DrawShapes(s);
        }
        clipped.fill(Qt::white);
        {
            QtSurface s(clipped);
            s.SetClip(6, 5, 30, 22);
            DrawShapes(s);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Outside the clip the white from the fill must remain, although DrawShapes paints
                // navy over the whole surface first.
                const QColor expected = inside.contains(x, y) ? whole.pixelColor(x, y) : QColor(Qt::white);
                QVERIFY2(clipped.pixelColor(x, y) == expected, qPrintable(QString("%1, %2").arg(x).arg(y)));
            }
        {
            // Draws over the clipped picture without clearing it; the full navy fill covers the
            // old content only if the clip is really gone.
            QtSurface s(clipped);
            s.SetClip(6, 5, 30, 22);
            s.ClearClip();
            DrawShapes(s);
        }
        QCOMPARE(clipped, whole);
    }

    void rectanglesCoverLeftAndTopButNotRightAndBottom() {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QtSurface s(img);
            s.SetBrushColor(clRed);
            s.SetPenColor(clRed);
            s.Rectangle(2, 2, 6, 6);
        }
        QCOMPARE(img.pixelColor(2, 2), QColor(Qt::red));
        // The rectangle from 2 to 6 covers 2..5 in both directions, so (5, 5) is its last pixel.
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(img.pixelColor(6, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(5, 6), QColor(Qt::white));
    }

    void atTwiceThePixelRatioEachPixelBecomesASquareOfFour() {
        // Left unfilled, since the first step of DrawShapes covers all of it.
        QImage one(40, 30, QImage::Format_RGB32);
        {
            QtSurface s(one);
            DrawShapes(s);
        }
        QImage two = RetainedImage(QSize(40, 30), 2.0);
        QCOMPARE(two.size(), QSize(80, 60));
        {
            QtSurface s(two);
            // The surface counts in logical pixels: the image is 80 x 60, yet drawing uses the
            // same 40 x 30 coordinates as at ratio one.
            QCOMPARE(s.Width(), 40);
            QCOMPARE(s.Height(), 30);
            DrawShapes(s);
        }
        // The scaled picture has ratio one, so this one is set to the same before comparing.
        // FastTransformation repeats pixels without blending, which makes each one an exact 2 x 2
        // square.
        two.setDevicePixelRatio(1);
        QCOMPARE(two, one.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }

    void aPictureOfAnyPixelRatioIsDrawnOverItsWholeLogicalSize_data() {
        QTest::addColumn<qreal>("ratio");
        for (qreal r : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.75})
            QTest::newRow(qPrintable(QString::number(r))) << r;
    }
    void aPictureOfAnyPixelRatioIsDrawnOverItsWholeLogicalSize() {
        QFETCH(qreal, ratio);
        // Odd sizes give products that are not whole, such as 197 * 1.25 = 246.25; the surface
        // must still report 197.
        for (const QSize logical : {QSize(1, 1), QSize(7, 3), QSize(197, 129), QSize(403, 251)}) {
            QImage img = RetainedImage(logical, ratio);
            // Red is used by none of the drawing below, so any red left marks a device pixel that
            // was missed.
            img.fill(Qt::red);
            {
                QtSurface s(img);
                QCOMPARE(QSize(s.Width(), s.Height()), logical);
                s.SetBrushColor(clWhite);
                s.FillRect(0, 0, s.Width(), s.Height());
                s.SetPenColor(clBlack);
                // The end is one past the last column because lines stop short of it; the vertical
                // line below does the same with the height.
                s.Line(0, s.Height() - 1, s.Width(), s.Height() - 1);
                s.Line(s.Width() - 1, 0, s.Width() - 1, s.Height());
            }
            // No device pixel is left over, and the last logical row and column reach the
            // picture's last device pixels.
            if (logical.width() > 1 && logical.height() > 1) QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1), QColor(Qt::black));
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) QVERIFY(img.pixelColor(x, y) != QColor(Qt::red));
        }
    }
};

QTEST_MAIN(QtSurfaceTest)
#include "qt_surface_test.moc"

/*
 * Draws through QtSurface into small images and reads single pixels back, to pin down which pixels
 * at the edges are covered and which are not. Each surface lives in an inner scope, so it is
 * destroyed before the image is examined.
 */
#include <QtTest>

#include "widgets/qt_surface.h"

using namespace kelvara;
using namespace kelvara::gui;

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
            // The end point is left out downwards as well: from y 8 to 12 the last black pixel is
            // at y 11.
            s.Line(4, 8, 4, 12);
        }
        QCOMPARE(img.pixelColor(2, 5), QColor(Qt::black));
        QCOMPARE(img.pixelColor(9, 5), QColor(Qt::black));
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
            // Exclusive or with the same colour undoes itself: yellow turns (0, 0, 128) into (255,
            // 255, 128), and the second pass turns that back.
            s.SetPenMode(PenMode::Xor);
            for (int pass = 0; pass < 2; ++pass) {
                s.Line(10, 6, 14, 10);
                s.Line(14, 10, 10, 14);
                s.Line(10, 14, 6, 10);
                s.Line(6, 10, 10, 6);
            }
        }
        QCOMPARE(img, before);
    }

    void rectanglesCoverLeftAndTopButNotRightAndBottom() {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QtSurface s(img);
            s.SetBrushColor(clRed);
            s.SetPenColor(clRed);
            // Covers x and y from 2 to 5, four pixels each way. Pen and brush are both red, so
            // border and filling pass the same check.
            s.Rectangle(2, 2, 6, 6);
        }
        QCOMPARE(img.pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(img.pixelColor(6, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(5, 6), QColor(Qt::white));
    }
};

QTEST_MAIN(QtSurfaceTest)
#include "qt_surface_test.moc"

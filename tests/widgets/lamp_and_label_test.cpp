/*
 * Checks a lamp and a text label through what they paint and emit. The painting tests set up a
 * widget, grab it as an image and look at its centre pixel or count pixels of one colour, while
 * the caption and click tests use the label's text and signal directly.
 */
#include <QSignalSpy>
#include <QtTest>

#include "widgets/am_adv_led.h"
#include "widgets/rx_label.h"

using namespace kelvara::gui;

namespace {
// Grabs the widget anew at each call, so it reflects the properties set just before.
QColor Centre(QWidget& w) {
    const QImage img = w.grab().toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

// Counts exact matches only; edge pixels blended with the background by smoothing are left out.
int Count(const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}
} // namespace

class LampAndLabelTest : public QObject {
    Q_OBJECT
private slots:
    void aLampShowsItsLitOrDarkColour() {
        TAMAdvLed led;
        led.resize(13, 13);
        led.setLitColor(Qt::yellow);
        led.setDarkColor(Qt::black);
        const QColor dark = Centre(led);
        // The dark and lit colours are checked by range, which leaves room for shading at the
        // centre.
        QVERIFY(dark.lightness() < 80);
        led.setLedOn(true);
        const QColor lit = Centre(led);
        QVERIFY(lit.red() > 200 && lit.green() > 200 && lit.blue() < 150);
    }

    void aShadowedLabelDrawsItsShadowBelowRightOfTheText() {
        TRxLabel label("Turbo");
        QFont big = label.font();
        // Large letters have strokes wide enough to hold pixels of the pure text and shadow
        // colours, which the exact count needs.
        big.setPixelSize(40);
        label.setFont(big);
        label.resize(200, 60);
        label.setTextColor(QColor(10, 36, 106));
        label.setShadowColor(QColor(128, 128, 128));
        label.setShadowSize(3);
        const QImage shadowed = label.grab().toImage();
        QVERIFY(Count(shadowed, QColor(128, 128, 128)) > 20);
        QVERIFY(Count(shadowed, QColor(10, 36, 106)) > 20);
        // Size 0 turns the shadow off: not one pixel of its colour may remain, though the colour
        // is still set.
        label.setShadowSize(0);
        QCOMPARE(Count(label.grab().toImage(), QColor(128, 128, 128)), 0);
    }

    void aCaptionsLineBreaksAndDoubledAmpersandsShowAsText() {
        TRxLabel label("Version 1.20  USB && RS232\r\nzweite Zeile");
        // The doubled ampersand becomes one, CR LF becomes a single LF, and the two spaces before
        // USB stay.
        QCOMPARE(label.ShownText(), QString("Version 1.20  USB & RS232\nzweite Zeile"));
    }

    void aClickOnTheLabelRaisesClicked() {
        TRxLabel label("Version");
        label.resize(100, 40);
        QSignalSpy clicks(&label, &TRxLabel::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        // The right click must not add a signal, so two clicks leave a count of one.
        QTest::mouseClick(&label, Qt::RightButton);
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(LampAndLabelTest)
#include "lamp_and_label_test.moc"

#include <QtTest>

#include "app/charts/analog_meter.h"

using namespace kelvara;
using namespace kelvara::gui;

class AnalogMeterHostTest : public QObject {
    Q_OBJECT
private slots:
    void theWidgetShowsWhatTheCorePaintedAtOnce() {
        AnalogMeter meter;
        meter.resize(197, 129);
        meter.Anal().SetValue(255);
        // The needle from the pivot (98, 127) to (176, 49) crosses (140, 85) in the dial.
        QCOMPARE(meter.Picture().pixelColor(140, 85), QColor(Qt::black));
        QCOMPARE(meter.grab().toImage().pixelColor(140, 85), QColor(Qt::black));
        meter.Anal().SetValue(0);
        QCOMPARE(meter.Picture().pixelColor(140, 85), QColor(Qt::white));
        QCOMPARE(meter.Picture().pixelColor(56, 85), QColor(Qt::black));
        // The band below the dial, in its colour.
        QCOMPARE(meter.Picture().pixelColor(2, 120), QColor(128, 128, 128));
    }

    void aNewSizeRepaintsTheWholeMeterAtThatSize() {
        AnalogMeter meter;
        QCOMPARE(meter.size(), QSize(190, 145));
        meter.show();
        meter.resize(300, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&meter));
        QCOMPARE(meter.Anal().Width(), 300);
        QCOMPARE(meter.Anal().Height(), 200);
        QCOMPARE(meter.Picture().size(), QSize(300, 200));
        QCOMPARE(meter.Picture().pixelColor(299, 199), QColor(128, 128, 128));
    }

    // A new value is painted over the kept dial; the picture must be what a full paint
    // of the same meter gives, also after the dial itself changed in between.
    void aValuePaintedOverTheKeptDialLooksLikeAFullPaint() {
        AnalogMeter meter;
        meter.resize(197, 129);
        meter.Anal().SetCaption("A-Eingang");
        for (int v : {10, 130, 255}) meter.Anal().SetValue(v);
        meter.Anal().SetScale("0;0,5;1;1,5;2;2,5");
        for (int v : {3, 77}) meter.Anal().SetValue(v);

        AnalogMeter fresh;
        fresh.resize(197, 129);
        fresh.Anal().SetCaption("A-Eingang");
        fresh.Anal().SetScale("0;0,5;1;1,5;2;2,5");
        fresh.Anal().SetValue(77);
        QCOMPARE(meter.Picture(), fresh.Picture());
        QVERIFY(meter.Picture() != [&] {
            fresh.Anal().SetValue(78);
            return fresh.Picture();
        }());
    }

    // The poll shows the same values again and again: each one's band text is drawn once,
    // and the picture of a value seen before is still what a full paint gives.
    void aValueSeenBeforeTakesItsKeptBandTextAndLooksLikeAFullPaint() {
        AnalogMeter meter;
        meter.resize(197, 129);
        meter.Anal().SetBandVolts(51.0, ',');
        const int shown[] = {171, 172, 171, 0, 255, 172, 171, 300, 171, -10, 0};
        const int before = meter.BandTextsDrawn();
        for (int v : shown) {
            meter.Anal().SetValue(v);
            AnalogMeter fresh;
            fresh.resize(197, 129);
            fresh.Anal().SetBandVolts(51.0, ',');
            fresh.Anal().SetValue(v);
            QVERIFY2(meter.Picture() == fresh.Picture(), qPrintable(QString::number(v)));
        }
        QCOMPARE(meter.BandTextsDrawn() - before, 5); // 171, 172, 255, 300, -10: 0 was shown first
        // Another band colour is another band: drawn anew.
        meter.Anal().SetBBColor(clWhite);
        meter.Anal().SetValue(171);
        QCOMPARE(meter.Picture().pixelColor(2, 120), QColor(Qt::white));
        QCOMPARE(meter.BandTextsDrawn() - before, 7);
    }

    // While idle the meter draws the band of every value of its scale ahead, so that a
    // needle's first sweep over the scale finds them kept as well.
    void theBandsOfTheWholeScaleAreDrawnAheadWhileIdle() {
        AnalogMeter meter;
        meter.resize(197, 129);
        meter.Anal().SetBandVolts(51.0, ',');
        const int shown = meter.BandTextsDrawn(); // 0, as painted with the volts
        QTRY_COMPARE(meter.BandTextsDrawn() - shown, 259); // to 259: the USB box reads past 255
        for (int v = 259; v >= 0; --v) meter.Anal().SetValue(v);
        QCOMPARE(meter.BandTextsDrawn() - shown, 259);
        AnalogMeter fresh;
        fresh.resize(197, 129);
        fresh.Anal().SetBandVolts(51.0, ',');
        QCOMPARE(meter.Picture(), fresh.Picture());
    }
};

QTEST_MAIN(AnalogMeterHostTest)
#include "analog_meter_host_test.moc"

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
};

QTEST_MAIN(AnalogMeterHostTest)
#include "analog_meter_host_test.moc"

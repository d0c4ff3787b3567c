/*
 * Checks the segment mask of single characters and the pixels the counter paints, which grab()
 * turns into images. The painting tests set places and size first, then the value, and either
 * count bright pixels per place or compare whole images. A widget with a history is held against a
 * fresh one, so a drawing left over from an earlier value or size would show as a difference.
 */
#include <QtTest>

#include "widgets/counter.h"

using namespace kelvara::gui;

class CounterTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot first and then runs the slot of the same name without _data once per
    // row.
    void eachDigitLightsItsSevenSegments_data() {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<int>("segments");
        // Bits a..g from the lowest.
        QTest::newRow("0") << QChar('0') << 0b0111111;
        QTest::newRow("1") << QChar('1') << 0b0000110;
        QTest::newRow("2") << QChar('2') << 0b1011011;
        // Bits 1, 2, 5 and 6 are set, so b, c, f and g are lit.
        QTest::newRow("4") << QChar('4') << 0b1100110;
        QTest::newRow("7") << QChar('7') << 0b0000111;
        QTest::newRow("8") << QChar('8') << 0b1111111;
        QTest::newRow("9") << QChar('9') << 0b1101111;
        QTest::newRow("minus") << QChar('-') << 0b1000000;
        QTest::newRow("blank") << QChar(' ') << 0;
        // A character without a digit shape gives 0, the same as a blank, rather than an error.
        QTest::newRow("letter") << QChar('x') << 0;
    }
    void eachDigitLightsItsSevenSegments() {
        QFETCH(QChar, c);
        QFETCH(int, segments);
        QCOMPARE(TCounter::Segments(c), segments);
    }

    void theTextStandsRightAlignedInItsPlaces() {
        TCounter counter;
        counter.setNumDigits(3);
        // 54 pixels over three places make 18 each, so the places are columns 0..17, 18..35 and
        // 36..53; the ranges below depend on this width.
        counter.resize(54, 24);
        counter.setValue("1");
        const QImage one = counter.grab().toImage();
        counter.setValue("100");
        const QImage hundred = counter.grab().toImage();
        // "1" lights only the right place.
        auto litIn = [](const QImage& img, int from, int to) {
            // Counts the bright pixels in columns from up to, but not including, to.
            int lit = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = from; x < to; ++x)
                    if (img.pixelColor(x, y).red() > 200) ++lit;
            return lit;
        };
        QCOMPARE(litIn(one, 0, 36), 0);
        QVERIFY(litIn(one, 36, 54) > 0);
        // "100": a "1" in the left place, the same "0" in the other two.
        QVERIFY(litIn(hundred, 0, 18) > 0);
        // A "1" lights two segments and a "0" six, so the left place must have fewer bright
        // pixels.
        QVERIFY(litIn(hundred, 0, 18) < litIn(hundred, 18, 36));
        QCOMPARE(litIn(hundred, 18, 36), litIn(hundred, 36, 54));
        QCOMPARE(counter.Value(), QString("100"));
    }

    // Every shown value is painted from drawings kept per place: one that showed other
    // values first, or another size, must show exactly what a fresh counter shows.
    void aValueLooksTheSameWhateverWasShownBefore_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("value");
        QTest::newRow("three places") << QSize(54, 24) << 3 << "170";
        QTest::newRow("uneven places") << QSize(61, 27) << 3 << "85";
        QTest::newRow("minus") << QSize(70, 30) << 4 << "-12";
        QTest::newRow("blank") << QSize(54, 24) << 3 << "";
    }
    void aValueLooksTheSameWhateverWasShownBefore() {
        QFETCH(QSize, size);
        QFETCH(int, digits);
        QFETCH(QString, value);
        TCounter fresh;
        fresh.setNumDigits(digits);
        fresh.resize(size);
        fresh.setValue(value);
        const QImage expected = fresh.grab().toImage();

        TCounter used;
        used.setNumDigits(digits);
        // Paints the value at another size first, 63 x 29 for the 54 x 24 row, so that drawings
        // kept for that size must be replaced after the resize.
        used.resize(size.width() + 9, size.height() + 5);
        used.setValue(value);
        const QImage atOtherSize = used.grab().toImage();
        used.resize(size);
        for (const QString& before : QStringList{"888", "1", value + "0", "0"}) {
            used.setValue(before);
            const QImage shownBefore = used.grab().toImage();
            // Shows that the earlier values really changed the picture; otherwise the final
            // comparison could pass without any repainting.
            QVERIFY(before == value || shownBefore != expected);
        }
        used.setValue(value);
        QCOMPARE(used.grab().toImage(), expected);
        QVERIFY(atOtherSize.size() != expected.size());
    }
};

QTEST_MAIN(CounterTest)
#include "counter_test.moc"

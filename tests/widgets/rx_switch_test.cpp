/*
 * Checks the toggle switch: its on and off signals, the ways a user can operate it, and its
 * pictures. Signal tests count or observe what setStateOn emits, the input test sends mouse and
 * key events to a shown window, and the picture tests use the static Picture function without
 * making a widget. The caption test grabs a whole widget, since the caption is drawn beside the
 * picture.
 */
#include <QSignalSpy>
#include <QtTest>

#include "widgets/rx_switch.h"

using namespace kelvara::gui;

class RxSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void settingTheStateFromCodeRaisesOnOrOffOnlyWhenItChanges_data() {
        QTest::addColumn<QList<bool>>("states");
        QTest::addColumn<int>("ons");
        QTest::addColumn<int>("offs");
        // A new switch is off, so setting it off again raises nothing.
        QTest::newRow("off again") << QList<bool>{false} << 0 << 0;
        QTest::newRow("on") << QList<bool>{true} << 1 << 0;
        QTest::newRow("on twice") << QList<bool>{true, true} << 1 << 0;
        QTest::newRow("on, off") << QList<bool>{true, false} << 1 << 1;
        // The second off changes nothing, which leaves off to on twice and on to off once.
        QTest::newRow("on, off, off, on") << QList<bool>{true, false, false, true} << 2 << 1;
    }
    void settingTheStateFromCodeRaisesOnOrOffOnlyWhenItChanges() {
        QFETCH(QList<bool>, states);
        QFETCH(int, ons);
        QFETCH(int, offs);
        TRxSwitch sw("&3");
        QSignalSpy onSpy(&sw, &TRxSwitch::on);
        QSignalSpy offSpy(&sw, &TRxSwitch::off);
        for (bool s : states) sw.setStateOn(s);
        QCOMPARE(onSpy.count(), ons);
        QCOMPARE(offSpy.count(), offs);
        // Needs at least one state in the row, as last() must not be called on an empty list.
        QCOMPARE(sw.StateOn(), states.last());
    }

    void theEventSeesTheNewState() {
        TRxSwitch sw("&0");
        bool seen = false;
        // The slot runs inside setStateOn. seen stays false if the signal comes before the new
        // state is stored, or not at all.
        connect(&sw, &TRxSwitch::on, this, [&] { seen = sw.StateOn(); });
        sw.setStateOn(true);
        QVERIFY(seen);
    }

    void mouseSpaceAndAcceleratorToggleIt() {
        QWidget window;
        // The window is the parent and deletes the switch when it goes out of scope.
        auto* sw = new TRxSwitch("&4", &window);
        sw->setGeometry(10, 10, 20, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        // Shortcuts reach only an active window, so the Alt+4 step below has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(sw, Qt::LeftButton);
        QVERIFY(sw->StateOn());
        QTest::keyClick(sw, Qt::Key_Space);
        QVERIFY(!sw->StateOn());
        // The key goes to the window, not to the switch: the "&4" in the caption must register
        // Alt+4 as its shortcut.
        QTest::keyClick(&window, Qt::Key_4, Qt::AltModifier);
        QVERIFY(sw->StateOn());
        // The switch is on at this point, so a click that still worked would turn it off.
        sw->setEnabled(false);
        QTest::mouseClick(sw, Qt::LeftButton);
        QVERIFY(sw->StateOn());
    }

    void theOnAndOffPicturesShowTheLeverAtOppositeEnds() {
        const QSize size(14, 26);
        const QImage on = TRxSwitch::Picture(true, size, TRxSwitch::TextPosition::Above).toImage();
        const QImage off = TRxSwitch::Picture(false, size, TRxSwitch::TextPosition::Above).toImage();
        QVERIFY(on != off);
        // The slot shows green below the raised lever when on, dark above it when off.
        const int x = size.width() / 2;
        // Row 21 of 26 lies in the lower part of the slot; high green with low red tells the green
        // from a merely bright colour.
        QVERIFY(on.pixelColor(x, size.height() - 5).green() > 150);
        QVERIFY(on.pixelColor(x, size.height() - 5).red() < 50);
        QVERIFY(off.pixelColor(x, 4).lightness() < 60);
    }

    void atTwiceThePixelRatioThePicturesAreTheOnesAtOneEnlarged_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("above");
        QTest::addColumn<QSize>("size");
        // The size follows the caption position: upright at 14 x 26 with the caption above, lying
        // at 24 x 14 with it to the right.
        QTest::newRow("on, caption above") << true << true << QSize(14, 26);
        QTest::newRow("off, caption above") << false << true << QSize(14, 26);
        QTest::newRow("on, caption right") << true << false << QSize(24, 14);
        QTest::newRow("off, caption right") << false << false << QSize(24, 14);
    }
    void atTwiceThePixelRatioThePicturesAreTheOnesAtOneEnlarged() {
        QFETCH(bool, on);
        QFETCH(bool, above);
        QFETCH(QSize, size);
        const auto position = above ? TRxSwitch::TextPosition::Above : TRxSwitch::TextPosition::Right;
        const QPixmap two = TRxSwitch::Picture(on, size, position, 2.0);
        QCOMPARE(two.devicePixelRatio(), 2.0);
        // Both pictures are brought to the same pixel format, so that only their colours are
        // compared.
        QImage enlarged = two.toImage().convertToFormat(QImage::Format_RGB32);
        enlarged.setDevicePixelRatio(1);
        const QImage one = TRxSwitch::Picture(on, size, position).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(enlarged, one.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }

    void theCaptionIsDrawnAboveTheSwitch() {
        TRxSwitch sw("&7");
        sw.resize(20, 40);
        const QImage shot = sw.grab().toImage();
        // The caption takes one line of the widget's font at the top, so only those rows are
        // searched for dark pixels.
        const int captionBottom = QFontMetrics(sw.font()).height();
        bool ink = false;
        for (int y = 0; y < captionBottom && !ink; ++y)
            for (int x = 0; x < 20 && !ink; ++x) ink = shot.pixelColor(x, y).lightness() < 100;
        QVERIFY(ink);
        // caption() keeps the ampersand that marks the shortcut key.
        QCOMPARE(sw.caption(), QString("&7"));
    }
};

QTEST_MAIN(RxSwitchTest)
#include "rx_switch_test.moc"

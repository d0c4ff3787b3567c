/*
 * Drives the zoom of the main window by keys, wheel and direct calls, and checks what follows: the
 * step reached, the sizes in device pixels, the painted pictures and the saved setting. The layout
 * is expected to stay the same in logical pixels while the device pixel ratio grows, so most
 * checks compare the two kinds of size through Covers. Scales are multiplied by DesktopScale,
 * which lets the same tests run on a screen that is already scaled. The settings file is shared by
 * all tests through configHome, so init removes it before each one.
 */
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <qpa/qplatformwindow.h>

#include "app/charts/analog_meter.h"
#include "app/pages/app_font.h"
#include "app/charts/diagram_widget.h"
#include "app/window/main_window.h"
#include "app/window/window_zoom.h"
#include "doubles/fake_clock.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The configuration folder of this run, made before the application reads any setting.
QTemporaryDir* configHome = nullptr;

// Has to name the file the application itself uses below XDG_CONFIG_HOME, as the tests both read
// and write it there.
QString SettingsFile() { return configHome->filePath("kelvara/kelvara.ini"); }

// The window's size on the screen, in the screen's own pixels.
QSize NativeSize(QWidget& w) { return w.windowHandle()->handle()->geometry().size(); }

// The screen's scale before any zoom: 1, or what the test run gave the screen.
qreal DesktopScale() { return qEnvironmentVariableIsSet("KELVARA_TEST_DESKTOP_SCALE") ? qEnvironmentVariable("KELVARA_TEST_DESKTOP_SCALE").toDouble() : 1.0; }

// A shown and active window for one test. The clock stands before the form because the form is
// built with it and must be gone first.
struct Window {
    FakeClock clock;
    TForm1 form{clock, {}};

    Window() {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    WindowZoom& zoom() { return form.windowZoom(); }
    // Handles the events that a zoom or a change of page has left waiting, so that sizes and
    // pictures are up to date before they are checked.
    void Settle() { QApplication::processEvents(); }
};

// The event is aimed at the middle of the target and delivered at once. An angle of 120 is a full
// notch upwards, 60 half a notch and -120 a notch downwards.
void Wheel(QWidget* target, int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Whether a device size is a logical one at a scale: exactly so at whole scales, else
// rounded either way.
bool Covers(QSize device, QSize logical, qreal scale) {
    // A width of 443 at scale 1.25 is 553.75, so 553 and 554 both pass. At scale 2 floor and ceil
    // are both 886, which leaves no play.
    const auto fits = [scale](int d, int l) { return d >= std::floor(l * scale) && d <= std::ceil(l * scale); };
    if (fits(device.width(), logical.width()) && fits(device.height(), logical.height())) return true;
    // A failed QVERIFY prints just its expression, so the sizes are logged here.
    qWarning() << device << "is not" << logical << "times" << scale;
    return false;
}

// One fixed format for both sides of a comparison, so that images differ by their pixels and not
// by how they are stored.
QImage Shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

class WindowZoomTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetApplicationFont();
        // Fails early if the screen does not have the scale the run announced, since the expected
        // sizes below are worked out from it.
        QCOMPARE(QApplication::primaryScreen()->devicePixelRatio(), DesktopScale());
    }

    // QtTest calls this before each data row too, so a row cannot start from the zoom that the one
    // before it saved.
    void init() { QFile::remove(SettingsFile()); }

    void aStepGoesToTheNextZoomAndStopsAtTheEnds_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("expected");
        QTest::newRow("100 larger") << 100 << 1 << 125;
        QTest::newRow("125 larger") << 125 << 1 << 150;
        QTest::newRow("150 larger") << 150 << 1 << 200;
        QTest::newRow("200 larger") << 200 << 1 << 250;
        QTest::newRow("250 larger") << 250 << 1 << 300;
        QTest::newRow("300 larger") << 300 << 1 << 300;
        QTest::newRow("300 smaller") << 300 << -1 << 250;
        QTest::newRow("150 smaller") << 150 << -1 << 125;
        QTest::newRow("125 smaller") << 125 << -1 << 100;
        QTest::newRow("100 smaller") << 100 << -1 << 100;
        // 170 is no step itself. Larger goes to the next one above, 200, and smaller to the next
        // one below, 150, instead of first rounding to a neighbour.
        QTest::newRow("between larger") << 170 << 1 << 200;
        QTest::newRow("between smaller") << 170 << -1 << 150;
    }
    void aStepGoesToTheNextZoomAndStopsAtTheEnds() {
        QFETCH(int, percent);
        QFETCH(int, direction);
        QFETCH(int, expected);
        QCOMPARE(WindowZoom::Step(percent, direction), expected);
    }

    void theKeysAndTheCtrlWheelStepTheZoomOfTheWholeWindow() {
        Window w;
        auto* list = w.form.findChild<QListWidget*>("ListBox1");
        w.form.SetActivePage(WindowPage::Program);
        w.Settle();
        // An action and the zoom expected after it; what names the action in a failure.
        struct Step {
            const char* what;
            std::function<void()> act;
            int percent;
        };
        // The rows build on each other, each starting from the zoom the last one left, so their
        // order matters. Half a notch leaves 250 as it is, but the halves add up: 60 + 60 = 120
        // makes one step to 300. The wheel without Ctrl must not change the zoom.
        const std::vector<Step> steps{
            {"Ctrl+Plus", [&] { QTest::keyClick(&w.form, Qt::Key_Plus, Qt::ControlModifier); }, 125},
            {"Ctrl+Plus on the keypad", [&] { QTest::keyClick(&w.form, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); }, 150},
            {"Ctrl+=", [&] { QTest::keyClick(&w.form, Qt::Key_Equal, Qt::ControlModifier); }, 200},
            {"Ctrl+wheel up over the list", [&] { Wheel(list->viewport(), 120, Qt::ControlModifier); }, 250},
            {"half a notch", [&] { Wheel(list->viewport(), 60, Qt::ControlModifier); }, 250},
            {"the other half", [&] { Wheel(list->viewport(), 60, Qt::ControlModifier); }, 300},
            {"Ctrl+Plus at the end", [&] { QTest::keyClick(&w.form, Qt::Key_Plus, Qt::ControlModifier); }, 300},
            {"Ctrl+Minus", [&] { QTest::keyClick(&w.form, Qt::Key_Minus, Qt::ControlModifier); }, 250},
            {"Ctrl+wheel down", [&] { Wheel(list->viewport(), -120, Qt::ControlModifier); }, 200},
            {"the wheel alone", [&] { Wheel(list->viewport(), -120, Qt::NoModifier); }, 200},
            {"Ctrl+0", [&] { QTest::keyClick(&w.form, Qt::Key_0, Qt::ControlModifier); }, 100},
            {"Ctrl+Minus at the start", [&] { QTest::keyClick(&w.form, Qt::Key_Minus, Qt::ControlModifier); }, 100},
        };
        for (const Step& s : steps) {
            s.act();
            w.Settle();
            QVERIFY2(w.zoom().Percent() == s.percent, s.what);
            // The ratio the window paints with has to follow as well: 250 on an unscaled desktop
            // gives 2.5. The list is asked too, to show that the controls inside the window share
            // the ratio.
            QVERIFY2(qFuzzyCompare(w.form.devicePixelRatioF(), DesktopScale() * s.percent / 100.0), s.what);
            QVERIFY2(qFuzzyCompare(list->devicePixelRatioF(), DesktopScale() * s.percent / 100.0), s.what);
        }
    }

    void atTwiceTheZoomTheWindowAndEachControlTakeTwiceTheirPixels() {
        Window w;
        w.form.SetActivePage(WindowPage::InputsOutputs);
        w.Settle();
        auto* meter = w.form.findChild<AnalogMeter*>("Anal1");
        auto* sw = w.form.findChild<TRxSwitch*>("RxSwitch3");
        auto* button = w.form.findChild<QPushButton*>("HardFind");
        // Logical sizes and places from before the zoom, which must come out unchanged after it.
        const QSize window = w.form.size();
        const QRect meterPlace = meter->geometry(), switchPlace = sw->geometry(), buttonPlace = button->geometry();
        // Checks the starting point, so that a mismatch after the zoom can be put down to the
        // zoom.
        QVERIFY(Covers(NativeSize(w.form), window, DesktopScale()));
        QVERIFY(Covers(meter->Picture().size(), meterPlace.size(), DesktopScale()));

        w.zoom().Apply(200);
        w.Settle();
        // The layout tables hold in logical pixels, each of them now two by two device
        // pixels (times the desktop's scale).
        const qreal scale = 2 * DesktopScale();
        QCOMPARE(w.form.size(), window);
        QCOMPARE(meter->geometry(), meterPlace);
        QCOMPARE(sw->geometry(), switchPlace);
        QCOMPARE(button->geometry(), buttonPlace);
        // Asks the platform window itself, as the logical size checked above would look right even
        // if nothing on the screen had grown.
        QVERIFY(Covers(NativeSize(w.form), window, scale));
        QVERIFY(Covers(w.form.grab().size(), w.form.size(), scale));
        QVERIFY(Covers(sw->grab().size(), switchPlace.size(), scale));
        QVERIFY(Covers(button->grab().size(), buttonPlace.size(), scale));
        // The meter painted anew at the finer resolution, shown without being scaled.
        QVERIFY(Covers(meter->Picture().size(), meterPlace.size(), scale));
        // A picture of the right size could still be scaled when drawn; equal pixels rule that
        // out.
        QCOMPARE(Shot(*meter), meter->Picture().convertToFormat(QImage::Format_RGB32));

        // This page was not in front when the zoom changed, so its chart has to come out at the
        // new resolution once it is shown.
        w.form.SetActivePage(WindowPage::YtRecorder);
        w.Settle();
        auto* chart = w.form.findChild<DiagramWidget*>("YTDiagram");
        QVERIFY(Covers(chart->image().size(), chart->size(), scale));
        QCOMPARE(Shot(*chart), chart->image().convertToFormat(QImage::Format_RGB32));
    }

    void theTextGrowsWithTheZoom() {
        Window w;
        w.form.SetActivePage(WindowPage::InputsOutputs);
        w.Settle();
        auto* button = w.form.findChild<QPushButton*>("HardFind");
        // The height of the dark text in the button, in device pixels.
        const auto textHeight = [button] {
            // Just the middle half of the width is searched, which keeps the button's left and
            // right edges out of the measure.
            const QImage img = Shot(*button);
            int top = img.height(), bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x)
                    if (qGray(img.pixel(x, y)) < 80) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            // Without a dark pixel top stays at the image height and bottom at -1, so the result
            // is not positive and the check for more than 4 fails.
            return bottom - top + 1;
        };
        const int at100 = textHeight();
        QVERIFY(at100 > 4);
        w.zoom().Apply(300);
        w.Settle();
        const int at300 = textHeight();
        // Smoothed edges and rounding may shift the height a little, so two pixels either way are
        // allowed: 8 at 100 % may become 22 to 26 at 300 %.
        QVERIFY2(at300 >= 3 * at100 - 2 && at300 <= 3 * at100 + 2, qPrintable(QString("%1 at 100 %, %2 at 300 %").arg(at100).arg(at300)));
    }

    void backAtTheHundredEveryPageShowsTheSamePixelsAsBefore() {
        Window w;
        // The live readings would change the pictures by themselves.
        for (QTimer* t : w.form.findChildren<QTimer*>()) t->stop();
        // One picture of the whole window for each page, at the index of its tab.
        std::vector<QImage> before;
        for (int page = 0; page < w.form.PageControl1->count(); ++page) {
            w.form.SetActivePage(AllPages[page]);
            w.Settle();
            before.push_back(Shot(w.form));
        }
        // Ends at 100, the zoom the pictures were taken at. Each page is shown at each zoom on the
        // way, so whatever it keeps from painting at another scale has had its chance to be left
        // behind.
        for (int percent : {125, 200, 300, 100}) {
            w.zoom().Apply(percent);
            w.Settle();
            for (int page = 0; page < w.form.PageControl1->count(); ++page) {
                w.form.SetActivePage(AllPages[page]);
                w.Settle();
            }
        }
        // A window that came back with another size would make each picture differ, so this is
        // checked first for a clearer failure.
        QCOMPARE(NativeSize(w.form), before.front().size());
        for (int page = 0; page < w.form.PageControl1->count(); ++page) {
            w.form.SetActivePage(AllPages[page]);
            w.Settle();
            QVERIFY2(Shot(w.form) == before[page], qPrintable(w.form.PageControl1->tabText(page)));
        }
    }

    void theChosenZoomIsKeptInTheUsersConfigurationFolderForTheNextStart() {
        // No settings file exists yet, and a missing value counts as 100.
        QCOMPARE(WindowZoom::Remembered(), 100);
        {
            // The inner block ends the first window before the next one is made, as between two
            // runs. Two keys lead from 100 over 125 to 150.
            Window w;
            QTest::keyClick(&w.form, Qt::Key_Plus, Qt::ControlModifier);
            QTest::keyClick(&w.form, Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(w.zoom().Percent(), 150);
        }
        QVERIFY(QFile::exists(SettingsFile()));
        QCOMPARE(WindowZoom::Remembered(), 150);
        {
            // The next start, as the application makes it.
            FakeClock clock;
            TForm1 form(clock, {});
            // Building the form alone does not zoom it, though 150 is saved. The caller has to
            // apply the remembered zoom, here before the window is shown.
            QCOMPARE(form.devicePixelRatioF(), DesktopScale());
            form.windowZoom().Apply(WindowZoom::Remembered());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.windowZoom().Percent(), 150);
            QVERIFY(qFuzzyCompare(form.devicePixelRatioF(), DesktopScale() * 1.5));
            // Going back to 100 has to be saved as well; otherwise the next start would bring back
            // 150.
            QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
        }
        QCOMPARE(WindowZoom::Remembered(), 100);
    }

    void aWindowZoomedBeyondItsScreenOpensWithItsTopLeftOnIt() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.windowZoom().Apply(300);
        // Read after the zoom has been applied and before the window is shown.
        const QRect area = QApplication::primaryScreen()->availableGeometry();
        // The case this is about; its own run gives it a screen that small.
        if (area.height() >= 342) QSKIP("the screen holds the window at 300 %");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Just the top left corner can be asked for, as the whole window does not fit. With it on
        // the screen the title bar's start stays within reach.
        QVERIFY(area.contains(form.frameGeometry().topLeft()));
    }

    void aSavedZoomThatIsNoStepCountsAsTheHundred_data() {
        // The first two values are numbers but no steps, and the last two are no numbers. None of
        // them is rounded to a near step: 170 gives 100, not 150 or 200.
        QTest::addColumn<QString>("saved");
        QTest::newRow("between steps") << "170";
        QTest::newRow("too large") << "400";
        QTest::newRow("not a number") << "gross";
        QTest::newRow("empty") << "";
    }
    void aSavedZoomThatIsNoStepCountsAsTheHundred() {
        QFETCH(QString, saved);
        QDir().mkpath(QFileInfo(SettingsFile()).path());
        QFile file(SettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[General]\nZoom=" + saved + "\n").toUtf8());
        // The file is still in scope, so it has to be closed by hand for its buffered text to
        // reach the disk before Remembered reads it.
        file.close();
        QCOMPARE(WindowZoom::Remembered(), 100);
    }
};

// The environment variable is set before QApplication exists, so the user's real settings are
// neither read nor changed. The folder outlives the application and is deleted with it gone.
int main(int argc, char** argv) {
    QTemporaryDir home;
    configHome = &home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    WindowZoomTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_zoom_test.moc"

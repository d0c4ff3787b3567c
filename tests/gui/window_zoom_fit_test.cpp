/*
 * Checks that the window's zoom stops at the largest step the screen can hold, both when the user
 * zooms in and when a saved zoom is applied at the start. The expected step comes from the
 * environment variable KELVARA_TEST_LARGEST_STEP, so it has to match the screen the run is given.
 * The settings live in a temporary folder that main sets up before the application exists, and
 * init removes the file before each test so that no zoom carries over.
 */
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include "app/pages/app_font.h"
#include "app/window/main_window.h"
#include "app/window/window_zoom.h"
#include "doubles/fake_clock.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The configuration folder of this run, made before the application reads any setting.
QTemporaryDir* configHome = nullptr;

QString SettingsFile() { return configHome->filePath("kelvara/kelvara.ini"); }

// Writes the settings file as the window would find it at its start. The folder may not exist yet,
// and QFile closes on return, so the text is on disk before a form reads it.
void Save(const QByteArray& zoom) {
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nZoom=" + zoom + "\n");
}

// The largest step whose window fits the screen this run was given.
int LargestStep() { return qEnvironmentVariableIntValue("KELVARA_TEST_LARGEST_STEP"); }

// An angle of 120 is one full notch of a usual wheel. sendEvent delivers at once, so the event may
// live on the stack.
void CtrlWheelUp(QWidget& target) {
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

} // namespace

// Run once per screen size: the zoom offers only the steps whose window fits.
class WindowZoomFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetApplicationFont();
        // A variable that is not set reads as 0, so a run without it stops here and not with a
        // puzzling comparison later.
        QVERIFY(LargestStep() >= 100);
    }

    void init() { QFile::remove(SettingsFile()); }

    void zoomingInStopsAtTheLargestStepThatFitsAndSaysSo_data() {
        QTest::addColumn<bool>("wheel");
        QTest::newRow("Ctrl+Plus") << false;
        QTest::newRow("Ctrl+wheel") << true;
    }
    void zoomingInStopsAtTheLargestStepThatFitsAndSaysSo() {
        QFETCH(bool, wheel);
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Kept from before the zooming, to show at the end that the message did not overwrite it.
        const QString statusLine = form.StatusLine();
        // One try for each step there is. Starting at 100, itself a step, that is at least one
        // more than can succeed, so the last try meets the limit.
        for (std::size_t i = 0; i < WindowZoom::Steps.size(); ++i) {
            if (wheel)
                CtrlWheelUp(form);
            else
                QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
            QApplication::processEvents();
        }
        QCOMPARE(form.windowZoom().Percent(), LargestStep());
        QCOMPARE(WindowZoom::Remembered(), LargestStep());
        QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));
        // Step knows nothing of the screen. With 150 as the largest that fits it gives 200, which
        // the message must name; at the end of the list it gives the same step back and no message
        // is expected.
        const int skipped = WindowZoom::Step(LargestStep(), +1);
        QCOMPARE(form.statusBar()->currentMessage(),
                 skipped == LargestStep() ? QString() : QString("Zoom %1 % passt nicht auf diesen Bildschirm").arg(skipped));
        // The hardware's status is the line's own text, only covered for a while.
        QCOMPARE(form.StatusLine(), statusLine);
    }

    void aRememberedZoomIsLoweredToWhatFitsTheScreenAndStaysRemembered_data() {
        QTest::addColumn<int>("saved");
        for (int step : WindowZoom::Steps) QTest::newRow(qPrintable(QString::number(step))) << step;
    }
    void aRememberedZoomIsLoweredToWhatFitsTheScreenAndStaysRemembered() {
        QFETCH(int, saved);
        Save(QByteArray::number(saved));
        FakeClock clock;
        TForm1 form(clock, {});
        form.windowZoom().ApplyRemembered();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // With 250 saved and 150 the largest that fits, the window opens at 150 while 250 stays
        // saved, ready for a larger screen.
        QCOMPARE(form.windowZoom().Percent(), std::min(saved, LargestStep()));
        QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));
        QCOMPARE(WindowZoom::Remembered(), saved);
    }
};

// Written out because the configuration folder has to be set before QApplication is made. The
// folder is declared first, so it is removed after the test and the application are gone.
int main(int argc, char** argv) {
    QTemporaryDir home;
    configHome = &home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    WindowZoomFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_zoom_fit_test.moc"

#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "app/main_window.h"
#include "hardware/platform/clock.h"

using namespace kelvara;
using namespace kelvara::gui;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheAboutPageWithSixPagesAndTheSimulationStatus() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QString("TurboKelvara 2000"));
        QCOMPARE(form.PageControl1->count(), 6);
        QCOMPARE(form.PageControl1->currentIndex(), 0);
        const QStringList captions{"Kelvara", "Ein-/Ausgänge", "TY-Schreiber", "XY-Schreiber", "Bit-Schreiber",
                                   "Programm"};
        for (int i = 0; i < 6; ++i) QCOMPARE(form.PageControl1->tabText(i), captions[i]);
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }

    void pollingRunsUntilTheUserChangesThePageThenOnlyOnTheIoPage() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(form.Timer1->isActive());
        form.PageControl1Change(1);
        QVERIFY(form.Timer1->isActive());
        form.PageControl1Change(2);
        QVERIFY(!form.Timer1->isActive());
        form.PageControl1Change(0);
        QVERIFY(!form.Timer1->isActive());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

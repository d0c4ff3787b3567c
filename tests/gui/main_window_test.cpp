#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <QListWidget>

#include "app/main_window.h"
#include "app/program_page.h"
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

    void theProgramListHoldsANewProgramWithEndeSelected() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        auto* list = form.findChild<QListWidget*>("ListBox1");
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("PROGRAMM"));
        QCOMPARE(list->item(1)->text(), QString("ENDE."));
        QVERIFY(list->item(1)->isSelected());
        QVERIFY(!list->item(0)->isSelected());
        QCOMPARE(list->currentRow(), 1);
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

/*
 * Joins file, command line and runner in one test, with real windows, a SteadyClock and a
 * temporary directory. The first window is gone before the second opens and the test hands on only
 * the path, so the rows shown later should have come through the file. The checks build on one
 * another: page and title for the opening, the row count for the reading, and the button's text
 * for the end of the run, before any output is compared.
 */
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "app/window/main_window.h"
#include "app/files/program_files.h"
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
#include "common/clock.h"

using namespace kelvara;
using namespace kelvara::gui;

// The whole road of a program: saved from one window, named on the command line of the
// next, started there, run to its end.
class ProgramRoundTripTest : public QObject {
    Q_OBJECT
private slots:
    void aSavedProgramOpenedFromTheCommandLineRunsToItsEnd() {
        QTemporaryDir dir;
        const QString path = dir.filePath("lauf.kvp");
        {
            SteadyClock clock;
            TForm1 first(clock, {});
            first.show();
            auto* list = first.findChild<QListWidget*>("ListBox1");
            // Rows 1 to 5 go between the two lines a new program has, which gives the 7 rows
            // expected after loading.
            list->insertItem(1, " Wiederhole");
            list->insertItem(2, " \tAusgang 3 = T");
            list->insertItem(3, " \tZahl + 1");
            list->insertItem(4, " \tSchreibe Zahl");
            list->insertItem(5, QString::fromUtf8(" Bis Durchläufe = 4"));
            QVERIFY(first.programPage()->files().SaveProgramFile(path));
        }

        SteadyClock clock;
        TForm1 form(clock, {path});
        form.show();
        QCOMPARE(form.PageControl1->currentIndex(), 5);
        QCOMPARE(form.windowTitle(), "Turbo Kelvara 2000 - " + path);
        auto* list = form.findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->count(), 7);

        auto* run = form.runTab();
        run->RxSlider1->setValue(5);
        QCOMPARE(run->ButtonRUN->text(), QString("&Start"));
        QTest::mouseClick(run->ButtonRUN, Qt::LeftButton);
        QCOMPARE(run->ButtonRUN->text(), QString("&Stop"));
        QTRY_COMPARE_WITH_TIMEOUT(run->ButtonRUN->text(), QString("&Start"), 10000);
        // Zahl is raised before it is written, so four passes write 1 to 4 and no 0.
        QCOMPARE(run->Memo1->toPlainText(), QString("1\n2\n3\n4"));
        // Output 3 toggled four times ends where it began.
        QCOMPARE(form.station().device().GetDigitalOutputs(), 0);
    }
};

QTEST_MAIN(ProgramRoundTripTest)
#include "program_round_trip_test.moc"

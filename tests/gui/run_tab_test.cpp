/*
 * Runs small programs through the RUN tab's own controls and checks what the user meets: button
 * text, output window, painted rows, pace and keys. Program() supplies the program page alone and
 * Window() the whole main window, both filled by InsertBody. ButtonRUN starts and stops a run, and
 * its text going back to "&Start" is the sign that a run has ended. The runner's steps need the
 * event loop, so tests wait with the QTRY macros or qWait, which keep it turning, and judge
 * progress by StepsRun().
 */
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "app/window/main_window.h"
#include "app/pages/program_page.h"
#include "app/seams/qt_key_state.h"
#include "app/pages/run_tab.h"
#include "doubles/fake_clock.h"
#include "gui/program_alone.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Inserting at 1 + i keeps the order of the lines and pushes the program's last row down behind
// them. The blank put in front is added to nested lines too, so "\tZahl + 1" becomes " \tZahl +
// 1". An empty body leaves the new program as it is.
void InsertBody(ProgramPage* page, const QStringList& body) {
    for (int i = 0; i < body.size(); ++i) page->ListBox1->insertItem(1 + i, " " + body[i]);
}

// A program of the given body lines between "PROGRAMM" and "ENDE.".
std::unique_ptr<ProgramAlone> Program(FakeClock& clock, const QStringList& body = {}) {
    auto program = std::make_unique<ProgramAlone>(clock);
    InsertBody(program->programPage(), body);
    return program;
}

// The same in the whole window.
std::unique_ptr<TForm1> Window(FakeClock& clock, const QStringList& body = {}) {
    auto form = std::make_unique<TForm1>(clock, QStringList{});
    form->show();
    InsertBody(form->programPage(), body);
    return form;
}

// Emits the list's signal directly, so no mouse event or row position is involved. The menu is
// hidden again after its state is noted, so that a later call starts from a closed menu. The host
// may be of any type that has programPage().
template <typename Host>
bool RightClickOpensTheMenu(Host& form) {
    ProgramPage* page = form.programPage();
    emit page->ListBox1->customContextMenuRequested(QPoint(5, 5));
    const bool opened = page->PopupMenu1->isVisible();
    page->PopupMenu1->hide();
    return opened;
}

// The loop could end only with Zahl above 255, and the tests count on that not happening: they
// stop the run themselves or close the window.
const QStringList kEndless{"Wiederhole", "\tZahl + 1", "Bis Zahl > 255"};

// The rows the list paints as selected, as the user sees them: in the highlight colour
// at the row's right end.
QList<int> ShownSelected(QListWidget* list) {
    // Judges by the pixels and not by the selection model, because a run marks its line by
    // painting alone. The grab has the viewport's size, so rows scrolled out of view are never
    // reported.
    const QImage shot = list->viewport()->grab().toImage();
    // Which of the two highlight colours is painted depends on whether the window is active, so
    // either one counts.
    const QColor active = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = list->palette().color(QPalette::Inactive, QPalette::Highlight);
    QList<int> rows;
    for (int r = 0; r < list->count(); ++r) {
        const QRect rect = list->visualItemRect(list->item(r));
        // Three pixels in from the right edge, where the short program lines leave the background
        // free of text.
        const QPoint at(rect.right() - 3, rect.center().y());
        if (shot.rect().contains(at) && (shot.pixelColor(at) == active || shot.pixelColor(at) == inactive)) rows << r;
    }
    return rows;
}

} // namespace

class RunTabTest : public QObject {
    Q_OBJECT
private slots:
    void theRunTabIsTheLastCommandTabAndShownWithItsControls() {
        FakeClock clock;
        auto form = Program(clock);
        QTabWidget* tabs = form->programPage()->PageControl2;
        RunTab* run = form->runTab();
        QCOMPARE(tabs->tabText(tabs->count() - 1), QString("RUN"));
        QCOMPARE(tabs->currentWidget(), run);
        QCOMPARE(run->objectName(), QString("TabSheet19"));
        QCOMPARE(run->ButtonRUN->text(), QString("&Start"));
        QVERIFY(run->ButtonRUN->isDefault());
        QVERIFY(run->CheckBox2->isChecked());
        QCOMPARE(run->CheckBox2->text(), QString("&Markiert"));
        QCOMPARE(run->RxSlider1->orientation(), Qt::Vertical);
        QCOMPARE(run->RxSlider1->minimum(), 0);
        QCOMPARE(run->RxSlider1->maximum(), 5);
        QCOMPARE(run->RxSlider1->value(), 0);
        QCOMPARE(run->Panel1->width(), 120);
        QCOMPARE(run->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The runner exists from the beginning but stands still until the first start. Its 500 ms
        // belong to slider position 0.
        QVERIFY(run->runner()->Suspended());
        QCOMPARE(run->runner()->StepDelayMs.load(), 500);
    }

    void startOnANewProgramRunsTwoStepsAndEnds() {
        FakeClock clock;
        auto form = Program(clock);
        RunTab* run = form->runTab();
        run->RxSlider1->setValue(5);
        run->ButtonRUN->click();
        QCOMPARE(run->ButtonRUN->text(), QString("&Stop"));
        QVERIFY(!form->programPage()->PopupMenuAutoPopup());
        QTRY_COMPARE(run->ButtonRUN->text(), QString("&Start"));
        // One step for each of the two lines of an empty program. The last of them, row 1, is the
        // one left selected below.
        QCOMPARE(run->runner()->StepsRun(), 2u);
        QVERIFY(RightClickOpensTheMenu(*form));
        QVERIFY(run->runner()->Suspended());
        QVERIFY(form->programPage()->ListBox1->item(1)->isSelected());
    }

    void writesIntoTheOutputWindow() {
        FakeClock clock;
        // The output window must end up with the last line alone: neither "alt" nor the line
        // written before "Neues Blatt" may remain. Words come out in capitals, hence "BIRNEN".
        auto form = Program(clock, {"Zahl = 7", "Schreibe Zahl Äpfel", "Neues Blatt", "Schreibe Zahl Birnen"});
        RunTab* run = form->runTab();
        run->RxSlider1->setValue(5);
        run->Memo1->setPlainText("alt");
        run->ButtonRUN->click();
        QTRY_COMPARE(run->ButtonRUN->text(), QString("&Start"));
        QCOMPARE(run->Memo1->toPlainText(), QString("7 BIRNEN"));
    }

    // Nested deeper than the interpreter holds: the run ends, and the output window says
    // where; a run that ends as programs do, or one stopped by hand, adds nothing.
    void aRunNestedTooDeepSaysSoInTheOutputWindow_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("said");
        QTest::newRow("loops") << "Wiederhole" << "Programm abgebrochen: zu tief geschachtelt in Zeile 103";
        QTest::newRow("blocks") << "Wenn Zahl = 0 Dann" << "Programm abgebrochen: zu tief geschachtelt in Zeile 103";
        // As long as the other two programs but without nesting, so length alone must not bring up
        // the message.
        QTest::newRow("no nesting") << "Zahl + 1" << "";
    }
    void aRunNestedTooDeepSaysSoInTheOutputWindow() {
        QFETCH(QString, line);
        QFETCH(QString, said);
        FakeClock clock;
        QStringList body;
        // With the program's first line in front, the last of the 102 body lines is the 103rd
        // line, counted from one.
        for (int i = 0; i < 102; ++i) body << line;
        auto form = Program(clock, body);
        RunTab* run = form->runTab();
        run->RxSlider1->setValue(5);
        run->ButtonRUN->click();
        QTRY_COMPARE(run->ButtonRUN->text(), QString("&Start"));
        QCOMPARE(run->Memo1->toPlainText(), said);
    }

    void stopEndsTheStepsAndStartRunsFromTheBeginning() {
        FakeClock clock;
        auto form = Program(clock, kEndless);
        RunTab* run = form->runTab();
        Runner* runner = run->runner();
        run->RxSlider1->setValue(5);
        run->ButtonRUN->click();
        // Lets the loop go round several times, so that the stop meets a run in full swing.
        QTRY_VERIFY(runner->StepsRun() > 20);
        QVERIFY(!RightClickOpensTheMenu(*form));
        run->ButtonRUN->click();
        QCOMPARE(run->ButtonRUN->text(), QString("&Start"));
        QVERIFY(RightClickOpensTheMenu(*form));
        const uint64_t stopped = runner->StepsRun();
        // Gives a step still queued at the moment of the stop time to arrive. The count has to
        // stay exactly the same, not just nearly.
        QTest::qWait(100);
        QCOMPARE(runner->StepsRun(), stopped); // also the step that was on its way
        run->RxSlider1->setValue(0); // slow, to see the restart
        run->ButtonRUN->click();
        // The count carries on over a new start. Counted from zero at 500 ms a step, it could not
        // pass the more than 20 steps of the first run within the five seconds QTRY waits by
        // default.
        QTRY_VERIFY(runner->StepsRun() > stopped);
        // Read soon after the restart, while the slow pace has let the program add 1 at most once.
        // A run that went on from where it stopped would normally show a higher number.
        QVERIFY(form->station().interpreter().Zahl <= 1); // begun again from line 0
        run->ButtonRUN->click();
        QVERIFY(runner->Suspended());
    }

    void atTurbo5BatchedStepsWriteTheSameAsOneStepPerHandOver() {
        const QStringList body{"Wiederhole", "\tZahl + 3", "\tAusgang 2 = T", "\tSchreibe Zahl Eingänge",
                               "Bis Zahl > 250", "Ausgang 5 = I"};
        QString texts[2];
        int outputs[2] = {-1, -1};
        // Two complete runs of the same program, each with its own clock and host so that nothing
        // carries over. The run with BatchMs 0 is the yardstick for the one with 2.
        for (int batchMs : {0, 2}) {
            FakeClock clock;
            auto form = Program(clock, body);
            RunTab* run = form->runTab();
            run->runner()->BatchMs = batchMs;
            run->RxSlider1->setValue(5);
            run->ButtonRUN->click();
            QTRY_COMPARE(run->ButtonRUN->text(), QString("&Start"));
            texts[batchMs ? 1 : 0] = run->Memo1->toPlainText();
            outputs[batchMs ? 1 : 0] = form->station().device().GetDigitalOutputs();
        }
        // Zahl grows by 3 a pass and the loop ends above 250: 83 passes give 249, the 84th gives
        // 252. That makes 84 lines of text with 83 line breaks between them.
        QCOMPARE(texts[0].count('\n'), 83);
        QCOMPARE(texts[1], texts[0]);
        QCOMPARE(outputs[1], outputs[0]);
    }

    void atTurbo5TheListShowsTheLineOfTheLastStepWheneverTheWindowPaints() {
        FakeClock clock;
        auto form = Program(clock, kEndless);
        RunTab* run = form->runTab();
        QListWidget* list = form->programPage()->ListBox1;
        run->RxSlider1->setValue(5);
        int looked = 0, wrong = 0;
        QTimer look;
        // Reads the marked line and grabs the list within one callback, so no queued step can come
        // between the two. The comparison is with a list of exactly one row: a former line still
        // painted counts as wrong, as does a line painted too late.
        QObject::connect(&look, &QTimer::timeout, [&] {
            const int marked = form->station().interpreter().MarkedLine;
            ++looked;
            if (ShownSelected(list) != QList<int>{marked}) ++wrong;
        });
        run->ButtonRUN->click();
        look.start(1);
        // Waits for looks and not for steps, since the timer has to get its turn beside a run
        // without pauses. The step count checked afterwards shows that the program really moved
        // meanwhile.
        QTRY_VERIFY(looked > 30);
        run->ButtonRUN->click();
        QVERIFY(run->runner()->StepsRun() > 30);
        QCOMPARE(wrong, 0);
    }

    // The marked line is painted by the list's delegate during a run: the list's
    // selection changes only when the run stops, and then holds the marked line and what
    // the user selected meanwhile.
    void aRunSelectsInTheListOnlyWhenItStops() {
        FakeClock clock;
        auto form = Program(clock, kEndless);
        RunTab* run = form->runTab();
        QListWidget* list = form->programPage()->ListBox1;
        run->RxSlider1->setValue(5);
        int changes = 0;
        // Counts every change of the selection model, whoever causes it. More than 200 steps of
        // the three-line loop must leave the count at zero, while exactly one row is painted as
        // marked.
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [&] { ++changes; });
        run->ButtonRUN->click();
        QTRY_VERIFY(run->runner()->StepsRun() > 200);
        QCOMPARE(changes, 0);
        QCOMPARE(ShownSelected(list).size(), 1);
        // The user adds the first line, which the run does not come back to.
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        // The added row has to appear beside the marked one during the run and, after 50 more
        // steps, still be there at the stop.
        QTRY_VERIFY(ShownSelected(list).contains(0));
        const uint64_t steps = run->runner()->StepsRun();
        QTRY_VERIFY(run->runner()->StepsRun() > steps + 50);
        run->ButtonRUN->click();
        const int marked = form->station().interpreter().MarkedLine;
        QList<int> selected;
        for (const QListWidgetItem* item : list->selectedItems()) selected << list->row(item);
        // selectedItems() promises no order, so the rows are sorted before they are compared. The
        // loop's rows come after row 0, which puts the marked line second.
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected, (QList<int>{0, marked}));
        QCOMPARE(ShownSelected(list), (QList<int>{0, marked}));
    }

    void theSliderSetsThePaceDuringARun() {
        FakeClock clock;
        auto form = Program(clock, kEndless);
        RunTab* run = form->runTab();
        Runner* runner = run->runner();
        // Pauses in milliseconds, indexed by slider position: 0 is the slowest with 500, and 5
        // runs without a pause.
        const int expect[] = {500, 100, 50, 20, 10, 0};
        // Goes downwards because the slider starts at 0: setting it to 0 first would change
        // nothing and so send no signal. In this order each call is a real change.
        for (int v = 5; v >= 0; --v) {
            run->RxSlider1->setValue(v);
            QCOMPARE(runner->StepDelayMs.load(), expect[v]);
        }
        run->RxSlider1->setValue(5);
        run->ButtonRUN->click();
        QTRY_VERIFY(runner->StepsRun() > 50);
        run->RxSlider1->setValue(0);
        QTest::qWait(20); // the pause after the step under way may still be the short one
        const uint64_t before = runner->StepsRun();
        QTest::qWait(600);
        // Steps at least 500 ms apart: no more than two fit in 600 ms.
        QVERIFY(runner->StepsRun() - before <= 2);
        run->ButtonRUN->click();
    }

    void uncheckingMarkiertKeepsTheLastMarkedLineSelected() {
        FakeClock clock;
        // A straight program, so that no line runs twice and is deselected again.
        QStringList straight;
        // 400 lines at the 20 ms of slider position 3 last about eight seconds, so the run is
        // still going when the last check is made.
        for (int i = 0; i < 400; ++i) straight << "Zahl + 1";
        auto form = Program(clock, straight);
        RunTab* run = form->runTab();
        QListWidget* list = form->programPage()->ListBox1;
        run->RxSlider1->setValue(3);
        run->ButtonRUN->click();
        QTRY_VERIFY(run->runner()->StepsRun() > 3);
        run->CheckBox2->click();
        QVERIFY(!form->station().interpreter().MarkLines);
        // Read right after the click, before the event loop turns again, so it names the line last
        // marked. The steps that follow must leave this row painted.
        const int marked = form->station().interpreter().MarkedLine;
        const uint64_t steps = run->runner()->StepsRun();
        QTRY_VERIFY(run->runner()->StepsRun() > steps + 3);
        QCOMPARE(ShownSelected(list), QList<int>{marked});

        run->CheckBox2->click();
        QVERIFY(form->station().interpreter().MarkLines);
        const uint64_t again = run->runner()->StepsRun();
        QTRY_VERIFY(run->runner()->StepsRun() > again + 3);
        run->ButtonRUN->click();
        // The row that was marked when the box was unchecked stays selected after marking resumes,
        // and the line marked at the stop joins it. Two rows in all: the lines marked in between
        // leave nothing behind.
        QVERIFY(list->item(marked)->isSelected());
        QVERIFY(list->item(form->station().interpreter().MarkedLine)->isSelected());
        QCOMPARE(list->selectedItems().size(), 2);
    }

    // "&Start" is the default button; the output window keeps Return for its text.
    void returnOnTheRunTabOrInTheListStartsAndStopsTheRun_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("starts");
        QTest::newRow("program list, Return") << "ListBox1" << int(Qt::Key_Return) << true;
        QTest::newRow("program list, keypad Enter") << "ListBox1" << int(Qt::Key_Enter) << true;
        QTest::newRow("&Start") << "ButtonRUN" << int(Qt::Key_Return) << true;
        QTest::newRow("&Markiert") << "CheckBox2" << int(Qt::Key_Return) << true;
        QTest::newRow("Turbo") << "RxSlider1" << int(Qt::Key_Enter) << true;
        QTest::newRow("output window") << "Memo1" << int(Qt::Key_Return) << false;
    }
    void returnOnTheRunTabOrInTheListStartsAndStopsTheRun() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(bool, starts);
        FakeClock clock;
        auto form = Program(clock, kEndless);
        ProgramPage* page = form->programPage();
        // Without an active window setFocus() would not give the target the keyboard focus, so the
        // test waits for activation before it sends keys.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        RunTab* run = form->runTab();
        QWidget* target = page->findChild<QWidget*>(control);
        QVERIFY(target);
        target->setFocus();
        // Enter on the keypad arrives with the keypad modifier on a real keyboard, so the
        // simulated key carries it as well.
        const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(target, Qt::Key(key), keypad);
        QCOMPARE(run->ButtonRUN->text(), starts ? QString("&Stop") : QString("&Start"));
        QCOMPARE(run->runner()->IsRunning(), starts);
        if (!starts) {
            // An empty text has one block. The second shows that Return went into the text as a
            // line break and did not press the button.
            QCOMPARE(run->Memo1->blockCount(), 2);
            return;
        }
        // The same key in the same control stops the run, so the focus must not have been lost by
        // starting it.
        QTest::keyClick(target, Qt::Key(key), keypad);
        QCOMPARE(run->ButtonRUN->text(), QString("&Start"));
        QVERIFY(run->runner()->Suspended());
    }

    // A line is in view when its whole row lies inside the list's viewport.
    void theListFollowsTheMarkedLineOfALongProgram() {
        FakeClock clock;
        QStringList loop{"Wiederhole"};
        for (int i = 0; i < 80; ++i) loop << "\tZahl + 1";
        loop << "Bis Zahl > 255";
        QStringList straight;
        for (int i = 0; i < 80; ++i) straight << "Zahl + 1";
        // The two bodies cover both ways a run can end: stopped by hand in the middle of a loop,
        // and finished by itself on the last line.
        for (const QStringList& body : {loop, straight}) {
            auto form = Program(clock, body);
            RunTab* run = form->runTab();
            QListWidget* list = form->programPage()->ListBox1;
            const auto inView = [list](int row) {
                return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
            };
            // Makes sure the program is too long for the viewport. If the last row were in view
            // from the start, the later check would prove nothing.
            QVERIFY(!inView(list->count() - 1));
            run->RxSlider1->setValue(5);
            run->ButtonRUN->click();
            if (body == loop) {
                // Stopped somewhere far down the endless loop.
                QTRY_VERIFY(form->station().interpreter().MarkedLine > 40);
                run->ButtonRUN->click();
            } else {
                QTRY_COMPARE(run->ButtonRUN->text(), QString("&Start"));
            }
            const QList<QListWidgetItem*> marked = list->selectedItems();
            QCOMPARE(marked.size(), 1);
            // The straight program ends on row 81, behind its 80 body lines. The row number is
            // given in the message below if the row is out of view.
            QVERIFY(list->row(marked.first()) > 40);
            QVERIFY2(inView(list->row(marked.first())), qPrintable(QString::number(list->row(marked.first()))));
        }
    }

    void aKeyPressEndsALoopOnTastendruck() {
        FakeClock clock;
        auto form = Program(clock, {"Wiederhole", "Bis Tastendruck", "Schreibe Taste"});
        RunTab* run = form->runTab();
        run->RxSlider1->setValue(4);
        run->ButtonRUN->click();
        // More than ten steps with the button still at "&Stop" show that the loop does not end
        // without a key.
        QTRY_VERIFY(run->runner()->StepsRun() > 10);
        QCOMPARE(run->ButtonRUN->text(), QString("&Stop"));
        QTest::keyClick(run->Memo1, Qt::Key_K);
        QTRY_COMPARE(run->ButtonRUN->text(), QString("&Start"));
        // Compares only the end of the text, because the K typed into the output window may stand
        // in it as well.
        QVERIFY(run->Memo1->toPlainText().endsWith("TASTE"));
    }

    void keysAreRecordedUnderTheirWindowsCodes() {
        // Digits differ by the keypad modifier alone: 7 is 0x37, the character's own code, in the
        // top row and 0x67 on the keypad. Shift and Ctrl are each recorded twice, under the
        // general code and the one for the left key, for instance 0x10 and 0xA0.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            std::vector<int> expect;
        } cases[] = {
            {Qt::Key_A, Qt::NoModifier, {'A'}},
            {Qt::Key_7, Qt::NoModifier, {'7'}},
            {Qt::Key_7, Qt::KeypadModifier, {0x67}},
            {Qt::Key_Space, Qt::NoModifier, {0x20}},
            {Qt::Key_Return, Qt::NoModifier, {0x0D}},
            {Qt::Key_F5, Qt::NoModifier, {0x74}},
            {Qt::Key_Shift, Qt::ShiftModifier, {0x10, 0xA0}},
            {Qt::Key_Control, Qt::ControlModifier, {0x11, 0xA2}},
            {Qt::Key_Left, Qt::NoModifier, {0x25}},
        };
        for (const auto& c : cases) {
            const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
            QCOMPARE(QtKeyState::VirtualKeysOf(e), c.expect);
        }
    }

    // Under the sanitizer build a queued step that ran on the gone window's controls fails
    // the test; here it shows as the next window's run going wrong.
    void closingTheWindowDuringARunEndsTheRunnerCleanly() {
        FakeClock clock;
        auto form = Window(clock, kEndless);
        RunTab* run = form->runTab();
        // Becomes null by itself when the window deletes its controls, so it can be asked after
        // the window is gone, which a plain pointer could not.
        const QPointer<QPlainTextEdit> memo = run->Memo1;
        run->RxSlider1->setValue(5);
        run->ButtonRUN->click();
        QTRY_VERIFY(run->runner()->StepsRun() > 20);
        QVERIFY(run->runner()->IsRunning());
        // Destroys the window while the runner is still at work, without a click on "&Stop" first.
        form.reset();
        QVERIFY(memo.isNull());
        // Every call the runner queued before it ended is delivered now, or dropped.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        auto next = Window(clock, {"Schreibe 7"});
        RunTab* again = next->runTab();
        again->RxSlider1->setValue(5);
        again->ButtonRUN->click();
        QTRY_COMPARE(again->ButtonRUN->text(), QString("&Start"));
        // One step each for the first line, "Schreibe 7" and the last line. A higher count would
        // mean that the new runner had done more than its own program.
        QCOMPARE(again->runner()->StepsRun(), 3u);
        QCOMPARE(again->Memo1->toPlainText(), QString("7"));
    }
};

QTEST_MAIN(RunTabTest)
#include "run_tab_test.moc"

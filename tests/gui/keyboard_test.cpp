/*
 * Drives the main window with key presses alone: page and file keys, starting and stopping the
 * program, the Tab order, the space bar on switches, and the menus. A new window is made, shown
 * and activated before each test, because keys go to the widget that has the focus. Keys that open
 * a modal dialog need their answer arranged before the key is sent, since control does not come
 * back until the dialog closes. Page 5 holds tabs of its own, some with further tabs inside, and
 * the walk over all pages opens each of them.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/pages/app_font.h"
#include "app/window/main_window.h"
#include "app/pages/xy_page.h"
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
#include "doubles/fake_clock.h"
#include "gui/modal_answer.h"
#include "widgets/rx_label.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// What the Tab key stops at: a choice box rather than the line edit inside it.
QWidget* ControlOf(QWidget* w) {
    // An editable choice box gives the focus to its inner line edit. Reporting the box instead
    // makes it count as one control; null is passed through.
    if (w && qobject_cast<QComboBox*>(w->parentWidget())) return w->parentWidget();
    return w;
}

// Every place the Tab key can be on: each page, on "Programm" each command tab, on
// "Wiederhole" and "Wenn" each condition tab. visit gets the name and the page shown.
void ForEveryPage(TForm1& form, const std::function<void(const QString&, QWidget*)>& visit) {
    // These are the command tabs within the program page. Only the tab in front is visible, so
    // each has to be opened before its controls can be examined.
    auto* pc2 = form.findChild<QTabWidget*>("PageControl2");
    for (int p = 0; p < form.PageControl1->count(); ++p) {
        form.SetActivePage(AllPages[p]);
        // Lets pending layout and show events take effect before the controls are looked at.
        QApplication::processEvents();
        QWidget* page = form.PageControl1->widget(p);
        if (p != 5) {
            visit(form.PageControl1->tabText(p), page);
            continue;
        }
        for (int t = 0; t < pc2->count(); ++t) {
            pc2->setCurrentIndex(t);
            QApplication::processEvents();
            auto* inner = pc2->widget(t)->findChild<QTabWidget*>();
            // A command tab without inner tabs still gets one pass, with the name left at
            // "Programm/" and the tab's text; otherwise the inner tab's text is added after
            // another slash.
            for (int c = 0; c < (inner ? inner->count() : 1); ++c) {
                if (inner) inner->setCurrentIndex(c);
                QApplication::processEvents();
                visit("Programm/" + pc2->tabText(t) + (inner ? "/" + inner->tabText(c) : QString()), page);
            }
        }
    }
}

// A loop that is still running when the next key is sent, so the F5 test can look at the runner
// between its key presses.
const QStringList kEndless{" Wiederhole", " \tZahl + 1", " Bis Zahl > 255"};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    // Made anew for each test, while the clock is shared by all of them. The clock is declared
    // first and so outlives the window.
    std::unique_ptr<TForm1> form;

    // Sends the key where a real keyboard would, to the focused widget, from which it can travel
    // up to the window. With no focus it goes to the window directly.
    void Press(QKeyCombination key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // The object name of the modal dialog the key opens, which is then closed; empty
    // when none opens.
    QString DialogOpenedBy(QKeyCombination key) {
        QString opened;
        // Set up before the key press, because a modal dialog runs its own event loop and Press
        // would otherwise not return.
        AnswerNextModal([&](QWidget* w) {
            // A message box without an object name is reported by its class name, which is why the
            // table expects "QMessageBox" for Ctrl+N.
            opened = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // The question is cancelled rather than answered, so the program in the list is
                // neither saved nor thrown away and can be used for the next key.
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "Abbrechen") b->click();
            } else {
                static_cast<QDialog*>(w)->reject();
            }
        });
        Press(key);
        QApplication::processEvents();
        // If no dialog came up the answer is still waiting. It refers to the local string above
        // and must not be left for a later dialog.
        CancelModalAnswers();
        return opened;
    }

private slots:
    void initTestCase() { SetApplicationFont(); }

    // Runs before every test, so each begins with a fresh window on its opening page.
    void init() {
        form = std::make_unique<TForm1>(clock, QStringList{});
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // A dialog of the operating system is not a Qt widget that the test could find and close,
        // so Qt's own version is used.
        for (auto* d : form->findChildren<QFileDialog*>()) d->setOption(QFileDialog::DontUseNativeDialog);
    }
    void cleanup() {
        // Also runs after a failed test. Waiting answers are dropped first, then the window is
        // destroyed.
        CancelModalAnswers();
        form.reset();
    }

    // The poll runs exactly on "Ein-/Ausgänge": the key went through the page change.
    void ctrlAndADigitShowsThatPageAsATabClickDoes_data() {
        QTest::addColumn<int>("page");
        for (int p = 0; p < 6; ++p) QTest::addRow("Ctrl+%d", p + 1) << p;
    }
    void ctrlAndADigitShowsThatPageAsATabClickDoes() {
        QFETCH(int, page);
        // Starts from a different page, so that the key has to cause a change. For page 1 the
        // start is page 3 and the poll must begin; for all others it is page 1 and the poll must
        // stop.
        form->PageControl1->setCurrentIndex(page == 1 ? 3 : 1);
        QCOMPARE(form->Timer1->isActive(), page != 1);
        // The key codes of the digits follow one another: page 0 gives Ctrl+1, page 5 gives
        // Ctrl+6.
        Press(Qt::CTRL | Qt::Key(Qt::Key_1 + page));
        QCOMPARE(form->PageControl1->currentIndex(), page);
        QCOMPARE(form->Timer1->isActive(), page == 1);
    }

    void theFileKeysOpenWhatTheirMenuEntriesOpenOnTheProgramPageOnly_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("dialog");
        // The question comes only when there are changes to lose, so this row has a line inserted
        // first.
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << true << "QMessageBox"; // the save question
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << false << "OpenDialog1";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << false << "SaveDialog1";
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << false << "PrintDialog1";
    }
    void theFileKeysOpenWhatTheirMenuEntriesOpenOnTheProgramPageOnly() {
        QFETCH(int, key);
        QFETCH(bool, changed);
        QFETCH(QString, dialog);
        const QKeyCombination combination = Qt::CTRL | Qt::Key(key);
        if (changed) form->programPage()->ListBox1->insertItem(1, " Uhr Start");
        form->PageControl1->setCurrentIndex(2);
        // An empty name means that no dialog opened. The same key is sent on another page first,
        // then on the program page, then during a run.
        QCOMPARE(DialogOpenedBy(combination), QString());
        form->PageControl1->setCurrentIndex(5);
        QCOMPARE(DialogOpenedBy(combination), dialog);
        // While a program runs the menu does not open, and its keys rest too.
        form->runTab()->runner()->Start();
        QCOMPARE(DialogOpenedBy(combination), QString());
        form->runTab()->runner()->Stop();
    }

    void shiftF10OpensTheListMenuExceptDuringARun() {
        form->SetActivePage(WindowPage::Program);
        ProgramPage* page = form->programPage();
        page->ListBox1->setFocus(Qt::TabFocusReason);
        Press(Qt::SHIFT | Qt::Key_F10);
        // This menu does not hold up the key press, so it can be checked while it is still open.
        QVERIFY(page->PopupMenu1->isVisible());
        page->PopupMenu1->hide();
        form->runTab()->runner()->Start();
        Press(Qt::SHIFT | Qt::Key_F10);
        QVERIFY(!page->PopupMenu1->isVisible());
        form->runTab()->runner()->Stop();
    }

    void ctrlNBeginsANewProgram() {
        form->SetActivePage(WindowPage::Program);
        QListWidget* list = form->programPage()->ListBox1;
        list->insertItem(1, " Uhr Start");
        AnswerNextModal([](QWidget* w) {
            // "&Nein" declines to save. The program is then cleared down to its first line and
            // "ENDE.", which makes the count 2.
            for (QAbstractButton* b : static_cast<QMessageBox*>(w)->buttons())
                if (b->text() == "&Nein") b->click();
        });
        Press(Qt::CTRL | Qt::Key_N);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("ENDE."));
    }

    void f5StartsAndShiftF5StopsTheProgramOnAnyPage_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Kelvara") << 0;
        QTest::newRow("Ein-/Ausgänge") << 1;
        QTest::newRow("Programm") << 5;
    }
    void f5StartsAndShiftF5StopsTheProgramOnAnyPage() {
        QFETCH(int, page);
        // The lines go in from row 1 on, between the first line and the end line, in the order of
        // the list.
        for (int i = 0; i < kEndless.size(); ++i) form->programPage()->ListBox1->insertItem(1 + i, kEndless[i]);
        form->SetActivePage(AllPages[page]);
        RunTab* run = form->runTab();
        Press(Qt::Key_F5);
        QVERIFY(run->runner()->IsRunning());
        QCOMPARE(run->ButtonRUN->text(), QString("&Stop"));
        Press(Qt::Key_F5); // no toggle: it goes on running
        QVERIFY(run->runner()->IsRunning());
        Press(Qt::SHIFT | Qt::Key_F5);
        QVERIFY(!run->runner()->IsRunning());
        // Stopped by the key, the runner also counts as suspended, and the button offers to start
        // again.
        QVERIFY(run->runner()->Suspended());
        QCOMPARE(run->ButtonRUN->text(), QString("&Start"));
        // A second stop with nothing running must leave things as they are and not start the
        // program.
        Press(Qt::SHIFT | Qt::Key_F5);
        QVERIFY(!run->runner()->IsRunning());
    }

    // From the page's tab, Tab walks every control of the page once, top to bottom and
    // in each row from left to right, and comes back to the tabs.
    void theTabKeyWalksEveryPageInReadingOrder() {
        // Faults are collected rather than checked one at a time, so a single run names every
        // control out of place on all pages.
        QStringList faults;
        ForEveryPage(*form, [&](const QString& name, QWidget* page) {
            QList<QWidget*> expected;
            // Expected are the controls the Tab key can stop at now: visible, enabled and
            // accepting it. Widgets that pass their focus on, and the line edit inside a choice
            // box, are left out because another widget stands for them.
            for (QWidget* w : page->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                    !qobject_cast<QComboBox*>(w->parentWidget()))
                    expected << w;
            form->PageControl1->setFocus(Qt::TabFocusReason);
            QList<QWidget*> walked;
            // The limit ends the walk even if the focus never leaves the page. Normally it ends
            // when the focus moves to something outside the page.
            for (int i = 0; i < 80; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* now = ControlOf(QApplication::focusWidget());
                if (!now || !page->isAncestorOf(now)) break;
                // Coming back to a control before leaving the page means the order runs in a
                // circle and would never reach the tabs.
                if (walked.contains(now)) {
                    faults << name + ": " + now->objectName() + " reached twice";
                    break;
                }
                walked << now;
            }
            for (QWidget* w : expected)
                if (!walked.contains(w)) faults << name + ": " + w->objectName() + " never reached";
            for (qsizetype i = 1; i < walked.size(); ++i) {
                // Controls have different parents, so both rectangles are converted to the page's
                // coordinates before they are compared.
                const QRect a(walked[i - 1]->mapTo(page, QPoint()), walked[i - 1]->size());
                const QRect b(walked[i]->mapTo(page, QPoint()), walked[i]->size());
                const bool above = b.bottom() < a.top();
                // Two controls share a row when their heights overlap. With a at rows 10 to 30 and
                // b at 15 to 35 they do, so b must not start further left than a. If b ended at
                // row 9 it would lie above a, which is a fault as well.
                const bool sameRowLeft = b.top() <= a.bottom() && b.bottom() >= a.top() && b.left() < a.left();
                if (above || sameRowLeft)
                    faults << name + ": " + walked[i]->objectName() + " after " + walked[i - 1]->objectName();
            }
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void spaceTogglesTheOutputAndStartSwitches_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("output 0") << 1 << "RxSwitch1";
        QTest::newRow("output 7") << 1 << "RxSwitch8";
        QTest::newRow("TY-Schreiber") << 2 << "ytswitch";
        QTest::newRow("XY-Schreiber") << 3 << "xyswitch";
        QTest::newRow("Bit-Schreiber") << 4 << "ddswitch";
    }
    void spaceTogglesTheOutputAndStartSwitches() {
        QFETCH(int, page);
        QFETCH(QString, name);
        form->PageControl1->setCurrentIndex(page);
        auto* sw = form->findChild<TRxSwitch*>(name);
        QVERIFY(sw);
        // Reached with the Tab key, as a user without a mouse does.
        form->PageControl1->setFocus(Qt::TabFocusReason);
        // At most 20 steps, so a switch that Tab cannot reach fails the check below instead of
        // looping forever.
        for (int i = 0; i < 20 && QApplication::focusWidget() != sw; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sw);
        // The signal is watched as well as the state, because it is what makes a switch act; one
        // press must send it just once.
        QSignalSpy on(sw, &TRxSwitch::on);
        QTest::keyClick(sw, Qt::Key_Space);
        QVERIFY(sw->StateOn());
        QCOMPARE(on.count(), 1);
        QTest::keyClick(sw, Qt::Key_Space);
        QVERIFY(!sw->StateOn());
    }

    // Focused, a switch and the version label show a frame; without the focus they look
    // as they always did.
    void theFocusFrameShowsOnlyWithTheFocus() {
        // The window opens with the focus on its tabs, so it opens as it always looked.
        QCOMPARE(QApplication::focusWidget(), form->PageControl1);
        form->PageControl1->setCurrentIndex(1);
        auto* sw = form->findChild<TRxSwitch*>("RxSwitch4");
        // Taken while the focus is elsewhere, as the picture to compare with before and after.
        const QImage before = sw->grab().toImage();
        sw->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QVERIFY(sw->grab().toImage() != before);
        // The focus moves to a neighbouring switch on the same page, so the first one has to be
        // drawn without its frame again, pixel for pixel.
        form->findChild<TRxSwitch*>("RxSwitch5")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QCOMPARE(sw->grab().toImage(), before);

        form->PageControl1->setCurrentIndex(0);
        form->PageControl1->setFocus(Qt::TabFocusReason);
        auto* version = form->findChild<TRxLabel*>("RxLabel2");
        const QImage label = version->grab().toImage();
        version->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QVERIFY(version->hasFocus());
        QVERIFY(version->grab().toImage() != label);
        form->PageControl1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QCOMPARE(version->grab().toImage(), label);
    }

    // Reached with the Tab key, the chart opens its menu on Shift+F10 and shows a frame
    // while it has the focus only.
    void shiftF10OpensTheMenuOfEachChart_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("menu");
        QTest::newRow("TY-Schreiber") << 2 << "YTDiagram" << "PopupMenu2";
        QTest::newRow("XY-Schreiber") << 3 << "xydiagram" << "xymenu";
        QTest::newRow("Bit-Schreiber") << 4 << "dddiagram" << "ddmenu";
    }
    void shiftF10OpensTheMenuOfEachChart() {
        QFETCH(int, page);
        QFETCH(QString, chart);
        QFETCH(QString, menu);
        form->PageControl1->setCurrentIndex(page);
        form->PageControl1->setFocus(Qt::TabFocusReason);
        // The X-Y timer moves the cursor mark with the simulated inputs on every page; held
        // still, the pictures below differ by the focus frame alone.
        form->xyPage()->xytimer->stop();
        auto* diagram = form->findChild<QWidget*>(chart);
        QVERIFY(diagram);
        QApplication::processEvents();
        // Taken after pending events are handled and before the focus arrives; the last check of
        // the test compares with this same picture.
        const QImage unfocused = diagram->grab().toImage();
        for (int i = 0; i < 20 && QApplication::focusWidget() != diagram; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), diagram);
        QVERIFY(diagram->grab().toImage() != unfocused);

        QString opened;
        // The function passes itself on by reference to each new timer, so it has to be a named
        // object that lives until the menu is closed.
        std::function<void(int)> closeMenu = [&](int triesLeft) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                popup->close();
            } else if (triesLeft > 0) {
                QTimer::singleShot(10, this, [&closeMenu, triesLeft] { closeMenu(triesLeft - 1); });
            }
        };
        // Scheduled before the key, because the menu keeps control until it is closed and the name
        // is checked right after the key press. 500 further tries 10 ms apart wait about five
        // seconds for it.
        QTimer::singleShot(10, this, [&closeMenu] { closeMenu(500); });
        QTest::keyClick(diagram, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(opened, menu);

        // Closing the menu returns the focus to the chart, so it is moved away before the frame is
        // expected to be gone.
        form->PageControl1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QCOMPARE(diagram->grab().toImage(), unfocused);
    }

    void spaceOrReturnOnTheVersionLabelOpensTheWebPage() {
        auto* version = form->findChild<TRxLabel*>("RxLabel2");
        QSignalSpy clicked(version, &TRxLabel::clicked);
        version->setFocus(Qt::TabFocusReason);
        QTest::keyClick(version, Qt::Key_Space);
        QTest::keyClick(version, Qt::Key_Return);
        // One click for each of the two keys.
        QCOMPARE(clicked.count(), 2);
    }
};

// The generated code included below needs the test class above to be complete.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"

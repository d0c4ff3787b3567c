/*
 * Opens the main window on a fake clock and measures its real widgets: whether tabs, controls and
 * texts lie in view, and whether keys and clicks reach them. Each window test builds its own
 * TForm1 and waits until it is exposed, or active where keys are sent, because geometry and focus
 * count from then on. Many controls are looked up by object name, so renaming one makes its lookup
 * return null. ForEveryPage walks the tabs and hands each shown page to a callback, in which
 * TextFits judges the single widgets.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "app/pages/app_font.h"
#include "app/pages/bit_page.h"
#include "app/window/main_window.h"
#include "doubles/fake_clock.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Every page of the window as a user reaches it: each page of PageControl1, on the
// "Programm" page each command tab, on "Wiederhole" and "Wenn" each condition tab.
// visit gets the page's name and the innermost page widget that is shown.
void ForEveryPage(TForm1& form, const std::function<void(const QString&, QWidget*)>& visit) {
    auto* pc2 = form.findChild<QTabWidget*>("PageControl2");
    for (int p = 0; p < form.PageControl1->count(); ++p) {
        form.PageControl1->setCurrentIndex(p);
        // Lets the pending show and layout events run, as the geometry of a page just switched to
        // may still be the old one.
        QApplication::processEvents();
        // Index 5 is the "Programm" page. It is not visited by itself but once for each command
        // tab, or for each condition tab inside one.
        if (p != 5) {
            visit(form.PageControl1->tabText(p), form.PageControl1->widget(p));
            continue;
        }
        for (int t = 0; t < pc2->count(); ++t) {
            pc2->setCurrentIndex(t);
            QApplication::processEvents();
            const QString name = "Programm/" + pc2->tabText(t);
            // Null for a command tab without condition tabs of its own; such a tab gets a single
            // visit.
            auto* inner = pc2->widget(t)->findChild<QTabWidget*>();
            if (!inner) {
                // The widget handed over is the whole outer page, so a check also covers what
                // stands around the command tab, and positions are relative to that page.
                visit(name, form.PageControl1->widget(p));
                continue;
            }
            for (int c = 0; c < inner->count(); ++c) {
                inner->setCurrentIndex(c);
                QApplication::processEvents();
                visit(name + "/" + inner->tabText(c), form.PageControl1->widget(p));
            }
        }
    }
}

// Whether a button, label or choice box shows its whole text: a choice box each of its
// entries in its text field, the others what their style needs for the text.
bool TextFits(QWidget* w) {
    // A choice box is measured entry by entry, since its size hint would not tell whether a longer
    // entry than the current one is cut.
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = box->isEditable();
        // The style works out the text field, with frame and arrow taken off. initFrom fills in
        // just the general widget state, so editable has to be set by hand before this call.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i)
            if (box->fontMetrics().horizontalAdvance(box->itemText(i)) > field.width()) return false;
        return field.height() >= box->fontMetrics().height();
    }
    // Other widgets, and labels without text, count as fitting because they have no text to cut.
    const bool text = qobject_cast<QAbstractButton*>(w) ||
                      (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
    if (!text) return true;
    // The minimum size hint includes the margins the style puts around the text, so a button as
    // wide as its bare text would still fail.
    const QSize need = w->minimumSizeHint();
    return w->width() >= need.width() && w->height() >= need.height();
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    void theRecorderPagesAreTheirTabsAndTheirBottomRowsFitTheStartSize() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Links the three ways to a recorder page, by object name, by tab index and by the
        // window's accessor, which must all give the same widget.
        const struct {
            const char* name;
            int tab;
            const char* text;
            QWidget* page;
            const QWidget* lastOfRow; // the bottom panel's last control, where there is one
        } pages[] = {
            {"TabSheet3", 2, "TY-Schreiber", form.ytPage(), form.ytPage()->ytcolorsel},
            {"TabSheet4", 3, "XY-Schreiber", form.xyPage(), nullptr},
            {"TabSheet5", 4, "Bit-Schreiber", form.bitPage(), form.bitPage()->ddcolorsel},
        };
        for (const auto& p : pages) {
            QCOMPARE(form.findChild<QWidget*>(p.name), p.page);
            QCOMPARE(form.PageControl1->widget(p.tab), p.page);
            QCOMPARE(form.PageControl1->tabText(p.tab), QString(p.text));
            // A null lastOfRow skips the width check, as for the XY recorder.
            if (!p.lastOfRow) continue;
            // The page has to be the current one and its events handled before the positions in
            // its bottom row can be relied on.
            form.PageControl1->setCurrentIndex(p.tab);
            QCoreApplication::processEvents();
            const QWidget* last = p.lastOfRow;
            // Maps the control's right edge into the page, whatever panels lie between. A control
            // 40 wide starting at x 400 gives 440, which fits a page 443 wide; ending exactly at
            // the page's width also passes.
            QVERIFY2(last->mapTo(p.page, QPoint(last->width(), 0)).x() <= p.page->width(), p.name);
        }
    }

    void everyCommandTabIsInViewAndAnswersAClickAtTheStartSize() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SetActivePage(WindowPage::Program);
        QApplication::processEvents();
        auto* pc2 = form.findChild<QTabWidget*>("PageControl2");
        auto* rows = form.findChild<MultiLineTabs*>("PageControl2Rows");
        QVERIFY(rows);
        QCOMPARE(pc2->count(), 12);
        // With a single row the checks below would say nothing about tabs in the further rows.
        QVERIFY(rows->RowCount() > 1);
        for (int i = 0; i < pc2->count(); ++i) {
            // TabRect is in the coordinates of rows, and contains asks for the whole rectangle, so
            // a tab cut at an edge fails.
            QVERIFY2(rows->rect().contains(rows->TabRect(i)), qPrintable(pc2->tabText(i)));
            // The click goes to the rows of tabs but the result is read from pc2, which shows that
            // the two are kept in step.
            QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(i).center());
            QCOMPARE(pc2->currentIndex(), i);
        }
        // Command tabs 9 and 10 hold condition tabs with rows of their own. Each has to be clicked
        // open first, as its rows are visible just while it is the current tab.
        for (const auto& [page, name] : {std::pair{9, "PageControl3Rows"}, std::pair{10, "PageControl4Rows"}}) {
            QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(page).center());
            auto* conditions = form.findChild<MultiLineTabs*>(name);
            QVERIFY(conditions);
            QVERIFY(conditions->isVisible());
            auto* inner = pc2->widget(page)->findChild<QTabWidget*>();
            for (int c = 0; c < inner->count(); ++c) {
                QVERIFY2(conditions->rect().contains(conditions->TabRect(c)), qPrintable(inner->tabText(c)));
                QTest::mouseClick(conditions, Qt::LeftButton, {}, conditions->TabRect(c).center());
                QCOMPARE(inner->currentIndex(), c);
            }
        }
    }

    void theProgramListKeepsRoomForSeveralLinesAtTheStartSize() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Taken after showing but before the program page is chosen, so that the comparison below
        // sees growth caused by the page.
        const QSize start = form.size();
        form.SetActivePage(WindowPage::Program);
        QApplication::processEvents();
        // Showing the page with its rows of tabs must not push the window beyond its size.
        QCOMPARE(form.size(), start);
        auto* list = form.findChild<QListWidget*>("ListBox1");
        // The viewport is the area inside the list's frame, so these 80 pixels are room for lines
        // alone.
        QVERIFY(list->viewport()->height() >= 5 * 16);
    }

    void theCommandTabsTakeTheFocusAndFollowTheArrowKeys() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        // Key focus belongs to the active window; without this hasFocus would stay false even with
        // the right widget chosen.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SetActivePage(WindowPage::Program);
        auto* list = form.findChild<QListWidget*>("ListBox1");
        auto* pc2 = form.findChild<QTabWidget*>("PageControl2");
        // A known starting point, so that one Tab key shows which widget follows the list.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(pc2->hasFocus());
        // The last of the twelve tabs is the one in front when the program page is first opened.
        QCOMPARE(pc2->currentIndex(), 11);
        QTest::keyClick(pc2, Qt::Key_Left);
        QCOMPARE(pc2->currentIndex(), 10);
        QTest::keyClick(pc2, Qt::Key_Left);
        QCOMPARE(pc2->currentIndex(), 9);
        QTest::keyClick(pc2, Qt::Key_Right);
        QCOMPARE(pc2->currentIndex(), 10);
        QTest::keyClick(pc2, Qt::Key_Right);
        // The first of these two Right keys goes from 10 to 11 and the second finds no further
        // tab. Staying at 11 shows that the keys do not wrap round to 0.
        QTest::keyClick(pc2, Qt::Key_Right);
        QCOMPARE(pc2->currentIndex(), 11);
        // The "&OK" of the tab comes next in the focus order.
        pc2->setCurrentIndex(0);
        QTest::keyClick(pc2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pc2->widget(0)->findChild<QWidget*>("Button1"));
        // A click on a tab takes the focus there too.
        auto* rows = form.findChild<MultiLineTabs*>("PageControl2Rows");
        // Clicking tab 3 must select it as well as give pc2 the focus: the Right key that follows
        // has to arrive at 4.
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(3).center());
        QVERIFY(pc2->hasFocus());
        QTest::keyClick(pc2, Qt::Key_Right);
        QCOMPARE(pc2->currentIndex(), 4);
    }

    // Alt and a caption's underlined letter reach the one control of the shown page that
    // carries it; a letter used twice on a page would only move the focus.
    void eachAcceleratorReachesTheControlOfTheShownPage_data() {
        // The page is an index into PageControl1. A commandTab of -1 means that the page has no
        // command tab to choose, and control is the object name of the expected target.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("commandTab");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("control");
        // The digit in the caption is one lower than the number in the object name: 3 belongs to
        // RxSwitch4 and 7 to RxSwitch8.
        QTest::newRow("Ein-/Ausgänge, &3") << 1 << -1 << int(Qt::Key_3) << "RxSwitch4";
        QTest::newRow("Ein-/Ausgänge, &7") << 1 << -1 << int(Qt::Key_7) << "RxSwitch8";
        QTest::newRow("Ein-/Ausgänge, Hardware &ignorieren") << 1 << -1 << int(Qt::Key_I) << "NoHard";
        QTest::newRow("Ein-/Ausgänge, Harware &suchen.") << 1 << -1 << int(Qt::Key_S) << "HardFind";
        QTest::newRow("TY-Schreiber, &Start") << 2 << -1 << int(Qt::Key_S) << "ytswitch";
        QTest::newRow("TY-Schreiber, &Dauer") << 2 << -1 << int(Qt::Key_D) << "YTDauer";
        QTest::newRow("XY-Schreiber, &Start") << 3 << -1 << int(Qt::Key_S) << "xyswitch";
        QTest::newRow("Bit-Schreiber, &Start") << 4 << -1 << int(Qt::Key_S) << "ddswitch";
        QTest::newRow("Bit-Schreiber, &Dauer") << 4 << -1 << int(Qt::Key_D) << "bitdauer";
        QTest::newRow("Programm/RUN, &Markiert") << 5 << 11 << int(Qt::Key_M) << "CheckBox2";
        QTest::newRow("Programm/Ausgang, &OK") << 5 << 0 << int(Qt::Key_O) << "Button1";
        QTest::newRow("Programm/Wenn, &OK") << 5 << 10 << int(Qt::Key_O) << "Button11";
    }

    void eachAcceleratorReachesTheControlOfTheShownPage() {
        QFETCH(int, page);
        QFETCH(int, commandTab);
        QFETCH(int, key);
        QFETCH(QString, control);
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.PageControl1->setCurrentIndex(page);
        if (commandTab >= 0) form.findChild<QTabWidget*>("PageControl2")->setCurrentIndex(commandTab);
        QApplication::processEvents();
        QWidget* target = form.findChild<QWidget*>(control);
        QVERIFY(target);
        // A hidden control cannot be reached by its letter, so a wrong page or tab index in the
        // table fails here and not as a missing click.
        QVERIFY(target->isVisible());
        int reached = 0;
        // Counts the target's own reaction, which is clicked for a button and on for a TRxSwitch.
        // Merely getting the focus adds nothing, and a target of another type would leave the
        // count at 0 and fail.
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            connect(button, &QAbstractButton::clicked, this, [&] { ++reached; });
        else if (auto* sw = qobject_cast<TRxSwitch*>(target))
            connect(sw, &TRxSwitch::on, this, [&] { ++reached; });
        // The key is sent to the window and not to the target, so the letter has to find its
        // control as a shortcut.
        QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
        // A button answers its accelerator with an animated click, a moment later.
        QTRY_COMPARE(reached, 1);
    }

    void noControlLiesOutsideItsPageOrCutsItsTextAtEitherSize_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("start size") << QSize(443, 342);
        QTest::newRow("1024 x 768") << QSize(1024, 768);
    }

    void noControlLiesOutsideItsPageOrCutsItsTextAtEitherSize() {
        QFETCH(QSize, size);
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The size is set after showing, so the larger row also tests how the pages lay themselves
        // out anew.
        form.resize(size);
        QApplication::processEvents();
        // Faults are gathered instead of failing at the first one, so a single run names all the
        // places to mend.
        QStringList faults;
        ForEveryPage(form, [&](const QString& name, QWidget* page) {
            const QRect area = page->rect();
            for (QWidget* w : page->findChildren<QWidget*>()) {
                // Controls on tabs that are not in front are not visible and are left out; they
                // get their turn when the walk opens their tab. Widgets that are windows
                // themselves are not placed within the page.
                if (!w->isVisible() || w->isWindow()) continue;
                // findChildren also gives nested children, whose own position is relative to their
                // parent. Mapping to the page makes them all comparable with its area.
                const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
                if (!area.contains(r))
                    faults << QString("%1: %2 %3 outside the page").arg(name, w->metaObject()->className(), w->objectName());
                if (!TextFits(w))
                    faults << QString("%1: %2 %3 too small for its text").arg(name, w->metaObject()->className(),
                                                                                w->objectName());
            }
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

// Makes the application and runs the private slots. The include after it is needed because a
// Q_OBJECT class defined in a source file has its moc code compiled with that file.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"

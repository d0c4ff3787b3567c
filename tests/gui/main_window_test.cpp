#include <QDesktopServices>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <QListWidget>

#include "app/pages/about_page.h"
#include "app/pages/app_font.h"
#include "app/window/main_window.h"
#include "app/pages/program_page.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/rx_label.h"
#include "doubles/fake_clock.h"

using namespace kelvara;
using namespace kelvara::gui;

// Stands in for the desktop's browser: keeps the addresses it was asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls the handler by name with the address as its argument, so this has to
    // stay a slot taking one QUrl.
    void open(const QUrl& url) { opened.push_back(url); }
};

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theApplicationShowsItsWindowFirstAndSearchesAfterTheFirstFrame() {
        SteadyClock clock;
        TForm1 form(clock, {});
        // Must come before show(): without it the search runs inside show() and its result is
        // already in the status line when show() returns, as later tests rely on.
        form.SetSearchAfterFirstFrame(true);
        form.show();
        // Shown, with its program ready, before any port is probed.
        QCOMPARE(form.StatusLine(), QString("Hardware wird gesucht ....."));
        auto* list = form.findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->count(), 2);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Turns the event loop until the postponed search has replaced the text, and fails if that
        // takes longer than the macro's time limit.
        QTRY_COMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }

    // Qt Test calls this before the first test function, wherever it is declared in the class.
    void initTestCase() { SetApplicationFont(); }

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
        // A list keeps its current row apart from its selection, so both are checked.
        QCOMPARE(list->currentRow(), 1);
    }

    void pollingRunsUntilTheUserChangesThePageThenOnlyOnTheIoPage() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(form.Timer1->isActive());
        // The handler is called directly, as for a change made by the user. Page 1 keeps the timer
        // going, page 2 stops it, and going back to page 0 does not start it again although it ran
        // there at first.
        form.PageControl1Change(1);
        QVERIFY(form.Timer1->isActive());
        form.PageControl1Change(2);
        QVERIFY(!form.Timer1->isActive());
        form.PageControl1Change(0);
        QVERIFY(!form.Timer1->isActive());
    }

    void opensCentredAtItsOuterSizeAndStaysResizable() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // frameGeometry() includes the window's frame while size() below leaves it out, so 443 by
        // 342 is the outer size.
        QCOMPARE(form.frameGeometry().size(), QSize(443, 342));
        const QRect area = form.screen()->availableGeometry();
        // QRect::center() rounds to whole pixels, hence the one pixel of tolerance.
        QVERIFY(qAbs(form.frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().center().y() - area.center().y()) <= 1);
        form.resize(700, 500);
        QCOMPARE(form.size(), QSize(700, 500));
    }

    void creationStartsThePollAndTheFirstShowingSearchesOnce() {
        FakeClock clock;
        TForm1 form(clock, {});
        // Created, not yet shown: polling runs, the search has not.
        QVERIFY(form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 10);
        QCOMPARE(form.StatusLine(), QString());
        form.show();
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        // A marker text: a second search on the next show() would overwrite it.
        form.SetStatusLine("unverändert");
        form.hide();
        form.show();
        QCOMPARE(form.StatusLine(), QString("unverändert"));
    }

    void choosingATabInTheRowsChangesThePageAndThePoll() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* tabs = form.findChild<MultiLineTabs*>();
        QVERIFY(tabs);
        // At 443 pixels the six tabs fit one row in the window's font.
        QCOMPARE(tabs->RowCount(), 1);
        for (int i = 0; i < 6; ++i) QVERIFY(tabs->rect().contains(tabs->TabRect(i)));
        for (int i = 1; i < 6; ++i) QCOMPARE(tabs->TabRect(i).top(), tabs->TabRect(0).top());
        // In a larger font they take two rows; none is hidden behind arrows.
        QFont large = tabs->font();
        large.setPointSize(12);
        tabs->setFont(large);
        QCOMPARE(tabs->RowCount(), 2);
        for (int i = 0; i < 6; ++i) QVERIFY(tabs->rect().contains(tabs->TabRect(i)));
        // The row of the chosen tab moves next to the page, below the other row.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRect(5).center());
        QCOMPARE(form.PageControl1->currentIndex(), 5);
        QVERIFY(!form.Timer1->isActive());
        QVERIFY(tabs->TabRect(5).top() > tabs->TabRect(0).top());
        // TabRect is asked again for this click, because the rows have changed places since the
        // last one; the row of tab 1 now comes to lie lowest.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRect(1).center());
        QCOMPARE(form.PageControl1->currentIndex(), 1);
        QVERIFY(form.Timer1->isActive());
        QVERIFY(tabs->TabRect(1).top() > tabs->TabRect(5).top());
        // At 700 pixels the tabs fit one row even in the 12 point font.
        form.resize(700, 500);
        QCOMPARE(tabs->RowCount(), 1);
    }

    void settingThePageFromCodeLeavesThePollAlone() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        form.SetActivePage(WindowPage::Program);
        QCOMPARE(form.PageControl1->currentIndex(), 5);
        QVERIFY(form.Timer1->isActive());
    }

    void theAboutPageShowsTheShadowedTitleAndTheVersion() {
        AboutPage page;
        auto* title = page.findChild<TRxLabel*>("RxLabel1");
        auto* version = page.findChild<TRxLabel*>("RxLabel2");
        QVERIFY(title && version);
        QCOMPARE(title->ShownText(), QString("Turbo\nKelvara\n2000"));
        QCOMPARE(title->height(), 222);
        QVERIFY(title->font().bold() && title->font().italic());
        // QFontInfo names the font really used; title->font() would repeat the one asked for, even
        // if it is not installed.
        QCOMPARE(QFontInfo(title->font()).family(), QString("Liberation Sans"));
        QCOMPARE(title->ShadowSize(), 3);
        QCOMPARE(title->ShadowColor(), QColor(128, 128, 128));
        QCOMPARE(version->ShownText(), QString("Version 1.20  USB & RS232\n") + KELVARA_MAKER_NOTICE);
        QCOMPARE(version->ShadowSize(), 0);
        QCOMPARE(version->TextColor(), QColor(0, 0, 128));
        QVERIFY(version->font().underline());
        QCOMPARE(version->cursor().shape(), Qt::PointingHandCursor);
    }

    // Liberation Sans keeps Arial's widths; the style's lighter tab pane does not show.
    void theWindowWritesInLiberationSans8PtOnPagesOfButtonFace() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(QFontInfo(form.font()).family(), QString("Liberation Sans"));
        QCOMPARE(form.font().pointSize(), 8);
        QCOMPARE(QFontInfo(form.StatusBar1->font()).family(), QString("Liberation Sans"));
        for (int page : {0, 1}) {
            form.SetActivePage(AllPages[page]);
            QApplication::processEvents();
            const QImage shown = form.PageControl1->widget(page)->grab().toImage();
            QCOMPARE(shown.pixelColor(1, 1), QColor(212, 208, 200));
        }
    }

    void clickingTheVersionOpensTheMakersWebPage() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        UrlCatcher browser;
        const QUrl address(KELVARA_WEB_ADDRESS);
        QDesktopServices::setUrlHandler(address.scheme(), &browser, "open");
        auto* version = form.findChild<TRxLabel*>("RxLabel2");
        QTest::mouseClick(version, Qt::LeftButton);
        // Taken off before the comparison, because QCOMPARE leaves the function on failure and Qt
        // would keep pointing at a browser object that is gone.
        QDesktopServices::unsetUrlHandler(address.scheme());
        QCOMPARE(browser.opened, QList<QUrl>{address});
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

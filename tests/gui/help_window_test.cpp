// F1 in the window: the German help, opened at the section of the page shown.
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "app/pages/app_font.h"
#include "app/window/help_window.h"
#include "app/window/main_window.h"
#include "app/window/window_zoom.h"
#include "doubles/fake_clock.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// The clock is declared before the form because members are built in order and destroyed in
// reverse: the form receives a finished clock, and the clock is still there while the form goes
// down.
struct ShownWindow {
    FakeClock clock;
    TForm1 form{clock, {}};
    ShownWindow() {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    // F1 where the user presses it: in the main window, which the help had left.
    HelpWindow* PressF1() {
        // Showing the help makes it the active window, so the main window is activated again
        // before each key press.
        form.activateWindow();
        // Null here means the window never became active, and findChild below also gives null when
        // no help exists, so callers check the result before they use it.
        if (!QTest::qWaitForWindowActive(&form)) return nullptr;
        QTest::keyClick(&form, Qt::Key_F1);
        // The help is looked up among the form's children, so a help that was closed but not
        // deleted is found again as the same object.
        return form.findChild<HelpWindow*>();
    }
};

// The text of the line at the top left of the help's view.
QString TopLine(const HelpWindow& help) {
    // The point lies 4 pixels in from the corner of the visible text, so the result follows the
    // scroll position. The whole paragraph at that spot is returned, not just the wrapped line.
    return help.Text()->cursorForPosition(QPoint(4, 4)).block().text().trimmed();
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so that all windows here are laid out with the
    // application's font.
    void initTestCase() { SetApplicationFont(); }

    void f1OpensTheHelpAtTheSectionOfThePageShown_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("heading");
        // The row number is also the page number, so the rows must stand in the order of the tabs.
        // The first entry is the anchor in the help, the second the tab's text.
        const char* rows[][2] = {{"kelvara", "Kelvara"},           {"ein-ausgaenge", "Ein-/Ausgänge"},
                                 {"ty-schreiber", "TY-Schreiber"}, {"xy-schreiber", "XY-Schreiber"},
                                 {"bit-schreiber", "Bit-Schreiber"}, {"programm", "Programm"}};
        // The headings contain umlauts and are therefore converted as UTF-8; the anchors are plain
        // ASCII and also name the test rows.
        for (int i = 0; i < 6; ++i) QTest::newRow(rows[i][0]) << i << rows[i][0] << QString::fromUtf8(rows[i][1]);
    }
    void f1OpensTheHelpAtTheSectionOfThePageShown() {
        QFETCH(int, page);
        QFETCH(QString, anchor);
        QFETCH(QString, heading);
        ShownWindow w;
        w.form.PageControl1->setCurrentIndex(page);
        // Tab texts may carry an & that marks the access key; without removing it the text would
        // not match the heading.
        QCOMPARE(w.form.PageControl1->tabText(page).remove('&'), heading);
        HelpWindow* help = w.PressF1();
        QVERIFY(help);
        // TopLine reads the view as laid out, so the window has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The fragment shows which anchor was asked for; the line after it shows that the view
        // really scrolled there.
        QCOMPARE(help->Text()->source().fragment(), anchor);
        QCOMPARE(TopLine(*help), heading);
    }

    void f1AgainReusesTheWindowAndReturnsToTheSectionLeft() {
        ShownWindow w;
        w.form.PageControl1->setCurrentIndex(2);
        HelpWindow* help = w.PressF1();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The user scrolls away to the title. The second F1 asks for the same section again, so
        // the view has to scroll back although its target has not changed.
        help->Text()->verticalScrollBar()->setValue(0);
        QCOMPARE(TopLine(*help), QString("Turbo Kelvara 2000"));
        help->close();
        QCOMPARE(w.PressF1(), help);
        QVERIFY(help->isVisible());
        QCOMPARE(TopLine(*help), QString("TY-Schreiber"));
        w.form.PageControl1->setCurrentIndex(5);
        QCOMPARE(w.PressF1(), help);
        QCOMPARE(TopLine(*help), QString("Programm"));
        QCOMPARE(w.form.findChildren<HelpWindow*>().size(), 1);
    }

    void theHelpIsGermanTextWithEveryLinkLeadingToASection() {
        QFile file(":/help/hilfe.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QSet<QString> anchors;
        // All anchors are collected before any link is checked, so a link may lead to a section
        // further down.
        for (const auto& m : QRegularExpression("<a name=\"([^\"]+)\"").globalMatch(html)) anchors.insert(m.captured(1));
        for (const char* section : {"sprache", "hardware", "arduino", "dateien", "kommandozeile", "messungen", "ablesen", "klassenansicht"}) QVERIFY2(anchors.contains(section), section);
        for (int i = 0; i < 6; ++i) QVERIFY(anchors.contains(HelpWindow::SectionOfPage(i)));
        for (const auto& m : QRegularExpression("href=\"#([^\"]+)\"").globalMatch(html))
            QVERIFY2(anchors.contains(m.captured(1)), qPrintable(m.captured(1)));

        // Every key of the window is named in the section about the keys.
        const QString keys = html.mid(html.indexOf("<a name=\"tastatur\">"));
        // The text searched runs from the anchor of that section to the end of the document.
        for (const char* key : {"F1", "Strg+1 bis Strg+6", "F5", "Umschalt+F5", "Return", "F2", "Strg+N", "Strg+O",
                                "Strg+S", "Strg+P", "Umschalt+F10", "Strg+Plus", "Strg+Minus", "Strg+0", "kelvara.ini"})
            QVERIFY2(keys.contains(QString::fromUtf8(key)), key);

        // Shown, the umlauts arrive whole.
        HelpWindow help(nullptr);
        help.ShowSection("sprache");
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QVERIFY(help.Text()->toPlainText().contains(QString::fromUtf8("Ausgänge = 129")));
        QCOMPARE(TopLine(help), QString("Die Programmsprache"));
    }

    // On a projector zoomed to 200 % the help keeps to the screen; its text scrolls.
    void atTwiceTheZoomTheHelpStaysOnTheScreen() {
        // The owner is never shown; it only carries the zoom under which the help is opened.
        QWidget owner;
        WindowZoom zoom(owner);
        zoom.Apply(200);
        HelpWindow help(&owner);
        help.ShowSection("sprache");
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        const QRect area = help.screen()->availableGeometry();
        // The frame includes the title bar and borders, and the available area leaves out space
        // reserved by the desktop, so the whole window must be reachable. The message gives both
        // sizes.
        QVERIFY2(area.contains(help.frameGeometry()), qPrintable(QString("%1x%2 in %3x%4")
                                                                      .arg(help.frameGeometry().width())
                                                                      .arg(help.frameGeometry().height())
                                                                      .arg(area.width())
                                                                      .arg(area.height())));
        // A scroll range above 0 means the text is taller than the view, so the window was limited
        // rather than the text cut short.
        QVERIFY(help.Text()->verticalScrollBar()->maximum() > 0);
        zoom.Apply(100);
    }
};

// The macro supplies main with an application object. The moc output follows because the class
// with Q_OBJECT is declared in this source file and its generated code needs that declaration.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

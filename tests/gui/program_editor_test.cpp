/*
 * Drives the program page through its real widgets: a test sets value boxes, presses a tab's OK
 * button, clicks lines or sends keys, then compares the text and selection of the program list.
 * Before each test, and before each data row, init builds a new form and looks up the list and the
 * command tabs; cleanup destroys the form, so no program text carries over. Tab numbers passed
 * around are positions in the order that the first test pins down.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/pages/command_tabs.h"
#include "app/pages/program_page.h"
#include "doubles/fake_clock.h"
#include "gui/program_alone.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Keeps the order of the box, so a comparison fails on reordered items as well as on wrong ones.
QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Leading spaces and tabs are kept, so comparing the result also checks how deep each line is
// indented.
QStringList Lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Scans from the top, so the rows come out ascending whichever way the selection was made; a range
// dragged from 4 up to 2 still gives {2, 3, 4}.
QList<int> SelectedRows(const QListWidget* list) {
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out << i;
    return out;
}

// The list shared by the editable number boxes under "Wiederhole" and "Wenn". ComboBox2 on the
// "Zahl" tab offers a shorter one without C-Eingang and D-Eingang, so the two can't be merged.
const QStringList kSources{"Zufallswert", "A-Eingang", "B-Eingang", "C-Eingang", "D-Eingang", "Eingänge"};

} // namespace

// QtTest calls a _data slot before init, while form is still empty, so the tables may only add
// columns and rows and must not touch widgets.
class ProgramEditorTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    // Holds a station that was given a reference to clock, so clock is declared first and outlives
    // it.
    std::unique_ptr<ProgramAlone> form;
    // Borrowed from the form, as is pc2: both are set in init and dangle once cleanup has run.
    QListWidget* list = nullptr;
    QTabWidget* pc2 = nullptr;

    // Returns a value, so QVERIFY can't be used here: it leaves its function with a plain return.
    // A missing control ends the whole run through qFatal instead of handing a null pointer to the
    // caller.
    template <typename T>
    T* Find(const char* name) {
        T* w = form->programPage()->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }

    // Makes the line current and the only selected one, as a click does.
    void ClickLine(int row) {
        // List items are not widgets. The click goes to the viewport, and visualItemRect gives its
        // position in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // A real double click: its first press makes the line current.
    void DoubleClickLine(int row) {
        ClickLine(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // The tab is brought to the front first, so that the button is visible when it is clicked.
    // With no name given, findChild takes a push button found on the page, which works as long as
    // OK is the one it finds.
    void ClickOk(int tab) {
        pc2->setCurrentIndex(tab);
        QTest::mouseClick(pc2->widget(tab)->findChild<QPushButton*>(), Qt::LeftButton);
    }

private slots:
    // Waits until the page is on screen, because the mouse helpers need laid-out positions. The
    // pointers are looked up again each time since the widgets are new.
    void init() {
        form = std::make_unique<ProgramAlone>(clock);
        QVERIFY(QTest::qWaitForWindowExposed(form->programPage()));
        list = Find<QListWidget>("ListBox1");
        pc2 = Find<QTabWidget>("PageControl2");
    }
    // Runs after a failed test too. QVERIFY and QCOMPARE return early, so teardown at the end of a
    // test body would be skipped.
    void cleanup() { form.reset(); }

    // Uses a tab widget of its own instead of the form's. RUN starts at index 0 and must end up
    // behind the eleven command tabs.
    void theCommandTabsStandInOrderBeforeATabThatWasThereFirst() {
        QTabWidget host;
        host.addTab(new QWidget, "RUN");
        CommandTabs tabs(&host);
        // An index in this list is the number that ClickOk takes: 2 is "Zahl", 9 is "Wiederhole",
        // 10 is "Wenn".
        const QStringList captions{"Ausgang",     "Ausgänge",  "Zahl",     "Warte",      "Uhr Start", "Uhr Stop",
                                   "Neues Blatt", "SignalTon", "Schreibe", "Wiederhole", "Wenn",      "RUN"};
        // Comparing the count first keeps captions[i] in range in the loop below.
        QCOMPARE(host.count(), captions.size());
        for (int i = 0; i < host.count(); ++i) QCOMPARE(host.tabText(i), captions[i]);
        // RUN was the current tab before the others were put in front of it, and it must stay
        // current at its new index.
        QCOMPARE(host.currentIndex(), 11);
        // "Wenn" has the same condition tabs except the last, "Durchläufe", so its control is
        // checked against the first seven entries only.
        const QStringList repeat{"Tastendruck", "Zahl", "A-Eingang", "B-Eingang", "Eingänge", "Eingang", "Zeit",
                                 "Durchläufe"};
        QCOMPARE(tabs.PageControl3->count(), 8);
        QCOMPARE(tabs.PageControl4->count(), 7);
        for (int i = 0; i < 8; ++i) QCOMPARE(tabs.PageControl3->tabText(i), repeat[i]);
        for (int i = 0; i < 7; ++i) QCOMPARE(tabs.PageControl4->tabText(i), repeat[i]);
        // Every command tab has its "&OK" at the top left.
        for (int i = 0; i < 11; ++i) {
            // Only direct children count, so a button buried in a nested tab control can't stand
            // in for the tab's own OK.
            auto* ok = host.widget(i)->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(ok);
            QCOMPARE(ok->text(), QString("&OK"));
        }
    }

    // The row name is also the object name used to look up the box, so it must match exactly,
    // including case: "cf0101" but "CF0201".
    void everyValueBoxHasItsKindItemsTextAndTag_data() {
        QTest::addColumn<QString>("parentTab");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tag");
        const QStringList outputs{"0", "1", "2", "3", "4", "5", "6", "7"};
        const QStringList cmp{"=", "<", ">"};
        // Same signs as cmp in another order. Item lists are compared in order, so the time and
        // loop count boxes need their own.
        const QStringList cmpTime{"=", ">", "<"};
        QTest::newRow("CC0001") << "Ausgang" << false << (outputs + QStringList{"Zufallswert"}) << "0" << 1;
        QTest::newRow("CC0002") << "Ausgang" << false << QStringList{"O", "I", "T"} << "O" << 2;
        QTest::newRow("CC0101") << "Ausgänge" << true
                                << QStringList{"OIOI", "Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang"}
                                << "OIOI" << 1;
        QTest::newRow("CC0301") << "Zahl" << false << QStringList{"=", "+", "-", "/", "*"} << "=" << 1;
        QTest::newRow("ComboBox2") << "Zahl" << true
                                   << QStringList{"Zufallswert", "A-Eingang", "B-Eingang", "Eingänge"} << "255" << 2;
        QTest::newRow("ComboBox1") << "Warte" << true << QStringList{"1.0", "1.5", "2.0", "2.5", "3.0"} << "2" << 1;
        QTest::newRow("ComboBox3") << "Schreibe" << true
                                   << QStringList{"Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang",
                                                  "C-Eingang", "D-Eingang"}
                                   << "Zeit" << 1;
        // One entry describes a box under "Wiederhole" and its twin under "Wenn", which share
        // everything but name and start text: CF1002 starts with "3", ComboBox28 with "2". A null
        // when marks a condition that exists only under "Wiederhole". The 14 entries give 26 data
        // rows.
        const struct {
            const char* repeat;
            const char* when;
            const char* caption;
            bool editable;
            QStringList items;
            const char* text;
            const char* whenText;
            int tag;
        } conditions[] = {
            {"cf0101", "CF01", "Zahl", false, cmp, "=", "=", 1},
            {"ComboBox5", "ComboBox6", "Zahl", true, kSources, "255", "255", 2},
            {"CF0201", "CF02", "A-Eingang", false, cmp, "=", "=", 1},
            {"ComboBox7", "ComboBox10", "A-Eingang", true, kSources, "255", "255", 2},
            {"CF0301", "CF03", "B-Eingang", false, cmp, "=", "=", 1},
            {"ComboBox9", "ComboBox14", "B-Eingang", true, kSources, "255", "255", 2},
            {"CF0601", "CF06", "Eingänge", false, cmp, "=", "=", 1},
            {"ComboBox15", "ComboBox21", "Eingänge", true, kSources, "255", "255", 2},
            {"CF0701", "CF07", "Eingang", false, outputs, "0", "0", 1},
            {"CF0702", "CF11", "Eingang", false, {"O", "I"}, "O", "O", 2},
            {"CF1001", "CF10", "Zeit", false, cmpTime, "=", "=", 1},
            {"CF1002", "ComboBox28", "Zeit", true, {"3", "4", "5"}, "3", "2", 2},
            {"CF1101", nullptr, "Durchläufe", false, cmpTime, "=", nullptr, 1},
            {"ComboBox25", nullptr, "Durchläufe", true, {"1", "2", "3", "4", "5", "6", "10"}, "10", nullptr, 2},
        };
        for (const auto& c : conditions) {
            QTest::newRow(c.repeat) << QString("Wiederhole/") + QString::fromUtf8(c.caption) << c.editable << c.items
                                    << c.text << c.tag;
            // The "Durchläufe" entries have neither a second name nor a second text, so they must
            // not reach newRow.
            if (c.when)
                QTest::newRow(c.when) << QString("Wenn/") + QString::fromUtf8(c.caption) << c.editable << c.items
                                      << c.whenText << c.tag;
        }
    }

    void everyValueBoxHasItsKindItemsTextAndTag() {
        QFETCH(QString, parentTab);
        QFETCH(bool, editable);
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(int, tag);
        auto* box = Find<QComboBox>(QTest::currentDataTag());
        QCOMPARE(box->isEditable(), editable);
        QCOMPARE(Items(box), items);
        QCOMPARE(box->currentText(), text);
        QCOMPARE(Tag(box), tag);

        // The box sits on the tab of its caption: directly on a command tab, or on a
        // condition tab of "Wiederhole" or "Wenn".
        const QStringList path = parentTab.split('/');
        // Finds the command tab by caption and gives -1 if there is none, which the check below
        // catches before the index is used.
        const int outer = [&] {
            for (int i = 0; i < pc2->count(); ++i)
                if (pc2->tabText(i) == path[0]) return i;
            return -1;
        }();
        QVERIFY(outer >= 0);
        QWidget* page = pc2->widget(outer);
        // "Wiederhole/Zahl" splits into two parts and means a condition tab; plain "Zahl" gives
        // one part and means the command tab of that caption. The slash keeps the two apart.
        if (path.size() == 2) {
            auto* inner = page->findChild<QTabWidget*>();
            QVERIFY(inner);
            QCOMPARE(inner->objectName(), QString(path[0] == "Wiederhole" ? "PageControl3" : "PageControl4"));
            QWidget* tab = nullptr;
            for (int i = 0; i < inner->count(); ++i)
                if (inner->tabText(i) == path[1]) tab = inner->widget(i);
            QVERIFY(tab);
            QCOMPARE(box->parentWidget(), tab);
        } else {
            QCOMPARE(box->parentWidget(), page);
        }
    }

    void theExampleLabelsShowTheirLines() {
        const struct {
            int tab;
            const char* text;
        } rows[] = {
            {0, "Beispiel:\nAusgang 0 = O\nAusgang Zufallswert = T"},
            {1, "Beispiel:\nAusgänge = OIOI \nAusgänge = 15\nAusgänge = Zahl"},
            {4, "Startet die Zeitaufnahme (Interner Zeitgeber).\nAbfrage mit Wenn Zeit ...\nAusgabe mit Schreibe Zeit"},
            {7, "Wiedergabe des Windows-Standard-Signals"},
        };
        for (const auto& r : rows) {
            QStringList texts;
            for (auto* label : pc2->widget(r.tab)->findChildren<QLabel*>()) texts << label->text();
            // The match is on a label's whole text, so line breaks and the blank after the first
            // "OIOI" count. On failure the message lists every label text found on the tab.
            QVERIFY2(texts.contains(QString::fromUtf8(r.text)), qPrintable(texts.join('|')));
        }
    }

    // The form has already been set up once, so this second call shows what is reset and what is
    // kept. Fixed lists go back to item 0 and CF1002 to "3", while the typed "7" and "12" survive
    // in ComboBox28 and ComboBox2.
    void showingTheWindowPutsTheFixedListsAndCf1002OnTheirFirstItem() {
        Find<QComboBox>("CC0001")->setCurrentIndex(5);
        Find<QComboBox>("CF11")->setCurrentIndex(1);
        Find<QComboBox>("CF1002")->setEditText("9");
        Find<QComboBox>("ComboBox28")->setEditText("7");
        Find<QComboBox>("ComboBox2")->setEditText("12");
        form->programPage()->SetUpNewProgram();
        QCOMPARE(Find<QComboBox>("CC0001")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>("CF11")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>("CF1002")->currentText(), QString("3"));
        QCOMPARE(Find<QComboBox>("ComboBox28")->currentText(), QString("7"));
        QCOMPARE(Find<QComboBox>("ComboBox2")->currentText(), QString("12"));
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
    }

    // Uses the start values "=" and "255". The new line takes row 1 and pushes ENDE. from row 1 to
    // row 2, where it stays selected, so a further OK adds below the line just written.
    void okOnZahlInsertsBeforeEndeAndLeavesEndeSelected() {
        ClickOk(2);
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Zahl = 255", "ENDE."}));
        QCOMPARE(SelectedRows(list), QList<int>{2});
        QCOMPARE(list->currentRow(), 2);
    }

    // 256 is one more than the start value 255, which is accepted. "2,5" is refused here although
    // the "Warte" tab takes a comma.
    void anInvalidValueInsertsNothing_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("256") << "256";
        QTest::newRow("comma") << "2,5";
        QTest::newRow("word") << "Hallo";
    }

    void anInvalidValueInsertsNothing() {
        QFETCH(QString, value);
        Find<QComboBox>("ComboBox2")->setEditText(value);
        ClickOk(2);
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        // The value is refused without a modal dialog being left open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void typedSmallLettersAndCommasAreWrittenAsTheTabsDo() {
        auto* outputs = Find<QComboBox>("CC0101");
        // The box starts with "OIOI", so it is emptied before typing; otherwise the old text would
        // stay in the line. The same holds for the seconds box below.
        outputs->lineEdit()->clear();
        QTest::keyClicks(outputs->lineEdit(), "oioi");
        ClickOk(1);
        auto* seconds = Find<QComboBox>("ComboBox1");
        seconds->lineEdit()->clear();
        QTest::keyClicks(seconds->lineEdit(), "1,5");
        ClickOk(3);
        // The letters keep their case in the program line, while the comma turns into a point:
        // "1,5" gives "1.5".
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Ausgänge = oioi", " Warte 1.5 Sekunden", "ENDE."}));
    }

    // Each block is inserted with its closing lines, and the next OK lands inside it. "Wiederhole"
    // brings its "Bis" line, "Wenn" goes between the two with "Sonst" and "EndeWenn", and
    // "Ausgang" goes between "Wenn" and "Sonst". The indent grows by one tab per level.
    void loopsAndConditionsBuiltFromTheTabsNestTheirLines() {
        auto& tabs = form->programPage()->commandTabs();
        tabs.PageControl3->setCurrentIndex(7); // Durchläufe
        ClickOk(9);
        tabs.PageControl4->setCurrentIndex(5); // Eingang
        Find<QComboBox>("CF07")->setCurrentIndex(2);
        Find<QComboBox>("CF11")->setCurrentIndex(1);
        ClickOk(10);
        Find<QComboBox>("CC0001")->setCurrentIndex(3);
        Find<QComboBox>("CC0002")->setCurrentIndex(2);
        ClickOk(0);
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Wiederhole", " \tWenn Eingang 2 = I Dann",
                                           " \t\tAusgang 3 = T", " \tSonst", " \tEndeWenn", " Bis Durchläufe = 10",
                                           "ENDE."}));
        // Row 4 is "Sonst", the line after the inserted "Ausgang", so another command would still
        // join the first branch.
        QCOMPARE(SelectedRows(list), QList<int>{4});
    }

    void theDeleteKeyRemovesTheSelectedRunUpToTheLastLine() {
        // Tabs 4 to 7 fill rows 1 to 4 and leave ENDE. in row 5, six lines in all.
        for (int i = 0; i < 4; ++i) ClickOk(4 + i);
        QCOMPARE(list->count(), 6);
        ClickLine(3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          list->visualItemRect(list->item(5)).center());
        // Moves the current line to the top of the range. NoUpdate leaves the selection alone; the
        // default call would reduce it to this one row.
        list->setCurrentRow(3, QItemSelectionModel::NoUpdate);
        QCOMPARE(SelectedRows(list), (QList<int>{3, 4, 5}));
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Uhr Start", " Uhr Stop", "ENDE."}));
        // Rows 3 and 4 are gone, and ENDE., though selected, has survived and moved up to row 3.
        QCOMPARE(SelectedRows(list), QList<int>{3});
    }

    // Shift-click leaves the focus on the line clicked last: either end of the range.
    void aShiftClickedRangeGoesWholeByKeyOrMenu_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("downwards, Delete key") << 2 << 4 << false;
        QTest::newRow("upwards, Delete key") << 4 << 2 << false;
        QTest::newRow("downwards, Zeile Löschen") << 2 << 4 << true;
        // Selects everything, to show that the first and last lines stay even when both are in the
        // range.
        QTest::newRow("from PROGRAMM to ENDE., Delete key") << 0 << 6 << false;
    }
    void aShiftClickedRangeGoesWholeByKeyOrMenu() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, byMenu);
        // Tabs 4 to 8 give five commands in rows 1 to 5, between PROGRAMM in row 0 and ENDE. in
        // row 6.
        for (int i = 0; i < 5; ++i) ClickOk(4 + i);
        const QStringList before = Lines(list);
        QCOMPARE(before.size(), 7);
        ClickLine(from);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          list->visualItemRect(list->item(to)).center());
        // Makes sure the shift-click really moved the current line to the far end, since that is
        // the condition under test.
        QCOMPARE(list->currentRow(), to);
        if (byMenu) Find<QAction>("Lschen2")->trigger();
        else QTest::keyClick(list, Qt::Key_Delete);
        // Cuts the range down to the lines that may go, in either direction: 4 to 2 gives rows 2
        // to 4, and 0 to 6 gives rows 1 to 5. The erase below takes a half-open range, hence last
        // + 1.
        const int first = std::max(1, std::min(from, to));
        const int last = std::min(5, std::max(from, to));
        QStringList expected = before;
        expected.erase(expected.begin() + first, expected.begin() + last + 1);
        QCOMPARE(Lines(list), expected);
        QCOMPARE(SelectedRows(list), QList<int>{first});
        QCOMPARE(list->currentRow(), first);
    }

    void theMenuEntryDeletesTheCurrentLineButNeverTheFirst() {
        ClickOk(4);
        ClickOk(5);
        ClickLine(1);
        auto* entry = Find<QAction>("Lschen2");
        QCOMPARE(entry->text(), QString("Zeile Löschen"));
        entry->trigger();
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Uhr Stop", "ENDE."}));
        // With PROGRAMM current, neither the menu entry nor the Delete key may remove it, so the
        // count stays at 3.
        ClickLine(0);
        entry->trigger();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 3);
    }

    // An empty box name means there is nothing to compare for it. Case is ignored when reading a
    // line back: fixed lists show their own item, so "i" gives "I", while the editable boxes here
    // show capitals, so "Zufallswert" gives "ZUFALLSWERT".
    void aDoubleClickBringsTheLineBackIntoItsTab_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box1");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("box2");
        QTest::addColumn<QString>("text2");
        QTest::newRow("Ausgang") << " \tAusgang 3 = T" << 0 << "CC0001" << "3" << "CC0002" << "T";
        QTest::newRow("Ausgang small") << " ausgang zufallswert = i" << 0 << "CC0001" << "Zufallswert" << "CC0002"
                                       << "I";
        QTest::newRow("Ausgänge") << " Ausgänge = oioi" << 1 << "CC0101" << "OIOI" << "" << "";
        QTest::newRow("Zahl") << " Zahl + Zufallswert" << 2 << "CC0301" << "+" << "ComboBox2" << "ZUFALLSWERT";
        QTest::newRow("Warte") << " Warte 2.5 Sekunden" << 3 << "ComboBox1" << "2.5" << "" << "";
        QTest::newRow("Schreibe") << " Schreibe Zahl ist A-Eingang" << 8 << "ComboBox3" << "A-EINGANG" << "" << "";
        QTest::newRow("Wenn") << " Wenn Zahl = 5 Dann" << 10 << "" << "" << "" << "";
    }

    void aDoubleClickBringsTheLineBackIntoItsTab() {
        QFETCH(QString, line);
        QFETCH(int, tab);
        QFETCH(QString, box1);
        QFETCH(QString, text1);
        QFETCH(QString, box2);
        QFETCH(QString, text2);
        // The line is put straight into the list, so its spelling and indent can differ from what
        // the tabs would write.
        list->insertItem(1, line);
        // No data row expects tab 6, so the expected tab can only come to the front through the
        // double click.
        pc2->setCurrentIndex(6);
        DoubleClickLine(1);
        QCOMPARE(pc2->currentIndex(), tab);
        if (!box1.isEmpty()) QCOMPARE(Find<QComboBox>(qPrintable(box1))->currentText(), text1);
        if (!box2.isEmpty()) QCOMPARE(Find<QComboBox>(qPrintable(box2))->currentText(), text2);
        if (tab == 10) QCOMPARE(Find<QComboBox>("CF01")->currentText(), QString("="));
    }

    void f2InTheListBringsTheCurrentLineBackAsADoubleClickDoes() {
        // Qt matches shortcuts only in the active window, so the page is activated before F2 is
        // sent in case the key is bound that way.
        QApplication::setActiveWindow(form->programPage());
        QVERIFY(QTest::qWaitForWindowActive(form->programPage()));
        list->insertItem(1, " Ausgang 3 = T");
        ClickLine(1);
        QTest::keyClick(list, Qt::Key_F2);
        QCOMPARE(pc2->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>("CC0001")->currentText(), QString("3"));
        QCOMPARE(Find<QComboBox>("CC0002")->currentText(), QString("T"));
    }

    // The box is moved to index 4 first, so a stray reset or a partly read line would show.
    void aDoubleClickOnALineWithoutATabChangesNothing() {
        list->insertItem(1, " Bis Tastendruck");
        auto* output = Find<QComboBox>("CC0001");
        output->setCurrentIndex(4);
        pc2->setCurrentIndex(0);
        DoubleClickLine(1);
        QCOMPARE(pc2->currentIndex(), 0);
        QCOMPARE(output->currentIndex(), 4);
    }

    // The box offers 0 to 7 and "Zufallswert", so "9" leaves it with no selection instead of
    // keeping the old one. The second box is still filled.
    void aWordThatNoFixedItemEqualsSelectsNone() {
        list->insertItem(1, " Ausgang 9 = T");
        DoubleClickLine(1);
        QCOMPARE(Find<QComboBox>("CC0001")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>("CC0002")->currentText(), QString("T"));
    }

    void itemsAre16PixelsHighAndTabsShowAsANarrowIndent() {
        // Three lines with the same letter behind zero, one and two tabs, so any difference in
        // where the letter starts comes from the tabs alone.
        list->clear();
        list->addItems({" X", " \tX", " \t\tX"});
        list->resize(200, 100);
        // A highlighted or focused row could be painted dark, and firstInk would then take its
        // background for the letter.
        list->clearSelection();
        list->setCurrentRow(-1);
        QCOMPARE(list->visualItemRect(list->item(0)).height(), 16);
        const QImage image = list->viewport()->grab().toImage();
        // Walks the row column by column from the left and returns the x of the first pixel darker
        // than mid grey, or -1 if the row has none.
        const auto firstInk = [&](int row) {
            const QRect r = list->visualItemRect(list->item(row));
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (qGray(image.pixel(x, y)) < 128) return x;
            return -1;
        };
        // Each tab must move the letter to the right, but by no more than the width of one "X"
        // plus a pixel for rounding. Ordinary wide tab stops would fail this.
        const int charWidth = QFontMetrics(list->font()).horizontalAdvance('X');
        const int step1 = firstInk(1) - firstInk(0);
        const int step2 = firstInk(2) - firstInk(1);
        QVERIFY2(step1 > 0 && step1 <= charWidth + 1, qPrintable(QString::number(step1)));
        QVERIFY2(step2 > 0 && step2 <= charWidth + 1, qPrintable(QString::number(step2)));
    }
};

QTEST_MAIN(ProgramEditorTest)
#include "program_editor_test.moc"

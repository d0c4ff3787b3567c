// Every choice of every command tab, composed by "&OK" and read back through the
// reader's own column functions: what the editor writes is what the interpreter finds.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "app/pages/command_tabs.h"
#include "app/pages/program_page.h"
#include "doubles/fake_clock.h"
#include "gui/program_alone.h"
#include "program/syntax.h"
#include "widgets/text.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Every text a box can hold: each item, and an editable box's first text too.
QStringList Choices(const QComboBox* box) {
    // The current text of an editable box is added only when no item has it, so no combination is
    // tried twice.
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    if (box->isEditable() && !out.contains(box->currentText())) out.prepend(box->currentText());
    return out;
}

// An editable box takes a text that is not among its items; a fixed list can only be set by index,
// and findText gives -1, no selection, for an unknown text.
void Choose(QComboBox* box, const QString& text) {
    if (box->isEditable()) box->setEditText(text);
    else box->setCurrentIndex(box->findText(text));
}

// Windows-1252 has one byte per character, so an umlaut takes one column here, where UTF-8 would
// take two and shift the fields behind it.
std::string Cp(const QString& text) { return ToCp1252(text); }

// The line as the reader looks at it.
std::string Read(const QString& line) { return StripIndentation(UpperCase(ToCp1252(line))); }

// An empty choice becomes nullopt rather than a read past the end, and so compares equal to a
// reader's field that found no character.
std::optional<char> First(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text[0];
}

// Calls back with every combination of the boxes' choices.
void EveryCombination(const QList<QComboBox*>& boxes, const std::function<void(const QStringList&)>& each,
                      QStringList chosen = {}) {
    // One box is settled per level of the recursion, and chosen.size() is the index of the next.
    // Two boxes with 2 and 3 choices give 6 calls; with no boxes there is one call with an empty
    // list, so a tab without choices is tested too.
    if (chosen.size() == boxes.size()) {
        each(chosen);
        return;
    }
    for (const QString& choice : Choices(boxes[chosen.size()])) {
        // A failed check returns only from the callback it stands in. Without this test, the
        // remaining combinations would run on and bury the first failure.
        if (QTest::currentTestFailed()) return;
        QStringList next = chosen;
        next << choice;
        EveryCombination(boxes, each, next);
    }
}

// The ampersand in a tab text marks its shortcut key and is no part of the word written into the
// program.
QString Caption(const QTabWidget* tabs, int i) { return tabs->tabText(i).remove('&'); }

} // namespace

class CommandTabsRoundTripTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    // Built anew by init for each test and destroyed by cleanup. pc2 points into it and is valid
    // only as long as it lives.
    std::unique_ptr<ProgramAlone> form;
    QTabWidget* pc2 = nullptr;
    // Counts the clicks on "&OK", so that a test can tell that combinations were really composed.
    int composed = 0;

    // A new program (which puts the fixed lists back on their first items), then the
    // choices, then "&OK".
    QStringList ComposeOn(QWidget* page, const QList<QComboBox*>& boxes, const QStringList& chosen) {
        form->programPage()->SetUpNewProgram();
        for (qsizetype i = 0; i < boxes.size(); ++i) Choose(boxes[i], chosen[i]);
        // Only direct children count, so a button deeper inside a nested tab is not taken for the
        // page's own. A missing button ends the program with qFatal, because QVERIFY returns
        // without a value and cannot be used in a function that returns a list.
        auto* ok = page->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        if (!ok) qFatal("no OK button");
        ok->click();
        ++composed;
        QStringList lines;
        for (int i = 0; i < form->programPage()->ListBox1->count(); ++i)
            lines << form->programPage()->ListBox1->item(i)->text();
        return lines;
    }

    // The reader's fields of one written statement, checked against the choices.
    static void CheckStatement(Keyword keyword, const std::string& line, const QStringList& c) {
        // The written line has been through Read, so the choice gets the same capitals and code
        // page before the two are compared.
        const auto v = [&](int i) { return UpperCase(Cp(c[i])); };
        const QByteArray where = QByteArray::fromStdString(line);
        switch (keyword) {
        // Both fields are single characters: for " Ausgang 0 = I" the choices "0" and "I" must
        // come back as '0' and 'I'.
        case Keyword::Ausgang:
            QCOMPARE(OutputNumberField(line), First(v(0)));
            QCOMPARE(CharAfterEquals(line), First(v(1)));
            break;
        case Keyword::Ausgaenge: QCOMPARE(OutputByteValueField(line), v(0)); break;
        case Keyword::Zahl:
            QCOMPARE(ArithmeticOperatorField(line, keyword), First(v(0)));
            QCOMPARE(ArithmeticValueField(line, keyword), v(1));
            break;
        case Keyword::Warte: {
            const auto seconds = WaitSecondsField(line);
            QVERIFY2(seconds.has_value(), where.constData());
            // Numbers are compared instead of texts, since a choice may have a decimal comma:
            // "0,5" is turned into "0.5" before it is parsed.
            QCOMPARE(ParseDecimalNumber(*seconds), ParseDecimalNumber(CommasToPoints(v(0))));
            // Two values that cannot be parsed would be equal as nullopt and pass the comparison
            // above, so the number itself is demanded as well.
            QVERIFY2(ParseDecimalNumber(*seconds).has_value(), where.constData());
            break;
        }
        case Keyword::Schreibe: QCOMPARE(WriteTextField(line), v(0)); break;
        // A statement without a case of its own must come from a tab without boxes. A tab with
        // choices that nobody checks fails here.
        default: QVERIFY2(c.isEmpty(), where.constData()); break;
        }
    }

    // The words of a written condition, checked against the tab's caption and choices.
    static void CheckCondition(const std::string& condition, const QString& caption, const QStringList& c) {
        const auto v = [&](int i) { return UpperCase(Cp(c[i])); };
        // The condition is split into words once, and the checks below ask those words by their
        // role: source, sign, value, or number and letter of an input.
        const ConditionWords words = SplitCondition(condition);
        const ConditionKind kind = ConditionKindOf(words.Source());
        QCOMPARE(words.Source(), UpperCase(Cp(caption)));
        QVERIFY(kind != ConditionKind::None);
        // Not every kind compares a source. Where one is compared, its name in the reader's table
        // must be the very word that was written.
        if (const auto source = ComparedSource(kind)) QCOMPARE(std::string(SourceName(*source)), words.Source());
        switch (kind) {
        case ConditionKind::Tastendruck: QVERIFY(c.isEmpty()); break;
        // An input is checked by its number and the first letter of its state, not by a sign and a
        // value.
        case ConditionKind::Eingang:
            QCOMPARE(words.InputNumber(), v(0));
            QCOMPARE(words.InputLetter(), v(1)[0]);
            break;
        case ConditionKind::Zeit:
            QCOMPARE(words.Sign(), v(0)[0]);
            QCOMPARE(words.Value(), v(1));
            // A time condition carries its unit as the fourth word, which the other comparisons do
            // not have.
            QCOMPARE(words.word[3], std::string("SEKUNDEN"));
            break;
        default:
            QCOMPARE(words.Sign(), v(0)[0]);
            QCOMPARE(words.Value(), v(1));
            break;
        }
    }

private slots:
    void init() {
        // Each test starts with its own form, so choices left in the boxes by an earlier test
        // cannot hide a fault.
        form = std::make_unique<ProgramAlone>(clock);
        pc2 = form->programPage()->findChild<QTabWidget*>("PageControl2");
        QVERIFY(pc2);
        composed = 0;
    }
    void cleanup() { form.reset(); }

    void everyStatementTabWritesWhatTheReaderFinds() {
        int tabsSeen = 0;
        for (int t = 0; t < pc2->count(); ++t) {
            QWidget* page = pc2->widget(t);
            if (!page->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) continue; // the run tab
            // Tabs with another tab widget inside write a whole block around a condition; the next
            // test takes them.
            if (page->findChild<QTabWidget*>()) continue;                                   // a block tab
            const QString caption = Caption(pc2, t);
            std::optional<Keyword> keyword;
            for (const Keyword k : KeywordsOf(UpperCase(Cp(caption))))
                if (UpperCase(Cp(caption)) == KeywordText(k)) keyword = k;
            QVERIFY2(keyword.has_value(), qPrintable(caption));
            ++tabsSeen;
            pc2->setCurrentWidget(page);
            const QList<QComboBox*> boxes = CommandTabs::ValueBoxes(page);
            EveryCombination(boxes, [&](const QStringList& chosen) {
                const QStringList lines = ComposeOn(page, boxes, chosen);
                // The composed statement is expected in the middle of three lines, at index 1, so
                // a click that wrote nothing or wrote twice fails here.
                QCOMPARE(lines.size(), 3);
                const std::string line = Read(lines[1]);
                const auto found = KeywordsOf(line);
                // Several keywords may be found in the line; it is enough that the tab's own is
                // among them.
                QVERIFY2(std::find(found.begin(), found.end(), *keyword) != found.end(), line.c_str());
                CheckStatement(*keyword, line, chosen);
                // The failure is reported from the shared check, so the tab, the choices and the
                // written line are printed to tell which combination it was.
                if (QTest::currentTestFailed()) qWarning() << caption << chosen << lines[1];
            });
            // The callback's failed check did not leave this function, so the loop over the tabs
            // has to be ended here.
            if (QTest::currentTestFailed()) return;
        }
        // The exact count guards the two skips above: a tab that lost its button or gained an
        // inner tab widget would otherwise go untested without notice.
        QCOMPARE(tabsSeen, 9);
        QVERIFY(composed > 9);
    }

    void everyConditionOfBothBlocksWritesWhatTheReaderFinds() {
        int conditionsSeen = 0;
        for (const char* name : {"PageControl3", "PageControl4"}) {
            auto* conditions = form->programPage()->findChild<QTabWidget*>(name);
            QVERIFY(conditions);
            const bool loop = QLatin1String(name) == QLatin1String("PageControl3");
            QWidget* page = nullptr;
            for (int t = 0; t < pc2->count(); ++t)
                if (pc2->widget(t)->isAncestorOf(conditions)) page = pc2->widget(t);
            QVERIFY(page);
            pc2->setCurrentWidget(page);
            for (int j = 0; j < conditions->count(); ++j) {
                // Brought to the front before composing. Each composition sets up a new program
                // first, and the caption check in CheckCondition would notice if another tab's
                // condition had been written instead.
                conditions->setCurrentIndex(j);
                QWidget* tab = conditions->widget(j);
                const QString caption = Caption(conditions, j);
                ++conditionsSeen;
                const QList<QComboBox*> boxes = CommandTabs::ValueBoxes(tab);
                EveryCombination(boxes, [&](const QStringList& chosen) {
                    const QStringList lines = ComposeOn(page, boxes, chosen);
                    // The loop gives four lines with its condition on index 2, at the end of the
                    // block; the branch gives five with the condition on index 1, at its head.
                    QCOMPARE(lines.size(), loop ? 4 : 5);
                    const std::string head = Read(lines[loop ? 2 : 1]);
                    const Keyword keyword = loop ? Keyword::Bis : Keyword::Dann;
                    const auto found = KeywordsOf(head);
                    QVERIFY2(std::find(found.begin(), found.end(), keyword) != found.end(), head.c_str());
                    CheckCondition(loop ? LoopConditionField(head) : IfConditionField(head), caption, chosen);
                    if (QTest::currentTestFailed()) qWarning() << name << caption << chosen << lines;
                });
                if (QTest::currentTestFailed()) return;
            }
        }
        // Counted over both blocks together, so a condition tab missing from either one is
        // noticed.
        QCOMPARE(conditionsSeen, 15);
    }

    // The names the command tabs offer are the reader's: every source name among a box's
    // items is read as that source.
    void everySourceNameOfferedIsTheReaders() {
        int names = 0;
        for (const QComboBox* box : form->programPage()->findChildren<QComboBox*>()) {
            for (const QString& item : Choices(box)) {
                const std::string upper = UpperCase(Cp(item));
                const auto sources = ValueSourcesIn(upper);
                // Items that name no source, such as signs and plain numbers, are none of this
                // test's business.
                if (sources.empty()) continue;
                ++names;
                // The name must equal the whole item, so an item with extra text around a source
                // name fails. The next line also demands the same capitals and small letters as in
                // the reader's spelling.
                QCOMPARE(std::string(SourceName(sources.back())), upper);
                QCOMPARE(std::string(SourceSpelling(sources.back())), Cp(item));
            }
        }
        // Keeps the test from passing on boxes that were empty or not found.
        QVERIFY(names > 20);
    }
};

QTEST_MAIN(CommandTabsRoundTripTest)
#include "command_tabs_round_trip_test.moc"

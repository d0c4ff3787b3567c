/*
 * Builds the tabs in which a program line is put together, and moves words out of their boxes and
 * back into them. The constructor walks two tables, one of plain commands and one of conditions,
 * and turns each entry into a page with up to two tagged combo boxes. Page pointers go into hash
 * tables as they are made, so TabOf and ConditionOf can later tell what a page is wherever it
 * stands. The static helpers find boxes by Tag alone and convert between Qt strings and the
 * Windows-1252 words that the program code works with.
 */
#include "app/pages/command_tabs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "program/syntax.h"
#include "widgets/text.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

// One value box of a tab, in table form. A fixed box takes only its listed items and ignores text.
// An editable one starts with text, which need not be an item: the Warte box lists 1.0 to 3.0 but
// starts with 2.
struct BoxSpec {
    const char* name = nullptr; // nullptr: the tab has no such box
    bool fixed = true;
    QStringList items;
    QString text; // initial text of an editable box
};

// One row of the command table. An empty box entry leaves the name null and so makes no box, as
// for Uhr Start, which has only its button and the example text.
struct CommandTabSpec {
    CommandTab id;
    const char* okName;
    const char* exampleName;
    const char* caption;
    BoxSpec box1;
    BoxSpec box2;
    const char* after; // label after the boxes, or nullptr
    QStringList example;
};

// The names of value sources as the reader spells them, in the order a box offers them.
QStringList Sources(std::initializer_list<ValueSource> sources) {
    QStringList names;
    for (const ValueSource source : sources) names << FromCp1252(std::string(SourceSpelling(source)));
    return names;
}

const QStringList kOutputs{"0", "1", "2", "3", "4", "5", "6", "7"};
const QStringList kCompare{"=", "<", ">"};
const QStringList kCompareTime{"=", ">", "<"};
const QStringList kSources = Sources({ValueSource::Zufallswert, ValueSource::AEingang, ValueSource::BEingang,
                                      ValueSource::CEingang, ValueSource::DEingang, ValueSource::Eingaenge});

QString Utf8(const char* s) { return QString::fromUtf8(s); }

QComboBox* MakeBox(QWidget* page, const BoxSpec& def, int tag) {
    auto* box = new QComboBox(page);
    box->setObjectName(def.name);
    box->setEditable(!def.fixed);
    box->addItems(def.items);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMaxVisibleItems(12);
    if (!def.fixed) {
        // Typed text is written as typed: no completion changing its case, no new items.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        // Must follow addItems: the first item added to an empty combo box becomes current and
        // puts its own text here, which would leave 1.0 instead of 2 for Warte.
        box->setEditText(def.text);
        box->setMinimumContentsLength(8);
    }
    // The Tag is all that ValueBoxes and FieldText know a box by; 1 goes to the first box of a
    // spec, 2 to the second.
    SetTag(box, tag);
    return box;
}

QLabel* MakeLabel(QWidget* page, const QString& text) {
    auto* label = new QLabel(text, page);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeOk(QWidget* page, const char* name) {
    auto* ok = new QPushButton("&OK", page);
    ok->setObjectName(name);
    ok->setAutoDefault(false);
    return ok;
}

} // namespace

// Fills pc2 from the front: the nine plain command tabs take positions 0 to 8, Wiederhole 9 and
// Wenn 10, and a tab that was there already ends up behind them. Pages are built without a parent
// and pass to the tab control on insertTab.
CommandTabs::CommandTabs(QTabWidget* pc2) : PageControl2(pc2) {
    const CommandTabSpec tabs[] = {
        {ctAusgang, "Button1", "Beispiel0", "Ausgang",
         {"CC0001", true, kOutputs + Sources({ValueSource::Zufallswert}), {}},
         {"CC0002", true, {"O", "I", "T"}, {}},
         nullptr,
         {"Beispiel:", "Ausgang 0 = O", "Ausgang Zufallswert = T"}},
        {ctAusgaenge, "Button2", "Beispiel1", "Ausgänge",
         {"CC0101", false,
          QStringList{"OIOI"} + Sources({ValueSource::Zahl, ValueSource::Zufallswert, ValueSource::Eingaenge,
                                         ValueSource::AEingang, ValueSource::BEingang}),
          "OIOI"},
         {},
         nullptr,
         {"Beispiel:", "Ausgänge = OIOI ", "Ausgänge = 15", "Ausgänge = Zahl"}},
        {ctZahl, "Button3", "Beispiel2", "Zahl",
         {"CC0301", true, {"=", "+", "-", "/", "*"}, {}},
         {"ComboBox2", false,
          Sources({ValueSource::Zufallswert, ValueSource::AEingang, ValueSource::BEingang, ValueSource::Eingaenge}),
          "255"},
         nullptr,
         {"Beispiel:", "Zahl = 255", "Zahl + 5", "Zahl / 2"}},
        {ctWarte, "Button4", "Beispiel3", "Warte",
         {"ComboBox1", false, {"1.0", "1.5", "2.0", "2.5", "3.0"}, "2"},
         {},
         "Sekunden",
         {"Beispiel:", "Warte 5 Sekunden", "Warte 2,5 Sekunden"}},
        {ctUhrStart, "Button5", "Beispiel4", "Uhr Start",
         {},
         {},
         nullptr,
         {"Startet die Zeitaufnahme (Interner Zeitgeber).", "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"}},
        {ctUhrStop, "Button6", "Beispiel5", "Uhr Stop", {}, {}, nullptr, {"Stoppt Zeitaufnahme.", "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"}},
        {ctNeuesBlatt, "Button7", "Beispiel6", "Neues Blatt", {}, {}, nullptr, {"Löscht das Ausgabefenster"}},
        {ctSignalTon, "Button8", "Beispiel7", "SignalTon", {}, {}, nullptr, {"Wiedergabe des Windows-Standard-Signals"}},
        {ctSchreibe, "Button9", "Beispiel8", "Schreibe",
         {"ComboBox3", false,
          Sources({ValueSource::Zahl, ValueSource::Zufallswert, ValueSource::Eingaenge, ValueSource::AEingang,
                   ValueSource::BEingang, ValueSource::CEingang, ValueSource::DEingang}),
          FromCp1252(std::string(SourceSpelling(ValueSource::Zeit)))},
         {},
         nullptr,
         {"Schreibt in das Ausgabefenster, z.B.:", "Schreibe Zeit", "Schreibe A-Eingang"}},
    };

    int index = 0;
    for (const auto& def : tabs) {
        auto* page = new QWidget;
        // Keyed by the page itself and not by its position, so other tabs may be added or moved
        // without changing what TabOf answers.
        pageIds.insert(page, def.id);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setHorizontalSpacing(6);
        auto* ok = MakeOk(page, def.okName);
        okButtons << ok;
        grid->addWidget(ok, 0, 0);
        int column = 1;
        // Only a named spec uses up a column. Zahl gets button, box, box in columns 0 to 2 and
        // leaves column at 3; Uhr Start leaves it at 1.
        for (const BoxSpec* b : {&def.box1, &def.box2}) {
            if (!b->name) continue;
            QComboBox* box = MakeBox(page, *b, b == &def.box1 ? 1 : 2);
            if (b->fixed) fixedLists << box;
            grid->addWidget(box, 0, column++);
        }
        if (def.after) grid->addWidget(MakeLabel(page, Utf8(def.after)), 0, column++);
        // The first free column takes the spare width, which keeps button and boxes together at
        // the left. The example below spans up to and including that column: for Warte, with its
        // box and label, column is 3 and the span 4.
        grid->setColumnStretch(column, 1);
        auto* example = MakeLabel(page, def.example.join('\n'));
        example->setObjectName(def.exampleName);
        example->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(example, 1, 0, 1, column + 1);
        grid->setRowStretch(1, 1);
        PageControl2->insertTab(index++, page, Utf8(def.caption));
    }

    struct ConditionSpec {
        ConditionTab id;
        const char* caption;
        BoxSpec box1;
        const char* between; // label between the two boxes, or nullptr
        BoxSpec box2;
        const char* after;
    };
    // Same tabs on both pages; names differ, and "Wenn" has no "Durchläufe".
    const auto conditions = [](bool repeat) -> std::vector<ConditionSpec> {
        std::vector<ConditionSpec> c = {
            {cdTastendruck, "Tastendruck", {}, nullptr, {}, nullptr},
            {cdZahl, "Zahl",
             {repeat ? "cf0101" : "CF01", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox5" : "ComboBox6", false, kSources, "255"},
             nullptr},
            {cdAEingang, "A-Eingang",
             {repeat ? "CF0201" : "CF02", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox7" : "ComboBox10", false, kSources, "255"},
             nullptr},
            {cdBEingang, "B-Eingang",
             {repeat ? "CF0301" : "CF03", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox9" : "ComboBox14", false, kSources, "255"},
             nullptr},
            {cdEingaenge, "Eingänge",
             {repeat ? "CF0601" : "CF06", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox15" : "ComboBox21", false, kSources, "255"},
             nullptr},
            {cdEingang, "Eingang", {repeat ? "CF0701" : "CF07", true, kOutputs, {}}, "=", {repeat ? "CF0702" : "CF11", true, {"O", "I"}, {}},
             nullptr},
            {cdZeit, "Zeit",
             {repeat ? "CF1001" : "CF10", true, kCompareTime, {}},
             nullptr,
             {repeat ? "CF1002" : "ComboBox28", false, {"3", "4", "5"}, repeat ? "3" : "2"},
             "Sekunden"},
        };
        if (repeat)
            c.push_back({cdDurchlaeufe, "Durchläufe",
                         {"CF1101", true, kCompareTime, {}},
                         nullptr,
                         {"ComboBox25", false, {"1", "2", "3", "4", "5", "6", "10"}, "10"},
                         nullptr});
        return c;
    };

    for (const bool repeat : {true, false}) {
        auto* page = new QWidget;
        pageIds.insert(page, repeat ? ctWiederhole : ctWenn);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        auto* ok = MakeOk(page, repeat ? "Button10" : "Button11");
        okButtons << ok;
        grid->addWidget(ok, 0, 0, Qt::AlignTop);
        auto* inner = new QTabWidget;
        inner->setObjectName(repeat ? "PageControl3" : "PageControl4");
        // Beside the "&OK" button seven or eight conditions need more than one row.
        auto* rows = new MultiLineTabs(inner, page);
        rows->setObjectName(repeat ? "PageControl3Rows" : "PageControl4Rows");
        grid->addWidget(rows, 0, 1);
        grid->setColumnStretch(1, 1);
        (repeat ? PageControl3 : PageControl4) = inner;

        for (const auto& def : conditions(repeat)) {
            auto* tab = new QWidget;
            conditionIds.insert(tab, def.id);
            auto* row = new QHBoxLayout(tab);
            row->setContentsMargins(6, 6, 6, 6);
            row->addWidget(MakeLabel(tab, Utf8(def.caption)));
            if (def.box1.name) {
                QComboBox* box = MakeBox(tab, def.box1, 1);
                // No test for fixed is needed, because every first box in the condition table is a
                // fixed list. An editable one added later would have to be tested as box2 is
                // below.
                fixedLists << box;
                row->addWidget(box);
            }
            if (def.between) row->addWidget(MakeLabel(tab, Utf8(def.between)));
            if (def.box2.name) {
                QComboBox* box = MakeBox(tab, def.box2, 2);
                if (def.box2.fixed) fixedLists << box;
                // Found by name and present only under Wiederhole, as the Zeit box of Wenn is
                // ComboBox28. It is editable and so not in fixedLists, yet it is reset along with
                // them.
                if (QLatin1String(def.box2.name) == QLatin1String("CF1002")) cf1002 = box;
                row->addWidget(box);
            }
            if (def.after) row->addWidget(MakeLabel(tab, Utf8(def.after)));
            row->addStretch(1);
            row->setAlignment(Qt::AlignTop);
            inner->addTab(tab, Utf8(def.caption));
        }
        PageControl2->insertTab(index++, page, repeat ? "Wiederhole" : "Wenn");
    }
}

std::optional<CommandTab> CommandTabs::TabOf(const QWidget* page) const {
    const auto it = pageIds.constFind(page);
    if (it == pageIds.constEnd()) return std::nullopt;
    return *it;
}

std::optional<ConditionTab> CommandTabs::ConditionOf(const QWidget* tab) const {
    const auto it = conditionIds.constFind(tab);
    if (it == conditionIds.constEnd()) return std::nullopt;
    return *it;
}

void CommandTabs::SetFixedListsToFirstItem() {
    for (QComboBox* box : fixedLists) box->setCurrentIndex(0);
    if (cf1002) {
        cf1002->setCurrentIndex(0);
        cf1002->setEditText(cf1002->itemText(0));
    }
}

QList<QComboBox*> CommandTabs::ValueBoxes(const QWidget* page) {
    QList<QComboBox*> boxes;
    // Direct children only: on Wiederhole and Wenn the boxes belong to the inner condition tabs,
    // so the outer page gives an empty list and the condition tab must be passed to reach them.
    for (QComboBox* box : page->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (Tag(box) > 0) boxes << box;
    // Callers match boxes to words by position, so the order must follow the Tags and not the
    // order in which the boxes are found.
    std::stable_sort(boxes.begin(), boxes.end(), [](QComboBox* a, QComboBox* b) { return Tag(a) < Tag(b); });
    return boxes;
}

// ProgramEditor asks for Tags 1 and 2 without knowing how many boxes the tab has; on Warte the
// second request gives an empty string.
std::string CommandTabs::FieldText(const QWidget* page, int tag) {
    for (QComboBox* box : ValueBoxes(page))
        if (Tag(box) == tag) return ToCp1252(box->currentText());
    return {};
}

void CommandTabs::ShowWord(QComboBox* box, const std::string& word) {
    const QString text = FromCp1252(word);
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    // MatchFixedString ignores case, so i selects I. Without a match findText gives -1, which
    // clears the selection, and FieldText then returns an empty string.
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

// Entry i describes tab i, so a tab number recalled from this list can go straight to
// setCurrentIndex. Wiederhole and Wenn are listed with 0 boxes, since ValueBoxes finds none
// directly on them.
std::vector<CommandTabFields> CommandTabs::TabFields() const {
    std::vector<CommandTabFields> fields;
    for (int i = 0; i < PageControl2->count(); ++i) {
        QString caption = PageControl2->tabText(i);
        // A mnemonic marker is not part of the caption the line is compared with.
        caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
        // A doubled sign stands for a real ampersand and is parked as a control character while
        // the single ones are dropped: &Ein && Aus becomes Ein & Aus.
        caption.remove('&');
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        fields.push_back({ToCp1252(caption), static_cast<int>(ValueBoxes(PageControl2->widget(i)).size())});
    }
    return fields;
}

} // namespace kelvara::gui

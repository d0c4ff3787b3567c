#include "app/pages/command_tabs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "widgets/text.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

struct BoxSpec {
    const char* name = nullptr; // nullptr: the tab has no such box
    bool fixed = true;
    QStringList items;
    QString text; // initial text of an editable box
};

struct CommandTabSpec {
    const char* caption;
    BoxSpec box1;
    BoxSpec box2;
    const char* after; // label after the boxes, or nullptr
    QStringList example;
};

const QStringList kOutputs{"0", "1", "2", "3", "4", "5", "6", "7"};
const QStringList kCompare{"=", "<", ">"};
const QStringList kCompareTime{"=", ">", "<"};
const QStringList kSources{"Zufallswert", "A-Eingang", "B-Eingang", "C-Eingang", "D-Eingang", "Eingänge"};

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
        box->setEditText(def.text);
        box->setMinimumContentsLength(8);
    }
    SetTag(box, tag);
    return box;
}

QLabel* MakeLabel(QWidget* page, const QString& text) {
    auto* label = new QLabel(text, page);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeOk(QWidget* page, int number) {
    auto* ok = new QPushButton("&OK", page);
    ok->setObjectName(QString("Button%1").arg(number));
    ok->setAutoDefault(false);
    return ok;
}

} // namespace

CommandTabs::CommandTabs(QTabWidget* pc2) : PageControl2(pc2) {
    const CommandTabSpec tabs[] = {
        {"Ausgang",
         {"CC0001", true, kOutputs + QStringList{"Zufallswert"}, {}},
         {"CC0002", true, {"O", "I", "T"}, {}},
         nullptr,
         {"Beispiel:", "Ausgang 0 = O", "Ausgang Zufallswert = T"}},
        {"Ausgänge",
         {"CC0101", false, {"OIOI", "Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang"}, "OIOI"},
         {},
         nullptr,
         {"Beispiel:", "Ausgänge = OIOI ", "Ausgänge = 15", "Ausgänge = Zahl"}},
        {"Zahl",
         {"CC0301", true, {"=", "+", "-", "/", "*"}, {}},
         {"ComboBox2", false, {"Zufallswert", "A-Eingang", "B-Eingang", "Eingänge"}, "255"},
         nullptr,
         {"Beispiel:", "Zahl = 255", "Zahl + 5", "Zahl / 2"}},
        {"Warte",
         {"ComboBox1", false, {"1.0", "1.5", "2.0", "2.5", "3.0"}, "2"},
         {},
         "Sekunden",
         {"Beispiel:", "Warte 5 Sekunden", "Warte 2,5 Sekunden"}},
        {"Uhr Start",
         {},
         {},
         nullptr,
         {"Startet die Zeitaufnahme (Interner Zeitgeber).", "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"}},
        {"Uhr Stop", {}, {}, nullptr, {"Stoppt Zeitaufnahme.", "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"}},
        {"Neues Blatt", {}, {}, nullptr, {"Löscht das Ausgabefenster"}},
        {"SignalTon", {}, {}, nullptr, {"Wiedergabe des Windows-Standard-Signals"}},
        {"Schreibe",
         {"ComboBox3", false, {"Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang", "C-Eingang", "D-Eingang"},
          "Zeit"},
         {},
         nullptr,
         {"Schreibt in das Ausgabefenster, z.B.:", "Schreibe Zeit", "Schreibe A-Eingang"}},
    };

    int index = 0;
    for (const auto& def : tabs) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setHorizontalSpacing(6);
        auto* ok = MakeOk(page, index + 1);
        okButtons << ok;
        grid->addWidget(ok, 0, 0);
        int column = 1;
        for (const BoxSpec* b : {&def.box1, &def.box2}) {
            if (!b->name) continue;
            QComboBox* box = MakeBox(page, *b, b == &def.box1 ? 1 : 2);
            if (b->fixed) fixedLists << box;
            grid->addWidget(box, 0, column++);
        }
        if (def.after) grid->addWidget(MakeLabel(page, Utf8(def.after)), 0, column++);
        grid->setColumnStretch(column, 1);
        auto* example = MakeLabel(page, def.example.join('\n'));
        example->setObjectName(QString("Beispiel%1").arg(index));
        example->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(example, 1, 0, 1, column + 1);
        grid->setRowStretch(1, 1);
        PageControl2->insertTab(index++, page, Utf8(def.caption));
    }

    struct ConditionSpec {
        const char* caption;
        BoxSpec box1;
        const char* between; // label between the two boxes, or nullptr
        BoxSpec box2;
        const char* after;
    };
    // Same tabs on both pages; names differ, and "Wenn" has no "Durchläufe".
    const auto conditions = [](bool repeat) -> std::vector<ConditionSpec> {
        std::vector<ConditionSpec> c = {
            {"Tastendruck", {}, nullptr, {}, nullptr},
            {"Zahl",
             {repeat ? "cf0101" : "CF01", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox5" : "ComboBox6", false, kSources, "255"},
             nullptr},
            {"A-Eingang",
             {repeat ? "CF0201" : "CF02", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox7" : "ComboBox10", false, kSources, "255"},
             nullptr},
            {"B-Eingang",
             {repeat ? "CF0301" : "CF03", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox9" : "ComboBox14", false, kSources, "255"},
             nullptr},
            {"Eingänge",
             {repeat ? "CF0601" : "CF06", true, kCompare, {}},
             nullptr,
             {repeat ? "ComboBox15" : "ComboBox21", false, kSources, "255"},
             nullptr},
            {"Eingang", {repeat ? "CF0701" : "CF07", true, kOutputs, {}}, "=", {repeat ? "CF0702" : "CF11", true, {"O", "I"}, {}},
             nullptr},
            {"Zeit",
             {repeat ? "CF1001" : "CF10", true, kCompareTime, {}},
             nullptr,
             {repeat ? "CF1002" : "ComboBox28", false, {"3", "4", "5"}, repeat ? "3" : "2"},
             "Sekunden"},
        };
        if (repeat)
            c.push_back({"Durchläufe",
                         {"CF1101", true, kCompareTime, {}},
                         nullptr,
                         {"ComboBox25", false, {"1", "2", "3", "4", "5", "6", "10"}, "10"},
                         nullptr});
        return c;
    };

    for (const bool repeat : {true, false}) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        auto* ok = MakeOk(page, index + 1);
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
            auto* row = new QHBoxLayout(tab);
            row->setContentsMargins(6, 6, 6, 6);
            row->addWidget(MakeLabel(tab, Utf8(def.caption)));
            if (def.box1.name) {
                QComboBox* box = MakeBox(tab, def.box1, 1);
                fixedLists << box;
                row->addWidget(box);
            }
            if (def.between) row->addWidget(MakeLabel(tab, Utf8(def.between)));
            if (def.box2.name) {
                QComboBox* box = MakeBox(tab, def.box2, 2);
                if (def.box2.fixed) fixedLists << box;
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

void CommandTabs::SetFixedListsToFirstItem() {
    for (QComboBox* box : fixedLists) box->setCurrentIndex(0);
    if (cf1002) {
        cf1002->setCurrentIndex(0);
        cf1002->setEditText(cf1002->itemText(0));
    }
}

QList<QComboBox*> CommandTabs::ValueBoxes(const QWidget* page) {
    QList<QComboBox*> boxes;
    for (QComboBox* box : page->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (Tag(box) > 0) boxes << box;
    std::stable_sort(boxes.begin(), boxes.end(), [](QComboBox* a, QComboBox* b) { return Tag(a) < Tag(b); });
    return boxes;
}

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
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

std::vector<CommandTabFields> CommandTabs::TabFields() const {
    std::vector<CommandTabFields> fields;
    for (int i = 0; i < PageControl2->count(); ++i) {
        QString caption = PageControl2->tabText(i);
        // A mnemonic marker is not part of the caption the line is compared with.
        caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
        caption.remove('&');
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        fields.push_back({ToCp1252(caption), static_cast<int>(ValueBoxes(PageControl2->widget(i)).size())});
    }
    return fields;
}

} // namespace kelvara::gui

#pragma once
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "program/syntax.h"

namespace kelvara {

// How a statement or a condition is written: its lead, then its fields with `between`
// after the first, then its tail; Windows-1252, in the editor's mixed case. The editor
// composes lines from these rows and the reader takes its columns from them.
struct TextLayout {
    std::string_view lead;
    int fields = 0;
    std::string_view between = {};
    std::string_view tail = {};
};

struct StatementLayout {
    Keyword keyword;
    TextLayout text;
};

// In the order of Keyword.
inline constexpr StatementLayout kStatementLayouts[] = {
    {Keyword::Ausgang, {"Ausgang ", 2, " = "}},
    {Keyword::Ausgaenge, {"Ausg\xE4nge = ", 1}},
    {Keyword::AAusgang, {"A-AUSGANG ", 2, " "}},
    {Keyword::BAusgang, {"B-AUSGANG ", 2, " "}},
    {Keyword::Steuerport, {"STEUERPORT = ", 1}},
    {Keyword::Zahl, {"Zahl ", 2, " "}},
    {Keyword::Warte, {"Warte ", 1, {}, " Sekunden"}},
    {Keyword::UhrStart, {"Uhr Start"}},
    {Keyword::UhrStop, {"Uhr Stop"}},
    {Keyword::NeuesBlatt, {"Neues Blatt"}},
    {Keyword::SignalTon, {"SignalTon"}},
    {Keyword::Schreibe, {"Schreibe ", 1}},
    {Keyword::Wiederhole, {"Wiederhole"}},
    {Keyword::Bis, {"Bis ", 1}},
    {Keyword::Dann, {"Wenn ", 1, {}, " Dann"}},
    {Keyword::Sonst, {"Sonst"}},
    {Keyword::EndeWenn, {"EndeWenn"}},
    {Keyword::Ende, {"ENDE."}},
};

constexpr const TextLayout& LayoutOf(Keyword keyword) {
    return kStatementLayouts[static_cast<size_t>(keyword)].text;
}

constexpr bool LayoutsInKeywordOrder() {
    for (size_t i = 0; i < std::size(kStatementLayouts); ++i)
        if (static_cast<size_t>(kStatementLayouts[i].keyword) != i) return false;
    return true;
}
static_assert(LayoutsInKeywordOrder());

// The reader's columns count on the stripped line, whose column 1 is the one blank of the
// indentation: the first field stands behind the lead.
constexpr size_t FirstFieldColumn(Keyword keyword) { return 2 + LayoutOf(keyword).lead.size(); }

// The second field, behind a first one of a single character (an operator, an output).
constexpr size_t SecondFieldColumn(Keyword keyword) {
    return FirstFieldColumn(keyword) + 1 + LayoutOf(keyword).between.size();
}

// "WARTE" and "DANN" read their field from the blank in front of it, which the number
// and the condition's words both skip.
constexpr size_t FieldFromBlankColumn(Keyword keyword) { return FirstFieldColumn(keyword) - 1; }

struct ConditionLayout {
    ConditionKind kind;
    TextLayout text;
};

// In the order of ConditionKind, None left out. A comparing condition's lead is the name
// of its source.
inline constexpr ConditionLayout kConditionLayouts[] = {
    {ConditionKind::Tastendruck, {"Tastendruck"}},
    {ConditionKind::Zahl, {"Zahl ", 2, " "}},
    {ConditionKind::AEingang, {"A-Eingang ", 2, " "}},
    {ConditionKind::BEingang, {"B-Eingang ", 2, " "}},
    {ConditionKind::CEingang, {"C-EINGANG ", 2, " "}},
    {ConditionKind::DEingang, {"D-EINGANG ", 2, " "}},
    {ConditionKind::Eingaenge, {"Eing\xE4nge ", 2, " "}},
    {ConditionKind::Eingang, {"Eingang ", 2, " = "}},
    {ConditionKind::Starttaster, {"STARTTASTER = ", 1}},
    {ConditionKind::Steuerport, {"STEUERPORT = ", 1}},
    {ConditionKind::Zeit, {"Zeit ", 2, " ", " Sekunden"}},
    {ConditionKind::Durchlaeufe, {"Durchl\xE4ufe ", 2, " "}},
};

constexpr const TextLayout& LayoutOf(ConditionKind kind) {
    return kConditionLayouts[static_cast<size_t>(kind) - 1].text;
}

constexpr bool ConditionLayoutsInKindOrder() {
    for (size_t i = 0; i < std::size(kConditionLayouts); ++i)
        if (static_cast<size_t>(kConditionLayouts[i].kind) != i + 1) return false;
    return true;
}
static_assert(ConditionLayoutsInKindOrder());

// The first word of a layout's text, without the blank behind it: "Ausgang", "Zeit".
constexpr std::string_view FirstWord(const TextLayout& layout) {
    return layout.lead.substr(0, layout.lead.find(' '));
}

// The text of a layout with its fields filled in; fields the layout has not are ignored.
inline std::string Compose(const TextLayout& layout, const std::string& first = {}, const std::string& second = {}) {
    std::string text(layout.lead);
    if (layout.fields >= 1) text += first;
    if (layout.fields >= 2) {
        text += layout.between;
        text += second;
    }
    text += layout.tail;
    return text;
}

} // namespace kelvara

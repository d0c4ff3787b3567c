/*
 * Turns the entries of command and condition tabs into program lines, edits the line list with
 * them, and reads a line back into a tab and its words. ComposeLine and ComposeCondition return an
 * empty string for a refused entry, and InsertLine and InsertBlock ignore empty text, so a refusal
 * leaves the list untouched. The list's current line is the shared state: each edit leaves it
 * where the next insertion should go.
 */
#include "program/editor.h"

#include "program/line_list.h"
#include "program/statement_layout.h"
#include "program/syntax.h"

namespace kelvara {

namespace {

// Leading zeros pass, so "007" counts as 7. Stopping as soon as the value exceeds 255 also keeps
// long digit strings from overflowing the int.
bool IsIntegerFrom1To255(const std::string& text) {
    if (text.empty()) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 255) return false;
    }
    return value >= 1;
}

// The line the next text goes before: the current one, but never "PROGRAMM". Without a
// current line the text goes before the last line, so that it still lands in the program.
int InsertionLine(const LineList& list) {
    int i = list.CurrentLine();
    if (i < 0 || i >= list.Count()) i = list.Count() - 1;
    if (i < 1) i = 1;
    return i;
}

void SelectOnly(LineList& list, int i) {
    list.ClearSelection();
    list.SetCurrentLine(i);
    list.SetSelected(i, true);
}

// What a command tab writes: the statement, the field that must be a valid value (0 for
// none), and whether the first field's commas become points.
struct TabLine {
    CommandTab tab;
    Keyword statement;
    int checkedField;
    bool pointsInFirst;
};

// ctWiederhole and ctWenn have no row, so ComposeLine returns nothing for them; InsertBlock writes
// their several lines.
constexpr TabLine kTabLines[] = {
    {ctAusgang, Keyword::Ausgang, 0, false},        {ctAusgaenge, Keyword::Ausgaenge, 1, false},
    {ctZahl, Keyword::Zahl, 2, false},              {ctWarte, Keyword::Warte, 0, true},
    {ctUhrStart, Keyword::UhrStart, 0, false},      {ctUhrStop, Keyword::UhrStop, 0, false},
    {ctNeuesBlatt, Keyword::NeuesBlatt, 0, false},  {ctSignalTon, Keyword::SignalTon, 0, false},
    {ctSchreibe, Keyword::Schreibe, 0, false},
};

struct TabCondition {
    ConditionTab tab;
    ConditionKind kind;
    int checkedField;
};

constexpr TabCondition kTabConditions[] = {
    {cdTastendruck, ConditionKind::Tastendruck, 0}, {cdZahl, ConditionKind::Zahl, 2},
    {cdAEingang, ConditionKind::AEingang, 2},       {cdBEingang, ConditionKind::BEingang, 2},
    {cdEingaenge, ConditionKind::Eingaenge, 2},     {cdEingang, ConditionKind::Eingang, 0},
    {cdZeit, ConditionKind::Zeit, 0},               {cdDurchlaeufe, ConditionKind::Durchlaeufe, 2},
};

bool FieldPasses(int checkedField, const std::string& t1, const std::string& t2) {
    if (checkedField == 1) return IsValidValue(t1);
    if (checkedField == 2) return IsValidValue(t2);
    return true;
}

} // namespace

// Case and commas are evened out in a copy for the test alone; the caller's text stays as typed.
// Zero needs its own test because the integer check starts at 1.
bool IsValidValue(const std::string& value) {
    const std::string v = UpperCase(CommasToPoints(value));
    if (v == "0") return true;
    for (const ValueSource s : kValueSources)
        if (v == SourceName(s)) return true;
    if (IsIntegerFrom1To255(v)) return true;
    return IsBitPattern(v);
}

std::string ComposeLine(int k, const std::string& t1, const std::string& t2) {
    for (const TabLine& t : kTabLines) {
        if (t.tab != k) continue;
        if (!FieldPasses(t.checkedField, t1, t2)) return {};
        // For ctWarte an entry of "0,5" is composed as "0.5"; other tabs pass their first field on
        // unchanged.
        return Compose(LayoutOf(t.statement), t.pointsInFirst ? CommasToPoints(t1) : t1, t2);
    }
    return {};
}

std::string ComposeCondition(int j, const std::string& t1, const std::string& t2) {
    for (const TabCondition& t : kTabConditions) {
        if (t.tab != j) continue;
        return FieldPasses(t.checkedField, t1, t2) ? Compose(LayoutOf(t.kind), t1, t2) : std::string();
    }
    return {};
}

// Line i is the one the new text will go before, so this must be read before inserting. If it has
// one tab and contains "Bis", the prefix is a blank and two tabs.
std::string IndentPrefix(const LineList& list, int i) {
    const std::string line = list.Line(i);
    int tabs = TabCount(line);
    // Before a block's closing line the new line belongs inside the block.
    if (Contains(line, "Bis")) ++tabs;
    if (Contains(line, "Sonst")) ++tabs;
    if (Contains(line, "EndeWenn")) ++tabs;
    std::string prefix = " ";
    prefix.append(static_cast<size_t>(tabs), '\t');
    return prefix;
}

void InsertLine(LineList& list, const std::string& text) {
    if (text.empty() || list.Count() < 1) return;
    const int i = InsertionLine(list);
    list.Insert(i, IndentPrefix(list, i) + text);
    // The line that was at i now stands at i + 1 and stays current, so statements inserted one
    // after another keep their order.
    SelectOnly(list, i + 1);
}

void InsertBlock(LineList& list, int kind, const std::string& condition) {
    if (condition.empty() || list.Count() < 1) return;
    if (kind != ctWiederhole && kind != ctWenn) return;
    const int i = InsertionLine(list);
    // Taken once, before the first insertion, so that the block's lines share one indentation.
    const std::string prefix = IndentPrefix(list, i);
    if (kind == ctWiederhole) {
        list.Insert(i, prefix + Compose(LayoutOf(Keyword::Wiederhole)));
        list.Insert(i + 1, prefix + Compose(LayoutOf(Keyword::Bis), condition));
    } else {
        list.Insert(i, prefix + Compose(LayoutOf(Keyword::Dann), condition));
        list.Insert(i + 1, prefix + Compose(LayoutOf(Keyword::Sonst)));
        list.Insert(i + 2, prefix + Compose(LayoutOf(Keyword::EndeWenn)));
    }
    // Selects the block's second line, Bis or Sonst, so that the next insertion lands inside the
    // block, before that line.
    SelectOnly(list, i + 1);
}

void NewProgram(LineList& list) {
    list.Clear();
    list.Add("PROGRAMM");
    list.Add("ENDE.");
    SelectOnly(list, 1);
}

void DeleteLines(LineList& list) {
    // From the bottom up, so that the lines still to be looked at keep their numbers.
    int deleted = 0;
    int after = -1; // the line below the bottom-most deleted one, numbered as before
    // The bounds leave out the first and last lines, so the program's frame survives even when
    // selected.
    for (int i = list.Count() - 2; i >= 1; --i) {
        if (!list.IsSelected(i)) continue;
        if (after < 0) after = i + 1;
        list.Delete(i);
        ++deleted;
    }
    if (deleted == 0) return;
    const int next = after - deleted;
    list.ClearSelection();
    list.SetCurrentLine(next);
    list.SetSelected(next, true);
}

LineRecall RecallLine(const std::string& line, const std::vector<CommandTabFields>& tabs) {
    LineRecall out;
    size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
    const std::string text = UpperCase(line.substr(start));

    // The first caption that begins the line wins, so the order of the tabs matters when one
    // caption is the start of another.
    for (size_t t = 0; t < tabs.size(); ++t) {
        const std::string caption = UpperCase(tabs[t].caption);
        if (!caption.empty() && text.compare(0, caption.size(), caption) == 0) {
            out.tab = static_cast<int>(t);
            break;
        }
    }
    if (out.tab < 0) return out;

    const size_t firstBlank = text.find(' ');
    const size_t lastBlank = text.rfind(' ');
    // Words come from the upper-cased text. In "WARTE 10 S" second is "10" and last is "S"; with a
    // single blank both are the same word, and without one last is the whole text and second stays
    // empty.
    const std::string last = lastBlank == std::string::npos ? text : text.substr(lastBlank + 1);
    std::string second;
    if (firstBlank != std::string::npos) {
        const size_t next = text.find(' ', firstBlank + 1);
        second = text.substr(firstBlank + 1, next == std::string::npos ? std::string::npos : next - firstBlank - 1);
    }

    const CommandTabFields& tab = tabs[static_cast<size_t>(out.tab)];
    if (tab.valueBoxes == 1) {
        out.words.push_back(UpperCase(tab.caption) == "WARTE" ? second : last);
    } else if (tab.valueBoxes >= 2) {
        out.words.push_back(second);
        out.words.push_back(last);
    }
    return out;
}

} // namespace kelvara

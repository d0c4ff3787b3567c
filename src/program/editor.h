#pragma once
#include <string>
#include <vector>

namespace kelvara {

class LineList;

// The command tabs of the program page, by identity: the window places them, so a tab
// added there renumbers none of these.
enum CommandTab {
    ctAusgang = 0,
    ctAusgaenge = 1,
    ctZahl = 2,
    ctWarte = 3,
    ctUhrStart = 4,
    ctUhrStop = 5,
    ctNeuesBlatt = 6,
    ctSignalTon = 7,
    ctSchreibe = 8,
    ctWiederhole = 9,
    ctWenn = 10,
    ctRun = 11,
};

// The condition tabs on the pages "Wiederhole" and "Wenn", by identity.
enum ConditionTab {
    cdTastendruck = 0,
    cdZahl = 1,
    cdAEingang = 2,
    cdBEingang = 3,
    cdEingaenge = 4,
    cdEingang = 5,
    cdZeit = 6,
    cdDurchlaeufe = 7,
};

// Whether a value may be written: a source name, "0", an integer 1..255, or a pattern of
// O, I, T and X (the empty text counts as one). Commas count as points.
bool IsValidValue(const std::string& value);

// The statement text of command tab k ("Ausgang" to "Schreibe") from its first and second
// field; empty when the tab writes nothing or a value fails its check. Values are written
// as typed.
std::string ComposeLine(int k, const std::string& t1, const std::string& t2);

// The condition of condition tab j from its fields; empty when a value fails its check.
std::string ComposeCondition(int j, const std::string& t1, const std::string& t2);

// One blank and the tabs that a line inserted before line i needs to sit at its place.
std::string IndentPrefix(const LineList& list, int i);

// Inserts the text before the current line (never before line 0), indented for its place,
// and selects the line it was inserted before.
void InsertLine(LineList& list, const std::string& text);

// Inserts a "Wiederhole" (ctWiederhole) or "Wenn" (ctWenn) block with its condition before the
// current line and selects its "Bis" or "Sonst" line, where the inner lines belong.
void InsertBlock(LineList& list, int kind, const std::string& condition);

// A new program: "PROGRAMM" and "ENDE.", the latter current and selected.
void NewProgram(LineList& list);

// Deletes every selected line but the first and the last of the program, and selects the
// line after the lowest one deleted.
void DeleteLines(LineList& list);

// What a double click on a line brings up: the tab whose caption starts the line, and the
// words its value boxes receive (none, one for the Tag 1 box, or one for each box).
struct LineRecall {
    int tab = -1;
    std::vector<std::string> words;
};

struct CommandTabFields {
    std::string caption; // as the tab shows it, Windows-1252
    int valueBoxes = 0;  // the tab's own controls with a Tag above 0
};

LineRecall RecallLine(const std::string& line, const std::vector<CommandTabFields>& tabs);

} // namespace kelvara

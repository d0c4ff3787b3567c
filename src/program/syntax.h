#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvara {

// The text of a program line as the interpreter reads it. All text is Windows-1252
// bytes; positions are 1-based, as the fields of a statement are counted.

// Upper-cases the letters a to z only; "ä" (0xE4) and every other byte stay.
std::string UpperCase(const std::string& line);

// Drops the leading whitespace (bytes up to 32) except its last byte, so a written line
// keeps exactly one character in front of its statement.
std::string StripIndentation(const std::string& line);

// Number of tab characters anywhere in the line.
int TabCount(const std::string& line);

bool Contains(const std::string& text, const char* word);

// 1-based position of the first occurrence of word in text, 0 when absent.
size_t Pos(const std::string& text, const char* word);

// Up to count bytes from the 1-based position from; empty when the text is shorter.
std::string Field(const std::string& text, size_t from, size_t count = std::string::npos);

// The byte at a 1-based position, or nothing when the text is too short to hold it.
std::optional<char> CharAt(const std::string& text, size_t position);

// Statement keywords in the order in which a line's statements run.
enum class Keyword {
    Ausgang,     // one output, not in a line that holds "A-AUSGANG" or "B-AUSGANG"
    Ausgaenge,   // the output byte
    AAusgang,
    BAusgang,
    Steuerport,
    Zahl,
    Warte,
    UhrStart,
    UhrStop,
    NeuesBlatt,
    SignalTon,
    Schreibe,
    Wiederhole,
    Bis,
    Dann,
    Sonst,
    EndeWenn,
    Ende,
};

// The keywords that an upper-cased line holds, in running order.
std::vector<Keyword> KeywordsOf(const std::string& upperLine);

// The kind of a condition, decided by the first word that holds its keyword.
enum class ConditionKind {
    None, // no known first word: the condition is false
    Tastendruck,
    Zahl,
    AEingang,
    BEingang,
    CEingang,
    DEingang,
    Eingaenge,
    Eingang,
    Starttaster,
    Steuerport,
    Zeit,
    Durchlaeufe,
};

ConditionKind ConditionKindOf(const std::string& firstWord);

// Splits a condition at blanks (code 32 only) into at most four words; what follows
// the fourth word is ignored. Missing words are empty.
struct ConditionWords {
    std::string word[4];
};
ConditionWords SplitCondition(const std::string& condition);

// Every byte is O, I, T or X; the empty text counts as a pattern too.
bool IsBitPattern(const std::string& text);

// The whole text is a decimal integer with an optional sign that fits in 32 bits.
std::optional<int32_t> ParseDecimalInteger(const std::string& text);

// A decimal number with a point: optional leading blanks, an optional sign, digits
// with an optional fraction and exponent. The user's locale plays no part.
std::optional<double> ParseDecimalNumber(const std::string& text);

} // namespace kelvara

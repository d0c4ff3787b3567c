#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara {

// The text of a program line as the interpreter reads it. All text is Windows-1252
// bytes; positions are 1-based, as the fields of a statement are counted.

// Upper-cases the letters a to z only; "ä" (0xE4) and every other byte stay.
std::string UpperCase(const std::string& line);

// Drops the leading whitespace (bytes up to 32) except its last byte, so a written line
// keeps exactly one character in front of its statement.
std::string StripIndentation(const std::string& line);

// Decimal commas become points: a number is always written and read with a point.
std::string CommasToPoints(std::string text);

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

// The text a keyword is found by, as KeywordsOf looks for it.
const char* KeywordText(Keyword keyword);

// Fields of a statement, read from its stripped, upper-cased line at the positions where
// the editor writes them. A field that the line is too short for is empty.

// "AUSGANG": the output number.
std::optional<char> OutputNumberField(const std::string& line);

// "AUSGANG", and the conditions "STARTTASTER" and "STEUERPORT": the character two
// positions after the first "=" (after position 0 when the text has none).
std::optional<char> CharAfterEquals(const std::string& text);

// "AUSGäNGE": the value.
std::string OutputByteValueField(const std::string& line);

// "ZAHL" and the analog outputs "A-AUSGANG" and "B-AUSGANG": the column of the operator,
// the operator, and the value that follows it.
size_t ArithmeticOperatorColumn(Keyword statement);
std::optional<char> ArithmeticOperatorField(const std::string& line, Keyword statement);
std::string ArithmeticValueField(const std::string& line, Keyword statement);

// "STEUERPORT": the value.
std::optional<char> ControlPortValueField(const std::string& line);

// "WARTE": the seconds as written, up to the blank in front of "SEKUNDEN"; nothing when
// the line has no "SEKUNDEN" with room for seconds before it.
std::optional<std::string> WaitSecondsField(const std::string& line);

// "SCHREIBE": the text.
std::string WriteTextField(const std::string& line);

// "BIS": the condition.
std::string LoopConditionField(const std::string& line);

// "DANN": the condition, without the blank and "DANN" at its end.
std::string IfConditionField(const std::string& line);

// What a source name in a value or in the text of "Schreibe" stands for.
enum class ValueSource {
    Zahl,
    AEingang,
    BEingang,
    CEingang,
    DEingang,
    Eingaenge,
    Zufallswert,
    Zeit,        // "Schreibe" only
    Durchlaeufe, // "Schreibe" only
};

// The source's name in capitals, as the reader compares it: "A-EINGANG".
std::string_view SourceName(ValueSource source);

// The source's name as the editor writes it and the command tabs offer it: "A-Eingang".
std::string_view SourceSpelling(ValueSource source);

// The sources a value may name: all but those of "Schreibe" only.
inline constexpr ValueSource kValueSources[] = {
    ValueSource::Zahl,     ValueSource::AEingang,  ValueSource::BEingang,    ValueSource::CEingang,
    ValueSource::DEingang, ValueSource::Eingaenge, ValueSource::Zufallswert,
};

// The sources whose names a value holds, in the order in which a value is made of them:
// a later one replaces an earlier one.
std::vector<ValueSource> ValueSourcesIn(const std::string& value);

// The source name that begins at the 0-based index of a "Schreibe" text, if any.
struct SourceWord {
    ValueSource source;
    size_t length;
};
std::optional<SourceWord> SourceWordAt(const std::string& text, size_t index);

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

// The source on the left of a comparing condition; nothing for the other kinds.
std::optional<ValueSource> ComparedSource(ConditionKind kind);

// Splits a condition at blanks (code 32 only) into at most four words; what follows
// the fourth word is ignored. Missing words are empty.
struct ConditionWords {
    std::string word[4];

    const std::string& Source() const { return word[0]; }
    // The comparison sign: the first character of the second word, '\0' when missing.
    char Sign() const { return FirstChar(word[1]); }
    const std::string& Value() const { return word[2]; }
    // "EINGANG": the input number and the letter that it is tested for.
    const std::string& InputNumber() const { return word[1]; }
    char InputLetter() const { return FirstChar(word[3]); }

private:
    static char FirstChar(const std::string& w) { return w.empty() ? '\0' : w[0]; }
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

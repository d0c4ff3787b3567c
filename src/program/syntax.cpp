/*
 * Takes a program line apart by column and turns the pieces into keywords, value sources,
 * conditions and numbers. The line is stripped and upper-cased first; KeywordsOf then finds its
 * statements, and the field readers cut the operands out at columns taken from the statement
 * layouts, so those columns hold only for a line in that form. Conditions are split by
 * SplitCondition and classed by ConditionKindOf, and number texts end in the two Parse functions.
 * Field positions are 1-based, with 0 for a word not found; Pos, Field and CharAt translate
 * between them and string indexes. The lookup tables are constant, so calls leave no state behind.
 */
#include "program/syntax.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "program/statement_layout.h"

namespace kelvara {

// Compares against plain letter ranges instead of asking the C library, so the locale cannot
// change the result. "ä" keeps its byte 0xE4, which is why the capital names below are spelt with
// it.
std::string UpperCase(const std::string& line) {
    std::string out = line;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string StripIndentation(const std::string& line) {
    // Counts the leading whitespace. The cast to unsigned matters where char is signed: 0xE4 would
    // be negative there and count as whitespace.
    size_t i = 0;
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
    // Starting at i - 1 keeps the last whitespace byte: two tabs before "Warte" give i = 2 and
    // leave one tab. An unindented line comes back unchanged, and i == 0 must be caught because i
    // - 1 would wrap around.
    return i == 0 ? line : line.substr(i - 1);
}

std::string CommasToPoints(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

int TabCount(const std::string& line) {
    int n = 0;
    for (char c : line)
        if (c == '\t') ++n;
    return n;
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Since 0 means absent, a caller can test or add to the result without handling npos.
size_t Pos(const std::string& text, const char* word) {
    const size_t at = text.find(word);
    return at == std::string::npos ? 0 : at + 1;
}

std::string Field(const std::string& text, size_t from, size_t count) {
    // Position 0 is read as 1 with count unchanged; without this, from - 1 would wrap around.
    if (from < 1) from = 1;
    // substr throws when it starts beyond the end, so a short line is answered with an empty field
    // here.
    if (from > text.size()) return {};
    return text.substr(from - 1, count);
}

std::optional<char> CharAt(const std::string& text, size_t position) {
    if (position < 1 || position > text.size()) return std::nullopt;
    return text[position - 1];
}

namespace {

// The order of the rows is the order in which KeywordsOf reports statements, so moving a row
// changes the running order. The point in "ENDE." keeps it from matching inside "ENDEWENN".
const struct {
    Keyword keyword;
    const char* text;
} kKeywords[] = {
    {Keyword::Ausgang, "AUSGANG"},
    {Keyword::Ausgaenge, "AUSG\xE4NGE"},
    {Keyword::AAusgang, "A-AUSGANG"},
    {Keyword::BAusgang, "B-AUSGANG"},
    {Keyword::Steuerport, "STEUERPORT"},
    {Keyword::Zahl, "ZAHL"},
    {Keyword::Warte, "WARTE"},
    {Keyword::UhrStart, "UHR START"},
    {Keyword::UhrStop, "UHR STOP"},
    {Keyword::NeuesBlatt, "NEUES BLATT"},
    {Keyword::SignalTon, "SIGNALTON"},
    {Keyword::Schreibe, "SCHREIBE"},
    {Keyword::Wiederhole, "WIEDERHOLE"},
    {Keyword::Bis, "BIS"},
    {Keyword::Dann, "DANN"},
    {Keyword::Sonst, "SONST"},
    {Keyword::EndeWenn, "ENDEWENN"},
    {Keyword::Ende, "ENDE."},
};

// Values are read up to this many bytes, the text of "Schreibe" and a loop's condition
// up to theirs.
constexpr size_t kValueLength = 11;
constexpr size_t kWriteTextLength = 100;
constexpr size_t kLoopConditionLength = 255;

// The distance from an "=" to the value behind it, as an output writes it; the start
// button's and the control port's conditions are read the same way.
constexpr std::string_view kEquals = LayoutOf(Keyword::Ausgang).between;
// Counts from the sign itself to the first byte behind the separator: for " = " that is 3 - 1 = 2.
constexpr size_t kSignToValue = kEquals.size() - kEquals.find('=');

} // namespace

const char* KeywordText(Keyword keyword) {
    for (const auto& k : kKeywords)
        if (k.keyword == keyword) return k.text;
    return "";
}

// Searches for substrings and returns table order, not the order within the line. Each keyword
// appears at most once, however often the line holds it.
std::vector<Keyword> KeywordsOf(const std::string& s) {
    const bool analogOutput = Contains(s, KeywordText(Keyword::AAusgang)) || Contains(s, KeywordText(Keyword::BAusgang));
    std::vector<Keyword> found;
    for (const auto& k : kKeywords) {
        if (!Contains(s, k.text)) continue;
        // "A-AUSGANG" contains "AUSGANG" as well, so without this test an analog output would also
        // run as a single output.
        if (k.keyword == Keyword::Ausgang && analogOutput) continue;
        found.push_back(k.keyword);
    }
    return found;
}

std::optional<char> OutputNumberField(const std::string& line) {
    return CharAt(line, FirstFieldColumn(Keyword::Ausgang));
}

// In "STARTTASTER = X" the sign is at position 13, so a distance of 2 reads position 15, the X.
std::optional<char> CharAfterEquals(const std::string& text) { return CharAt(text, Pos(text, "=") + kSignToValue); }

// Cut off after kValueLength bytes; what stands behind them is not read.
std::string OutputByteValueField(const std::string& line) {
    return Field(line, FirstFieldColumn(Keyword::Ausgaenge), kValueLength);
}

size_t ArithmeticOperatorColumn(Keyword statement) { return FirstFieldColumn(statement); }

std::optional<char> ArithmeticOperatorField(const std::string& line, Keyword statement) {
    return CharAt(line, ArithmeticOperatorColumn(statement));
}

// The value is the statement's second field, the operator being the first, and is limited to
// kValueLength bytes like the output byte's.
std::string ArithmeticValueField(const std::string& line, Keyword statement) {
    return Field(line, SecondFieldColumn(statement), kValueLength);
}

std::optional<char> ControlPortValueField(const std::string& line) {
    return CharAt(line, FirstFieldColumn(Keyword::Steuerport));
}

std::optional<std::string> WaitSecondsField(const std::string& line) {
    constexpr size_t from = FieldFromBlankColumn(Keyword::Warte);
    // The unit's word, behind the blank that ends the seconds.
    static const std::string unitWord = UpperCase(std::string(LayoutOf(Keyword::Warte).tail.substr(1)));
    const size_t unit = Pos(line, unitWord.c_str());
    // The seconds need at least one byte and the unit a blank before it, hence from + 2. Pos gives
    // 0 for a missing unit, which this test rejects too, so the subtraction below cannot wrap
    // around.
    if (unit < from + 2) return std::nullopt;
    // Takes the columns from to unit - 2, leaving out the blank at unit - 1. With unit = from + 5
    // the length is 4.
    return line.substr(from - 1, unit - 2 - (from - 1));
}

std::string WriteTextField(const std::string& line) {
    return Field(line, FirstFieldColumn(Keyword::Schreibe), kWriteTextLength);
}

std::string LoopConditionField(const std::string& line) {
    return Field(line, FirstFieldColumn(Keyword::Bis), kLoopConditionLength);
}

// Cuts the tail off by its length without looking for it, so the line has to end with it. "ZAHL >
// 5 DANN" has 13 bytes; less the 5 of " DANN", "ZAHL > 5" remains.
std::string IfConditionField(const std::string& line) {
    std::string condition = Field(line, FieldFromBlankColumn(Keyword::Dann));
    const size_t end = LayoutOf(Keyword::Dann).tail.size();
    // A field no longer than the tail becomes empty; the unsigned difference would otherwise wrap
    // to a huge size.
    condition.resize(condition.size() > end ? condition.size() - end : 0);
    return condition;
}

namespace {

constexpr char UpperCaseOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares byte by byte at compile time, with the same a to z rule as UpperCase.
constexpr bool IsUpperCaseOf(std::string_view capitals, std::string_view written) {
    if (capitals.size() != written.size()) return false;
    for (size_t i = 0; i < written.size(); ++i)
        if (capitals[i] != UpperCaseOf(written[i])) return false;
    return true;
}

// In the order of ValueSource, which is the order in which "Schreibe" looks for them.
constexpr struct {
    std::string_view written;
    std::string_view capitals;
} kSourceNames[] = {
    {"Zahl", "ZAHL"},
    {"A-Eingang", "A-EINGANG"},
    {"B-Eingang", "B-EINGANG"},
    {"C-Eingang", "C-EINGANG"},
    {"D-Eingang", "D-EINGANG"},
    {"Eing\xE4nge", "EING\xE4NGE"},
    {"Zufallswert", "ZUFALLSWERT"},
    {"Zeit", "ZEIT"},
    {"Durchl\xE4ufe", "DURCHL\xE4UFE"},
};

constexpr bool SourceNamesAgree() {
    for (const auto& name : kSourceNames)
        if (!IsUpperCaseOf(name.capitals, name.written)) return false;
    return true;
}
// The two spellings are typed separately, so a slip in one of them stops the build instead of
// making a name the reader never finds.
static_assert(SourceNamesAgree());

} // namespace

// The enum value is the index into kSourceNames, so both must keep the same order. The view points
// into a string literal and stays valid.
std::string_view SourceName(ValueSource source) { return kSourceNames[static_cast<size_t>(source)].capitals; }

std::string_view SourceSpelling(ValueSource source) { return kSourceNames[static_cast<size_t>(source)].written; }

std::vector<ValueSource> ValueSourcesIn(const std::string& value) {
    // Differs from the enum's order: Eingaenge comes after Zufallswert and so wins when a value
    // names both.
    static constexpr ValueSource kOrder[] = {
        ValueSource::Zahl,     ValueSource::AEingang,    ValueSource::BEingang,  ValueSource::CEingang,
        ValueSource::DEingang, ValueSource::Zufallswert, ValueSource::Eingaenge,
    };
    std::vector<ValueSource> found;
    for (const ValueSource source : kOrder)
        if (value.find(SourceName(source)) != std::string::npos) found.push_back(source);
    return found;
}

// The index must not exceed the text's length, or compare throws. Near the end compare sees fewer
// bytes than the name has and reports no match. The row number becomes the source.
std::optional<SourceWord> SourceWordAt(const std::string& text, size_t index) {
    for (size_t i = 0; i < std::size(kSourceNames); ++i) {
        const std::string_view name = kSourceNames[i].capitals;
        if (text.compare(index, name.size(), name) == 0) return SourceWord{static_cast<ValueSource>(i), name.size()};
    }
    return std::nullopt;
}

ConditionKind ConditionKindOf(const std::string& w) {
    // The keywords are the capitals of the conditions' first words, looked up in the
    // order of ConditionKind.
    static const auto keywords = [] {
        std::vector<std::pair<ConditionKind, std::string>> k;
        for (const auto& c : kConditionLayouts) k.emplace_back(c.kind, UpperCase(std::string(FirstWord(c.text))));
        return k;
    }();
    // The first match wins, and the order matters because "A-EINGANG" also contains "EINGANG": the
    // specific inputs have to be tried before the plain one.
    for (const auto& [kind, text] : keywords)
        if (Contains(w, text.c_str())) return kind;
    return ConditionKind::None;
}

std::optional<ValueSource> ComparedSource(ConditionKind kind) {
    switch (kind) {
    case ConditionKind::Zahl: return ValueSource::Zahl;
    case ConditionKind::AEingang: return ValueSource::AEingang;
    case ConditionKind::BEingang: return ValueSource::BEingang;
    case ConditionKind::CEingang: return ValueSource::CEingang;
    case ConditionKind::DEingang: return ValueSource::DEingang;
    case ConditionKind::Eingaenge: return ValueSource::Eingaenge;
    default: return std::nullopt;
    }
}

// Runs of blanks count as one separator, and leading blanks are skipped. Once the text is used up,
// start equals its size, which substr accepts, so the remaining words become empty.
ConditionWords SplitCondition(const std::string& condition) {
    ConditionWords out;
    size_t i = 0;
    for (auto& word : out.word) {
        while (i < condition.size() && condition[i] == ' ') ++i;
        const size_t start = i;
        while (i < condition.size() && condition[i] != ' ') ++i;
        word = condition.substr(start, i - start);
    }
    return out;
}

bool IsBitPattern(const std::string& text) {
    for (char c : text)
        if (c != 'O' && c != 'I' && c != 'T' && c != 'X') return false;
    return true;
}

std::optional<int32_t> ParseDecimalInteger(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // Rejects the empty text and a lone sign.
    if (first == last) return std::nullopt;
    int64_t value = 0;
    for (const char* p = first; p != last; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        value = value * 10 + (*p - '0');
        // Allows one more than the largest int32_t, because "-2147483648" is collected without its
        // sign. Checking after each digit also keeps the int64_t from overflowing on long texts.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Now that the sign is known, "2147483648" without a minus is turned away here.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> ParseDecimalNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Check the shape first: from_chars would accept "inf", "nan" and hex forms.
    size_t j = i, digits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++digits;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++digits;
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    if (digits == 0) return std::nullopt;
    if (j < text.size() && (text[j] == 'E' || text[j] == 'e')) {
        size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        size_t expDigits = 0;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k, ++expDigits;
        if (expDigits == 0) return std::nullopt;
        j = k;
    }
    // Whatever follows the number, even a blank or a decimal comma, makes the text invalid.
    if (j != text.size()) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + j, value);
    // A well-formed number can still fail here when it is out of range for a double, such as
    // "1E999".
    if (result.ec != std::errc() || result.ptr != text.data() + j) return std::nullopt;
    return negative ? -value : value;
}

} // namespace kelvara

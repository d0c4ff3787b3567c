/*
 * Reads delimited text into columns of doubles, finding the separator and the decimal mark by
 * itself. ReadPlainTable walks the bytes line by line, picks a separator with SeparatorOf, splits
 * with Fields and converts each field with Parse. The first line that holds a number fixes the
 * separator and the column count for the rest, and the first line that breaks a rule ends the
 * reading with its line number. ParseTableNumber offers the same number grammar for a single text.
 */
#include "analysis/plain_table.h"

#include <charconv>
#include <cmath>

namespace kelvara {

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// ' ' stands for any run of blanks and tabs.
char SeparatorOf(const std::string& line) {
    // The comma comes last because it may be a decimal mark: "1,5;2,5" splits at ';' into 1,5 and
    // 2,5. A tab goes before a blank so that names such as "U in V" stay whole.
    if (line.find(';') != std::string::npos) return ';';
    if (line.find('\t') != std::string::npos) return '\t';
    if (line.find(' ') != std::string::npos) return ' ';
    return ',';
}

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    if (separator == ' ') {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const size_t from = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > from) fields.push_back(line.substr(from, i - from));
        }
        return fields;
    }
    size_t from = 0;
    // Two separators in a row give an empty field, so "1;;3" has three fields and later fails as
    // not a number instead of shifting the columns.
    for (;;) {
        const size_t at = line.find(separator, from);
        fields.push_back(Trimmed(line.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

// Which way a number fails, for the message.
enum class Parsed { Number, NotANumber, OutOfRange };

Parsed Parse(const std::string& text, double& out, bool commaAllowed) {
    std::string plain;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        // A leading '+' is dropped, as std::from_chars accepts it only in an exponent: "+1,5e+3"
        // becomes "1.5e+3".
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool digits = false, mark = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if ((c == '.' || (c == ',' && commaAllowed)) && !mark) {
            mark = true;
            plain += '.';
        } else {
            break;
        }
    }
    // Rejects "nan", "inf", an empty field and a lone sign or mark.
    if (!digits) return Parsed::NotANumber;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
        bool exponent = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            plain += text[i];
            exponent = true;
        }
        if (!exponent) return Parsed::NotANumber;
    }
    if (i != text.size()) return Parsed::NotANumber;
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Covers both ends: 1e999 is too large and 1e-999 too small for a double.
    if (ec == std::errc::result_out_of_range) return Parsed::OutOfRange;
    if (ec != std::errc() || end != plain.data() + plain.size()) return Parsed::NotANumber;
    if (!std::isfinite(value)) return Parsed::OutOfRange;
    out = value;
    return Parsed::Number;
}

} // namespace

bool ParseTableNumber(const std::string& text, double& out, bool commaAllowed) {
    return Parse(Trimmed(text), out, commaAllowed) == Parsed::Number;
}

Result<PlainTable> ReadPlainTable(const std::string& bytes) {
    const auto fail = [](int line, const std::string& why) {
        return Status::Failed("Zeile " + std::to_string(line) + ": " + why);
    };
    PlainTable t;
    char separator = 0;
    bool firstLine = true;
    int lineNo = 0;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        // After a last line without a newline this is size + 1, which ends the loop.
        from = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark would otherwise cling to the first field and keep it from being
        // a number.
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.find('\0') != std::string::npos) return fail(lineNo, "keine Textdatei");

        const char sep = separator ? separator : SeparatorOf(line);
        const std::vector<std::string> fields = Fields(line, sep);
        std::vector<double> row(fields.size());
        size_t bad = fields.size(), numbers = 0;
        Parsed why = Parsed::Number;
        for (size_t c = 0; c < fields.size(); ++c) {
            const Parsed p = Parse(fields[c], row[c], sep != ',');
            if (p == Parsed::Number) ++numbers;
            else if (bad == fields.size()) bad = c, why = p;
        }
        // One number is enough to make the line data: "t;U" gives names, while "1;U" is a row and
        // fails at U.
        if (firstLine && numbers == 0) {
            // Column names; the numbers below decide the separator.
            t.Names = fields;
            firstLine = false;
            continue;
        }
        firstLine = false;
        if (!separator) {
            if (fields.size() < 2)
                return fail(lineNo, "nur eine Spalte: nötig sind x und mindestens ein Messwert");
            separator = sep;
            t.Columns.resize(fields.size());
        }
        if (fields.size() != t.Columns.size())
            return fail(lineNo, std::to_string(fields.size()) + " Spalten statt " + std::to_string(t.Columns.size()));
        if (bad < fields.size()) {
            std::string shown = fields[bad];
            if (shown.size() > 40) {
                // Steps back from a UTF-8 continuation byte: if a two-byte letter fills bytes 39
                // and 40, the cut moves from 40 to 39.
                size_t cut = 40;
                while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
                shown = shown.substr(0, cut) + "…";
            }
            if (why == Parsed::OutOfRange) return fail(lineNo, "Zahl außerhalb des Bereichs: „" + shown + "“");
            return fail(lineNo, "keine Zahl: „" + shown + "“");
        }
        // Nothing is appended until the whole row has passed, which keeps the columns and Lines
        // equally long.
        for (size_t c = 0; c < row.size(); ++c) t.Columns[c].push_back(row[c]);
        t.Lines.push_back(lineNo);
    }
    if (t.Columns.empty()) return fail(lineNo + 1, "keine Messwerte in der Datei");
    return t;
}

} // namespace kelvara

#pragma once
#include <string>
#include <vector>

#include "common/result.h"

namespace kelvara {

// A table of numbers as spreadsheets and other programs write it: one row per line,
// fields separated by ';', ',', a tab or blanks, numbers with a decimal point or a
// decimal comma (not beside a ',' separator), lines beginning with '#' ignored. A first
// line that is not numbers is taken as the column names.
struct PlainTable {
    std::vector<std::string> Names;           // empty without a line of names
    std::vector<std::vector<double>> Columns; // all of equal length, at least two
    std::vector<int> Lines;                   // the 1-based line of each row
};

// The table, or the line that stopped the reading and why, in German and UTF-8:
// "Zeile 5: keine Zahl: „nan“".
Result<PlainTable> ReadPlainTable(const std::string& bytes);

// A number as a table or the command line gives it: an optional sign, digits with one
// decimal point or comma, an optional exponent. No NaN, no infinity, no hex.
bool ParseTableNumber(const std::string& text, double& out, bool commaAllowed = true);

} // namespace kelvara

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::experiments {

// One setting of an experiment. Text is Windows-1252, as everywhere in the core.
struct Parameter {
    const char* key;   // what --param and the dialog take: "R"
    const char* label; // "Widerstand"
    const char* unit;  // "Ohm", "\xB5" never (the prefix is not part of it); empty: none
    double defaultValue = 0;
    double min = 0;
    double max = 0;
    bool prefixed = false; // shown with an SI prefix ("4,7 kOhm") rather than plain
    bool integer = false;  // whole numbers only (a seed)
    std::vector<const char*> choices = {}; // not empty: one of these words, the value its index
};

// A value as the user reads it, with the decimal comma: "10 kOhm", "100 \xB5F", "20 \xB0C",
// "sinus".
std::string FormatValue(const Parameter& p, double value);

// "100 Ohm bis 10 MOhm", "ganze Zahlen von 0 bis 1000", "sinus, dreieck und rechteck".
std::string RangeText(const Parameter& p);

// The value of a text, or nothing. A number takes a decimal point or comma, and where
// the parameter has a unit an SI prefix (p n u \xB5 m k M G) and the unit itself may follow:
// "4,7k", "470u", "470 \xB5F", "1.5". A choice takes one of its words, in any case.
std::optional<double> ParseValue(const Parameter& p, std::string_view text);

// Why a value cannot be taken, as the end of one German line ("R=5G: erlaubt sind ..."),
// or empty when it can.
std::string RefusalOf(const Parameter& p, std::string_view text);

// "A, B und C".
std::string JoinedList(const std::vector<std::string>& words);

} // namespace kelvara::experiments

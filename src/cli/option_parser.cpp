/*
 * Checks a command's words against its CommandLine table and stores the values through the
 * callbacks in that table. Words are handled from left to right and their callbacks run at once,
 * so values before a faulty word are already stored when the parse fails; finish runs after the
 * last word. The result is -1 to go on or an exit code to return. The small factory functions
 * build the table's options, and the number options among them rest on ParseInt and ParseNumber.
 */
#include "cli/option_parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace kelvara::cli {

namespace {

// Names have to match in full, with no abbreviations, and the first match wins. The pointer leads
// into line.options and is valid as long as that list is.
const Option* Find(const CommandLine& line, const std::string& name) {
    for (const auto& o : line.options)
        if (o.name == name) return &o;
    return nullptr;
}

std::string Refusal(const CommandLine& line, const std::string& word) {
    return line.refuse ? line.refuse(word) : "unbekannte Angabe \"" + word + "\"";
}

} // namespace

// With no operand callback, bare words are refused as well as options, both with the message given
// here.
CommandLine WithoutOptions(std::string name, void (*usage)(std::FILE* out)) {
    return {
        .name = std::move(name),
        .usage = usage,
        .options = {},
        .operand = {},
        .refuse = [](const std::string& word) { return "unerwartetes Argument \"" + word + "\": erlaubt ist nur --help"; },
        .finish = {},
    };
}

// Expects argv without the program and command names, since it starts reading at index 0.
int ParseCommandLine(const CommandLine& line, int argc, char** argv, std::FILE* out, std::FILE* err) {
    // Returns 2 so that callers can report and leave in one step. The usage is left out for a
    // refused value, where the message already says what is wrong.
    const auto fail = [&](const std::string& why, bool withUsage) {
        std::fprintf(err, "%s: %s\n", line.name.c_str(), why.c_str());
        if (withUsage && line.usage) line.usage(err);
        return 2;
    };
    const auto takeOperand = [&](const std::string& word) -> int {
        if (!line.operand) return fail(Refusal(line, word), true);
        const Status taken = line.operand(word);
        return taken ? -1 : fail(taken.message(), true);
    };
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        // An empty word and a single "-" are too short to be options and go to the operand, as
        // does everything after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            if (const int exit = takeOperand(word); exit >= 0) return exit;
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Answers at once and skips finish, so help works even when a required word is missing. A
        // faulty word standing before it is still reported first.
        if (word == "--help" || word == "-h") {
            if (line.usage) line.usage(out);
            return 0;
        }
        // Splits at the first "=", so "--fix=C=0" gives the name --fix and the value "C=0".
        // Without one, equals is npos and substr returns the whole word.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const Option* option = Find(line, name);
        // A flag takes no value, so "--simulation=1" is refused like an unknown word.
        if (!option || (option->set && equals != std::string::npos)) return fail(Refusal(line, word), true);
        if (option->set) {
            option->set();
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is the value whatever it looks like. That lets "--speed -3" through to
            // the range check, but also means "--output --help" does not show the help.
            value = argv[++i];
        } else {
            return fail(name + ": der Wert fehlt" + (option->allowed.empty() ? "" : "; erlaubt sind " + option->allowed),
                        true);
        }
        const Status taken = option->take(value);
        if (!taken) return taken.message().empty() ? fail(Refusal(line, name), true) : fail(taken.message(), false);
    }
    // Runs after all words because an option it depends on may stand last.
    if (line.finish)
        if (const Status whole = line.finish(); !whole) return fail(whole.message(), true);
    return -1;
}

// Holds a reference, so the variable must outlive the option. Repeating the flag changes nothing.
Option Flag(std::string name, bool& on) {
    return {std::move(name), [&on] { on = true; }, {}, {}};
}

Option Text(std::string name, std::function<Status(const std::string&)> take, std::string allowed) {
    return {std::move(name), {}, std::move(take), std::move(allowed)};
}

Option WholeNumber(std::string name, int min, int max, int& out) {
    return {name, {},
            [name, min, max, &out](const std::string& value) {
                return ParseInt(value, min, max, out) ? Status::Ok() : Status::Failed(OutOfRange(name, value, min, max));
            },
            std::to_string(min) + " bis " + std::to_string(max)};
}

Option DecimalNumber(std::string name, double min, double max, double& out) {
    // The messages show the bounds cut to whole numbers, while the check below uses min and max
    // themselves: 0.5 would be shown as 0.
    const auto lo = static_cast<long long>(min);
    const auto hi = static_cast<long long>(max);
    return {name, {},
            [name, min, max, lo, hi, &out](const std::string& value) {
                return ParseNumber(value, min, max, out) ? Status::Ok() : Status::Failed(OutOfRange(name, value, lo, hi));
            },
            std::to_string(lo) + " bis " + std::to_string(hi)};
}

std::string OutOfRange(const std::string& option, const std::string& value, long long min, long long max) {
    return option + " " + value + ": erlaubt sind " + std::to_string(min) + " bis " + std::to_string(max);
}

bool ParseInt(const std::string& text, int min, int max, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first foreign character, so p != end refuses "5x"; a number too
    // large for int sets ec. out is not touched unless the whole text passes.
    if (ec != std::errc{} || p != end || text.empty() || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseNumber(const std::string& text, double min, double max, double& out) {
    std::string plain = text;
    // Replaces a comma only if it is the single one and there is no point: "0,5" becomes "0.5".
    // "1,234.5" and "1,2,3" keep theirs and fail below, as from_chars stops there.
    if (plain.find(',') == plain.rfind(',') && plain.find('.') == std::string::npos)
        if (const size_t comma = plain.find(','); comma != std::string::npos) plain[comma] = '.';
    double v = 0;
    const char* end = plain.data() + plain.size();
    const auto [p, ec] = std::from_chars(plain.data(), end, v);
    // from_chars also reads "inf" and "nan". NaN would slip past both range comparisons, which are
    // false for it, so isfinite has to catch it.
    if (ec != std::errc{} || p != end || plain.empty() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

} // namespace kelvara::cli

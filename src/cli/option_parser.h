#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace kelvara::cli {

// One option of a command: a flag (set) or an option with a value (take), given as
// "--name value" or "--name=value". A failed take tells why in its message; an empty
// message means the option was not understood and is refused as an unknown word is.
struct Option {
    std::string name;
    std::function<void()> set;
    std::function<Status(const std::string& value)> take;
    std::string allowed; // what a missing value is told is allowed, e.g. "0 bis 5"
};

// What a command takes, declared as a table:
//
//     const CommandLine line{
//         .name = "kelvara-cli record yt",
//         .usage = Usage,
//         .options = {Flag("--simulation", simulation),
//                     WholeNumber("--sweeps", 0, kMaxSweeps, sweeps),
//                     Text("--output", [&](const std::string& v) { ... })},
//     };
//     if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;
//
// --help and -h show the usage on standard output; "--" ends the options.
struct CommandLine {
    std::string name; // begins every message: "kelvara-cli run"
    void (*usage)(std::FILE* out) = nullptr;
    std::vector<Option> options;
    // Takes a word that is not an option (and every word after "--"); none: refused.
    std::function<Status(const std::string& word)> operand;
    // The message of a word nothing takes, e.g. "unbekannte Angabe \"--x\"".
    std::function<std::string(const std::string& word)> refuse;
    // Checks the whole once every word is taken, e.g. an option that needs another.
    std::function<Status()> finish;
};

// A command that takes nothing but --help.
CommandLine WithoutOptions(std::string name, void (*usage)(std::FILE* out));

// -1 when the command is to go ahead, else its exit code: 0 after the help, 2 after one
// line "NAME: why" on err (followed by the usage unless an option's value was refused).
int ParseCommandLine(const CommandLine& line, int argc, char** argv, std::FILE* out = stdout,
                     std::FILE* err = stderr);

Option Flag(std::string name, bool& on);
Option Text(std::string name, std::function<Status(const std::string& value)> take, std::string allowed = {});
// A whole decimal number within [min, max], refused with the range
// ("--speed 9: erlaubt sind 0 bis 4").
Option WholeNumber(std::string name, int min, int max, int& out);
// A finite decimal number within [min, max], with a point or a comma.
Option DecimalNumber(std::string name, double min, double max, double& out);

// "--speed 9: erlaubt sind 0 bis 4"
std::string OutOfRange(const std::string& option, const std::string& value, long long min, long long max);

// A whole decimal number within [min, max]: digits with an optional minus, nothing else.
bool ParseInt(const std::string& text, int min, int max, int& out);
// A finite decimal number within [min, max], with a point or a comma whatever the
// locale, no blanks, no hex; false for anything else, infinities and NaN included.
bool ParseNumber(const std::string& text, double min, double max, double& out);

} // namespace kelvara::cli

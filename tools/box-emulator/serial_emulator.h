#pragma once
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kelvara::box {

// The options of the command line, "--name value" each, by name without the dashes;
// --param may come more than once and keeps every value.
struct Options : std::map<std::string, std::string> {
    std::vector<std::string> params;
};

// Set by SIGINT or SIGTERM: the emulator removes its link and ends.
extern volatile std::sig_atomic_t stopRequested;

// Prints one line of output and flushes it, so that a reader sees it at once.
void Print(const std::string& line);

bool IsSerialBoxKind(const std::string& kind);
// The names --kind takes for a serial box, in the order of the help.
std::vector<std::string> SerialBoxKindNames();
void SerialUsage(std::FILE* out);

// Serves a serial box kind ("kind", "link", optional "baud") until standard input ends,
// "quit" or a signal; the exit code.
int RunSerialBox(const Options& options);

} // namespace kelvara::box

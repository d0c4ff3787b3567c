#pragma once
#include <string>

#include "common/line_output.h"

namespace kelvara::cli {

// Written data incomplete: a write or the final close failed.
inline constexpr int kExitIncomplete = 4;

// Standard output as whole lines, every write checked; the one way the commands write
// their lines there.
LineOutput& StandardOutput();
// Writes one line (a line end is added) to standard output.
bool WriteStandardLine(const std::string& line);

// Ignores SIGPIPE and SIGXFSZ, so that a closed pipe or the file-size limit makes the
// write fail with its reason instead of ending the process.
void KeepWritesFailing();

// "COMMAND: WHAT: REASON, nach Zeile N in \"PATH\"" (or "der Standardausgabe" for an
// empty path) on standard error, and the exit code 4.
int ReportIncomplete(const char* command, const char* what, const LineOutput& out, const std::string& path);

} // namespace kelvara::cli

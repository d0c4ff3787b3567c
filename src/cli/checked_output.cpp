/*
 * Holds the process-wide line writer for standard output and turns a writer's error and line count
 * into a message and exit code.
 */
#include "cli/checked_output.h"

#include <csignal>
#include <cstdio>

#include "cli/terminal_output.h"
#include "common/system_reason.h"

namespace kelvara::cli {

LineOutput& StandardOutput() {
    static const auto sink = FileSink::StandardOutput();
    // Built from *sink, so sink must stay declared first.
    static LineOutput out(*sink);
    return out;
}

bool WriteStandardLine(const std::string& line) { return StandardOutput().Write(line + "\n"); }

void KeepWritesFailing() {
#ifndef _WIN32
    // With the signal ignored, a write to a closed pipe returns EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int ReportIncomplete(const char* command, const char* what, const LineOutput& out, const std::string& path) {
    const std::string where = path.empty() ? "der Standardausgabe" : "in \"" + TerminalName(path) + "\"";
    std::fprintf(stderr, "%s: %s: %s, nach Zeile %lld %s\n", command, what, SystemReason(out.Error()).c_str(),
                 static_cast<long long>(out.Lines()), where.c_str());
    return kExitIncomplete;
}

} // namespace kelvara::cli

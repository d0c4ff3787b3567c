#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvara::bench {

// CLOCK_MONOTONIC in nanoseconds, the clock kelvara's start-up report uses.
long long MonotonicNs();

// True when a window can be shown: an X or Wayland display, or a Qt platform named.
bool DisplayAvailable();

// The Qt platform the window will use, for the report.
std::string PlatformName();

// The real kelvara (or another program) as a child process, with some variables added to
// our environment. The destructor ends it (SIGTERM) if it still runs, and reaps it.
class KelvaraProcess {
public:
    KelvaraProcess(const std::vector<std::string>& extraEnv, bool captureStderr,
                   const char* executable = KELVARA_EXECUTABLE, const std::vector<std::string>& args = {});
    ~KelvaraProcess();
    KelvaraProcess(const KelvaraProcess&) = delete;
    KelvaraProcess& operator=(const KelvaraProcess&) = delete;

    bool Started() const { return pid > 0; }
    bool Running();

    // The first line of its standard error that starts with prefix, or "" after the
    // time-out or at its end.
    std::string WaitForLine(const std::string& prefix, int timeoutMs);

    // User plus system CPU time so far (/proc/PID/stat), or -1.
    double CpuSeconds() const;
    // VmRSS of /proc/PID/status in kB, or -1.
    long ResidentKb() const;

    // Waits for its end; the exit status, or -1 when it was killed or never ran.
    int Wait();

private:
    pid_t pid = -1;
    int errFd = -1;
    bool reaped = false;
    int status = -1;
    std::string pending;
};

// The value of "key=" in a line of "key=value" words, or -1.
long long Field(const std::string& line, const std::string& key);

} // namespace kelvara::bench

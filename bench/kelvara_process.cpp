/*
 * Starts a program with fork and execve, then lets a benchmark watch it from outside: lines from
 * its standard error over a pipe, processor time and resident memory from /proc. Whichever of
 * `Running` and `Wait` first sees the child's end reaps it and stores the exit status; the
 * `reaped` flag keeps the other, and the destructor, from waiting for or signalling that pid
 * again. `WaitForLine` keeps unread text between calls, so lines are handed out in order and each
 * is consumed once.
 */
#include "kelvara_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelvara::bench {

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

bool DisplayAvailable() { return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

std::string PlatformName() {
    if (Set("QT_QPA_PLATFORM")) return std::getenv("QT_QPA_PLATFORM");
    if (Set("WAYLAND_DISPLAY")) return "wayland";
    return "xcb";
}

KelvaraProcess::KelvaraProcess(const std::vector<std::string>& extraEnv, bool captureStderr,
                               const char* executable, const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& x : extraEnv) env.push_back(x);
    std::vector<char*> envp;
    // These pointers reach into the strings of `env`, so `env` must neither grow nor change from
    // here until `execve`; the same holds for `words` and `argv`.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{executable};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    // Close-on-exec drops both pipe ends in the new program; the copy that `dup2` puts on
    // descriptor 2 does not inherit the flag and stays open.
    if (captureStderr && pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t child = fork();
    if (child < 0) {
        if (captureStderr) {
            close(fds[0]);
            close(fds[1]);
        }
        return;
    }
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(captureStderr ? fds[1] : devNull, 2);
        execve(executable, argv.data(), envp.data());
        // Reached only when `execve` failed. `_exit` skips the exit handlers and stdio buffers
        // copied from the parent; `Started` is still true then, and `Wait` returns 127.
        _exit(127);
    }
    pid = child;
    if (captureStderr) {
        // With the parent's write end left open, `read` would never report the end of the child's
        // output.
        close(fds[1]);
        errFd = fds[0];
    }
}

KelvaraProcess::~KelvaraProcess() {
    if (pid > 0 && !reaped) {
        kill(pid, SIGTERM);
        Wait();
    }
    if (errFd >= 0) close(errFd);
}

bool KelvaraProcess::Running() {
    if (pid <= 0 || reaped) return false;
    int st = 0;
    const pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == 0) return true;
    reaped = true;
    status = (r == pid && WIFEXITED(st)) ? WEXITSTATUS(st) : -1;
    return false;
}

std::string KelvaraProcess::WaitForLine(const std::string& prefix, int timeoutMs) {
    if (errFd < 0) return "";
    // One deadline for the whole call: lines that don't match do not extend it.
    const long long end = MonotonicNs() + static_cast<long long>(timeoutMs) * 1000000LL;
    for (;;) {
        // Lines before the match are dropped; text after it stays in `pending` for the next call.
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line.rfind(prefix, 0) == 0) return line;
        }
        const long long left = (end - MonotonicNs()) / 1000000LL;
        if (left <= 0) return "";
        pollfd p{errFd, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return "";
        char buf[4096];
        const ssize_t n = read(errFd, buf, sizeof buf);
        if (n <= 0) return "";
        pending.append(buf, static_cast<size_t>(n));
    }
}

double KelvaraProcess::CpuSeconds() const {
    if (pid <= 0) return -1;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The name in parentheses may hold blanks; the fields count from after it.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    // `p + 2` skips the parenthesis and the blank. Eleven fields are passed over, the state and
    // ten numbers; the next two are user and system time in clock ticks: 250 + 50 ticks at 100 per
    // second give 3.0.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long KelvaraProcess::ResidentKb() const {
    if (pid <= 0) return -1;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

int KelvaraProcess::Wait() {
    if (pid <= 0) return -1;
    if (!reaped) {
        int st = 0;
        pid_t r;
        do r = waitpid(pid, &st, 0);
        while (r < 0 && errno == EINTR);
        reaped = true;
        status = (r == pid && WIFEXITED(st)) ? WEXITSTATUS(st) : -1;
    }
    return status;
}

long long Field(const std::string& line, const std::string& key) {
    // The leading blank makes the key match a whole word, so "kb" is not found inside " rss_kb=0";
    // a key that opens the line is not found either. The 2 added below covers the blank and the
    // equals sign.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::strtoll(line.c_str() + at + key.size() + 2, nullptr, 10);
}

} // namespace kelvara::bench

/*
 * Runs a box emulator as a child process and talks to it in lines of text over two pipes, one to
 * its standard input and one from its standard output. Both constructors make a temporary folder
 * for the link and hand the arguments to Start, which forks and waits for the "ready" line.
 * Command, LinesUntil and Drain all read through NextLine and share its buffer, so a line consumed
 * by one is gone for the others.
 */
#include "box_process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvara::test {

namespace {

// mkdtemp writes the final name into pattern itself. An empty result means failure, and Start then
// launches nothing.
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvara-box-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

BoxProcess::BoxProcess(const std::string& kind, const std::vector<std::string>& extraArgs) {
    dir = MakeTempDir();
    link = dir + "/ttyKV";
    std::vector<std::string> args = {KELVARA_BOX_EXECUTABLE, "--kind", kind, "--link", link};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    Start(args);
}

// The first argument must be the path of the executable, since execv does not search PATH.
BoxProcess::BoxProcess(const Program& program) {
    dir = MakeTempDir();
    link = dir + "/ttyKV";
    std::vector<std::string> args = program.arguments;
    args.insert(args.end(), {"--link", link});
    Start(args);
}

void BoxProcess::Start(std::vector<std::string> args) {
    std::signal(SIGPIPE, SIG_IGN); // an emulator that died fails the test, not the run
    int in[2], out[2];
    // O_CLOEXEC keeps these pipe ends out of children started later, which would otherwise hold
    // them open and hide the end of input. The copies made by dup2 lose the flag and survive
    // execv.
    if (dir.empty() || ::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // no emulator outlives a test that crashed
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toBox = in[1];
    fromBox = out[0];
    // A failed fork gives -1 and skips the wait. With the parent's copy of the write end closed, a
    // child that fails to start ends the read at once.
    ready = pid > 0 && NextLine() == "ready " + link;
}

// Asks the child to quit, gives it three seconds, then kills it. Its output pipe stays open until
// it has ended, so its last lines still have a reader.
BoxProcess::~BoxProcess() {
    if (toBox >= 0) {
        static constexpr char quit[] = "quit\n";
        [[maybe_unused]] const auto n = ::write(toBox, quit, sizeof quit - 1);
        ::close(toBox);
    }
    if (pid > 0) {
        int status = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            ::usleep(1000);
        }
    }
    if (fromBox >= 0) ::close(fromBox);
    if (!dir.empty()) std::filesystem::remove_all(dir);
}

void BoxProcess::Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child is already reaped, so the destructor must not wait for or signal this number
    // again.
    pid = -1;
}

bool BoxProcess::Command(const std::string& line, const std::string& answer) {
    const std::string text = line + "\n";
    if (::write(toBox, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    const std::string expected = answer.empty() ? "ok " + line : answer;
    // Lines that do not match are dropped, including reports a later LinesUntil might look for.
    // The time limit starts anew with each line.
    for (std::string l; !(l = NextLine()).empty();)
        if (l == expected) return true;
    return false;
}

// Returns an empty string for a time-out, an end of output, an error and an empty line alike.
// Unfinished text stays buffered: from "ok a\nrea" it returns "ok a" and keeps "rea" for the next
// call.
std::string BoxProcess::NextLine(int limitMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto nl = buffered.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered.substr(0, nl);
            buffered.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd p{fromBox, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buf[1024];
        const ssize_t n = ::read(fromBox, buf, sizeof buf);
        if (n <= 0) return {};
        buffered.append(buf, static_cast<size_t>(n));
    }
}

std::vector<std::string> BoxProcess::LinesUntil(const std::string& prefix, int limitMs) {
    std::vector<std::string> lines;
    for (std::string l; !(l = NextLine(limitMs)).empty();) {
        lines.push_back(l);
        // Only the start of the line is compared, so "outputs 3" also accepts "outputs 37".
        if (l.rfind(prefix, 0) == 0) return lines;
    }
    return {};
}

std::vector<std::string> BoxProcess::Drain(int quietMs) {
    std::vector<std::string> lines;
    // Ends after quietMs without a complete line, so steady output keeps it running.
    for (std::string l; !(l = NextLine(quietMs)).empty();) lines.push_back(l);
    return lines;
}

} // namespace kelvara::test

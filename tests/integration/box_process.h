#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvara::test {

// kelvara-box as a child process: its standard input takes commands, its standard
// output is read line by line.
class BoxProcess {
public:
    BoxProcess(const std::string& kind, const std::vector<std::string>& extraArgs = {});
    // Another program speaking kelvara-box's lines (the simulated Arduino board, say),
    // given its path and arguments; "--link PATH" is appended.
    struct Program {
        std::vector<std::string> arguments;
    };
    explicit BoxProcess(const Program& program);
    ~BoxProcess();
    BoxProcess(const BoxProcess&) = delete;
    BoxProcess& operator=(const BoxProcess&) = delete;

    bool Started() const { return ready; }
    const std::string& Link() const { return link; }

    // Sends a command and waits for its acknowledgement; false when none came.
    bool Command(const std::string& line, const std::string& answer = "");
    // The next line of output, or "" when none came within the limit.
    std::string NextLine(int limitMs = 3000);
    // Lines up to and including the first that begins with `prefix`; empty when it
    // never came.
    std::vector<std::string> LinesUntil(const std::string& prefix, int limitMs = 3000);
    // Ends the box at once, as pulling its plug does: no goodbye, the pty's side closes.
    void Kill();
    // Every line that arrives within a short quiet period.
    std::vector<std::string> Drain(int quietMs = 50);

private:
    void Start(std::vector<std::string> args);

    pid_t pid = -1;
    int toBox = -1;
    int fromBox = -1;
    std::string buffered;
    std::string dir;
    std::string link;
    bool ready = false;
};

} // namespace kelvara::test

#pragma once
#include <cstdint>
#include <string>

namespace kelvara::box {

// The box's end of a pseudo-terminal, reachable under a fixed path: a symbolic link to
// the slave, replaced at once when the pty is made anew.
class PtyLink {
public:
    explicit PtyLink(std::string linkPath) : link(std::move(linkPath)) {}
    ~PtyLink() { Close(); }
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // Makes the pty and the link; false with a reason when it cannot.
    bool Open(std::string& error);
    // Closes the pty, so that the program's side sees a hang-up, and removes the link.
    void Close();
    bool IsOpen() const { return master >= 0; }
    int MasterFd() const { return master; }
    const std::string& LinkPath() const { return link; }
    const std::string& SlavePath() const { return slavePath; }
    // The baud rate that the program set on its side, 0 when unknown.
    uint32_t LineBaudRate() const;

private:
    std::string link;
    std::string slavePath;
    int master = -1;
    int slaveHold = -1;
};

} // namespace kelvara::box

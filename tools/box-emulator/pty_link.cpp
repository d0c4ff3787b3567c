#include "tools/box-emulator/pty_link.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include "common/system_reason.h"

namespace kelvara::box {

bool PtyLink::Open(std::string& error) {
    Close();
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = link + " gibt es schon, und es ist keine symbolische Verknüpfung";
        return false;
    }
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        error = std::string("kein Pseudo-Terminal: ") + kelvara::SystemReason(errno);
        Close();
        return false;
    }
    slavePath = ::ptsname(master);
    // Holding the slave open ourselves keeps the master from hanging up each time the
    // program closes its side, and keeps the line raw before the program sets it up.
    slaveHold = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slaveHold < 0) {
        error = slavePath + ": " + kelvara::SystemReason(errno);
        Close();
        return false;
    }
    termios t{};
    if (::tcgetattr(slaveHold, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(slaveHold, TCSANOW, &t);
    }
    const std::string temporary = link + ".new" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(slavePath.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), link.c_str()) != 0) {
        error = link + ": " + kelvara::SystemReason(errno);
        ::unlink(temporary.c_str());
        Close();
        return false;
    }
    return true;
}

void PtyLink::Close() {
    if (master < 0 && slaveHold < 0) return;
    // Only our own link goes; another emulator may have taken the path meanwhile.
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == slavePath) ::unlink(link.c_str());
    if (slaveHold >= 0) ::close(slaveHold);
    if (master >= 0) ::close(master);
    slaveHold = master = -1;
    slavePath.clear();
}

uint32_t PtyLink::LineBaudRate() const {
    termios t{};
    // On Linux the master reads the slave's settings.
    if (master < 0 || ::tcgetattr(master, &t) != 0) return 0;
    switch (::cfgetospeed(&t)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

} // namespace kelvara::box

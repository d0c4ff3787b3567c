#include "cli/stdin_keys.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace kelvara::cli {

#ifdef _WIN32

// The console delivers single keys without echo through _getch; a pipe is read whole
// bytes at a time once it holds some.
StdinKeys::StdinKeys() = default;
StdinKeys::~StdinKeys() = default;

void StdinKeys::Poll() {
    if (atEnd) return;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (_isatty(_fileno(stdin))) {
        if (_kbhit()) {
            _getch();
            ++pending;
        }
        return;
    }
    DWORD available = 0;
    if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) {
        atEnd = true; // a file or a closed pipe: no more presses to come
        return;
    }
    if (available == 0) return;
    char byte;
    DWORD n = 0;
    if (ReadFile(in, &byte, 1, &n, nullptr) && n == 1) ++pending;
    else atEnd = true;
}

#else

namespace {

struct termios savedTerminal;
volatile std::sig_atomic_t terminalChanged = 0;

void RestoreTerminal() {
    if (terminalChanged) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalChanged = 0;
}

extern "C" void RestoreAndDie(int signal) {
    RestoreTerminal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

StdinKeys::StdinKeys() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
    struct termios keys = savedTerminal;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) return;
    terminalChanged = 1;
    // Ctrl+C and the like still end the program; the terminal must not stay without echo.
    std::signal(SIGINT, RestoreAndDie);
    std::signal(SIGTERM, RestoreAndDie);
    std::signal(SIGHUP, RestoreAndDie);
    std::signal(SIGPIPE, RestoreAndDie); // output piped into a reader that quit
}

StdinKeys::~StdinKeys() { RestoreTerminal(); }

void StdinKeys::Poll() {
    if (atEnd) return;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    if (!(p.revents & (POLLIN | POLLHUP))) {
        atEnd = true; // POLLNVAL or POLLERR: no input to be had
        return;
    }
    char byte;
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) ++pending;
    else if (n == 0) atEnd = true;
}

#endif

void StdinKeys::GetKeyboardState(KeyTable& keys) {
    keys.fill(0);
    offered = pending > 0;
    if (offered) keys[kKey] = 0x80;
}

void StdinKeys::SetKeyboardState(const KeyTable& keys) {
    if (offered && keys[kKey] == 0) --pending;
    offered = false;
}

void StdinKeys::Beep() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace kelvara::cli

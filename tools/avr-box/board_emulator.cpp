#include "tools/avr-box/board_emulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sstream>
#include <termios.h>
#include <unistd.h>

#include "tools/box-emulator/pty_link.h"

namespace kelvara::avr {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

uint32_t SpeedRate(speed_t s) {
    switch (s) {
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

// The frame the program set on its end of the pty, as the board's UART would see it.
UartFrame LineFrame(int master) {
    UartFrame f;
    termios t{};
    if (master < 0 || ::tcgetattr(master, &t) != 0) return f;
    f.baudRate = SpeedRate(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: f.dataBits = 5; break;
    case CS6: f.dataBits = 6; break;
    case CS7: f.dataBits = 7; break;
    default: f.dataBits = 8; break;
    }
    f.parity = !(t.c_cflag & PARENB) ? 'N' : (t.c_cflag & PARODD) ? 'O' : 'E';
    f.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return f;
}

// A UART takes bytes within 2 % of its rate; it checks the first stop bit only.
bool Understood(const UartFrame& line, const UartFrame& board) {
    if (!line.baudRate || !board.baudRate) return false;
    const double ratio = double(line.baudRate) / board.baudRate;
    return ratio > 0.98 && ratio < 1.02 && line.dataBits == board.dataBits && line.parity == board.parity;
}

class Emulator {
public:
    Emulator(std::unique_ptr<SimulatedBoard> b, const EmulatorOptions& o) : board(std::move(b)), options(o), pty(o.link) {
        board->onSend = [this](uint8_t byte, uint64_t cycle) { Sent(byte, cycle); };
    }

    int Run() {
        start = std::chrono::steady_clock::now();
        startCycle = board->Cycle();
        if (!Plug()) return 1;
        std::string pendingInput;
        bool stdinOpen = true;
        while (!stopRequested) {
            pollfd fds[2] = {{pty.IsOpen() ? pty.MasterFd() : -1, POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
            // A millisecond of board time at most between two looks at the line; while
            // bytes are on their way, a tenth, so that a reply leaves when the board sends it.
            const bool busy = board->Cycle() - board->LastReceivedEnd() < board->Frequency() / 200 || board->LineBusy();
            const timespec wait{0, busy ? 100'000 : 1'000'000};
            if (::ppoll(fds, 2, &wait, nullptr) < 0 && errno != EINTR) {
                std::perror("kelvara-avr-box: poll");
                return 1;
            }
            if (fds[0].revents) ReadLine(fds[0].revents);
            if (fds[1].revents) {
                char buf[512];
                const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
                if (n <= 0) {
                    stdinOpen = n < 0 && (errno == EINTR || errno == EAGAIN);
                } else {
                    pendingInput.append(buf, static_cast<size_t>(n));
                    for (size_t nl; (nl = pendingInput.find('\n')) != std::string::npos;) {
                        const std::string line = pendingInput.substr(0, nl);
                        pendingInput.erase(0, nl + 1);
                        if (!Command(line)) return 0;
                    }
                }
            }
            if (!RunToNow()) {
                std::fprintf(stderr, "kelvara-avr-box: das Programm des Chips ist stehen geblieben\n");
                return 1;
            }
        }
        return 0;
    }

private:
    uint64_t WallCycle() const {
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return startCycle + static_cast<uint64_t>(elapsed * board->Frequency());
    }

    // In steps short enough that every state of the pins the firmware leaves for a while
    // is seen, however far behind the wall clock the harness has fallen.
    bool RunToNow() {
        const uint64_t target = std::max(WallCycle(), aheadUntil);
        while (board->Cycle() < target) {
            if (!board->RunUntil(std::min(target, board->Cycle() + kSettleCycles))) return false;
            ReportPins();
        }
        return true;
    }

    // "ready" only once the firmware's receiver is on: bytes sent before would be lost.
    bool Plug() {
        std::string error;
        const uint64_t limit = board->Cycle() + 5ull * board->Frequency();
        while (board->Frame().baudRate == 0) {
            if (board->Cycle() > limit || !board->RunUntil(board->Cycle() + board->Frequency() / 1000)) {
                std::fprintf(stderr, "kelvara-avr-box: die Firmware schaltet ihre serielle Leitung nicht ein\n");
                return false;
            }
        }
        // The board's own time runs ahead by its start; the wall clock catches up.
        start = std::chrono::steady_clock::now();
        startCycle = board->Cycle();
        aheadUntil = 0;
        if (!pty.Open(error)) {
            std::fprintf(stderr, "kelvara-avr-box: %s\n", error.c_str());
            return false;
        }
        Print("ready " + pty.LinkPath());
        return true;
    }

    void ReadLine(short revents) {
        if (revents & POLLIN) {
            uint8_t buf[256];
            const ssize_t n = ::read(pty.MasterFd(), buf, sizeof buf);
            if (n > 0) {
                RunToNow(); // the bytes enter the board from now on, not in its past
                const UartFrame line = LineFrame(pty.MasterFd()), own = board->Frame();
                const bool understood = Understood(line, own);
                for (ssize_t i = 0; i < n; ++i) {
                    Print("received " + std::to_string(buf[i]) +
                          (understood ? "" : " (at " + std::to_string(line.baudRate) + " baud, not understood)"));
                    board->Receive(buf[i], !understood);
                }
                // The board may run ahead of the wall clock until these bytes are in and
                // answered, so that the reply leaves within this wake-up however late the
                // next one comes on a loaded machine; its time stays within a few
                // milliseconds of the wall clock's.
                aheadUntil = board->Cycle() + (static_cast<uint64_t>(n) + 1) * board->FrameCycles() +
                             board->Frequency() / 1000;
                return;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        }
        if (revents & (POLLHUP | POLLERR | POLLIN)) {
            pty.Close();
            std::string error;
            if (!pty.Open(error)) std::fprintf(stderr, "kelvara-avr-box: %s\n", error.c_str());
        }
    }

    void Sent(uint8_t byte, uint64_t cycle) {
        if (!pty.IsOpen() || ::write(pty.MasterFd(), &byte, 1) != 1) return;
        Print("sent " + std::to_string(byte));
        if (options.timing) {
            // From the command's last stop bit to the reply's, the UART taking the byte now.
            const uint64_t end = cycle + board->FrameCycles();
            const double us = double(end - board->LastReceivedEnd()) * 1e6 / board->Frequency();
            char text[64];
            std::snprintf(text, sizeof text, "latency-us %.1f", us);
            Print(text);
        }
    }

    // What the pins show, once they have settled: the firmware sets the eight outputs
    // over two ports a few cycles apart.
    struct Watched {
        int shown = -2, seen = -2;
        uint64_t since = 0;
    };
    void Watch(Watched& w, int value, const std::string& line) {
        const uint64_t now = board->Cycle();
        if (value != w.seen) {
            w.seen = value;
            w.since = now;
        }
        if (w.seen != w.shown && now - w.since >= kSettleCycles) {
            w.shown = w.seen;
            if (w.shown >= 0 && !line.empty()) Print(line + std::to_string(w.shown));
        }
    }

    void ReportPins() {
        Watch(outputs, board->OutputByte(), outputs.shown == -2 ? "" : "outputs ");
        for (int c = 1; c <= 2; ++c)
            Watch(analogOutputs[c - 1], board->AnalogOutput(c),
                  analogOutputs[c - 1].shown == -2 ? "" : "analog-output " + std::to_string(c) + " ");
        Watch(controlPort, board->ControlPort(), controlPort.shown == -2 ? "" : "control-port ");
    }

    static bool Number(std::istringstream& in, int lo, int hi, int& v) {
        return static_cast<bool>(in >> v) && v >= lo && v <= hi;
    }

    bool Command(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) return true;
        int c = 0, v = 0;
        bool ok = true;
        RunToNow();
        if (word == "analog") {
            ok = Number(in, 1, 4, c) && Number(in, 0, 255, v);
            if (ok) board->SetAnalogCounts(c, v);
        } else if (word == "inputs") {
            ok = Number(in, 0, 255, v);
            if (ok) board->SetInputByte(static_cast<uint8_t>(v));
        } else if (word == "unplug") {
            if (pty.IsOpen()) {
                pty.Close();
                Print("unplugged");
            }
        } else if (word == "plug") {
            // Plugged in again, the board gets power anew and starts from its reset.
            if (!pty.IsOpen()) {
                board->Reset();
                Plug();
            }
            return true;
        } else if (word == "quit") {
            return false;
        } else if (word == "help") {
            BoardUsage(stdout);
            std::fflush(stdout);
            return true;
        } else {
            ok = false;
        }
        std::string rest;
        if (ok && (in >> rest)) ok = false;
        if (ok) Print("ok " + line);
        else std::fprintf(stderr, "kelvara-avr-box: nicht verstanden: %s (\"help\" zeigt die Befehle)\n", line.c_str());
        return true;
    }

    static constexpr uint64_t kSettleCycles = 1600; // 0.1 ms

    std::unique_ptr<SimulatedBoard> board;
    EmulatorOptions options;
    box::PtyLink pty;
    std::chrono::steady_clock::time_point start;
    uint64_t startCycle = 0;
    uint64_t aheadUntil = 0;
    Watched outputs, analogOutputs[2], controlPort;
};

} // namespace

void BoardUsage(std::FILE* out) {
    std::fputs("Befehle auf der Standardeingabe, einer je Zeile:\n"
               "  analog C V   an Eingang C (1..4 für A..D) liegt die Spannung von V\n"
               "               Zählwerten (0..255, 255 = 5 V)\n"
               "  inputs V     Bit i gesetzt: der Taster an Eingang i ist gedrückt (der Pin\n"
               "               liegt an GND); sonst zieht ihn der Pull-up hoch\n"
               "  unplug       das Pseudo-Terminal schließen und PFAD entfernen\n"
               "  plug         wieder einstecken: die Platine startet neu, ein neues\n"
               "               Pseudo-Terminal hinter PFAD\n"
               "  quit         beenden (ebenso SIGINT oder SIGTERM)\n"
               "\n"
               "Standardausgabe, eine Zeile je Ereignis, sofort geschrieben:\n"
               "  ready PFAD            die Firmware hört zu, PFAD führt zur Platine\n"
               "  received B            ein Byte vom Programm (dezimal), mit \"(at R baud,\n"
               "                        not understood)\", wenn die Leitung anders steht\n"
               "                        als die serielle Schnittstelle der Firmware\n"
               "  sent B                ein Antwortbyte der Firmware\n"
               "  outputs V             die Ausgangspins zeigen das Byte V\n"
               "  analog-output C V     der PWM-Ausgang C hat das Tastverhältnis V/255\n"
               "  control-port V        der Steuerport-Pin ist V\n"
               "  latency-us T          (mit --timing) Mikrosekunden vom letzten Stoppbit\n"
               "                        des Befehls bis zum Stoppbit der Antwort\n"
               "  ok BEFEHL             ein Befehl der Standardeingabe wurde übernommen\n"
               "  unplugged             die Platine ist fort\n",
               out);
}

int RunBoardEmulator(std::unique_ptr<SimulatedBoard> board, const EmulatorOptions& options) {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    Emulator emulator(std::move(board), options);
    return emulator.Run();
}

} // namespace kelvara::avr

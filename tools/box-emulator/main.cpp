#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/box-emulator/pty_link.h"
#include "tools/box-emulator/serial_box.h"
#include "tools/box-emulator/usb_box_session.h"
#include "hardware/platform/usb_socket_driver.h"
#include <iostream>

// kelvara-box: an interface box on a pseudo-terminal, for trying the program and for
// tests without hardware. What it is sent and given shows on standard output.

namespace {

using namespace kelvara::box;

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Usage(std::FILE* out) {
    std::fputs("Usage: kelvara-box --kind KIND --link PATH [--baud RATE]\n"
               "       kelvara-box --kind compulab-usb --usb N\n"
               "\n"
               "Emulates an interface box on a pseudo-terminal and makes PATH a symbolic\n"
               "link to it. Point a COM port at it, e.g. KELVARA_COM1=PATH, and start\n"
               "kelvara or kelvara-cli.\n"
               "\n"
               "Kinds:\n",
               out);
    for (const auto& k : SerialBoxKinds()) std::fprintf(out, "  %-10s %s\n", k.name, k.description);
    std::fputs("  compulab-usb  CompuLAB on USB: serves device number N (0..254) on the USB\n"
               "                stand-in socket CompuLABusb_N in $KELVARA_USB_DIR (else\n"
               "                $XDG_RUNTIME_DIR/kelvara-usb, else /tmp/kelvara-usb). Its\n"
               "                commands and output are those of docs/usb-stand-in.md; it\n"
               "                ends with its standard input.\n",
               out);
    std::fputs("\n"
               "  --baud RATE  answer at another baud rate than the kind's own. Bytes sent\n"
               "               at any other rate are not understood, as on a real line.\n"
               "\n"
               "Commands on standard input, one a line:\n"
               "  analog C V   input C (1..4 for A..D) measures V counts (0..255)\n"
               "  inputs V     the digital input byte is V (0..255)\n"
               "  start V      the Zelle's start button: 1 pressed, 0 released\n"
               "  port V       the Zelle's control port reads V\n"
               "  silent       stop answering, the line stays (reads time out)\n"
               "  answer       answer again\n"
               "  unplug       close the pseudo-terminal and remove PATH\n"
               "  plug         a new pseudo-terminal behind PATH\n"
               "  quit         end (so does the end of standard input, or a signal)\n"
               "\n"
               "Standard output, one line each, flushed at once:\n"
               "  ready PATH            PATH leads to the box\n"
               "  received B            a byte from the program (decimal); with\n"
               "                        \"(at R baud, not understood)\" when the line's\n"
               "                        rate is not the box's\n"
               "  sent B                a reply byte\n"
               "  outputs V             the digital outputs were set to V\n"
               "  analog-output C V     analog output C was set to V\n"
               "  control-port V        the control port was set to V\n"
               "  ok COMMAND            a command of standard input was taken\n"
               "  unplugged             the box is gone\n"
               "\n"
               "The RS-Box starts with the input byte 255: detection takes it by a reply\n"
               "above 0 to its input command. Every other box starts with all inputs 0.\n",
               out);
}

class Emulator {
public:
    Emulator(std::unique_ptr<SerialBox> box, std::string link) : box(std::move(box)), pty(std::move(link)) {}

    bool Plug() {
        std::string error;
        if (!pty.Open(error)) {
            std::fprintf(stderr, "kelvara-box: %s\n", error.c_str());
            return false;
        }
        Print("ready " + pty.LinkPath());
        return true;
    }

    void Unplug() {
        pty.Close();
        Print("unplugged");
    }

    BoxInputs& Inputs() { return inputs; }

    int Run() {
        std::string pendingInput;
        bool stdinOpen = true;
        while (!stopRequested && stdinOpen) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {pty.MasterFd(), POLLIN, 0}};
            const nfds_t count = pty.IsOpen() ? 2 : 1;
            if (::poll(fds, count, -1) < 0) {
                if (errno == EINTR) continue;
                std::perror("kelvara-box: poll");
                return 1;
            }
            if (count == 2 && fds[1].revents) ServeLine(fds[1].revents);
            if (fds[0].revents) {
                char buf[512];
                const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
                if (n <= 0) {
                    stdinOpen = n < 0 && (errno == EINTR || errno == EAGAIN);
                    continue;
                }
                pendingInput.append(buf, static_cast<size_t>(n));
                for (size_t nl; (nl = pendingInput.find('\n')) != std::string::npos;) {
                    const std::string line = pendingInput.substr(0, nl);
                    pendingInput.erase(0, nl + 1);
                    if (!Command(line)) return 0;
                }
            }
        }
        return 0;
    }

private:
    void ServeLine(short revents) {
        if (revents & POLLIN) {
            uint8_t buf[256];
            const ssize_t n = ::read(pty.MasterFd(), buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) Serve(buf[i]);
            if (n > 0 || errno == EAGAIN || errno == EINTR) return;
        }
        // The slave is held open here, so a hang-up means the pty is spoilt (another
        // process called vhangup, say): make a new one behind the same link.
        if (revents & (POLLHUP | POLLERR | POLLIN)) {
            pty.Close();
            Plug();
        }
    }

    void Serve(uint8_t byte) {
        const uint32_t rate = pty.LineBaudRate();
        if (rate != box->BaudRate()) {
            Print("received " + std::to_string(byte) + " (at " + std::to_string(rate) + " baud, not understood)");
            box->Garbled();
            return;
        }
        Print("received " + std::to_string(byte));
        const auto replies = box->Receive(byte, inputs, Print);
        if (silent) return;
        for (uint8_t r : replies) {
            if (::write(pty.MasterFd(), &r, 1) == 1) Print("sent " + std::to_string(r));
        }
    }

    static bool Number(std::istringstream& in, int lo, int hi, int& v) {
        return static_cast<bool>(in >> v) && v >= lo && v <= hi;
    }

    // False when the emulator is to end.
    bool Command(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) return true;
        int c = 0, v = 0;
        bool ok = true;
        if (word == "analog") {
            ok = Number(in, 1, 4, c) && Number(in, 0, 255, v);
            if (ok) inputs.analog[c - 1] = v;
        } else if (word == "inputs") {
            ok = Number(in, 0, 255, v);
            if (ok) inputs.inputs = v;
        } else if (word == "start") {
            ok = Number(in, 0, 1, v);
            if (ok) inputs.startPressed = v;
        } else if (word == "port") {
            ok = Number(in, 0, 255, v);
            if (ok) inputs.controlPort = v;
        } else if (word == "silent" || word == "answer") {
            silent = word == "silent";
        } else if (word == "unplug") {
            if (pty.IsOpen()) Unplug();
        } else if (word == "plug") {
            if (!pty.IsOpen()) Plug(); // "ready", or the reason on standard error
            return true;
        } else if (word == "quit") {
            return false;
        } else if (word == "help") {
            Usage(stdout);
            std::fflush(stdout);
            return true;
        } else {
            ok = false;
        }
        std::string rest;
        if (ok && (in >> rest)) ok = false;
        if (ok) Print("ok " + line);
        else std::fprintf(stderr, "kelvara-box: not understood: %s (try \"help\")\n", line.c_str());
        return true;
    }

    std::unique_ptr<SerialBox> box;
    PtyLink pty;
    BoxInputs inputs;
    bool silent = false;
};

} // namespace

int main(int argc, char** argv) {
    std::string kind, link, usbNumber;
    uint32_t baud = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if ((a == "--kind" || a == "--link" || a == "--baud" || a == "--usb") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--kind") kind = v;
            else if (a == "--link") link = v;
            else if (a == "--usb") usbNumber = v;
            else baud = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
            continue;
        }
        std::fprintf(stderr, "kelvara-box: unknown argument %s\n", a.c_str());
        Usage(stderr);
        return 2;
    }
    if (kind == "compulab-usb") {
        const bool number = !usbNumber.empty() && usbNumber.size() <= 3 &&
                            usbNumber.find_first_not_of("0123456789") == std::string::npos &&
                            std::stoi(usbNumber) <= 254;
        if (!number || !link.empty() || baud != 0) {
            std::fprintf(stderr, "kelvara-box: compulab-usb takes --usb N (0..254) and nothing else\n");
            Usage(stderr);
            return 2;
        }
        std::signal(SIGPIPE, SIG_IGN);
        return RunUsbBoxSession(kelvara::UsbSocketFolder(), std::stoi(usbNumber), std::cin, std::cout);
    }
    const SerialBoxKind* chosen = nullptr;
    for (const auto& k : SerialBoxKinds())
        if (kind == k.name) chosen = &k;
    if (!chosen || link.empty() || (baud != 0 && baud != 9600 && baud != 19200)) {
        std::fprintf(stderr, "kelvara-box: give --kind KIND and --link PATH (--baud 9600 or 19200)\n");
        Usage(stderr);
        return 2;
    }

    struct sigaction sa {};
    sa.sa_handler = OnStopSignal; // no SA_RESTART: poll returns and the link is removed
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    auto box = chosen->make();
    if (baud != 0) box->SetBaudRate(baud);
    Emulator emulator(std::move(box), link);
    emulator.Inputs().inputs = chosen->startInputs;
    if (!emulator.Plug()) return 1;
    return emulator.Run();
}

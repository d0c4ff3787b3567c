/*
 * Runs a serial box behind a pseudo-terminal and takes orders for it on standard input.
 * RunSerialBox checks the options, builds an Emulator and enters its loop, which waits with poll
 * on the pty and on standard input together. Bytes from the pty go through Serve to the box, whose
 * replies are queued with a due time and written by SendDueReplies. Lines from standard input go
 * through Command, which changes the inputs and switches that Serve uses. The loop and its
 * handlers share one thread, so these fields need no lock.
 */
#include "tools/box-emulator/serial_emulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <poll.h>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "tools/box-emulator/box_experiment.h"
#include "tools/box-emulator/pty_link.h"
#include "tools/box-emulator/serial_box.h"

namespace kelvara::box {

// Checked at the top of each round of Run; a signal that interrupts poll gives EINTR, which leads
// back to that check.
volatile std::sig_atomic_t stopRequested = 0;

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace {

// Owns the box, the pty and the optional experiment. The box keeps a bare pointer to the
// experiment as its listener, so the experiment must not be replaced without telling the box.
class Emulator {
public:
    Emulator(std::unique_ptr<SerialBox> box, std::string link, std::unique_ptr<BoxExperiment> experiment)
        : box(std::move(box)), pty(std::move(link)), experiment(std::move(experiment)) {
        // this-> is needed, since the parameters of the same names are empty after the moves
        // above. Without an experiment the listener is null, which SerialBox checks before it
        // calls.
        this->box->SetListener(this->experiment.get());
    }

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
        // Replies still waiting are dropped, or they would come out on the next pty after a plug.
        outgoing.clear();
        pty.Close();
        Print("unplugged");
    }

    BoxInputs& Inputs() { return inputs; }

    int Run() {
        // Holds the start of a line until its newline comes: "analog 1 2" and later "00" with a
        // newline make one command, analog 1 200.
        std::string pendingInput;
        bool stdinOpen = true;
        while (!stopRequested) {
            // Without standard input (started in the background, say) the box goes on
            // serving until a signal ends it.
            pollfd fds[2] = {{pty.MasterFd(), POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
            // poll skips a negative descriptor, which is how a closed standard input is left out.
            // An unplugged pty is left out by passing the second entry alone, and fds[0].revents
            // then stays 0.
            const nfds_t count = pty.IsOpen() ? 2 : 1;
            if (::poll(count == 2 ? fds : fds + 1, count, PollLimitMs()) < 0) {
                if (errno == EINTR) continue;
                std::perror("kelvara-box: poll");
                return 1;
            }
            // Comes before ServeLine, so that a byte is answered after the model has moved on.
            if (experiment) experiment->Advance();
            if (count == 2 && fds[0].revents) ServeLine(fds[0].revents);
            SendDueReplies();
            if (fds[1].revents) {
                char buf[512];
                const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
                if (n <= 0) {
                    // End of input or a real error stops the watching of standard input; an
                    // interrupted or empty read does not.
                    stdinOpen = n < 0 && (errno == EINTR || errno == EAGAIN);
                    continue;
                }
                pendingInput.append(buf, static_cast<size_t>(n));
                for (size_t nl; (nl = pendingInput.find('\n')) != std::string::npos;) {
                    const std::string line = pendingInput.substr(0, nl);
                    pendingInput.erase(0, nl + 1);
                    // Only quit makes Command return false; lines read after it are not run.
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
            // Prints another "ready" line once the new pty is open.
            Plug();
        }
    }

    void Serve(uint8_t byte) {
        // Asked anew for each byte, because the program may change the rate while it runs.
        const uint32_t rate = pty.LineBaudRate();
        if (rate != box->BaudRate()) {
            Print("received " + std::to_string(byte) + " (at " + std::to_string(rate) + " baud, not understood)");
            // Drops a half-given command: after 81 at the right rate and its value at the wrong
            // one, the next byte counts as a command again.
            box->Garbled();
            return;
        }
        Print("received " + std::to_string(byte));
        if (experiment) experiment->Show(inputs);
        // Runs even when silent or garbage is on, so the log, the outputs and a command waiting
        // for its value keep in step with what the program sent.
        auto replies = box->Receive(byte, inputs, Print);
        if (silent) return;
        if (garbage) {
            // Any byte, the box's own command bytes among them, zero to two of them.
            replies.assign(random() % 3, 0);
            for (auto& r : replies) r = static_cast<uint8_t>(random());
        }
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        for (uint8_t r : replies) outgoing.push_back({due, r});
        // With no delay and nothing queued ahead, the reply leaves here, before the next byte is
        // served.
        SendDueReplies();
    }

    // Poll's limit: until the first delayed reply is due, and with an experiment at most
    // its model's pace, so that its breaches show while nobody asks.
    int PollLimitMs() const {
        const int reply = MsUntilNextReply();
        if (!experiment) return reply;
        // -1 means no reply is waiting and must not reach std::min, which would pick it and let
        // poll wait without limit. A reply due in 4 ms gives 4, one due in 50 gives 10.
        return reply < 0 ? kExperimentTickMs : std::min(reply, kExperimentTickMs);
    }
    static constexpr int kExperimentTickMs = 10;

    // Until the first delayed reply is due, or none.
    int MsUntilNextReply() const {
        if (outgoing.empty()) return -1;
        // Rounded up: with 0.4 ms left, rounding down would give 0 and the loop would spin until
        // the reply is due. An overdue reply leaves a negative rest, which becomes 0 below because
        // poll takes a negative limit as none.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(outgoing.front().due -
                                                                       std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    }

    void SendDueReplies() {
        const auto now = std::chrono::steady_clock::now();
        // Stops at the first reply not yet due, so the order holds even when the delay is cut: a
        // reply queued with 0 ms waits behind one queued earlier with 500.
        while (!outgoing.empty() && outgoing.front().due <= now) {
            const uint8_t r = outgoing.front().byte;
            outgoing.pop_front();
            // The byte is already off the queue, so one that cannot be written is lost and prints
            // no "sent" line.
            if (pty.IsOpen() && ::write(pty.MasterFd(), &r, 1) == 1) Print("sent " + std::to_string(r));
        }
    }

    // May write v even when it refuses the number, so callers store v only after a true result.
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
        } else if (word == "delay") {
            ok = Number(in, 0, 60000, v);
            if (ok) delayMs = v;
        } else if (word == "garbage") {
            std::string onOff;
            ok = (in >> onOff) && (onOff == "on" || onOff == "off");
            if (ok) garbage = onOff == "on";
        } else if (word == "unplug") {
            // Unplugging twice is no error: the second time prints the "ok" line alone.
            if (pty.IsOpen()) Unplug();
        } else if (word == "plug") {
            if (!pty.IsOpen()) Plug(); // "ready", or the reason on standard error
            return true;
        } else if (word == "quit") {
            return false;
        } else if (word == "help") {
            SerialUsage(stdout);
            std::fflush(stdout);
            return true;
        } else {
            ok = false;
        }
        std::string rest;
        if (ok && (in >> rest)) ok = false;
        if (ok) Print("ok " + line);
        else std::fprintf(stderr, "kelvara-box: nicht verstanden: %s (\"help\" zeigt die Befehle)\n", line.c_str());
        return true;
    }

    std::unique_ptr<SerialBox> box;
    PtyLink pty;
    std::unique_ptr<BoxExperiment> experiment; // null: the inputs of the commands
    BoxInputs inputs;
    bool silent = false;
    bool garbage = false;
    int delayMs = 0;
    struct Outgoing {
        std::chrono::steady_clock::time_point due;
        uint8_t byte;
    };
    std::deque<Outgoing> outgoing; // replies in the order given, each sent when due
    // The fixed seed gives the same run of garbage each time the emulator starts.
    std::minstd_rand random{2026};
};

} // namespace

void SerialUsage(std::FILE* out) {
    std::fputs("kelvara-box --kind ART --link PFAD [--baud RATE]\n"
               "\n"
               "Spielt eine serielle Interface-Box auf einem Pseudo-Terminal und macht PFAD\n"
               "zu einer symbolischen Verknüpfung darauf. Einen COM-Port dorthin zeigen\n"
               "lassen, z. B. KELVARA_COM1=PFAD, und kelvara oder kelvara-cli starten.\n"
               "\n"
               "Serielle Arten:\n",
               out);
    // Taken from SerialBoxKinds, so a kind added there shows in the help by itself.
    for (const auto& k : SerialBoxKinds()) std::fprintf(out, "  %-10s %s\n", k.name, k.description);
    std::fputs("\n"
               "  --baud RATE  mit einer anderen Baudrate als der eigenen antworten. Bytes,\n"
               "               die mit einer anderen Rate kommen, versteht die Box nicht,\n"
               "               wie an einer echten Leitung.\n"
               "\n"
               "Befehle auf der Standardeingabe, einer je Zeile:\n"
               "  analog C V   Eingang C (1..4 für A..D) misst V Zählwerte (0..255)\n"
               "  inputs V     das Byte der Digitaleingänge ist V (0..255)\n"
               "  start V      Starttaster der Zelle: 1 gedrückt, 0 losgelassen\n"
               "  port V       der Steuerport der Zelle liest V\n"
               "  silent       nicht mehr antworten, die Leitung bleibt (Lesen läuft ab)\n"
               "  answer       wieder antworten\n"
               "  delay MS     jede Antwort erst MS Millisekunden später senden (0..60000;\n"
               "               0 antwortet sofort)\n"
               "  garbage on   auf jedes Byte null bis zwei zufällige Bytes antworten\n"
               "  garbage off  wieder richtig antworten\n"
               "  unplug       das Pseudo-Terminal schließen und PFAD entfernen\n"
               "  plug         ein neues Pseudo-Terminal hinter PFAD\n"
               "  quit         beenden (ebenso SIGINT oder SIGTERM; am Ende der Standard-\n"
               "               eingabe spielt die Box weiter)\n"
               "\n"
               "Standardausgabe, eine Zeile je Ereignis, sofort geschrieben:\n"
               "  ready PFAD            PFAD führt zur Box\n"
               "  received B            ein Byte vom Programm (dezimal); mit\n"
               "                        \"(at R baud, not understood)\", wenn die Leitung\n"
               "                        nicht auf der Rate der Box steht\n"
               "  sent B                ein Antwortbyte\n"
               "  outputs V             die Digitalausgänge wurden auf V gesetzt\n"
               "  analog-output C V     der Analogausgang C wurde auf V gesetzt\n"
               "  control-port V        der Steuerport wurde auf V gesetzt\n"
               "  ok BEFEHL             ein Befehl der Standardeingabe wurde übernommen\n"
               "  unplugged             die Box ist fort\n"
               "\n"
               "Die RS-Box beginnt mit dem Eingangsbyte 255: Die Hardwaresuche erkennt sie an\n"
               "einer Antwort über 0 auf ihren Eingangsbefehl. Alle anderen Boxen beginnen\n"
               "mit allen Eingängen auf 0. Die Zelle antwortet auf die Eingangsabfrage mit\n"
               "den vier Eingängen in der oberen Hälfte und 1111 in der unteren.\n",
               out);
}

bool IsSerialBoxKind(const std::string& kind) {
    for (const auto& k : SerialBoxKinds())
        if (kind == k.name) return true;
    return false;
}

std::vector<std::string> SerialBoxKindNames() {
    std::vector<std::string> names;
    for (const auto& k : SerialBoxKinds()) names.emplace_back(k.name);
    return names;
}

int RunSerialBox(const Options& options) {
    // A missing option reads as an empty string and is treated like one given empty.
    const auto get = [&](const char* name) {
        const auto it = options.find(name);
        return it == options.end() ? std::string() : it->second;
    };
    const SerialBoxKind* chosen = nullptr;
    for (const auto& k : SerialBoxKinds())
        if (get("kind") == k.name) chosen = &k;
    const std::string baudText = get("baud");
    // Just these two texts get through, so std::stoul below has a number to read.
    if (!baudText.empty() && baudText != "9600" && baudText != "19200") {
        std::fprintf(stderr, "kelvara-box: --baud %s: erlaubt sind 9600 und 19200\n", baudText.c_str());
        return 2;
    }
    if (!chosen || get("link").empty()) {
        std::fprintf(stderr, "kelvara-box: --kind ART und --link PFAD angeben (--baud 9600 oder 19200)\n");
        return 2;
    }
    bool refused = false;
    // A null experiment is accepted from here on; refused is what ends the run.
    auto experiment = BoxExperiment::FromOptions(options, chosen->countsPerVolt, refused);
    if (refused) return 2;
    auto box = chosen->make();
    if (!baudText.empty()) box->SetBaudRate(static_cast<uint32_t>(std::stoul(baudText)));
    Emulator emulator(std::move(box), get("link"), std::move(experiment));
    // Set before the pty opens, so the program's first query already sees it: 255 for the RS-Box,
    // 0 for the others.
    emulator.Inputs().inputs = chosen->startInputs;
    // The exit code is 2 for bad options, 1 for a pty that does not open or a failed poll, and 0
    // after quit or a stop signal.
    if (!emulator.Plug()) return 1;
    return emulator.Run();
}

} // namespace kelvara::box

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "common/program_info.h"
#include "tools/box-emulator/box_experiment.h"
#include "tools/box-emulator/serial_emulator.h"
#include "tools/box-emulator/usb_emulator.h"

// kelvara-box: an interface box for trying the program and for tests without hardware.
// What it is sent and given shows on standard output.

namespace {

using namespace kelvara::box;

// A signal can interrupt any code, so the handler only sets a flag and leaves the cleaning up to
// the loop.
void OnStopSignal(int) { stopRequested = 1; }

// Each way of reaching a box brings its kinds, its help and its loop.
struct Transport {
    bool (*hasKind)(const std::string& kind);
    std::vector<std::string> (*kindNames)();
    void (*usage)(std::FILE* out);
    int (*run)(const Options& options);
};

// This order is also the order of the help and of the names in KindList, and the first entry that
// knows a kind gets it.
constexpr Transport kTransports[] = {
    {IsSerialBoxKind, SerialBoxKindNames, SerialUsage, RunSerialBox},
    {IsUsbBoxKind, UsbBoxKindNames, UsbUsage, RunUsbBox},
};

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-box --kind ART --link PFAD [--baud RATE]\n"
               "  oder: kelvara-box --kind compulab-usb --usb N\n"
               "  oder: kelvara-box --help | --version\n"
               "  jede Art auch mit --versuch NAME [--param NAME=WERT]...\n"
               "\n"
               "Spielt eine Interface-Box, damit kelvara und kelvara-cli ohne Hardware\n"
               "ausprobiert und getestet werden können.\n"
               "\n",
               out);
    for (const auto& t : kTransports) t.usage(out);
    std::fputs("\nVersuche ohne Box, für jede Art:\n", out);
    ExperimentUsage(out);
    std::fprintf(out, "\n%s", kelvara::kInfoOptionsHelp);
}

// "compulab, sios, ...": every name --kind takes.
std::string KindList() {
    std::string list;
    for (const auto& t : kTransports)
        for (const auto& name : t.kindNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

int main(int argc, char** argv) {
    // Beyond the file-size limit a write fails with its reason instead of ending the box.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if (a == "--version" || a == "-v") {
            kelvara::PrintVersion("kelvara-box");
            return 0;
        }
        if (a == "--param" && i + 1 < argc) {
            options.params.emplace_back(argv[++i]);
            continue;
        }
        if (a.rfind("--", 0) == 0 && a.size() > 2 && i + 1 < argc) {
            options[a.substr(2)] = argv[++i];
            continue;
        }
        std::fprintf(stderr,
                     a.rfind("--", 0) == 0 && i + 1 == argc
                         ? "kelvara-box: %s: der Wert fehlt (siehe --help)\n"
                         : "kelvara-box: unbekanntes Argument %s: erlaubt sind --kind ART, --link PFAD, --baud RATE, --usb N, --versuch NAME, --param NAME=WERT und --help\n",
                     a.c_str());
        return 2;
    }
    if (!options.count("kind")) {
        std::fprintf(stderr, "kelvara-box: --kind ART fehlt; Arten: %s (siehe --help)\n", KindList().c_str());
        return 2;
    }
    const std::string kind = options["kind"];
    for (const auto& t : kTransports) {
        if (!t.hasKind(kind)) continue;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal; // no SA_RESTART: poll returns and the link is removed
        ::sigaction(SIGINT, &sa, nullptr);
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
        std::signal(SIGPIPE, SIG_IGN);
        return t.run(options);
    }
    std::fprintf(stderr, "kelvara-box: unbekannte Art \"%s\"; Arten: %s (siehe --help)\n", kind.c_str(),
                 KindList().c_str());
    return 2;
}

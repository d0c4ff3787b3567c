/*
 * Turns the command line into a firmware path and an options struct, loads the board from that
 * path and hands it to RunBoardEmulator, whose result becomes the exit code. Arguments are checked
 * before the firmware file is opened. A bad argument, a missing path or a file that Load refuses
 * ends with 2 and a reason on standard error.
 */
#include <cstdio>
#include <string>

#include "common/program_info.h"
#include "tools/avr-box/board_emulator.h"

// kelvara-avr-box: the Arduino firmware on a simulated chip, reachable as kelvara-box's
// boxes are, for the tests and for trying the firmware without a board.

namespace {

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-avr-box --firmware DATEI.elf --link PFAD [--timing]\n"
               "  oder: kelvara-avr-box --help | --version\n"
               "\n"
               "Führt die Arduino-Firmware (kelvara-sios-atmega328p.elf für Uno und Nano,\n"
               "kelvara-sios-atmega2560.elf für den Mega) auf einem simulierten Chip mit\n"
               "16 MHz aus. Seine serielle Schnittstelle liegt auf einem Pseudo-Terminal,\n"
               "PFAD ist eine symbolische Verknüpfung darauf: KELVARA_COM1=PFAD kelvara.\n"
               "\n",
               out);
    kelvara::avr::BoardUsage(out);
    std::fprintf(out, "\n%s", kelvara::kInfoOptionsHelp);
}

} // namespace

int main(int argc, char** argv) {
    kelvara::avr::EmulatorOptions options;
    std::string firmware;
    // Arguments take effect from left to right: --help ends the run before a later mistake is
    // seen, and of two --link values the last one counts.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if (a == "--version" || a == "-v") {
            kelvara::PrintVersion("kelvara-avr-box");
            return 0;
        }
        if (a == "--timing") {
            options.timing = true;
            continue;
        }
        // The value is taken unseen, so "--link --timing" names a link "--timing". As the last
        // argument, --link has no value and falls through to the error below.
        if ((a == "--firmware" || a == "--link") && i + 1 < argc) {
            (a == "--firmware" ? firmware : options.link) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "kelvara-avr-box: unbekanntes Argument %s: erlaubt sind --firmware DATEI.elf, --link PFAD, --timing und --help\n",
                     a.c_str());
        return 2;
    }
    // An empty value counts as a missing one.
    if (firmware.empty() || options.link.empty()) {
        std::fprintf(stderr, "kelvara-avr-box: --firmware DATEI.elf und --link PFAD angeben (siehe --help)\n");
        return 2;
    }
    std::string error;
    auto board = kelvara::avr::SimulatedBoard::Load(firmware, error);
    if (!board) {
        std::fprintf(stderr, "kelvara-avr-box: %s\n", error.c_str());
        return 2;
    }
    return kelvara::avr::RunBoardEmulator(std::move(board), options);
}

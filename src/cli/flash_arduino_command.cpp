/*
 * Flashes an Arduino by running avrdude as a child process and turns the outcome into the
 * command's exit code. The command line picks a row of the board table, and that row supplies the
 * chip, the name of the default .hex file and the programmer arguments. The firmware file is
 * settled first, then avrdude is looked up on PATH; a failure in either step returns 2 before a
 * process is started. Once avrdude has been tried, the result is 0 or 1.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/option_parser.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kelvara::cli {

namespace fs = std::filesystem;

namespace {

// What avrdude needs for each board's bootloader; the same table as firmware/arduino's
// Makefile.
struct Board {
    // Compared letter for letter with the value of --board, and listed by BoardNames in messages.
    const char* name;
    const char* title;
    // Goes to avrdude as -p and also into the default file name, so a new chip needs a matching
    // kelvara-sios-CHIP.hex in the firmware folder.
    const char* chip;
    // Copied unchanged between the chip and the port. An option and its value are separate
    // elements because the list becomes an argv and is not split at blanks.
    std::vector<std::string> programmer;
};

// The first row is the default that the usage text calls "Vorgabe", so it has to stay uno unless
// that text changes too. BoardNames follows the table by itself, but Usage spells the names out by
// hand.
const Board kBoards[] = {
    {"uno", "Arduino Uno", "atmega328p", {"-c", "arduino", "-b", "115200"}},
    {"nano", "Arduino Nano", "atmega328p", {"-c", "arduino", "-b", "115200"}},
    {"nano-alt", "Arduino Nano (alter Bootloader)", "atmega328p", {"-c", "arduino", "-b", "57600"}},
    {"mega", "Arduino Mega 2560", "atmega2560", {"-c", "wiring", "-b", "115200", "-D"}},
};

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli flash-arduino PORT [--board uno|nano|nano-alt|mega]\n"
        "                                       [--firmware DATEI.hex]\n"
        "\n"
        "Spielt die SIOS-Firmware mit avrdude über den Bootloader auf einen Arduino,\n"
        "z. B. kelvara-cli flash-arduino /dev/ttyACM0. Danach findet ihn die\n"
        "Hardwaresuche als \"SIOS an COMn\" (Anschlüsse: docs/arduino.md).\n"
        "\n"
        "  --board B        uno (Vorgabe), nano, nano-alt (Nano mit altem Bootloader,\n"
        "                   57600 Baud) oder mega (Mega 2560)\n"
        "  --firmware DATEI eine andere .hex-Datei; sonst die des Pakets\n"
        "                   (/usr/share/kelvara/firmware/kelvara-sios-CHIP.hex)\n"
        "\n"
        "Kein anderes Programm darf den Port offen haben. Exit-Codes: 0 aufgespielt,\n"
        "1 avrdude meldet einen Fehler, 2 falscher Aufruf, avrdude oder die Firmware\n"
        "fehlt.\n",
        out);
}

// Puts nothing before the first name, " und " before the last and ", " before those between: "uno,
// nano, nano-alt und mega".
std::string BoardNames() {
    std::string names;
    for (size_t i = 0; i < std::size(kBoards); ++i)
        names += std::string(i == 0 ? "" : i + 1 == std::size(kBoards) ? " und " : ", ") + kBoards[i].name;
    return names;
}

fs::path OwnFolder() {
#ifdef _WIN32
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long for the buffer makes the call return the buffer's full size, so n == sizeof
    // path means a truncated path and counts as a failure, like 0.
    return n > 0 && n < sizeof path ? fs::path(path).parent_path() : fs::path();
#else
    std::error_code ec;
    // The link leads to the real binary, so a program started through a symlink still finds the
    // folders beside its installed place. Where /proc is not available, ec is set and the folder
    // stays empty.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
#endif
}

// The package's folder beside the program's (bin/../share), then a build folder's.
std::vector<fs::path> FirmwareFolders() {
    const fs::path own = OwnFolder();
    // An empty folder must not go on: the joined paths would begin with ".." and be looked up from
    // the current directory.
    if (own.empty()) return {};
    // For a program in /usr/bin the first entry is /usr/bin/../share/kelvara/firmware, that is
    // /usr/share/kelvara/firmware. The order matters, as the caller takes the first folder that
    // has the file.
    return {own / ".." / "share" / "kelvara" / "firmware", own / ".." / ".." / "firmware"};
}

// The program's path on PATH; empty when it is not installed.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
#ifdef _WIN32
    const char separator = ';';
    const std::string file = program + ".exe";
#else
    const char separator = ':';
    const std::string& file = program;
#endif
    const std::string all = path;
    // With "/a::/b" the pieces run from 0 to 2, 3 to 3 and 4 to 6; start then becomes 7, beyond
    // the size of 6, and the loop ends. Because the last end is all.size(), start = end + 1 is
    // what stops it.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(separator, start);
        if (end == std::string::npos) end = all.size();
        const fs::path candidate = fs::path(all.substr(start, end - start)) / file;
        std::error_code ec;
        // An empty entry, as between two separators, is skipped; joined with the name it would
        // mean the current directory.
        if (end > start && fs::is_regular_file(candidate, ec)) {
#ifdef _WIN32
            return candidate.string();
#else
            // A file without execute permission does not end the search; a later folder may hold
            // one that can be run.
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
#endif
        }
        start = end + 1;
    }
    return {};
}

// avrdude's exit code, or -1 when it could not be started.
int Run(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, which therefore must stay unchanged until the child
    // has started. The closing null pointer marks the end of the list for exec and spawn.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Whatever is still buffered here has to come out before avrdude writes to the same streams,
    // or the messages would appear in the wrong order.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef _WIN32
    const intptr_t r = ::_spawnv(_P_WAIT, argv[0], argv.data());
    return r < 0 ? -1 : static_cast<int>(r);
#else
    // In the child, execv returns only when it fails; _exit then ends the copy without running the
    // parent's exit handlers. Such a failed start arrives as 127, while -1 stands for a failed
    // fork or wait.
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait while avrdude is still running, so EINTR waits again; other
    // errors give up.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child ended by a signal has no exit code; 128 stands in for it so that the caller sees a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
#endif
}

} // namespace

int FlashArduinoCommand(int argc, char** argv) {
    // The callbacks below write board, port and firmware by reference while the line is parsed, so
    // none of them is final before ParseCommandLine returns. board points into the static table
    // and stays valid.
    const Board* board = &kBoards[0];
    std::string port, firmware;
    const CommandLine line{
        .name = "kelvara-cli flash-arduino",
        .usage = Usage,
        .options = {Text(
                        "--board",
                        [&](const std::string& v) {
                            for (const Board& b : kBoards)
                                if (v == b.name) {
                                    board = &b;
                                    return Status::Ok();
                                }
                            return Status::Failed("--board " + v + ": erlaubt sind " + BoardNames());
                        },
                        BoardNames()),
                    Text(
                        "--firmware",
                        [&](const std::string& v) {
                            firmware = v;
                            return Status::Ok();
                        },
                        "eine .hex-Datei")},
        .operand =
            [&](const std::string& word) {
                // A second bare word is refused instead of replacing the first, so a mistyped line
                // cannot flash another port.
                if (!port.empty()) return Status::Failed("nur ein PORT, nicht auch \"" + word + "\"");
                port = word;
                return Status::Ok();
            },
        .refuse = {},
        .finish = [&] { return port.empty() ? Status::Failed("der PORT fehlt, z. B. /dev/ttyACM0") : Status::Ok(); },
    };
    if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;

    // Built after parsing because --board may stand anywhere on the line; mega gives
    // kelvara-sios-atmega2560.hex.
    const std::string hexName = std::string("kelvara-sios-") + board->chip + ".hex";
    std::error_code ec;
    // An empty value, as in "--firmware=", counts as not given and leads to the package's file.
    if (firmware.empty()) {
        for (const fs::path& folder : FirmwareFolders())
            if (fs::is_regular_file(folder / hexName, ec)) {
                // Resolves the ".." parts, so the command shown below has a plain path.
                firmware = fs::weakly_canonical(folder / hexName, ec).string();
                break;
            }
        if (firmware.empty()) {
            std::fprintf(stderr,
                         "kelvara-cli flash-arduino: %s nicht gefunden (das Paket legt sie nach "
                         "/usr/share/kelvara/firmware/); mit --firmware DATEI angeben\n",
                         hexName.c_str());
            return 2;
        }
    } else if (!fs::is_regular_file(firmware, ec)) {
        std::fprintf(stderr, "kelvara-cli flash-arduino: --firmware %s: keine lesbare Datei\n", firmware.c_str());
        return 2;
    }
    const std::string avrdude = FindOnPath("avrdude");
    if (avrdude.empty()) {
        std::fprintf(stderr, "kelvara-cli flash-arduino: avrdude ist nicht installiert. Unter Debian und Ubuntu:\n"
                             "  sudo apt install avrdude\n"
                             "dann noch einmal aufrufen.\n");
        return 2;
    }
    // The first element is the full path found above, since neither execv nor _spawnv searches
    // PATH.
    std::vector<std::string> args = {avrdude, "-p", board->chip};
    args.insert(args.end(), board->programmer.begin(), board->programmer.end());
    // For uno the list ends up as -p atmega328p -c arduino -b 115200 -P PORT -U flash:w:FILE:i,
    // where w writes the flash memory and i names the Intel Hex format.
    args.insert(args.end(), {"-P", port, "-U", "flash:w:" + firmware + ":i"});
    std::string shown;
    // For the reader's eyes only: the short name replaces the full path, and Run gets the list
    // itself.
    for (size_t i = 0; i < args.size(); ++i) shown += (i ? " " : "") + (i ? args[i] : std::string("avrdude"));
    std::fprintf(stderr, "%s\n", shown.c_str());
    const int r = Run(args);
    // Covers avrdude's own codes as well as -1, 127 and 128 from Run; all of them become exit code
    // 1.
    if (r != 0) {
        std::fprintf(stderr,
                     "kelvara-cli flash-arduino: avrdude hat nicht aufgespielt (Exit-Code %d). Ist %s ein %s, "
                     "und hält kein anderes Programm den Port?\n",
                     r, port.c_str(), board->title);
        return 1;
    }
    std::printf("Firmware aufgespielt: %s auf %s (%s)\n", hexName.c_str(), port.c_str(), board->title);
    return 0;
}

} // namespace kelvara::cli

/*
 * Runs the hardware search once and prints the resulting status line. The command line is parsed
 * first, then a device with a clock and a user prompt is set up for the search. Standard output
 * gets just the status line; questions and the USB notice go to standard error, so a script can
 * read the result directly. Finding no box is not an error: the exit code stays 0.
 */
#include <cstdio>

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/option_parser.h"
#include "cli/platform_help.h"
#include "cli/terminal_user_prompt.h"
#include "common/cp1252.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/hardware_status_text.h"
#include "common/clock.h"

namespace kelvara::cli {

// The platform is a parameter, so either wording can be had on any system. The early line break
// fits the sentence Usage has already begun on the same line.
const char* DetectWhere(bool windows) {
    return windows ? "Eine CompuLAB am USB erreicht\nkelvara-cli über ihren Windows-Treiber.\n"
                   : "Die USB-Geräte liegen im\nOrdner KELVARA_USB_DIR (Sockets, siehe kelvara-box(1)).\n";
}

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli detect [--confirm]\n"
        "\n"
        "Sucht die Hardware wie das Fenster beim Start und bei \"Harware suchen.\":\n"
        "erst eine CompuLAB am USB (Geräte 0 bis 254), dann COM1 bis COM4 mit je vier\n"
        "Proben. Gibt die Statuszeile aus, die das Fenster danach zeigt, z. B.\n"
        "\"Hardware: SIOS an Com2.\" oder \"Hardware: Keine, Simulation\".\n"
        "\n"
        "  --confirm  jeden Fund mit \"Übernehmen?\" bestätigen lassen, wie mit\n"
        "             gehaltener Strg-Taste im Fenster: die Frage steht auf der\n"
        "             Standardfehlerausgabe, die Antwort (j oder n) ist eine Zeile der\n"
        "             Standardeingabe.\n"
        "\n"
        "Die COM-Ports zeigt \"kelvara-cli ports\". ",
        out);
    std::fputs(DetectWhere(kOnWindows), out);
    std::fputs(
        "Eine gefundene serielle Box bekommt alle Ausgänge aus (0) gesendet; am USB\n"
        "bleiben die Ausgänge, wie sie sind.\n"
        "\n"
        "Rückgabewert: 0 erledigt, 2 falscher Aufruf, 4 die Statuszeile ist nicht\n"
        "vollständig geschrieben (der Grund steht auf stderr).\n",
        out);
}

} // namespace

int DetectCommand(int argc, char** argv) {
    bool confirm = false;
    const CommandLine arguments{
        .name = "kelvara-cli detect",
        .usage = Usage,
        .options = {Flag("--confirm", confirm)},
        .operand = {},
        .refuse =
            [](const std::string& word) {
                return "unerwartetes Argument \"" + word + "\": erlaubt sind --confirm und --help";
            },
        .finish = {},
    };
    // A negative result means go on; anything else is the exit code to end with.
    if (const int exit = ParseCommandLine(arguments, argc, argv); exit >= 0) return exit;
    SteadyClock clock;
    Device device(clock);
    TerminalUserPrompt prompt(confirm, stdin, stderr);
    // Must come before DetectHardware, which may need an answer from the prompt during the search.
    device.SetUserPrompt(prompt);
    const int32_t kind = DetectHardware(device);
    const std::string line = HardwareStatusText(kind, device.ActiveComPort(), UsbDeviceNumberText(device));
    if (!device.UsbSearchNotice.empty()) std::fprintf(stderr, "%s\n", Cp1252ToUtf8(device.UsbSearchNotice).c_str());
    WriteStandardLine(Cp1252ToUtf8(line));
    // Closing here rather than at process exit lets a failed close still be reported with exit
    // code 4.
    if (!StandardOutput().Close())
        return ReportIncomplete(arguments.name.c_str(), "Ausgabe nicht vollständig geschrieben", StandardOutput(), "");
    return 0;
}

} // namespace kelvara::cli

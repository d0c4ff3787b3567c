#include <cstdio>

#include "cli/commands.h"
#include "cli/option_parser.h"
#include "cli/terminal_user_prompt.h"
#include "common/cp1252.h"
#include "hardware/detect.h"
#include "hardware/device.h"
#include "hardware/hardware_status_text.h"
#include "common/clock.h"

namespace kelvara::cli {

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
        "Die COM-Ports zeigt \"kelvara-cli ports\"; die USB-Geräte liegen im Ordner\n"
        "KELVARA_USB_DIR (docs/usb-stand-in.md). Eine gefundene serielle Box bekommt\n"
        "alle Ausgänge aus (0) gesendet; am USB bleiben die Ausgänge, wie sie sind.\n"
        "\n"
        "Rückgabewert: 0 erledigt, 2 falscher Aufruf.\n",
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
    if (const int exit = ParseCommandLine(arguments, argc, argv); exit >= 0) return exit;
    SteadyClock clock;
    Device device(clock);
    TerminalUserPrompt prompt(confirm, stdin, stderr);
    device.SetUserPrompt(prompt);
    const int32_t kind = DetectHardware(device);
    const std::string line = HardwareStatusText(kind, device.ActiveComPort(), UsbDeviceNumberText(device));
    if (!device.UsbSearchNotice.empty()) std::fprintf(stderr, "%s\n", Cp1252ToUtf8(device.UsbSearchNotice).c_str());
    std::printf("%s\n", Cp1252ToUtf8(line).c_str());
    return 0;
}

} // namespace kelvara::cli

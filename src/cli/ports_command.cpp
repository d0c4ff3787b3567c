#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/option_parser.h"
#include "hardware/platform/com_port_map.h"
#include "hardware/platform/usb_serial_port.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli ports\n"
        "\n"
        "Zeigt, welches Gerät hinter COM1 bis COM4 steht: eine Zeile je Port mit\n"
        "Name, Gerätepfad und ob das Gerät vorhanden ist; bei einem Port am USB\n"
        "dahinter Hersteller und Produkt, z. B. \"Arduino (www.arduino.cc) Arduino Uno\".\n"
        "\n"
        "COMn ist die Umgebungsvariable KELVARA_COMn, wenn sie gesetzt ist (leer: kein\n"
        "Gerät), sonst die n-te serielle Schnittstelle des Systems mit Hardware dahinter\n"
        "(aus /sys/class/tty, nach Namen geordnet).\n"
        "\n"
        "Rückgabewert: 0 erledigt, 2 falscher Aufruf.\n",
        out);
}

} // namespace

int PortsCommand(int argc, char** argv) {
    const CommandLine line{
        .name = "kelvara-cli ports",
        .usage = Usage,
        .options = {},
        .operand = {},
        .refuse = [](const std::string& word) { return "unerwartetes Argument \"" + word + "\": erlaubt ist nur --help"; },
        .finish = {},
    };
    if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;
    for (const auto& e : ComPortMap()) {
        const char* path = e.devicePath.empty() ? "-" : e.devicePath.c_str();
        const std::string usb = e.present ? UsbSerialDescription(e.devicePath) : std::string();
        std::printf("%s  %-24s  %s%s\n", e.name.c_str(), path, e.present ? "vorhanden" : "nicht vorhanden",
                    usb.empty() ? "" : ("  " + usb).c_str());
    }
    return 0;
}

} // namespace kelvara::cli

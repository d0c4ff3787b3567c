/*
 * Prints one line per entry of ComPortMap: name, device path, whether the device is there and, for
 * a USB port, its description. PortsWhere supplies the part of the help that differs between
 * systems, and Usage picks the text for the system of the build. A failed write only ends the
 * loop; the exit code is settled afterwards, when standard output is closed.
 */
#include <cstdio>
#include <string>

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/option_parser.h"
#include "cli/platform_help.h"
#include "hardware/platform/com_port_map.h"
#include "hardware/platform/usb_serial_port.h"

namespace kelvara::cli {

const char* PortsWhere(bool windows) {
    return windows ? "COMn ist der Port COMn von Windows; vorhanden ist er, wenn Windows ihn kennt.\n"
                   : "COMn ist die Umgebungsvariable KELVARA_COMn, wenn sie gesetzt ist (leer: kein\n"
                     "Gerät), sonst die n-te serielle Schnittstelle des Systems mit Hardware dahinter\n"
                     "(aus /sys/class/tty, nach Namen geordnet).\n";
}

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli ports\n"
        "\n"
        "Zeigt, welches Gerät hinter COM1 bis COM4 steht: eine Zeile je Port mit\n"
        "Name, Gerätepfad und ob das Gerät vorhanden ist; bei einem Port am USB\n"
        "dahinter Hersteller und Produkt, z. B. \"Arduino (www.arduino.cc) Arduino Uno\".\n"
        "\n",
        out);
    std::fputs(PortsWhere(kOnWindows), out);
    std::fputs("\nRückgabewert: 0 erledigt, 2 falscher Aufruf, 4 die Zeilen sind nicht vollständig\n"
               "geschrieben (der Grund steht auf stderr).\n",
               out);
}

} // namespace

int PortsCommand(int argc, char** argv) {
    const CommandLine line = WithoutOptions("kelvara-cli ports", Usage);
    if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;
    for (const auto& e : ComPortMap()) {
        std::string path = e.devicePath.empty() ? "-" : e.devicePath;
        // Pads short paths to 24 bytes so that the next column lines up; a longer path stays
        // whole, since resize would otherwise cut it.
        if (path.size() < 24) path.resize(24, ' ');
        // Asked only for a device that is present; an empty text leaves the column out.
        const std::string usb = e.present ? UsbSerialDescription(e.devicePath) : std::string();
        const std::string text = e.name + "  " + path + "  " + (e.present ? "vorhanden" : "nicht vorhanden");
        if (!WriteStandardLine(usb.empty() ? text : text + "  " + usb)) break;
    }
    if (!StandardOutput().Close())
        return ReportIncomplete(line.name.c_str(), "Ausgabe nicht vollständig geschrieben", StandardOutput(), "");
    return 0;
}

} // namespace kelvara::cli

#pragma once
#include <cstdio>

// What the --help of every program says alike, and the --version line that help2man
// reads the name and version from.
namespace kelvara {

inline constexpr char kInfoOptionsHelp[] =
    "Optionen:\n"
    "  -h, --help     diese Hilfe zeigen und beenden\n"
    "  -v, --version  die Version zeigen und beenden\n";

inline constexpr char kEnvironmentHelp[] =
    "Umgebung:\n"
    "  KELVARA_COMn     die Gerätedatei hinter COMn, n = 1 bis 4 (leer: kein Port);\n"
    "                   ohne sie die seriellen Schnittstellen des Systems nach\n"
    "                   Namen geordnet (\"kelvara-cli ports\" zeigt die Zuordnung)\n"
    "  KELVARA_USB_DIR  der Ordner der Sockets, hinter denen CompuLABs am USB stehen\n"
    "  KELVARA_TRACE    1: jedes Byte und jede USB-Anfrage an die Box auf der\n"
    "                   Standardfehlerausgabe zeigen\n";

inline void PrintVersion(const char* program) {
    std::printf("%s (Turbo Kelvara 2000) %s\n", program, KELVARA_VERSION);
}

} // namespace kelvara

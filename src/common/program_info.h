#pragma once
#include <cstdio>

// What the --help of every program says alike, and the --version line that help2man
// reads the name and version from.
namespace kelvara {

inline constexpr char kInfoOptionsHelp[] =
    "Optionen:\n"
    "  -h, --help     diese Hilfe zeigen und beenden\n"
    "  -v, --version  die Version zeigen und beenden\n";

// Where the boxes are: on Linux behind device files and the USB stand-in's sockets, on
// Windows at the system's COM ports and behind the CompuLAB's driver.
inline constexpr char kLinuxEnvironmentHelp[] =
    "Umgebung:\n"
    "  KELVARA_COMn     die Gerätedatei hinter COMn, n = 1 bis 4 (leer: kein Port);\n"
    "                   ohne sie die seriellen Schnittstellen des Systems nach\n"
    "                   Namen geordnet (\"kelvara-cli ports\" zeigt die Zuordnung)\n"
    "  KELVARA_USB_DIR  der Ordner der Sockets, hinter denen CompuLABs am USB stehen\n"
    "  KELVARA_TRACE    1: jedes Byte und jede USB-Anfrage an die Box auf der\n"
    "                   Standardfehlerausgabe zeigen\n";
inline constexpr char kWindowsEnvironmentHelp[] =
    "Umgebung:\n"
    "  KELVARA_TRACE    1: jedes Byte und jede USB-Anfrage an die Box auf der\n"
    "                   Standardfehlerausgabe zeigen\n"
    "Die Box am seriellen Anschluss ist an COM1 bis COM4, wie Windows die Ports\n"
    "nennt (\"kelvara-cli ports\" zeigt, welche es gibt); eine CompuLAB am USB\n"
    "braucht ihren Windows-Treiber.\n";
#ifdef _WIN32
inline constexpr const char* kEnvironmentHelp = kWindowsEnvironmentHelp;
#else
inline constexpr const char* kEnvironmentHelp = kLinuxEnvironmentHelp;
#endif

inline void PrintVersion(const char* program) {
    std::printf("%s (Turbo Kelvara 2000) %s\n", program, KELVARA_VERSION);
}

} // namespace kelvara

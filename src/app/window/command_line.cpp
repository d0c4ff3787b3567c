#include "app/window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "common/program_info.h"

namespace kelvara::gui {

namespace {

constexpr char kUsage[] =
    "Aufruf: kelvara [OPTIONEN] [PROGRAMMDATEI]\n"
    "\n"
    "Turbo Kelvara 2000 misst, zeichnet auf und steuert mit einer Interface-Box\n"
    "am PC. Beim Start sucht das Fenster die Box am USB und an COM1 bis COM4;\n"
    "ohne Box laufen die Eingänge simuliert. Wer beim Start Strg hält, wird zu\n"
    "jeder gefundenen Box gefragt, ob sie übernommen werden soll.\n"
    "\n"
    "PROGRAMMDATEI (.kvp, oder .wkt von Wekta) steht nach dem Start auf der Seite\n"
    "\"Programm\".\n"
    "\n"
    "kelvara --export-png MESSUNG.csv BILD.png [--size BREITExHÖHE]\n"
    "  zeichnet eine gespeicherte Messung als Bild, ohne Fenster und ohne Box.\n"
    "\n";
constexpr char kNotes[] =
    "Das Fenster braucht einen Bildschirm; ohne einen hilft xvfb-run -a kelvara.\n"
    "Eine echte Box an der seriellen Schnittstelle braucht die Gruppe dialout.\n";

} // namespace

std::optional<int> HandleInfoOptions(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's own one-dash options (-platform, -style ...) must stay whole words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options are not an error here: QApplication takes its own from the list.
    (void)parser.parse(args);

    if (parser.isSet(help)) {
        std::printf("%s%s\n%s\n%s", kUsage, kInfoOptionsHelp, kEnvironmentHelp, kNotes);
        return 0;
    }
    if (parser.isSet(version)) {
        PrintVersion("kelvara");
        return 0;
    }
    return std::nullopt;
}

} // namespace kelvara::gui

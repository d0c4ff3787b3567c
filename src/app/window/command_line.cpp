/*
 * Sorts the command line into what the start-up needs. HandleInfoOptions works on the raw
 * arguments and may end the program with an exit code. ExperimentOfArguments and
 * WithoutExperimentOptions go over the same list, one reading the two experiment options and the
 * other dropping them, so both must know the same spellings. CommandLineFiles refuses every option
 * it meets before "--", so the experiment options have to be taken out first.
 */
#include "app/window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "common/cp1252.h"
#include "common/program_info.h"
#include "experiments/catalogue.h"

namespace kelvara::gui {

namespace {

// The first part of the --help text. The experiment names in it are written out by hand, so a
// change in the catalogue has to be repeated here.
constexpr char kUsage[] =
    "Aufruf: kelvara [OPTIONEN] [PROGRAMMDATEI | MESSUNG.csv]\n"
    "\n"
    "Turbo Kelvara 2000 misst, zeichnet auf und steuert mit einer Interface-Box\n"
    "am PC. Beim Start sucht das Fenster die Box am USB und an COM1 bis COM4;\n"
    "ohne Box laufen die Eingänge simuliert. Wer beim Start Strg hält, wird zu\n"
    "jeder gefundenen Box gefragt, ob sie übernommen werden soll.\n"
    "\n"
    "PROGRAMMDATEI (.kvp, oder .wkt von Wekta) steht nach dem Start auf der Seite\n"
    "\"Programm\". Eine Messung (.csv) steht auf der Seite ihres Schreibers, wie\n"
    "nach \"Messung öffnen\". Nach -- ist alles ein Dateiname.\n"
    "\n"
    "kelvara --export-png MESSUNG.csv BILD.png [--size BREITExHÖHE]\n"
    "  zeichnet eine gespeicherte Messung als Bild, ohne Fenster und ohne Box:\n"
    "  PNG, oder SVG, wenn BILD auf .svg endet; - schreibt das PNG auf die\n"
    "  Standardausgabe. Die Größe ist mindestens 300x180 Pixel.\n"
    "\n"
    "kelvara --versuch NAME [--param NAME=WERT]... [PROGRAMMDATEI]\n"
    "  startet mit einem Versuch ohne Box statt der Hardwaresuche: ein Modell\n"
    "  (rc, temperatur, ampel, pendel, generator, aufzug) antwortet auf die\n"
    "  Ausgänge wie ein echter Aufbau; die Statusleiste zeigt \"Versuch: ... (ohne\n"
    "  Box)\", Verstöße gegen seine Regeln erscheinen dort als \"Fehler bei ...\".\n"
    "  Werte mit Punkt oder Komma, mit Vorsilbe: --param R=4,7k --param C=470u.\n"
    "  Die Versuche und ihre Parameter zeigt kelvara-cli versuche; im Fenster\n"
    "  wählt man sie mit der rechten Maustaste auf der Statusleiste.\n"
    "\n";
// Printed last, after the options and the environment variables.
constexpr char kNotes[] =
    "Das Fenster braucht einen Bildschirm; ohne einen hilft xvfb-run -a kelvara.\n"
    "Eine echte Box an der seriellen Schnittstelle braucht die Gruppe dialout.\n";

} // namespace

std::optional<int> HandleInfoOptions(int argc, char** argv) {
    // The program's name stays in the list: QCommandLineParser takes the first entry for it and
    // does not parse it.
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

    // Help is asked first, so it wins when both options are given.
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

// The list must come without the program's name, which would count as a file. "a.kvp -- -b.csv"
// gives the files a.kvp and -b.csv, while -b.csv without the "--" is refused as an option.
Result<QStringList> CommandLineFiles(const QStringList& arguments) {
    QStringList files;
    bool optionsEnd = false;
    for (const QString& arg : arguments) {
        // Only the first "--" is a separator; a second one is a file name like all that follows.
        if (!optionsEnd && arg == QStringLiteral("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && arg.size() > 1 && arg.startsWith('-')) {
            return Status::Failed(QString::fromUtf8("unbekannte Option \"%1\" (kelvara --help nennt die Optionen)")
                                      .arg(arg)
                                      .toStdString());
        } else {
            files << arg;
        }
    }
    return files;
}

namespace {

// Shared by the reading and the dropping of the options, so that the two cannot drift apart in the
// names.
const QString kVersuch = "--versuch";
const QString kParam = "--param";

// The value of the option at i ("--name value" or "--name=value"), moving i past it;
// nothing when the word is another or its value is missing.
std::optional<QString> ValueOf(const QStringList& words, qsizetype& i, const QString& name, bool& missing) {
    const QString& word = words[i];
    // Cuts at the first "=" only: "--param=R=4,7k" gives "R=4,7k". With nothing behind the "=" the
    // value is empty, not missing.
    if (word.startsWith(name + "=")) return word.mid(name.size() + 1);
    if (word != name) return std::nullopt;
    // i stays on the option here, so the caller can still name it in its message.
    if (i + 1 >= words.size()) {
        missing = true;
        return std::nullopt;
    }
    // The next word is the value whatever it looks like, and i ends on it, so the caller's loop
    // goes on behind it.
    return words[++i];
}

// The experiments take their texts in code page 1252; their messages are turned back into UTF-8
// before they leave this file.
std::string Core(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

} // namespace

// Tells three cases apart: a failure, success with an empty optional when no experiment is asked
// for, and success with settings.
Result<std::optional<experiments::Settings>> ExperimentOfArguments(const QStringList& arguments) {
    std::optional<std::string> name;
    std::vector<std::string> params;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool missing = false;
        // A later --versuch replaces an earlier one, while each --param is kept, in the order
        // given.
        if (const auto v = ValueOf(arguments, i, kVersuch, missing)) name = Core(*v);
        else if (const auto p = ValueOf(arguments, i, kParam, missing)) params.push_back(Core(*p));
        // Checked after both attempts, because ValueOf returns nothing both for another word and
        // for a missing value; only the flag tells them apart.
        if (missing) return Status::Failed(arguments[i].toStdString() + ": der Wert fehlt");
    }
    if (!name) {
        // Parameters without an experiment are refused rather than dropped without a word.
        if (params.empty()) return std::optional<experiments::Settings>();
        return Status::Failed("--param gilt nur mit --versuch NAME");
    }
    const auto chosen = experiments::ChooseExperiment(*name, params);
    if (!chosen) return Status::Failed(Cp1252ToUtf8(chosen.message()));
    return std::optional<experiments::Settings>(*chosen);
}

QStringList WithoutExperimentOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // The value goes along with its option: from "--versuch rc a.kvp" only a.kvp is left,
        // where rc would otherwise pass for a file name. An option at the very end just ends the
        // loop.
        if (word == kVersuch || word == kParam) ++i;
        else if (!word.startsWith(kVersuch + "=") && !word.startsWith(kParam + "=")) kept << word;
    }
    return kept;
}

} // namespace kelvara::gui

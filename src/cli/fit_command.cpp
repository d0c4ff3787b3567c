/*
 * Fits a model curve to a saved measurement or a plain number table and prints the parameters as
 * text or JSON. FitCommand parses the words, checks the model and the fixed parameters, and only
 * then reads the file. The first bytes decide between the measurement reader and the table reader;
 * both end in one FitSeries, which is cut to the wanted x range and handed to Fit. Refusals go
 * through Refuse: exit code 2 for bad use or input, 3 when the fit cannot be made.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "analysis/fit_text.h"
#include "analysis/measurement_series.h"
#include "analysis/plain_table.h"
#include "cli/commands.h"
#include "cli/option_parser.h"
#include "cli/user_number_format.h"
#include "recorders/measurement_file.h"

namespace kelvara::cli {

namespace {

constexpr const char* kName = "kelvara-cli fit";
// As for the window's measurement files: anything larger is no recording of this program.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The model names are also spelled out in the --model option and in the refusal for an unknown
// model; a new model needs all three changed.
void Usage(std::FILE* out) {
    std::fputs(
        "Aufruf: kelvara-cli fit DATEI --model NAME [--channel A|B|C|D]\n"
        "                        [--from X1] [--to X2] [--fix NAME=WERT]... [--json]\n"
        "\n"
        "Passt eine Kurve an eine gespeicherte Messung (TY- oder XY-Schreiber) oder\n"
        "an eine Tabelle aus Zahlenspalten an (Trennzeichen ; , Tabulator oder\n"
        "Leerzeichen, Dezimalpunkt oder -komma, Zeilen mit # werden übergangen) und\n"
        "zeigt jeden Parameter mit seinem Standardfehler, dann R² und die Zahl der\n"
        "Punkte.\n"
        "\n"
        "  --model NAME     gerade      y = m·x + b\n"
        "                   ursprung    y = m·x\n"
        "                   parabel     y = a·x² + b·x + c\n"
        "                   abfall      y = A·e^(−x/τ) + C\n"
        "                   aufladung   y = A·(1 − e^(−x/τ)) + C\n"
        "                   sinus       y = A·sin(2π·f·x + φ) + C\n"
        "  --channel A..D   in einer Messung der Eingang (XY-Schreiber: U_B über U_A);\n"
        "                   in einer Tabelle die Wertespalte: A ist die zweite Spalte,\n"
        "                   B die dritte ... (Vorgabe A; die erste Spalte ist x)\n"
        "  --from X1, --to X2\n"
        "                   nur die Punkte mit x von X1 bis X2\n"
        "  --fix NAME=WERT  den Parameter festhalten, z. B. --fix C=0 (Namen: m b a c\n"
        "                   A tau C f phi; phi in rad, f in Hz); mehrmals möglich\n"
        "  --json           alles als ein JSON-Objekt mit voller Genauigkeit\n"
        "\n"
        "Exit-Code 0: angepasst; 2: falscher Aufruf oder unlesbare Datei (mit ihrer\n"
        "Zeile); 3: die Anpassung gelingt nicht (zu wenige Punkte, singulär, keine\n"
        "Konvergenz).\n"
        "\n"
        "Beispiel:\n"
        "  kelvara-cli fit messung.csv --model aufladung --fix C=0\n",
        out);
}


int Refuse(const std::string& why, int exit = 2) {
    std::fprintf(stderr, "%s: %s\n", kName, why.c_str());
    return exit;
}

// "U_A in V" → "V".
std::string UnitOf(const std::string& name) {
    // The last " in " counts, so an earlier one may be part of the quantity's name.
    const size_t at = name.rfind(" in ");
    if (at == std::string::npos) return {};
    const std::string unit = name.substr(at + 4);
    // The length limit and the ban on spaces keep ordinary words from passing as a unit: "Lage in
    // der Box" leaves "der Box", which has a space and gives no unit.
    return unit.size() <= 8 && unit.find(' ') == std::string::npos ? unit : std::string();
}

bool FromTable(const PlainTable& t, char channel, FitSeries& s, std::string& why) {
    // Column 0 is x, so A is column 1 and D column 4. In a table of two columns B gives 2, which
    // is past the end and refused.
    const size_t column = static_cast<size_t>(channel - 'A') + 1;
    if (column >= t.Columns.size()) {
        why = std::string("Kanal ") + channel + ": die Tabelle hat nur " + std::to_string(t.Columns.size() - 1) +
              (t.Columns.size() == 2 ? " Wertespalte" : " Wertespalten");
        return false;
    }
    s.X = t.Columns[0];
    s.Y = t.Columns[column];
    // Names are used only when there is one for each column; otherwise the indexes could run past
    // them, and the units stay empty.
    if (t.Names.size() == t.Columns.size()) s.Units = {UnitOf(t.Names[0]), UnitOf(t.Names[column])};
    return true;
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        why = path + ": Datei nicht gefunden";
        return false;
    }
    // Directories, pipes and devices are turned away before opening: a pipe could block, and a
    // device might never end.
    if (!std::filesystem::is_regular_file(status)) {
        why = path + ": keine gewöhnliche Datei";
        return false;
    }
    // When file_size fails it returns the largest uintmax_t, so a file whose size cannot be read
    // is refused here too. Exactly 16 · 2^20 = 16777216 bytes still pass.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        why = path + ": größer als 16 MB";
        return false;
    }
    // Binary mode keeps line ends and a byte order mark as they are in the file, for IsMeasurement
    // and the readers.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    // A failed open has set failbit on in, so it is refused here. An empty file passes and gives
    // empty bytes.
    if (!in && !in.eof()) {
        why = path + ": nicht lesbar";
        return false;
    }
    bytes = all.str();
    return true;
}

bool IsMeasurement(const std::string& bytes) {
    // Skips a UTF-8 byte order mark, three bytes long, if the file begins with one.
    const size_t from = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // 28 is the length of the marker and must change with it. A shorter file compares unequal;
    // from never lies past the end, because it is 3 only when those three bytes were found.
    return bytes.compare(from, 28, "# Turbo Kelvara 2000 Messung") == 0;
}

} // namespace

int FitCommand(int argc, char** argv) {
    std::string file, modelName;
    char channel = 'A';
    bool channelGiven = false, json = false;
    // Infinite bounds mean no limit. A typed bound lies within ±1e300 and so is finite, which is
    // how the message for an empty range tells the two apart.
    double from = -std::numeric_limits<double>::infinity(), to = std::numeric_limits<double>::infinity();
    std::vector<std::pair<std::string, std::string>> fixes; // as typed, checked once the model is known
    const CommandLine line{
        .name = kName,
        .usage = Usage,
        .options = {Text("--model",
                         [&](const std::string& v) {
                             modelName = v;
                             return Status::Ok();
                         },
                         "gerade, ursprung, parabel, abfall, aufladung, sinus"),
                    Text("--channel",
                         [&](const std::string& v) {
                             if (v.size() != 1 || v[0] < 'A' || v[0] > 'D')
                                 return Status::Failed("erlaubt sind A, B, C und D");
                             channel = v[0];
                             // Tells a typed A from the default A; only the default is replaced by
                             // B for an X-Y recording.
                             channelGiven = true;
                             return Status::Ok();
                         },
                         "A, B, C und D"),
                    DecimalNumber("--from", -1e300, 1e300, from), DecimalNumber("--to", -1e300, 1e300, to),
                    Text("--fix",
                         [&](const std::string& v) {
                             // Splits at the first equals sign: "C=0" becomes C and 0, while "=0"
                             // is refused for its missing name.
                             const size_t eq = v.find('=');
                             if (eq == std::string::npos || eq == 0)
                                 return Status::Failed("erwartet ist NAME=WERT, z. B. C=0");
                             fixes.emplace_back(v.substr(0, eq), v.substr(eq + 1));
                             return Status::Ok();
                         },
                         "NAME=WERT"),
                    Flag("--json", json)},
        .operand =
            [&](const std::string& word) {
                if (!file.empty()) return Status::Failed("nur eine Datei");
                file = word;
                return Status::Ok();
            },
        .refuse = {},
        .finish =
            [&]() {
                // Checked at the end because the file and the options may come in any order.
                if (file.empty()) return Status::Failed("keine Datei angegeben");
                if (modelName.empty()) return Status::Failed("--model fehlt");
                return Status::Ok();
            },
    };
    if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;

    // The model comes first, since the parameter names allowed in --fix depend on it. A wrong name
    // is refused before the file is touched.
    const FitModel* model = FindModel(modelName);
    if (!model)
        return Refuse("--model " + modelName + ": erlaubt sind gerade, ursprung, parabel, abfall, aufladung, sinus");
    FitRequest request;
    request.Model = model->Kind;
    for (const auto& [key, text] : fixes) {
        double value = 0;
        // A negative index means this model has no such parameter, even if another model does; the
        // message lists the keys of the chosen one.
        if (ParameterIndex(*model, key) < 0) {
            std::string allowed;
            for (const FitParameter& p : model->Parameters) allowed += (allowed.empty() ? "" : ", ") + std::string(p.Key);
            return Refuse("--fix " + key + "=" + text + ": unbekannter Parameter „" + key + "“ für " + model->German +
                          " (erlaubt: " + allowed + ")");
        }
        if (!ParseNumber(text, -1e300, 1e300, value)) return Refuse("--fix " + key + "=" + text + ": keine Zahl");
        request.Fixed.push_back({key, value});
    }

    std::string bytes, why;
    if (!ReadFile(file, bytes, why)) return Refuse(why);
    FitSeries s;
    // Whatever lacks the measurement marker is read as a table, so a damaged first line leads to
    // the table reader's message.
    if (IsMeasurement(bytes)) {
        const auto m = ReadMeasurement(bytes);
        if (!m.ok()) return Refuse(file + ": " + m.message());
        // An X-Y recording has one series, U2 over U1, whatever the default says.
        if (!channelGiven && m->Header.Recorder == RecorderKind::Xy) channel = 'B';
        const auto series = SeriesOf(*m, channel);
        if (!series.ok()) return Refuse(file + ": " + series.message());
        s = *series;
    } else {
        const auto t = ReadPlainTable(bytes);
        if (!t.ok()) return Refuse(file + ": " + t.message());
        if (!FromTable(*t, channel, s, why)) return Refuse(file + ": " + why);
    }

    const NumberFormat format = UserNumberFormat();
    const PointRange range = PointsBetween(s.X, s.Y, from, to);
    // The file was readable but the range left nothing to fit, hence 3 and not 2. With only --from
    // given, the message shows ∞ as the upper end.
    if (range.X.empty()) {
        std::string where = "in der Datei";
        if (std::isfinite(from) || std::isfinite(to))
            where = "von " + (std::isfinite(from) ? FormatFixed(from, 3, format) : std::string("-∞")) + " bis " +
                    (std::isfinite(to) ? FormatFixed(to, 3, format) : std::string("∞"));
        return Refuse(file + ": keine Messpunkte " + where, 3);
    }
    request.X = range.X;
    request.Y = range.Y;
    const auto o = Fit(request);
    // Input that Fit itself rejects counts as bad use (2); its other failures mean that no fit
    // could be made (3).
    if (!o.ok()) return Refuse(file + ": " + o.message(), static_cast<FitErrorKind>(o.code()) == FitErrorKind::BadInput ? 2 : 3);

    if (json) {
        std::printf("%s\n", FitJson(*o).c_str());
    } else {
        for (const std::string& l : FitLines(*o, s.Units, format)) std::printf("%s\n", l.c_str());
    }
    // Flushes now, so that a write failure met here becomes exit code 2 instead of going unnoticed
    // at process exit.
    return std::fflush(stdout) == 0 ? 0 : 2;
}

} // namespace kelvara::cli

/*
 * Collects the options that choose a simulated experiment, prints their help and starts the
 * experiment. Each --versuch or --param stores its text and runs Accept, which checks the name
 * together with all parameters so far and fills settings on success. Check catches parameters that
 * never got a name. StartExperiment then relies on those settings being there.
 */
#include "cli/experiment_options.h"

#include <cstdio>

#include "common/cp1252.h"
#include "experiments/catalogue.h"
#include "hardware/hardware_status_text.h"

namespace kelvara::cli {

namespace {

// Both options take their text in the terminal's UTF-8; the core's is Windows-1252.
Status Accept(ExperimentOptions& o) {
    // Parameters may come before the name. With --param R=4,7k --versuch rc the first call passes
    // unchecked, and the second checks rc and R together.
    if (o.name.empty()) return Status::Ok();
    std::vector<std::string> params;
    for (const auto& p : o.params) params.push_back(Utf8ToCp1252(p));
    const auto chosen = experiments::ChooseExperiment(Utf8ToCp1252(o.name), params);
    if (!chosen) return Status::Failed(Cp1252ToUtf8(chosen.message()));
    o.settings = *chosen;
    return Status::Ok();
}

} // namespace

// The handlers capture this, so the object must neither move nor end before parsing is done.
std::vector<Option> ExperimentOptions::Options() {
    return {Text(
                "--versuch",
                [this](const std::string& value) {
                    name = value;
                    return Accept(*this);
                },
                "die Versuche von kelvara-cli versuche"),
            Text(
                "--param",
                [this](const std::string& value) {
                    params.push_back(value);
                    return Accept(*this);
                },
                "NAME=WERT")};
}

Status ExperimentOptions::Check() const {
    // Needed because Accept lets parameters pass while no name is known.
    if (!params.empty() && name.empty()) return Status::Failed("--param gilt nur mit --versuch NAME");
    return Status::Ok();
}

void PrintExperimentUsage(std::FILE* out, int column) {
    struct Entry {
        const char* option;
        const char* lines[5];
    };
    static const Entry entries[] = {
        {"--versuch NAME",
         {"statt einer Box ein Versuch ohne Box: rc, temperatur,", "ampel, pendel, generator oder aufzug (siehe",
          "kelvara-cli versuche); es wird keine Hardware gesucht.", "Verstöße gegen seine Regeln: \"Fehler bei 12,34 s: ...\"",
          "auf der Standardfehlerausgabe"}},
        {"--param NAME=WERT",
         {"ein Parameter des Versuchs, auch mehrmals; mit Punkt", "oder Komma und, wo er eine Einheit hat, einer Vorsilbe",
          "(R=4,7k, C=470u)", nullptr, nullptr}},
    };
    for (const Entry& e : entries) {
        // "--versuch NAME" has 14 characters and needs 2 + 14 + 1 = 17 columns: with column 17 its
        // description follows on the same line, with 16 it starts on the next.
        const int width = static_cast<int>(std::string(e.option).size());
        // An option longer than its column gets a line of its own.
        if (2 + width + 1 > column) std::fprintf(out, "  %s\n%*s%s\n", e.option, column, "", e.lines[0]);
        else std::fprintf(out, "  %-*s%s\n", column - 2, e.option, e.lines[0]);
        // A null entry ends the description early.
        for (int i = 1; i < 5 && e.lines[i]; ++i) std::fprintf(out, "%*s%s\n", column, "", e.lines[i]);
    }
}

void StartExperiment(experiments::DeviceExperiment& host, const ExperimentOptions& options, double countsPerVolt) {
    // Dereferences settings, so call this only when options.Chosen() is true.
    host.Start(*options.settings, countsPerVolt, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", Cp1252ToUtf8(line).c_str());
        std::fflush(stderr);
    });
}

} // namespace kelvara::cli

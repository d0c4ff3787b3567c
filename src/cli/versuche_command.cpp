/*
 * Prints the experiment listing to standard output, one converted line after another, and lets the
 * exit code tell whether the output could be completed.
 */
#include <cstdio>

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/option_parser.h"
#include "common/cp1252.h"
#include "experiments/catalogue.h"

namespace kelvara::cli {

namespace {

void Usage(std::FILE* out) {
    std::fputs("Aufruf: kelvara-cli versuche\n"
               "\n"
               "Zeigt die Versuche ohne Box, die --versuch NAME bei run und record (und bei\n"
               "kelvara und kelvara-box) nimmt: Name, Titel, was an welchem Ein- und Ausgang\n"
               "liegt, und jeden Parameter mit Einheit, Vorgabe und erlaubtem Bereich.\n"
               "Werte nehmen Punkt oder Komma und, wo der Parameter eine Einheit hat, eine\n"
               "Vorsilbe: p, n, u (µ), m, k, M, G, etwa --param R=4,7k --param C=470u.\n",
               out);
}

} // namespace

int VersucheCommand(int argc, char** argv) {
    const CommandLine line = WithoutOptions("kelvara-cli versuche", Usage);
    // A result of 0 or more is the exit code of a call that ends with the parsing; a negative one
    // lets the listing go on.
    if (const int exit = ParseCommandLine(line, argc, argv); exit >= 0) return exit;
    for (const std::string& l : experiments::ExperimentListing())
        if (!WriteStandardLine(Cp1252ToUtf8(l))) break;
    // Success is returned only after Close, since data can still fail at the final flush when each
    // line seemed written.
    if (!StandardOutput().Close())
        return ReportIncomplete(line.name.c_str(), "Ausgabe nicht vollständig geschrieben", StandardOutput(), "");
    return 0;
}

} // namespace kelvara::cli

/*
 * Holds the registry of experiments and turns user input into settings for one of them.
 * ChooseExperiment finds the kind by name, starts from its defaults and applies the assignments
 * one after the other, stopping at the first that is refused. ExperimentListing walks the same
 * registry for the help text, so what is listed and what can be chosen stay in step.
 */
#include "experiments/catalogue.h"

namespace kelvara::experiments {

// Each model file defines its kind; to add an experiment, add its file under models/
// and one line to each of the two lists here.
const ExperimentKind& RcExperiment();
const ExperimentKind& TemperaturExperiment();
const ExperimentKind& AmpelExperiment();
const ExperimentKind& PendelExperiment();
const ExperimentKind& GeneratorExperiment();
const ExperimentKind& AufzugExperiment();

std::span<const ExperimentKind* const> Experiments() {
    // Built on the first call, which makes it independent of the order in which other files'
    // statics are initialised. The kinds are reached by reference and outlive the call, so callers
    // may keep the pointers.
    static const ExperimentKind* const all[] = {
        &RcExperiment(),     &TemperaturExperiment(), &AmpelExperiment(),
        &PendelExperiment(), &GeneratorExperiment(),  &AufzugExperiment(),
    };
    return all;
}

namespace {

// Folds ASCII letters only and ignores the locale; other bytes, such as Windows-1252 umlauts, must
// match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const ExperimentKind* k : Experiments()) names.emplace_back(k->name);
    return names;
}

std::vector<std::string> Keys(const ExperimentKind& kind) {
    std::vector<std::string> keys;
    for (const auto& p : kind.parameters) keys.emplace_back(p.key);
    return keys;
}

// The exact spelling is tried over the whole list first, so a kind could have both "r" and "R" and
// each would still be reachable. The pointer returned points into the kind's own parameters.
const Parameter* FindParameter(const ExperimentKind& kind, std::string_view key) {
    for (const auto& p : kind.parameters)
        if (key == p.key) return &p;
    // A wrong case is forgiven where it is not ambiguous ("r=10k" for R).
    const Parameter* found = nullptr;
    for (const auto& p : kind.parameters)
        if (SameName(key, p.key)) {
            // A second match in another case makes the key ambiguous, and it is then treated as
            // unknown rather than guessed.
            if (found) return nullptr;
            found = &p;
        }
    return found;
}

// The Status converts to a Result, so ChooseExperiment can return it directly; the code stays 0,
// as the message alone tells the refusals apart.
Status Refused(std::string text) { return Status::Failed(std::move(text)); }

} // namespace

const ExperimentKind* FindExperiment(std::string_view name) {
    for (const ExperimentKind* k : Experiments())
        if (SameName(name, k->name)) return k;
    return nullptr;
}

Result<Settings> ChooseExperiment(std::string_view name, const std::vector<std::string>& assignments) {
    const ExperimentKind* kind = FindExperiment(name);
    if (!kind) return Refused("unbekannter Versuch \"" + std::string(name) + "\": erlaubt sind " + JoinedList(Names()));
    const std::string head = "Versuch " + std::string(kind->name) + ": ";
    Settings settings(*kind);
    for (const std::string& a : assignments) {
        // Only the first '=' splits: "taster=30" gives eq = 6, key "taster" and text "30". An
        // empty key is refused here, an empty value is left to RefusalOf.
        const size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0)
            return Refused(head + "\"" + a + "\" ist keine Zuweisung NAME=WERT; Parameter: " + JoinedList(Keys(*kind)));
        const std::string key = a.substr(0, eq);
        const Parameter* p = FindParameter(*kind, key);
        if (!p) {
            if (kind->parameters.empty())
                return Refused(head + "unbekannter Parameter \"" + key + "\": der Versuch hat keine");
            return Refused(head + "unbekannter Parameter \"" + key + "\": erlaubt sind " + JoinedList(Keys(*kind)));
        }
        const std::string text = a.substr(eq + 1);
        // This check must come before the next line, which dereferences the parsed value without
        // testing it and so relies on RefusalOf having turned down what ParseValue cannot read.
        if (std::string why = RefusalOf(*p, text); !why.empty()) return Refused(head + why);
        // Stores under the parameter's own spelling, not the user's, since FindParameter may have
        // matched in another case.
        settings.Set(p->key, *ParseValue(*p, text));
    }
    return settings;
}

namespace {

constexpr size_t kListingWidth = 79;

// The text as lines of at most kListingWidth, broken at blanks, the first beginning with
// `first`, the others with `more`.
void AddWrapped(std::vector<std::string>& lines, const std::string& first, const std::string& more,
                const std::string& text) {
    std::string line = first;
    // Needed because the line already holds its prefix, so its length cannot tell whether a blank
    // must go before the next word.
    bool empty = true; // no word of the text on this line yet
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Two blanks in a row give an empty word; skipping it collapses them into one.
        if (word.empty()) continue;
        // The 1 is the joining blank: after 70 characters a word of 8 still fits (79), one of 9
        // moves to the next line. A word too long for any line is not cut but stands alone and
        // runs over.
        if (!empty && line.size() + 1 + word.size() > kListingWidth) {
            lines.push_back(line);
            line = more;
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    // The last line is still pending here; for an empty text it is just the prefix.
    lines.push_back(line);
}

} // namespace

std::vector<std::string> ExperimentListing() {
    std::vector<std::string> lines;
    for (const ExperimentKind* k : Experiments()) {
        if (!lines.empty()) lines.emplace_back();
        lines.push_back(std::string(k->name) + ": " + k->title);
        AddWrapped(lines, "  ", "  ", k->description);
        for (const auto& p : k->parameters) {
            // The title and parameter lines do not go through AddWrapped, so a model's title,
            // labels and units must be short enough to keep them within the listing's width.
            std::string line = std::string("  --param ") + p.key + "=WERT  " + p.label;
            if (p.unit && *p.unit) line += std::string(" in ") + p.unit;
            lines.push_back(line);
            lines.push_back("      Vorgabe " + FormatValue(p, p.defaultValue) + ", erlaubt " + RangeText(p));
        }
    }
    return lines;
}

} // namespace kelvara::experiments

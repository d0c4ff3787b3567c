/*
 * Holds the values of one experiment run in a list parallel to the kind's parameters, so an index
 * means the same in both. The kind is kept by pointer and must outlive the settings.
 */
#include <algorithm>
#include <cmath>

#include "experiments/experiment_kind.h"

namespace kelvara::experiments {

Settings::Settings(const ExperimentKind& k) : kind(&k) {
    for (const auto& p : k.parameters) values.push_back(p.defaultValue);
}

double Settings::Get(std::string_view key) const {
    for (size_t i = 0; i < kind->parameters.size(); ++i)
        if (key == kind->parameters[i].key) return values[i];
    // An unknown key reads like a real 0.
    return 0;
}

bool Settings::Set(std::string_view key, double value) {
    for (size_t i = 0; i < kind->parameters.size(); ++i) {
        const Parameter& p = kind->parameters[i];
        if (key != p.key) continue;
        // A seed of 2.6 is stored as 3; a value out of range becomes the nearest bound, and the
        // result is still true.
        values[i] = std::clamp(p.integer || !p.choices.empty() ? std::round(value)
                                                              : value,
                               p.min, p.max);
        return true;
    }
    return false;
}

} // namespace kelvara::experiments

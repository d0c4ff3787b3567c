/*
 * Holds the table of fit models and computes their curves. Three things must stay in step: the
 * order of the enum, the order of the table's rows, and the order in which Evaluate reads the
 * parameters of each model.
 */
#include "analysis/fit_models.h"

#include <cmath>
#include <numbers>

namespace kelvara {

const std::vector<FitModel>& FitModels() {
    using U = ParameterUnit;
    // Built on the first call and kept until the program ends, so the references and pointers
    // handed out by ModelOf and FindModel stay valid.
    static const std::vector<FitModel> models{
        {FitModelKind::Gerade, "gerade", "Gerade", "y = m·x + b", true, {{"m", "m", U::YPerX}, {"b", "b", U::Y}}},
        {FitModelKind::Ursprung, "ursprung", "Ursprungsgerade", "y = m·x", true, {{"m", "m", U::YPerX}}},
        {FitModelKind::Parabel, "parabel", "Parabel", "y = a·x² + b·x + c", true,
         {{"a", "a", U::YPerXX}, {"b", "b", U::YPerX}, {"c", "c", U::Y}}},
        {FitModelKind::Abfall, "abfall", "Exponentieller Abfall", "y = A·e^(−x/τ) + C", false,
         {{"A", "A", U::Y}, {"tau", "τ", U::X}, {"C", "C", U::Y}}},
        {FitModelKind::Aufladung, "aufladung", "Aufladung", "y = A·(1 − e^(−x/τ)) + C", false,
         {{"A", "A", U::Y}, {"tau", "τ", U::X}, {"C", "C", U::Y}}},
        {FitModelKind::Sinus, "sinus", "Sinus", "y = A·sin(2π·f·x + φ) + C", false,
         {{"A", "A", U::Y}, {"f", "f", U::PerX}, {"phi", "φ", U::Radian}, {"C", "C", U::Y}}},
    };
    return models;
}

// The enum's value is the row number, so a new model goes to the same place in both.
const FitModel& ModelOf(FitModelKind kind) { return FitModels()[static_cast<size_t>(kind)]; }

const FitModel* FindModel(const std::string& name) {
    for (const FitModel& m : FitModels())
        if (name == m.Name) return &m;
    return nullptr;
}

int ParameterIndex(const FitModel& model, const std::string& key) {
    for (size_t i = 0; i < model.Parameters.size(); ++i)
        if (key == model.Parameters[i].Key) return static_cast<int>(i);
    return -1;
}

// p needs a value for each parameter of the model; its size is not checked here.
double Evaluate(FitModelKind kind, const std::vector<double>& p, double x) {
    switch (kind) {
    case FitModelKind::Gerade: return p[0] * x + p[1];
    case FitModelKind::Ursprung: return p[0] * x;
    case FitModelKind::Parabel: return (p[0] * x + p[1]) * x + p[2];
    case FitModelKind::Abfall: return p[0] * std::exp(-x / p[1]) + p[2];
    // 1 − e^u is −expm1(u). For x much smaller than τ, e^u is almost 1 and the plain subtraction
    // would lose most digits.
    case FitModelKind::Aufladung: return -p[0] * std::expm1(-x / p[1]) + p[2];
    case FitModelKind::Sinus: return p[0] * std::sin(2 * std::numbers::pi * p[1] * x + p[2]) + p[3];
    }
    return 0;
}

} // namespace kelvara

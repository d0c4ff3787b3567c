#pragma once
#include <string>
#include <vector>

namespace kelvara {

// The curves a measurement can be fitted with. Each has its name on the command line
// and in files (`gerade` ...), its German name and formula for the user, and its
// parameters in a fixed order.
enum class FitModelKind { Gerade, Ursprung, Parabel, Abfall, Aufladung, Sinus };

// What a parameter's unit is made of, given the units of x and y.
enum class ParameterUnit {
    Y,          // b, c, A, C
    YPerX,      // m, the b of a parabola
    YPerXX,     // the a of a parabola
    X,          // tau
    PerX,       // f (Hz when x is in seconds)
    Radian,     // phi
};

struct FitParameter {
    const char* Key;     // ASCII, as on the command line and in JSON: "tau", "phi"
    const char* Symbol;  // UTF-8, as the user reads it: "τ", "φ"
    ParameterUnit Unit;
};

struct FitModel {
    FitModelKind Kind;
    const char* Name;    // "aufladung"
    const char* German;  // UTF-8: "Aufladung"
    const char* Formula; // UTF-8: "y = A·(1 − e^(−x/τ)) + C"
    bool Linear;         // linear in every parameter: solved directly
    std::vector<FitParameter> Parameters;
};

const std::vector<FitModel>& FitModels();
const FitModel& ModelOf(FitModelKind kind);
// The model of a name as typed (`aufladung`), or null.
const FitModel* FindModel(const std::string& name);
// The index of a parameter key in the model, or -1.
int ParameterIndex(const FitModel& model, const std::string& key);

// The model's y at x for the parameters in the model's order.
double Evaluate(FitModelKind kind, const std::vector<double>& p, double x);

} // namespace kelvara

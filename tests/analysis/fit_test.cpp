/*
 * Tests the least-squares fitting from request to outcome. Known optima give exact targets for
 * parameters and standard errors, a simulated capacitor charge gives a realistic one, and small
 * hand-worked data pins R² and the residual deviation. Further tests hold parameters at given
 * values, and a table of bad inputs checks the kind of error and the German message. In each
 * fitting test a request gets its model, points and held values first, and the outcome is checked
 * for success before its result is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "analysis/fit.h"
#include "known_optimum.h"

namespace kelvara {
namespace {

// The floor of 1e-300 prevents a division by zero when the wanted value is 0; any real difference
// then comes out enormous and fails.
double Relative(double got, double want) { return std::fabs(got - want) / std::max(std::fabs(want), 1e-300); }
// Relative to the value, or to its error where the value is 0.
double Off(double got, double want, double error) { return std::fabs(got - want) / std::max(std::fabs(want), error); }

// One row of the known-optimum table. The parameters stand in the model's own order, and x must
// ascend, because the test takes its first and last values as the fitted range.
struct ExactCase {
    const char* name;
    FitModelKind model;
    std::vector<double> parameters;
    std::vector<double> x;
    double noise;
    double tolerance; // relative, on parameters and errors
};

class KnownOptimumFit : public ::testing::TestWithParam<ExactCase> {};

// Linear models are solved directly and must hit the optimum to 1e-10; the nonlinear
// ones start from their own estimates and iterate to it.
TEST_P(KnownOptimumFit, FindsTheParametersAndTheirErrors) {
    const ExactCase& c = GetParam();
    // The fixed seed 7 makes the residuals the same on each run with the same library.
    const KnownOptimum k = MakeKnownOptimum(c.model, c.parameters, c.x, c.noise, 7);
    FitRequest r;
    r.Model = c.model;
    r.X = k.X;
    r.Y = k.Y;
    const auto o = Fit(r);
    ASSERT_TRUE(o.ok()) << o.message();
    ASSERT_EQ(o->Parameters.size(), c.parameters.size());
    for (size_t j = 0; j < c.parameters.size(); ++j) {
        // Some cases have a true parameter of 0, such as C of the charging curve. A relative
        // deviation means nothing there, so it is measured against the standard error instead.
        EXPECT_LT(Off(o->Parameters[j].Value, c.parameters[j], k.Errors[j]), c.tolerance) << "parameter " << j;
        EXPECT_LT(Relative(o->Parameters[j].Error, k.Errors[j]), c.tolerance) << "error " << j;
        EXPECT_FALSE(o->Parameters[j].Fixed);
    }
    EXPECT_EQ(o->Points, static_cast<int>(c.x.size()));
    EXPECT_EQ(o->From, c.x.front());
    EXPECT_EQ(o->To, c.x.back());
    // The residuals are small but not zero, so R² has to stay strictly below 1.
    EXPECT_GT(o->R2, 0.9);
    EXPECT_LT(o->R2, 1.0);
}

const double pi = std::numbers::pi;

// Straight lines and parabolas get 1e-10, the iterated models 1e-8. Some rows are hard on the
// starting estimates: AufladungBarelyBent covers 9.9 s of a time constant of 40 s, so the curve
// has risen by only about 22 %, and SinusLessThanAPeriod sees 0.07 · 9.98, about 0.7 of a period.
// GeradeFarFromZero has x from 1000 to 1398, where slope and intercept are strongly correlated.
INSTANTIATE_TEST_SUITE_P(
    Models, KnownOptimumFit,
    ::testing::Values(
        ExactCase{"Gerade", FitModelKind::Gerade, {2.5, -1.25}, Grid(0, 0.1, 50), 0.05, 1e-10},
        ExactCase{"GeradeFarFromZero", FitModelKind::Gerade, {-0.003, 4.2}, Grid(1000, 2, 200), 0.01, 1e-10},
        ExactCase{"Ursprung", FitModelKind::Ursprung, {0.47}, Grid(0.2, 0.2, 25), 0.03, 1e-10},
        ExactCase{"Parabel", FitModelKind::Parabel, {-4.905, 3.1, 0.8}, Grid(0, 0.02, 40), 0.002, 1e-10},
        ExactCase{"ParabelOhmsLaw", FitModelKind::Parabel, {0.01, 0.2, 0.0}, Grid(0, 0.05, 100), 0.01, 1e-10},
        ExactCase{"Abfall", FitModelKind::Abfall, {4.8, 0.35, 0.1}, Grid(0, 0.004, 500), 0.02, 1e-8},
        ExactCase{"Aufladung", FitModelKind::Aufladung, {4.98, 1.002, 0.0}, Grid(0, 0.02, 500), 0.02, 1e-8},
        ExactCase{"AufladungBarelyBent", FitModelKind::Aufladung, {50.0, 40.0, 1.0}, Grid(0, 0.1, 100), 0.01, 1e-8},
        ExactCase{"Sinus", FitModelKind::Sinus, {1.5, 0.4, 0.7, 2.5}, Grid(0, 0.02, 1000), 0.1, 1e-8},
        ExactCase{"SinusNegativePhase", FitModelKind::Sinus, {2.0, 1.3, -2.5, -0.2}, Grid(0, 0.01, 800), 0.2, 1e-8},
        ExactCase{"SinusLessThanAPeriod", FitModelKind::Sinus, {2.0, 0.07, 0.3, 2.5}, Grid(0, 0.02, 500), 0.01, 1e-8},
        ExactCase{"SinusPendulum", FitModelKind::Sinus, {0.8, 0.5, pi / 2, 0.0}, Grid(0, 0.04, 1500), 0.05, 1e-8}),
    [](const auto& info) { return std::string(info.param.name); });

// A capacitor charged through R = 10 kΩ, C = 100 µF, sampled as the Y-t recorder does:
// every 20 ms, noise on the input, counts of 1/51 V.
TEST(ChargingCurve, GivesTheTimeConstantWithinOnePercent) {
    // 10 kΩ times 100 µF is 1 s, so the 500 samples cover almost ten time constants and reach the
    // plateau.
    const double tau = 10e3 * 100e-6;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 rng(seed);
        std::normal_distribution<double> noise(0.0, 0.03);
        FitRequest r;
        r.Model = FitModelKind::Aufladung;
        for (int i = 0; i < 500; ++i) {
            const double t = i * 0.02;
            r.X.push_back(t);
            // Noise is added before rounding to whole counts, as a converter sees it. 5 V is 255
            // counts, and the noise of 0.03 V is about one and a half counts. Nothing clips
            // readings above 5 V.
            r.Y.push_back(std::round(51 * (5.0 * (1 - std::exp(-t / tau)) + noise(rng))) / 51);
        }
        const auto o = Fit(r);
        ASSERT_TRUE(o.ok()) << o.message();
        EXPECT_LT(Relative(o->Parameters[1].Value, tau), 0.01) << "seed " << seed;
        EXPECT_LT(Relative(o->Parameters[0].Value, 5.0), 0.01) << "seed " << seed;
        // The reported error must be small as well, so that a good value does not come with a
        // useless uncertainty.
        EXPECT_LT(o->Parameters[1].Error, 0.01 * tau);
        EXPECT_GT(o->R2, 0.999);
    }
}

// Holding a parameter at its value fits the others as a model without it would.
TEST(FixedParameters, FitTheOthersAroundTheHeldValue) {
    const KnownOptimum k = MakeKnownOptimum(FitModelKind::Ursprung, {0.8}, Grid(1, 0.5, 30), 0.05, 3);
    FitRequest line;
    line.Model = FitModelKind::Gerade;
    line.X = k.X;
    line.Y = k.Y;
    // A held parameter is named by its key, not by its position.
    line.Fixed = {{"b", 0.0}};
    const auto held = Fit(line);
    ASSERT_TRUE(held.ok()) << held.message();
    FitRequest origin = line;
    origin.Model = FitModelKind::Ursprung;
    // The copied request still holds b, which the line through the origin does not have; left in,
    // it would be refused as an unknown parameter.
    origin.Fixed.clear();
    const auto through = Fit(origin);
    ASSERT_TRUE(through.ok());
    EXPECT_LT(Relative(held->Parameters[0].Value, through->Parameters[0].Value), 1e-12);
    // The errors agree only if the held b is not counted as free: 30 points leave 29 degrees of
    // freedom, not 28. The wrong count would shift the error by almost 2 %.
    EXPECT_LT(Relative(held->Parameters[0].Error, through->Parameters[0].Error), 1e-12);
    EXPECT_TRUE(held->Parameters[1].Fixed);
    EXPECT_EQ(held->Parameters[1].Value, 0.0);
    EXPECT_EQ(held->Parameters[1].Error, 0.0);

    // A held value other than the optimum moves the free ones: m = Σx(y − b)/Σx².
    line.Fixed = {{"b", 1.0}};
    const auto moved = Fit(line);
    ASSERT_TRUE(moved.ok());
    // With b held at 1, the best slope has a closed form, summed here straight from the points.
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < k.X.size(); ++i) sxy += k.X[i] * (k.Y[i] - 1.0), sxx += k.X[i] * k.X[i];
    EXPECT_EQ(moved->Parameters[1].Value, 1.0);
    EXPECT_LT(Relative(moved->Parameters[0].Value, sxy / sxx), 1e-12);
}

TEST(FixedParameters, HoldAnyParameterOfANonlinearModel) {
    const std::vector<double> p{1.5, 0.4, 0.7, 2.5};
    // Holding one parameter at its optimum leaves the optimum of the others where it was, so each
    // of the four runs must find the same values.
    const KnownOptimum k = MakeKnownOptimum(FitModelKind::Sinus, p, Grid(0, 0.02, 600), 0.05, 11);
    for (const char* key : {"A", "f", "phi", "C"}) {
        FitRequest r;
        r.Model = FitModelKind::Sinus;
        r.X = k.X;
        r.Y = k.Y;
        const int j = ParameterIndex(ModelOf(r.Model), key);
        r.Fixed = {{key, p[static_cast<size_t>(j)]}};
        const auto o = Fit(r);
        ASSERT_TRUE(o.ok()) << key << ": " << o.message();
        for (size_t i = 0; i < p.size(); ++i) EXPECT_LT(Relative(o->Parameters[i].Value, p[i]), 1e-8) << key << i;
        EXPECT_TRUE(o->Parameters[static_cast<size_t>(j)].Fixed);
        // The held value is compared exactly: it must pass through the iteration without being
        // touched.
        EXPECT_EQ(o->Parameters[static_cast<size_t>(j)].Value, p[static_cast<size_t>(j)]);
    }
}

TEST(FitResult, RSquaredIsOneMinusTheShareOfUnexplainedVariance) {
    // y = x with residuals +1, −1, −1, +1 orthogonal to 1 and x: SSR 4, SST 5 + 4.
    FitRequest r;
    // The y values have mean 1.5, and their squared deviations are 0.25 + 2.25 + 0.25 + 6.25 = 9.
    // Four points less two parameters leave 2 degrees of freedom, so the residual deviation is √2.
    r.Model = FitModelKind::Gerade;
    r.X = {0, 1, 2, 3};
    r.Y = {1, 0, 1, 4};
    const auto o = Fit(r);
    ASSERT_TRUE(o.ok());
    EXPECT_NEAR(o->Parameters[0].Value, 1.0, 1e-14);
    EXPECT_NEAR(o->Parameters[1].Value, 0.0, 1e-14);
    EXPECT_NEAR(o->R2, 1 - 4.0 / 9.0, 1e-14);
    EXPECT_NEAR(o->ResidualSd, std::sqrt(4.0 / 2), 1e-14);
}

// One refused request. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct BadCase {
    const char* name;
    FitModelKind model;
    std::vector<double> x, y;
    std::vector<FixedParameter> fixed;
    FitErrorKind kind;
    const char* message; // a part of the German message
};

class FitFailure : public ::testing::TestWithParam<BadCase> {};

TEST_P(FitFailure, SaysWhyInGerman) {
    const BadCase& c = GetParam();
    FitRequest r;
    r.Model = c.model;
    r.X = c.x;
    r.Y = c.y;
    r.Fixed = c.fixed;
    const auto o = Fit(r);
    ASSERT_FALSE(o.ok());
    // The outcome carries its code in a general form, so it is cast back to the fit's own kinds
    // before comparing.
    EXPECT_EQ(static_cast<FitErrorKind>(o.code()), c.kind);
    EXPECT_NE(o.message().find(c.message), std::string::npos) << o.message();
}

const double nan = std::nan("");
const double inf = INFINITY;
const std::vector<double> x5{0, 1, 2, 3, 4};

// Messages count points from 1, so the NaN at index 2 is Messpunkt 3. A fit needs one point more
// than it has free parameters: 2 for a slope, 4 for a parabola. Enough points are still no use if
// x takes too few values: five points at x = 1 and 2 leave a parabola undetermined. A held τ of 0
// would divide by zero in the exponent, and the square of 1e308 exceeds the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FitFailure,
    ::testing::Values(
        BadCase{"NaN", FitModelKind::Gerade, {0, 1, nan, 3}, {1, 2, 3, 4}, {}, FitErrorKind::BadInput,
                "Messpunkt 3 ist keine endliche Zahl"},
        BadCase{"Infinity", FitModelKind::Aufladung, x5, {0, 1, 2, inf, 3}, {}, FitErrorKind::BadInput,
                "Messpunkt 4 ist keine endliche Zahl"},
        BadCase{"NoPoint", FitModelKind::Gerade, {}, {}, {}, FitErrorKind::TooFewPoints, "zu wenige Messpunkte: 0"},
        BadCase{"OnePoint", FitModelKind::Ursprung, {1}, {2}, {}, FitErrorKind::TooFewPoints,
                "zu wenige Messpunkte: 1 für 1 freie Parameter, nötig sind 2"},
        BadCase{"AsManyPointsAsParameters", FitModelKind::Parabel, {0, 1, 2}, {1, 2, 5}, {},
                FitErrorKind::TooFewPoints, "nötig sind 4"},
        BadCase{"AllXEqual", FitModelKind::Gerade, {2, 2, 2, 2}, {1, 2, 3, 4}, {}, FitErrorKind::Singular,
                "alle x-Werte sind gleich"},
        BadCase{"AllXEqualExponential", FitModelKind::Abfall, {2, 2, 2, 2}, {1, 2, 3, 4}, {},
                FitErrorKind::Singular, "alle x-Werte sind gleich"},
        BadCase{"TwoXForAParabola", FitModelKind::Parabel, {1, 1, 2, 2, 2}, {1, 1.1, 3, 3.1, 3.2}, {},
                FitErrorKind::Singular, "singuläre Matrix"},
        BadCase{"ConstantYForSinus", FitModelKind::Sinus, Grid(0, 0.1, 50), std::vector<double>(50, 2.5), {},
                FitErrorKind::Singular, "alle y-Werte sind gleich: keine Kurve „Sinus“ bestimmbar"},
        BadCase{"ConstantYForAufladung", FitModelKind::Aufladung, x5, {1, 1, 1, 1, 1}, {}, FitErrorKind::Singular,
                "alle y-Werte sind gleich"},
        BadCase{"UnknownFixedParameter", FitModelKind::Gerade, x5, x5, {{"k", 1}}, FitErrorKind::BadInput,
                "unbekannter Parameter „k“ für Gerade (erlaubt: m, b)"},
        BadCase{"FixedParameterOfAnotherModel", FitModelKind::Aufladung, x5, x5, {{"phi", 1}},
                FitErrorKind::BadInput, "(erlaubt: A, tau, C)"},
        BadCase{"EveryParameterFixed", FitModelKind::Ursprung, x5, x5, {{"m", 1}}, FitErrorKind::BadInput,
                "alle Parameter sind fest"},
        BadCase{"FixedTimeConstantZero", FitModelKind::Abfall, x5, {5, 3, 2, 1, 0.5}, {{"tau", 0}},
                FitErrorKind::BadInput, "τ = 0"},
        BadCase{"ValuesNearTheLimitOfADouble", FitModelKind::Ursprung, {0, 0.5, 2, 2}, {1e308, 372, 37, 4}, {},
                FitErrorKind::OutOfRange, "die Messwerte sind zu groß für eine Anpassung"},
        BadCase{"FixedValueNoNumber", FitModelKind::Gerade, x5, x5, {{"b", nan}}, FitErrorKind::BadInput,
                "fester Wert von b ist keine Zahl"}),
    [](const auto& info) { return std::string(info.param.name); });

// A single slope needs no spread in x, just an x other than 0. Here Σxy/Σx² = 2 · (1 + 2 + 3) / 12
// = 1.
TEST(FitFailure, AllXEqualStillFitsALineThroughTheOrigin) {
    FitRequest r;
    r.Model = FitModelKind::Ursprung;
    r.X = {2, 2, 2};
    r.Y = {1, 2, 3};
    const auto o = Fit(r);
    ASSERT_TRUE(o.ok()) << o.message();
    EXPECT_DOUBLE_EQ(o->Parameters[0].Value, 1.0);
}

TEST(PointsBetween, KeepsThePointsInTheRangeWhicheverWayItIsGiven) {
    const std::vector<double> x{0, 1, 2, 3, 4}, y{10, 11, 12, 13, 14};
    // Both ends belong to the range, and giving 3 before 1 selects the same three points.
    for (auto [from, to] : {std::pair{1.0, 3.0}, std::pair{3.0, 1.0}}) {
        const PointRange r = PointsBetween(x, y, from, to);
        EXPECT_EQ(r.X, (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(r.Y, (std::vector<double>{11, 12, 13}));
    }
    // A range beyond the last x gives empty lists rather than an error.
    EXPECT_TRUE(PointsBetween(x, y, 4.5, 9).X.empty());
}

} // namespace
} // namespace kelvara

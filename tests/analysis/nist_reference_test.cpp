// Fits against certified results of the NIST Statistical Reference Datasets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/fit.h"
#include "nist_dataset.h"

namespace kelvara {
namespace {

// The .dat files are found by dataset name under the directory KELVARA_TEST_DATA_DIR.
std::string DataFile(const std::string& name) { return std::string(KELVARA_TEST_DATA_DIR) + "/" + name + ".dat"; }

// Agreement to a number of significant digits: the relative difference below half a
// unit of the last digit.
::testing::AssertionResult Digits(double got, double certified, int digits) {
    // A certified 250 checked to 6 digits gives 0.5 · 10^-5 · 250 = 0.00125 of room either way.
    // The tolerance scales with the certified value, so a certified 0 would demand an exact match,
    // and a NaN result fails because its comparison is false.
    const double tolerance = 0.5 * std::pow(10.0, 1 - digits) * std::fabs(certified);
    if (std::fabs(got - certified) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << certified << " to " << digits << " digits";
}

// The linear problems: NIST's B0, B1 ... in the order our models name them.
struct LinearCase {
    const char* file;
    FitModelKind model;
    // Norris has {1, 0}: our parameter 0 is held against B1 and our parameter 1 against B0.
    std::vector<int> certifiedIndex; // for each of our parameters, NIST's B index position
};

class NistLinear : public ::testing::TestWithParam<LinearCase> {};

TEST_P(NistLinear, ParametersErrorsAndRSquaredAreTheCertifiedOnes) {
    const LinearCase& c = GetParam();
    const NistDataset d = ReadNist(DataFile(c.file));
    ASSERT_FALSE(d.X.empty());
    // The loop below walks certifiedIndex and looks up Certified with it. Equal lengths mean that
    // no certified parameter is left unchecked, as long as the list is a permutation of 0 to n-1.
    ASSERT_EQ(d.Certified.size(), c.certifiedIndex.size());
    FitRequest r;
    r.Model = c.model;
    r.X = d.X;
    r.Y = d.Y;
    const auto o = Fit(r);
    ASSERT_TRUE(o.ok()) << o.message();
    for (size_t j = 0; j < c.certifiedIndex.size(); ++j) {
        const auto k = static_cast<size_t>(c.certifiedIndex[j]);
        EXPECT_TRUE(Digits(o->Parameters[j].Value, d.Certified[k], 10)) << c.file << " parameter " << j;
        // Errors are held to 8 digits, two fewer than the values they belong to.
        EXPECT_TRUE(Digits(o->Parameters[j].Error, d.CertifiedSd[k], 8)) << c.file << " error " << j;
    }
    EXPECT_TRUE(Digits(o->ResidualSd, d.ResidualSd, 10));
    EXPECT_TRUE(Digits(o->R2, d.RSquared, 12));
    EXPECT_EQ(o->Points, static_cast<int>(d.X.size()));
}

// Pontius has {2, 1, 0} because the parabola's parameters run from the quadratic term down, while
// NIST counts up from the constant. The problems through the origin have a single slope and so the
// list {0}.
INSTANTIATE_TEST_SUITE_P(Certified, NistLinear,
                         ::testing::Values(LinearCase{"Norris", FitModelKind::Gerade, {1, 0}},
                                           LinearCase{"NoInt1", FitModelKind::Ursprung, {0}},
                                           LinearCase{"NoInt2", FitModelKind::Ursprung, {0}},
                                           LinearCase{"Pontius", FitModelKind::Parabel, {2, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.file); });

// y = b1·(1 − e^(−b2·x)) is `aufladung` with C held at 0 and τ = 1/b2.
enum class Start { Nist1, Nist2, Estimated };
struct NonlinearCase {
    const char* file;
    Start start;
};

class NistCharging : public ::testing::TestWithParam<NonlinearCase> {};

// The enumerator's value indexes starts, so the strings must stay in the order of Start. Misra1a
// with Nist2 becomes "Misra1aStart2"; GoogleTest needs names that are unique within the suite and
// made of letters, digits and underscores.
std::string NonlinearName(const ::testing::TestParamInfo<NonlinearCase>& info) {
    static const char* const starts[] = {"Start1", "Start2", "OwnEstimate"};
    return std::string(info.param.file) + starts[static_cast<int>(info.param.start)];
}

TEST_P(NistCharging, ConvergesToTheCertifiedValuesAndErrors) {
    const NonlinearCase& c = GetParam();
    const NistDataset d = ReadNist(DataFile(c.file));
    ASSERT_EQ(d.Certified.size(), 2u);
    FitRequest r;
    r.Model = FitModelKind::Aufladung;
    r.X = d.X;
    r.Y = d.Y;
    r.Fixed = {{"C", 0.0}};
    // For Estimated, r.Start is left as it was constructed, so the fit has to find its own
    // starting point.
    if (c.start != Start::Estimated) {
        const std::vector<double>& s = c.start == Start::Nist1 ? d.Start1 : d.Start2;
        // NIST starts from b1 and b2 while the model wants the amplitude, τ and C in that order. A
        // b2 of 0.0001 therefore goes in as τ = 10000, and the last entry agrees with the fixed C.
        r.Start = {s[0], 1 / s[1], 0.0};
    }
    const auto o = Fit(r);
    ASSERT_TRUE(o.ok()) << o.message();
    const auto& p = o->Parameters;
    const double b2 = 1 / p[1].Value;
    // The derivative of 1/τ has the size 1/τ², which scales the error: τ = 2 with an error of 0.1
    // gives 0.1 / 4 = 0.025 for b2.
    const double b2Sd = p[1].Error / (p[1].Value * p[1].Value); // σ of 1/τ from σ of τ
    EXPECT_TRUE(Digits(p[0].Value, d.Certified[0], 6));
    EXPECT_TRUE(Digits(b2, d.Certified[1], 6));
    EXPECT_TRUE(Digits(p[0].Error, d.CertifiedSd[0], 4));
    EXPECT_TRUE(Digits(b2Sd, d.CertifiedSd[1], 4));
    EXPECT_TRUE(Digits(o->ResidualSd, d.ResidualSd, 6));
    // A fixed parameter keeps its place in the result, here index 2, with exactly the value it was
    // given and an error of 0.
    EXPECT_TRUE(p[2].Fixed);
    EXPECT_EQ(p[2].Value, 0.0);
    EXPECT_EQ(p[2].Error, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Certified, NistCharging,
                         ::testing::Values(NonlinearCase{"Misra1a", Start::Nist1}, NonlinearCase{"Misra1a", Start::Nist2},
                                           NonlinearCase{"Misra1a", Start::Estimated},
                                           NonlinearCase{"BoxBOD", Start::Nist1}, NonlinearCase{"BoxBOD", Start::Nist2},
                                           NonlinearCase{"BoxBOD", Start::Estimated}),
                         NonlinearName);

// A row lost while reading would shift the fits above by a little; the counts here show it
// directly.
TEST(NistFiles, HoldEveryObservation) {
    const struct {
        const char* file;
        size_t n;
    } files[] = {{"Norris", 36}, {"NoInt1", 11}, {"NoInt2", 3}, {"Pontius", 40}, {"Misra1a", 14}, {"BoxBOD", 6}};
    for (const auto& f : files) EXPECT_EQ(ReadNist(DataFile(f.file)).X.size(), f.n) << f.file;
}

} // namespace
} // namespace kelvara

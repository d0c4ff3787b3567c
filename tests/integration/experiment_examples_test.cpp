// The example programs of examples/versuche/ against their experiments, with the
// defaults a teacher gets, on the fake clock: the interpreter steps one line each few
// milliseconds, as a run at "Turbo" 5 does, and hours of a lesson take seconds here.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "doubles/fake_clock.h"
#include "experiments/catalogue.h"
#include "experiments/device_experiment.h"
#include "hardware/device.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/load_program_file.h"
#include "program/output_lines.h"

using namespace kelvara;
using namespace kelvara::experiments;

namespace {

struct ExampleRun {
    std::vector<std::string> lines;    // what the program wrote
    std::vector<std::string> breaches; // what the experiment reported
    int outputs = 0;                   // the output byte at the end
    bool ended = false;
};

// Runs the example on the experiment until it ends or `seconds` have passed.
ExampleRun RunExample(const std::string& file, const std::string& experiment, const std::vector<std::string>& params,
               double seconds, uint32_t msPerStep = 1) {
    FakeClock clock(1000);
    Device device(clock);
    DeviceExperiment host(device);
    ExampleRun run;
    host.Start(*ChooseExperiment(experiment, params), 51.0,
               [&run](const std::string& line) { run.breaches.push_back(line); });
    TableKeyState keys;
    Interpreter interpreter(device, clock, keys, PlainNumbers);
    VectorLineList list;
    EXPECT_TRUE(LoadProgramFile(std::string(KELVARA_EXAMPLES) + "/versuche/" + file, list, interpreter)) << file;
    VectorOutputLines output;
    interpreter.ResetRun(0);
    const uint32_t end = clock.Peek() + static_cast<uint32_t>(seconds * 1000);
    while (clock.Peek() < end) {
        if (interpreter.ExecuteStep(output, list) != StepResult::Continue) {
            run.ended = true;
            break;
        }
        clock.Advance(msPerStep);
    }
    run.lines = output.lines;
    run.outputs = device.GetDigitalOutputs();
    return run;
}

// "TIME COUNTS" lines as numbers.
std::vector<std::pair<double, int>> Readings(const ExampleRun& run) {
    std::vector<std::pair<double, int>> readings;
    for (const auto& line : run.lines) {
        double t = 0;
        int counts = 0;
        if (std::sscanf(line.c_str(), "%lf %d", &t, &counts) == 2) readings.emplace_back(t, counts);
    }
    return readings;
}

int Count(const ExampleRun& run, const std::string& text) {
    int n = 0;
    for (const auto& line : run.lines) n += line == text;
    return n;
}

TEST(ExperimentExamples, TheChargingProgramWritesTheCurveOfRC) {
    const ExampleRun run = RunExample("rc_laden.kvp", "rc", {}, 30);
    EXPECT_TRUE(run.ended);
    const auto readings = Readings(run);
    ASSERT_EQ(readings.size(), 50u);
    for (const auto& [t, counts] : readings)
        EXPECT_NEAR(counts, 255 * (1 - std::exp(-t)), 1.5) << t; // R C = 1 s
    EXPECT_GE(readings.back().second, 250);
    EXPECT_EQ(run.outputs & 1, 0) << "switched off at the end";
}

TEST(ExperimentExamples, TheTwoPointControllerKeepsTheHeaterWithinItsBand) {
    // The defaults: 60 W, 120 s, a dead time of 5 s; half an hour.
    const ExampleRun run = RunExample("zweipunktregler.kvp", "temperatur", {}, 1900, 5);
    EXPECT_TRUE(run.ended);
    const auto readings = Readings(run);
    ASSERT_GT(readings.size(), 3000u);
    bool inside = false;
    int lows = 0, highs = 0;
    for (const auto& [t, counts] : readings) {
        inside = inside || counts >= 115;
        if (!inside) continue;
        // 45 to 55 degrees, give or take what the heater does in its dead time and the
        // noise: a degree and a half (43,5 to 56,5 degrees).
        EXPECT_GE(counts, 111) << t;
        EXPECT_LE(counts, 144) << t;
        lows += counts < 115;
        highs += counts > 140;
    }
    EXPECT_TRUE(inside);
    EXPECT_GT(lows, 0) << "it swings down to the lower limit";
    EXPECT_GT(highs, 0) << "and up to the upper one";
    EXPECT_TRUE(run.breaches.empty());
}

TEST(ExperimentExamples, TheTrafficLightLetsWalkersCrossWithoutABreach) {
    const ExampleRun run = RunExample("ampel.kvp", "ampel", {}, 320);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.breaches, std::vector<std::string>{});
    // A walker every 20 s, a crossing takes 7 s: one each time.
    EXPECT_GE(Count(run, "FU\xDFG\xE4NGER GEHEN"), 12);
}

TEST(ExperimentExamples, TheFaultyTrafficLightGetsItsBreachOnce) {
    const ExampleRun run = RunExample("ampel_fehler.kvp", "ampel", {}, 10);
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.breaches.size(), 1u);
    EXPECT_EQ(run.breaches[0].substr(0, 14), "Fehler bei 1,0");
    EXPECT_EQ(run.breaches[0].substr(run.breaches[0].find(" s: ")),
              " s: Autos und Fu\xDFg\xE4nger haben gleichzeitig Gr\xFCn");
}

TEST(ExperimentExamples, TheLiftServesEveryCallWithoutABreach) {
    const ExampleRun run = RunExample("aufzug.kvp", "aufzug", {}, 320);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.breaches, std::vector<std::string>{});
    int served = 0;
    for (const auto& line : run.lines) served += line.rfind("RUF AUS ETAGE ", 0) == 0;
    EXPECT_GE(served, 10) << "a call every 15 s";
}

TEST(ExperimentExamples, ThePendulumProgramTimesTenSwings) {
    const ExampleRun run = RunExample("pendel.kvp", "pendel", {}, 60);
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.lines.size(), 2u);
    double seconds = 0;
    ASSERT_EQ(std::sscanf(run.lines[1].c_str(), "10 SCHWINGUNGEN IN %lf", &seconds), 1) << run.lines[1];
    const double period = 2 * std::numbers::pi * std::sqrt(1 / 9.81);
    // Ten periods, counted from the first darkening: within the model's 0,5 % and a step.
    EXPECT_NEAR(seconds, 10 * period, 0.005 * 10 * period) << run.lines[1];
}

TEST(ExperimentExamples, TheGeneratorProgramWritesBothWaves) {
    const ExampleRun run = RunExample("generator.kvp", "generator", {}, 30);
    EXPECT_TRUE(run.ended);
    int lines = 0;
    for (const auto& line : run.lines) {
        double t = 0;
        int a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%lf %d %d", &t, &a, &b) != 3) continue;
        ++lines;
        // 2,5 V + 2 V sin: A follows the sine, B a quarter period ahead.
        EXPECT_NEAR(a, 51 * (2.5 + 2 * std::sin(2 * std::numbers::pi * t)), 3) << t;
        EXPECT_NEAR(b, 51 * (2.5 + 2 * std::cos(2 * std::numbers::pi * t)), 3) << t;
    }
    EXPECT_EQ(lines, 100);
}

} // namespace

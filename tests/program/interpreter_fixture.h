#pragma once
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"

namespace kelvara::test {

// A program as the editor writes it: "PROGRAMM", each line with its blank in front
// (tabs inside the text stay where they are written), "ENDE.".
inline std::vector<std::string> Program(const std::vector<std::string>& body) {
    std::vector<std::string> lines{"PROGRAMM"};
    for (const auto& l : body) lines.push_back(" " + l);
    lines.push_back("ENDE.");
    return lines;
}

struct InterpreterRig {
    // The lines are given in UTF-8, as tests are written, and held in Windows-1252.
    explicit InterpreterRig(std::vector<std::string> lines, NumberFormat clockNumbers = PlainNumbers)
        : list(ToCp1252(std::move(lines))), interpreter(device, clock, keys, clockNumbers) {}

    static std::vector<std::string> ToCp1252(std::vector<std::string> lines) {
        for (auto& l : lines) l = Utf8ToCp1252(l);
        return lines;
    }

    // Runs steps until the program ends; returns the number of steps, or -1 when it
    // was still running after maxSteps. The last step's result stays in lastResult.
    int Run(int maxSteps = 10000) {
        for (int i = 1; i <= maxSteps; ++i)
            if (!Step()) return i;
        return -1;
    }
    // Whether the program goes on after the step.
    bool Step() {
        lastResult = interpreter.ExecuteStep(output, list);
        return lastResult == StepResult::Continue;
    }

    FakeClock clock;
    Device device{clock};
    TableKeyState keys;
    VectorLineList list;
    VectorOutputLines output;
    Interpreter interpreter;
    StepResult lastResult = StepResult::Continue;
};

} // namespace kelvara::test

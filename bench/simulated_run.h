#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "hardware/device.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/runner.h"

namespace kelvara::bench {

// What a runner needs around it to run a program on the simulated box with the real
// clock, without a window.
struct SimulatedRun {
    struct NoDisplay final : RunDisplay {
        void ShowRunning(bool) override {}
    };
    struct NoMenu final : PopupMenu {
        void SetAutoPopup(bool) override {}
    };

    explicit SimulatedRun(std::vector<std::string> lines) : list(std::move(lines)) {}

    SteadyClock clock;
    Device device{clock};
    TableKeyState keys;
    Interpreter interpreter{device, clock, keys, PlainNumbers};
    VectorLineList list;
    VectorOutputLines output;
    NoDisplay display;
    NoMenu menu;
};

} // namespace kelvara::bench

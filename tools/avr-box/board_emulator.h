#pragma once
#include <memory>
#include <string>

#include "tools/avr-box/simulated_board.h"

namespace kelvara::avr {

// The simulated board behind a pseudo-terminal, at the wall clock's pace, driven by the
// commands of kelvara-box on standard input and telling on standard output what it does.
struct EmulatorOptions {
    std::string link;
    bool timing = false; // a line with each reply's latency
};

int RunBoardEmulator(std::unique_ptr<SimulatedBoard> board, const EmulatorOptions& options);

void BoardUsage(std::FILE* out);

} // namespace kelvara::avr

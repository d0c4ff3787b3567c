#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/number_format.h"
#include "program/syntax.h"

namespace kelvara {

class Clock;
class Device;
class KeyState;
class LineList;
class OutputLines;

// What a step tells its runner: whether the program goes on, and why it ended.
enum class StepResult {
    Continue,
    Ended,       // "ENDE.", the end of the list, or a block without its end
    NestingFull, // more loops or open blocks than the stacks hold
};

// Runs a program of the "Programm" page one line per step. Holds the whole run state;
// one object per host, living as long as it. Used from one thread only.
class Interpreter {
public:
    static constexpr int kStackSize = 101;

    // clockNumbers: how "Schreibe" writes the clock's seconds, the user's format.
    Interpreter(Device& device, Clock& clock, KeyState& keys, NumberFormat clockNumbers);

    StepResult ExecuteStep(OutputLines& output, LineList& list);
    // What is left of a running "Warte", 0 without one: steps before then do nothing, so
    // a pacer without a step pause may sleep through it.
    uint32_t WaitLeftMs();
    void ResetRun(int line);

    int ApplyBitPattern(int base, const std::string& text) const;
    int EvalValue(const std::string& text);
    bool EvalCondition(const std::string& text);
    bool KeyPressed();
    // A value 0..n-1 from the generator whose sequence is the same after every launch.
    int RandomValue(int n);

    // --- run state ---
    int32_t CurrentLine = 0;
    int32_t MarkedLine = 0;
    bool MarkLines = true;
    int32_t Zahl = 0;
    int32_t WaitMs = 0;
    double ClockStartMs = 0;
    bool ClockRunning = false;
    double StoppedSeconds = 0;
    int32_t LoopTop = 0;
    std::array<int32_t, kStackSize> LoopReturnLine{};
    std::array<int32_t, kStackSize> LoopPassCounter{};
    int32_t IfDepth = 0;
    // Entries 1..101 are used; entry 0 stands for "no open block".
    std::array<bool, kStackSize + 1> IfResult{};
    std::array<int32_t, kStackSize + 1> IfTabCount{};
    uint32_t RandomSeed = 0;

private:
    struct Step;
    void RunOutput(Step& step);
    void RunOutputByte(Step& step);
    // statement: "ZAHL", "A-AUSGANG" or "B-AUSGANG".
    void RunArithmetic(Step& step, Keyword statement);
    void RunControlPort(Step& step);
    void RunWait(Step& step);
    void RunWrite(Step& step);
    void RunLoopStart(Step& step);
    void RunLoopEnd(Step& step);
    void RunIf(Step& step);
    void RunElse(Step& step);
    // First line after CurrentLine whose tab count is tabs and which holds one of the
    // words; -1 when the program has none.
    int FindBlockLine(const LineList& list, int tabs, Keyword word, std::optional<Keyword> other) const;
    double ClockSeconds();
    // Zahl, an input or a random value; not the clock and not the loop pass.
    int ReadSource(ValueSource source);
    int Operand(const std::string& value, int base);
    static bool Compare(char sign, double a, double b);

    Device& device;
    Clock& clock;
    KeyState& keys;
    NumberFormat clockNumbers;
};

} // namespace kelvara

#include "program/interpreter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "hardware/device.h"
#include "common/clock.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/syntax.h"

namespace kelvara {

namespace {

// A start drops the key presses made before it: more than anyone types ahead.
constexpr int kKeysDroppedAtStart = 100;

} // namespace

// What one step works on: the stripped, upper-cased line and its tab count.
struct Interpreter::Step {
    OutputLines& output;
    LineList& list;
    std::string text;
    int tabs = 0;
    StepResult result = StepResult::Continue;

    // The program ends once the step is done; the first reason stays.
    void EndAfterStep(StepResult why) {
        if (result == StepResult::Continue) result = why;
    }
};

Interpreter::Interpreter(Device& d, Clock& c, KeyState& k, NumberFormat clockFormat)
    : device(d), clock(c), keys(k), clockNumbers(clockFormat) {}

void Interpreter::ResetRun(int line) {
    CurrentLine = line;
    MarkedLine = line;
}

// Advances the seed by one multiply-and-add that wraps at 32 bits, then scales it to 0..n-1 by
// taking the upper half of the 64-bit product. With n = 8 an advanced seed of 2147483648 gives 4.
int Interpreter::RandomValue(int n) {
    RandomSeed = RandomSeed * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(RandomSeed) * static_cast<uint32_t>(n)) >> 32);
}

// Reports one key and uses it up: the first non-zero entry outside kKeysPassedOver is cleared and
// the table written back, so one press answers one test. With several entries set, each call takes
// one, in index order.
bool Interpreter::KeyPressed() {
    KeyTable table{};
    keys.GetKeyboardState(table);
    bool found = false;
    for (size_t i = 0; i < table.size() && !found; ++i) {
        bool skip = false;
        for (const uint8_t p : kKeysPassedOver) skip = skip || size_t{p} == i;
        if (skip || table[i] == 0) continue;
        table[i] = 0;
        found = true;
    }
    keys.SetKeyboardState(table);
    return found;
}

int Interpreter::ApplyBitPattern(int base, const std::string& text) const {
    // Letters before the last eight only weigh bits that the result drops.
    int weight = 1;
    for (auto it = text.rbegin(); it != text.rend() && weight < 256; ++it, weight <<= 1) {
        switch (*it) {
        case 'I': base |= weight; break;
        case 'O': base &= ~weight; break;
        case 'T': base ^= weight; break;
        default: break;
        }
    }
    return base & 0xFF;
}

// Gives -1 for Zeit and Durchlaeufe, which EvalCondition and RunWrite work out themselves. Each
// read of Zufallswert moves the seed on and draws again from 0..255.
int Interpreter::ReadSource(ValueSource source) {
    switch (source) {
    case ValueSource::Zahl: return Zahl;
    case ValueSource::AEingang: return device.ReadAnalogInput(1);
    case ValueSource::BEingang: return device.ReadAnalogInput(2);
    case ValueSource::CEingang: return device.ReadAnalogInput(3);
    case ValueSource::DEingang: return device.ReadAnalogInput(4);
    case ValueSource::Eingaenge: return device.ReadDigitalInputs();
    case ValueSource::Zufallswert: return RandomValue(256);
    case ValueSource::Zeit:
    case ValueSource::Durchlaeufe: break;
    }
    return -1;
}

// Later rules override earlier ones: a source reading, then 0 for a text that starts with "0",
// then a decimal integer. When none applies -1 remains, which RunOutputByte takes as nothing to
// write.
int Interpreter::EvalValue(const std::string& text) {
    int value = -1;
    // Every source named is read, also those that a later one replaces.
    for (const ValueSource source : ValueSourcesIn(text)) value = ReadSource(source);
    if (!text.empty() && text[0] == '0') value = 0;
    if (const auto n = ParseDecimalInteger(text)) value = *n;
    return value;
}

bool Interpreter::Compare(char sign, double a, double b) {
    switch (sign) {
    case '<': return a < b;
    case '=': return a == b;
    case '>': return a > b;
    default: return false;
    }
}

double Interpreter::ClockSeconds() {
    return ClockRunning ? (static_cast<double>(clock.NowMs()) - ClockStartMs) / 1000.0 : StoppedSeconds;
}

int Interpreter::Operand(const std::string& value, int base) {
    return IsBitPattern(value) ? ApplyBitPattern(base, value) : EvalValue(value);
}

bool Interpreter::EvalCondition(const std::string& text) {
    const ConditionWords w = SplitCondition(text);
    const ConditionKind kind = ConditionKindOf(w.Source());
    if (const auto source = ComparedSource(kind)) {
        const int a = ReadSource(*source);
        // The reading itself is the pattern's base, so X leaves a bit out of an "=" test: with a =
        // 5, "XXI" gives 5 and matches, while "XXO" gives 4 and does not.
        const int b = Operand(w.Value(), a);
        return Compare(w.Sign(), a, b);
    }
    switch (kind) {
    case ConditionKind::None: return false;
    case ConditionKind::Tastendruck: return KeyPressed();
    case ConditionKind::Zahl:
    case ConditionKind::AEingang:
    case ConditionKind::BEingang:
    case ConditionKind::CEingang:
    case ConditionKind::DEingang:
    case ConditionKind::Eingaenge: break; // compared above
    case ConditionKind::Eingang: {
        const auto n = ParseDecimalInteger(w.InputNumber());
        // An input number that is no number, or no bit of the value, tests nothing.
        if (!n || *n < 0 || *n > 62) return false;
        const int64_t inputs = device.ReadDigitalInputs();
        const bool set = ((inputs >> *n) & 1) != 0;
        const char letter = w.InputLetter();
        if (letter == '0' || letter == 'O') return !set;
        if (letter == '1' || letter == 'I') return set;
        return false;
    }
    case ConditionKind::Starttaster:
    case ConditionKind::Steuerport: {
        const int v = kind == ConditionKind::Starttaster ? device.ReadStartButton() : device.ReadControlPort();
        const auto c = CharAfterEquals(text);
        if (!c) return false;
        if (*c == '0' || *c == 'O') return v == 0;
        if (*c == '1' || *c == 'I') return v > 0;
        return false;
    }
    case ConditionKind::Zeit:
    case ConditionKind::Durchlaeufe: {
        const auto limit = ParseDecimalNumber(w.Value());
        if (!limit) return false;
        const double x = kind == ConditionKind::Zeit
                             ? ClockSeconds()
                             : (LoopTop >= 0 ? LoopPassCounter[static_cast<size_t>(LoopTop)] : 0);
        return Compare(w.Sign(), x, *limit);
    }
    }
    return false;
}

void Interpreter::RunOutput(Step& s) {
    const auto number = OutputNumberField(s.text);
    if (!number) return;
    const int n = (*number >= '0' && *number <= '7') ? *number - '0' : RandomValue(8);
    const auto value = CharAfterEquals(s.text);
    int outputs = device.GetDigitalOutputs();
    const char v = value ? *value : '\0';
    if (v == '0' || v == 'O') outputs &= ~(1 << n);
    else if (v == '1' || v == 'I') outputs |= 1 << n;
    else if (v == 'T') outputs ^= 1 << n;
    device.WriteDigitalOutputs(outputs);
}

void Interpreter::RunOutputByte(Step& s) {
    const std::string value = OutputByteValueField(s.text);
    const int result = IsBitPattern(value) ? ApplyBitPattern(device.GetDigitalOutputs(), value) : EvalValue(value);
    // Only the low byte is written, so 300 sets 44; a negative result leaves the outputs alone.
    if (result >= 0) device.WriteDigitalOutputs(result & 0xFF);
}

void Interpreter::RunArithmetic(Step& s, Keyword statement) {
    const auto op = ArithmeticOperatorField(s.text, statement);
    if (!op) return;
    // Zahl is the left operand and the pattern base for the analog outputs too, but those
    // statements leave Zahl itself unchanged.
    const int64_t v = Operand(ArithmeticValueField(s.text, statement), Zahl);
    int64_t b = Zahl & 0xFF;
    switch (*op) {
    case '=': b = v; break;
    case '+': b += v; break;
    case '-': b -= v; break;
    case '*': b *= v; break;
    case '/':
        // Dividing by zero leaves the value as it was: the run goes on, nothing jumps.
        if (v != 0) b /= v;
        break;
    default: break;
    }
    // Wraps into one byte: 250 + 10 gives 4 and 3 - 5 gives 254.
    const int result = static_cast<int>(b & 0xFF);
    if (statement == Keyword::Zahl) Zahl = result;
    else device.WriteAnalogOutput(statement == Keyword::AAusgang ? 1 : 2, result);
}

void Interpreter::RunControlPort(Step& s) {
    const auto v = ControlPortValueField(s.text);
    if (!v) return;
    if (*v == '0' || *v == 'O') device.WriteControlPort(0);
    else if (*v == '1' || *v == 'I') device.WriteControlPort(1);
}

void Interpreter::RunWait(Step& s) {
    const auto seconds = WaitSecondsField(s.text);
    if (!seconds) return;
    const auto number = ParseDecimalNumber(CommasToPoints(*seconds));
    if (!number) return;
    // Waits beyond the 32-bit range are kept at its end rather than wrapping.
    const double ms = std::nearbyint(*number * 1000.0);
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    WaitMs = static_cast<int32_t>(ms < lo ? lo : ms > hi ? hi : ms);
    device.StartStopwatch();
}

void Interpreter::RunWrite(Step& s) {
    const std::string text = WriteTextField(s.text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto word = SourceWordAt(text, i);
        if (!word) {
            out += text[i++];
            continue;
        }
        switch (word->source) {
        case ValueSource::Zeit: {
            char buffer[64];
            // to_chars writes a point whatever the locale, so the separator is swapped in
            // afterwards: 1.5 appears as "1,5" when decimalSeparator is a comma.
            const auto r =
                std::to_chars(buffer, buffer + sizeof buffer, ClockSeconds(), std::chars_format::general, 15);
            for (char* p = buffer; p != r.ptr; ++p) out += *p == '.' ? clockNumbers.decimalSeparator : *p;
            break;
        }
        case ValueSource::Durchlaeufe:
            // The counter is picked by the line's indentation; deeper than the stack has none.
            out += std::to_string(s.tabs < kStackSize ? LoopPassCounter[static_cast<size_t>(s.tabs)] : 0);
            break;
        default: out += std::to_string(ReadSource(word->source)); break;
        }
        i += word->length;
    }
    s.output.Append(out);
}

void Interpreter::RunLoopStart(Step& s) {
    if (LoopTop + 1 >= kStackSize) {
        // A "Bis" that went missing in an outer loop pushes an entry per pass; once the
        // stack is full the program ends in order instead of running on without it.
        s.EndAfterStep(StepResult::NestingFull);
        return;
    }
    // LoopTop is -1 with no loop running, so entries are 0..kStackSize - 1. The counter starts at
    // 1 because it numbers the pass under way: a "Bis" that asks for 3 passes with "=" ends after
    // the third.
    ++LoopTop;
    LoopReturnLine[static_cast<size_t>(LoopTop)] = CurrentLine + 1;
    LoopPassCounter[static_cast<size_t>(LoopTop)] = 1;
}

void Interpreter::RunLoopEnd(Step& s) {
    // A "Bis" without a running loop has nowhere to return to; the run goes on below it.
    if (LoopTop < 0) return;
    if (EvalCondition(LoopConditionField(s.text))) {
        --LoopTop;
        return;
    }
    ++LoopPassCounter[static_cast<size_t>(LoopTop)];
    CurrentLine = LoopReturnLine[static_cast<size_t>(LoopTop)] - 1;
}

// Finds a block's partner by indentation, not by counting nested blocks: the first line below with
// exactly this tab count and either keyword. Inner blocks must therefore sit deeper than their
// outer one. Gives -1 when there is none.
int Interpreter::FindBlockLine(const LineList& list, int tabs, Keyword word, std::optional<Keyword> other) const {
    const int count = list.Count();
    for (int i = CurrentLine + 1; i < count; ++i) {
        const std::string line = list.Line(i);
        if (TabCount(line) != tabs) continue;
        const std::string text = UpperCase(StripIndentation(line));
        if (Contains(text, KeywordText(word)) || (other && Contains(text, KeywordText(*other)))) return i;
    }
    return -1;
}

void Interpreter::RunIf(Step& s) {
    const bool result = EvalCondition(IfConditionField(s.text));
    if (IfDepth >= kStackSize) {
        // More open blocks than the stack holds: the program ends in order.
        s.EndAfterStep(StepResult::NestingFull);
        return;
    }
    // IfDepth is 0 with no open block, so entries run from 1 to kStackSize and both arrays need
    // kStackSize + 1 places.
    ++IfDepth;
    IfResult[static_cast<size_t>(IfDepth)] = result;
    IfTabCount[static_cast<size_t>(IfDepth)] = s.tabs;
    if (result) return;
    // The line found is itself executed next: at "Sonst" RunElse enters the other branch, and
    // "EndeWenn" closes the block.
    const int target = FindBlockLine(s.list, s.tabs, Keyword::EndeWenn, Keyword::Sonst);
    if (target < 0) s.EndAfterStep(StepResult::Ended);
    else CurrentLine = target - 1;
}

void Interpreter::RunElse(Step& s) {
    // A "Sonst" outside any block belongs to nothing; the run goes on below it.
    if (IfDepth <= 0) return;
    const auto depth = static_cast<size_t>(IfDepth);
    // A failed "Wenn" jumped here, so the branch below runs. Otherwise the rest is skipped up to
    // "EndeWenn", which is still executed and closes the block.
    if (!IfResult[depth] && IfTabCount[depth] == s.tabs) return;
    const int target = FindBlockLine(s.list, IfTabCount[depth], Keyword::EndeWenn, std::nullopt);
    if (target < 0) s.EndAfterStep(StepResult::Ended);
    else CurrentLine = target - 1;
}

uint32_t Interpreter::WaitLeftMs() {
    if (WaitMs <= 0) return 0;
    const uint32_t elapsed = device.StopwatchElapsedMs();
    // The comparison comes first because the unsigned difference would wrap once the time is over.
    // A wait of 1500 with 400 elapsed leaves 1100.
    return static_cast<uint32_t>(WaitMs) > elapsed ? static_cast<uint32_t>(WaitMs) - elapsed : 0;
}

StepResult Interpreter::ExecuteStep(OutputLines& output, LineList& list) {
    if (WaitMs != 0) {
        // Both sides are widened so that a negative wait compares as negative and ends at once.
        // The step that ends a wait runs no line; the next one does.
        if (int64_t{WaitMs} <= int64_t{device.StopwatchElapsedMs()}) WaitMs = 0;
        return StepResult::Continue;
    }
    if (CurrentLine == 0) {
        Zahl = 0;
        StoppedSeconds = 0;
        ClockRunning = false;
        LoopTop = -1;
        IfDepth = 0;
        for (int i = 0; i < kKeysDroppedAtStart; ++i) KeyPressed();
    }
    // The list may have been edited during the run so that the current line is gone:
    // the program ends as it does past its last line.
    if (CurrentLine < 0 || CurrentLine >= list.Count()) return StepResult::Ended;

    const std::string raw = list.Line(CurrentLine);
    const std::string upper = UpperCase(raw);
    if (MarkLines) {
        list.SetSelected(CurrentLine, true);
        // Without this test a step that stays on the marked line, like the first after ResetRun,
        // would unmark it again.
        if (MarkedLine != CurrentLine) list.SetSelected(MarkedLine, false);
    }
    MarkedLine = CurrentLine;

    Step s{output, list, StripIndentation(upper), TabCount(raw)};
    for (const Keyword k : KeywordsOf(upper)) {
        switch (k) {
        case Keyword::Ausgang: RunOutput(s); break;
        case Keyword::Ausgaenge: RunOutputByte(s); break;
        case Keyword::AAusgang:
        case Keyword::BAusgang:
        case Keyword::Zahl: RunArithmetic(s, k); break;
        case Keyword::Steuerport: RunControlPort(s); break;
        case Keyword::Warte: RunWait(s); break;
        case Keyword::UhrStart:
            ClockStartMs = clock.NowMs();
            ClockRunning = true;
            break;
        case Keyword::UhrStop:
            ClockRunning = false;
            StoppedSeconds = (static_cast<double>(clock.NowMs()) - ClockStartMs) / 1000.0;
            break;
        case Keyword::NeuesBlatt: output.Clear(); break;
        case Keyword::SignalTon: keys.Beep(); break;
        case Keyword::Schreibe: RunWrite(s); break;
        case Keyword::Wiederhole: RunLoopStart(s); break;
        case Keyword::Bis: RunLoopEnd(s); break;
        case Keyword::Dann: RunIf(s); break;
        case Keyword::Sonst: RunElse(s); break;
        case Keyword::EndeWenn:
            if (IfDepth > 0) --IfDepth;
            break;
        case Keyword::Ende: s.EndAfterStep(StepResult::Ended); break;
        }
    }
    ++CurrentLine;
    // EndAfterStep keeps the first reason, so a NestingFull on the last line is not turned into
    // Ended.
    if (CurrentLine >= list.Count()) s.EndAfterStep(StepResult::Ended);
    return s.result;
}

} // namespace kelvara

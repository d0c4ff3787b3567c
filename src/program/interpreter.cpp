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

// What one step works on: the stripped, upper-cased line and its tab count.
struct Interpreter::Step {
    OutputLines& output;
    LineList& list;
    std::string text;
    int tabs = 0;
    bool endAfterStep = false;
};

Interpreter::Interpreter(Device& d, Clock& c, KeyState& k, NumberFormat clockFormat)
    : device(d), clock(c), keys(k), clockNumbers(clockFormat) {}

void Interpreter::ResetRun(int line) {
    CurrentLine = line;
    MarkedLine = line;
}

int Interpreter::RandomValue(int n) {
    RandomSeed = RandomSeed * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(RandomSeed) * static_cast<uint32_t>(n)) >> 32);
}

bool Interpreter::KeyPressed() {
    static constexpr int kPassedOver[] = {1, 2, 16, 20, 144, 145};
    KeyTable table{};
    keys.GetKeyboardState(table);
    bool found = false;
    for (int i = 0; i < 256 && !found; ++i) {
        bool skip = false;
        for (int p : kPassedOver) skip = skip || p == i;
        if (skip || table[static_cast<size_t>(i)] == 0) continue;
        table[static_cast<size_t>(i)] = 0;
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

int Interpreter::EvalValue(const std::string& text) {
    int value = -1;
    if (Contains(text, "ZAHL")) value = Zahl;
    if (Contains(text, "A-EINGANG")) value = device.ReadAnalogInput(1);
    if (Contains(text, "B-EINGANG")) value = device.ReadAnalogInput(2);
    if (Contains(text, "C-EINGANG")) value = device.ReadAnalogInput(3);
    if (Contains(text, "D-EINGANG")) value = device.ReadAnalogInput(4);
    if (Contains(text, "ZUFALLSWERT")) value = RandomValue(256);
    if (Contains(text, "EING\xE4NGE")) value = device.ReadDigitalInputs();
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
    const ConditionKind kind = ConditionKindOf(w.word[0]);
    const char sign = w.word[1].empty() ? '\0' : w.word[1][0];
    switch (kind) {
    case ConditionKind::None: return false;
    case ConditionKind::Tastendruck: return KeyPressed();
    case ConditionKind::Zahl:
    case ConditionKind::AEingang:
    case ConditionKind::BEingang:
    case ConditionKind::CEingang:
    case ConditionKind::DEingang:
    case ConditionKind::Eingaenge: {
        int a = 0;
        switch (kind) {
        case ConditionKind::Zahl: a = Zahl; break;
        case ConditionKind::AEingang: a = device.ReadAnalogInput(1); break;
        case ConditionKind::BEingang: a = device.ReadAnalogInput(2); break;
        case ConditionKind::CEingang: a = device.ReadAnalogInput(3); break;
        case ConditionKind::DEingang: a = device.ReadAnalogInput(4); break;
        default: a = device.ReadDigitalInputs(); break;
        }
        const int b = Operand(w.word[2], a);
        return Compare(sign, a, b);
    }
    case ConditionKind::Eingang: {
        const auto n = ParseDecimalInteger(w.word[1]);
        // An input number that is no number, or no bit of the value, tests nothing.
        if (!n || *n < 0 || *n > 62) return false;
        const int64_t inputs = device.ReadDigitalInputs();
        const bool set = ((inputs >> *n) & 1) != 0;
        const char letter = w.word[3].empty() ? '\0' : w.word[3][0];
        if (letter == '0' || letter == 'O') return !set;
        if (letter == '1' || letter == 'I') return set;
        return false;
    }
    case ConditionKind::Starttaster:
    case ConditionKind::Steuerport: {
        const int v = kind == ConditionKind::Starttaster ? device.ReadStartButton() : device.ReadControlPort();
        const auto c = CharAt(text, Pos(text, "=") + 2);
        if (!c) return false;
        if (*c == '0' || *c == 'O') return v == 0;
        if (*c == '1' || *c == 'I') return v > 0;
        return false;
    }
    case ConditionKind::Zeit:
    case ConditionKind::Durchlaeufe: {
        const auto limit = ParseDecimalNumber(w.word[2]);
        if (!limit) return false;
        const double x = kind == ConditionKind::Zeit
                             ? ClockSeconds()
                             : (LoopTop >= 0 ? LoopPassCounter[static_cast<size_t>(LoopTop)] : 0);
        return Compare(sign, x, *limit);
    }
    }
    return false;
}

void Interpreter::RunOutput(Step& s) {
    const auto number = CharAt(s.text, 10);
    if (!number) return;
    const int n = (*number >= '0' && *number <= '7') ? *number - '0' : RandomValue(8);
    const auto value = CharAt(s.text, Pos(s.text, "=") + 2);
    int outputs = device.GetDigitalOutputs();
    const char v = value ? *value : '\0';
    if (v == '0' || v == 'O') outputs &= ~(1 << n);
    else if (v == '1' || v == 'I') outputs |= 1 << n;
    else if (v == 'T') outputs ^= 1 << n;
    device.WriteDigitalOutputs(outputs);
}

void Interpreter::RunOutputByte(Step& s) {
    const std::string value = Field(s.text, 13, 11);
    const int result = IsBitPattern(value) ? ApplyBitPattern(device.GetDigitalOutputs(), value) : EvalValue(value);
    if (result >= 0) device.WriteDigitalOutputs(result & 0xFF);
}

void Interpreter::RunArithmetic(Step& s, int analogChannel) {
    const size_t opAt = analogChannel == 0 ? 7 : 12;
    const auto op = CharAt(s.text, opAt);
    if (!op) return;
    const int64_t v = Operand(Field(s.text, opAt + 2, 11), Zahl);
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
    const int result = static_cast<int>(b & 0xFF);
    if (analogChannel == 0) Zahl = result;
    else device.WriteAnalogOutput(analogChannel, result);
}

void Interpreter::RunControlPort(Step& s) {
    const auto v = CharAt(s.text, 15);
    if (!v) return;
    if (*v == '0' || *v == 'O') device.WriteControlPort(0);
    else if (*v == '1' || *v == 'I') device.WriteControlPort(1);
}

void Interpreter::RunWait(Step& s) {
    const size_t unit = Pos(s.text, "SEKUNDEN");
    if (unit < 9) return; // no seconds text between position 7 and the blank before the unit
    std::string seconds = s.text.substr(6, unit - 2 - 6);
    for (char& c : seconds)
        if (c == ',') c = '.';
    const auto number = ParseDecimalNumber(seconds);
    if (!number) return;
    // Waits beyond the 32-bit range are kept at its end rather than wrapping.
    const double ms = std::nearbyint(*number * 1000.0);
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    WaitMs = static_cast<int32_t>(ms < lo ? lo : ms > hi ? hi : ms);
    device.StartStopwatch();
}

void Interpreter::RunWrite(Step& s) {
    static const struct {
        const char* word;
        int source; // 0 Zahl, 1..4 analog inputs, 5 input byte, 6 random, 7 clock, 8 loop pass
    } kWords[] = {
        {"ZAHL", 0},      {"A-EINGANG", 1},   {"B-EINGANG", 2}, {"C-EINGANG", 3},         {"D-EINGANG", 4},
        {"EING\xE4NGE", 5}, {"ZUFALLSWERT", 6}, {"ZEIT", 7},      {"DURCHL\xE4UFE", 8},
    };
    const std::string text = Field(s.text, 11, 100);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& w : kWords) {
            const size_t len = std::strlen(w.word);
            if (text.compare(i, len, w.word) != 0) continue;
            switch (w.source) {
            case 0: out += std::to_string(Zahl); break;
            case 5: out += std::to_string(device.ReadDigitalInputs()); break;
            case 6: out += std::to_string(RandomValue(256)); break;
            case 7: {
                char buffer[64];
                const auto r = std::to_chars(buffer, buffer + sizeof buffer, ClockSeconds(),
                                             std::chars_format::general, 15);
                for (char* p = buffer; p != r.ptr; ++p) out += *p == '.' ? clockNumbers.decimalSeparator : *p;
                break;
            }
            case 8:
                // The counter is picked by the line's indentation; deeper than the stack has none.
                out += std::to_string(s.tabs < kStackSize ? LoopPassCounter[static_cast<size_t>(s.tabs)] : 0);
                break;
            default: out += std::to_string(device.ReadAnalogInput(w.source)); break;
            }
            i += len;
            replaced = true;
            break;
        }
        if (!replaced) out += text[i++];
    }
    s.output.Append(out);
}

void Interpreter::RunLoopStart(Step& s) {
    if (LoopTop + 1 >= kStackSize) {
        // A "Bis" that went missing in an outer loop pushes an entry per pass; once the
        // stack is full the program ends in order instead of running on without it.
        s.endAfterStep = true;
        return;
    }
    ++LoopTop;
    LoopReturnLine[static_cast<size_t>(LoopTop)] = CurrentLine + 1;
    LoopPassCounter[static_cast<size_t>(LoopTop)] = 1;
}

void Interpreter::RunLoopEnd(Step& s) {
    // A "Bis" without a running loop has nowhere to return to; the run goes on below it.
    if (LoopTop < 0) return;
    if (EvalCondition(Field(s.text, 6, 255))) {
        --LoopTop;
        return;
    }
    ++LoopPassCounter[static_cast<size_t>(LoopTop)];
    CurrentLine = LoopReturnLine[static_cast<size_t>(LoopTop)] - 1;
}

int Interpreter::FindBlockLine(const LineList& list, int tabs, const char* word, const char* other) const {
    const int count = list.Count();
    for (int i = CurrentLine + 1; i < count; ++i) {
        const std::string line = list.Line(i);
        if (TabCount(line) != tabs) continue;
        const std::string text = UpperCase(StripIndentation(line));
        if (Contains(text, word) || (other && Contains(text, other))) return i;
    }
    return -1;
}

void Interpreter::RunIf(Step& s) {
    std::string condition = Field(s.text, 6);
    condition.resize(condition.size() > 5 ? condition.size() - 5 : 0);
    const bool result = EvalCondition(condition);
    if (IfDepth >= kStackSize) {
        // More open blocks than the stack holds: the program ends in order.
        s.endAfterStep = true;
        return;
    }
    ++IfDepth;
    IfResult[static_cast<size_t>(IfDepth)] = result;
    IfTabCount[static_cast<size_t>(IfDepth)] = s.tabs;
    if (result) return;
    const int target = FindBlockLine(s.list, s.tabs, "ENDEWENN", "SONST");
    if (target < 0) s.endAfterStep = true;
    else CurrentLine = target - 1;
}

void Interpreter::RunElse(Step& s) {
    // A "Sonst" outside any block belongs to nothing; the run goes on below it.
    if (IfDepth <= 0) return;
    const auto depth = static_cast<size_t>(IfDepth);
    if (!IfResult[depth] && IfTabCount[depth] == s.tabs) return;
    const int target = FindBlockLine(s.list, IfTabCount[depth], "ENDEWENN", nullptr);
    if (target < 0) s.endAfterStep = true;
    else CurrentLine = target - 1;
}

bool Interpreter::ExecuteStep(OutputLines& output, LineList& list) {
    if (WaitMs != 0) {
        if (int64_t{WaitMs} <= int64_t{device.StopwatchElapsedMs()}) WaitMs = 0;
        return true;
    }
    if (CurrentLine == 0) {
        Zahl = 0;
        StoppedSeconds = 0;
        ClockRunning = false;
        LoopTop = -1;
        IfDepth = 0;
        for (int i = 0; i < 100; ++i) KeyPressed();
    }
    // The list may have been edited during the run so that the current line is gone:
    // the program ends as it does past its last line.
    if (CurrentLine < 0 || CurrentLine >= list.Count()) return false;

    const std::string raw = list.Line(CurrentLine);
    const std::string upper = UpperCase(raw);
    if (MarkLines) {
        list.SetSelected(CurrentLine, true);
        if (MarkedLine != CurrentLine) list.SetSelected(MarkedLine, false);
    }
    MarkedLine = CurrentLine;

    Step s{output, list, StripIndentation(upper), TabCount(raw)};
    for (const Keyword k : KeywordsOf(upper)) {
        switch (k) {
        case Keyword::Ausgang: RunOutput(s); break;
        case Keyword::Ausgaenge: RunOutputByte(s); break;
        case Keyword::AAusgang: RunArithmetic(s, 1); break;
        case Keyword::BAusgang: RunArithmetic(s, 2); break;
        case Keyword::Steuerport: RunControlPort(s); break;
        case Keyword::Zahl: RunArithmetic(s, 0); break;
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
        case Keyword::Ende: s.endAfterStep = true; break;
        }
    }
    ++CurrentLine;
    return !s.endAfterStep && CurrentLine < list.Count();
}

} // namespace kelvara

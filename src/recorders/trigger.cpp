/*
 * Decides when an armed sweep fires, turns the user's text into a trigger, and hands out slots for
 * the samples taken before it. Parsing yields volts, and Met converts them to counts at each
 * comparison, so the scale passed in at that moment applies.
 */
#include "recorders/trigger.h"

#include <charconv>
#include <cmath>

namespace kelvara {

bool Trigger::Met(int previous, int current, double countsPerVolt) const {
    switch (kind) {
    case Kind::Immediate:
        return true;
    case Kind::Rises: {
        const double level = volts * countsPerVolt;
        // A reading equal to the level counts as not yet past it. At 2 V and 51 counts per volt
        // the level is 102: 102 to 103 fires, 103 to 110 does not.
        return previous <= level && current > level;
    }
    case Kind::Falls: {
        const double level = volts * countsPerVolt;
        return previous >= level && current < level;
    }
    case Kind::Changes:
        // The exclusive-or leaves the changed bits set, and the shift brings the watched one to
        // bit 0.
        return ((previous ^ current) >> input & 1) != 0;
    }
    return false;
}

Result<double> ParseVolts(const std::string& text) {
    std::string plain = text;
    for (char& c : plain)
        if (c == ',') c = '.';
    // No sign gets through, so a parsed voltage is never negative and ParseTrigger need check only
    // the upper limit.
    if (plain.empty() || plain.find_first_not_of("0123456789.") != std::string::npos ||
        plain.find('.') != plain.rfind('.') || plain == ".")
        return Status::Failed("keine Spannung");
    // from_chars, not strtod: the C library's locale may take the comma as its separator.
    double v = 0;
    const char* end = plain.data() + plain.size();
    const auto [p, ec] = std::from_chars(plain.data(), end, v);
    if (ec != std::errc{} || p != end || !std::isfinite(v)) return Status::Failed("keine Spannung");
    return v;
}

Result<Trigger> ParseTrigger(const std::string& text, double fullScaleVolts) {
    Trigger t;
    if (text.size() >= 2 && text[0] == 'E') {
        const std::string n = text.substr(1);
        if (n.size() != 1 || n[0] < '0' || n[0] > '7') return Status::Failed("Eingang muss 0 bis 7 sein");
        t.kind = Trigger::Kind::Changes;
        t.input = n[0] - '0';
        return t;
    }
    // '+' and '-' say rising and falling without the shell's redirection signs.
    const bool rises = text.size() >= 2 && (text[1] == '>' || text[1] == '+');
    const bool falls = text.size() >= 2 && (text[1] == '<' || text[1] == '-');
    if (text.size() < 3 || (text[0] != 'A' && text[0] != 'B') || (!rises && !falls))
        return Status::Failed("erwartet A>U, A<U, B>U, B<U oder E0 bis E7");
    const Result<double> v = ParseVolts(text.substr(2));
    if (!v) return Status::Failed("keine Spannung");
    if (*v > fullScaleVolts) return Status::Failed("Spannung außerhalb des Messbereichs");
    t.kind = rises ? Trigger::Kind::Rises : Trigger::Kind::Falls;
    t.input = text[0] == 'A' ? 1 : 2;
    t.volts = *v;
    return t;
}

int PretriggerRing::Push() {
    // An empty ring returns here, before the modulo by zero. With 3 slots the calls give 0, 1, 2,
    // 0, after which the oldest sample is in slot 1.
    if (size <= 0) return -1;
    const int slot = next;
    next = (next + 1) % size;
    if (filled < size) ++filled;
    return slot;
}

} // namespace kelvara

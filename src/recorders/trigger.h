#pragma once
#include <string>

#include "common/result.h"

namespace kelvara {

// When an armed sweep begins. Analog conditions compare input A or B with a voltage;
// an input condition waits for bit n of the digital inputs to change. Edges only: a
// reading that is already beyond the voltage when armed has to come back first.
struct Trigger {
    enum class Kind { Immediate, Rises, Falls, Changes };
    Kind kind = Kind::Immediate;
    int input = 1;        // 1 = A, 2 = B for Rises and Falls; the bit 0..7 for Changes
    double volts = 0;     // for Rises and Falls
    int pretriggerPercent = 0; // 0..50: the share of the sweep kept from before the trigger

    static constexpr int MaxPretriggerPercent = 50;

    bool Armed() const { return kind != Kind::Immediate; }
    bool Analog() const { return kind == Kind::Rises || kind == Kind::Falls; }
    // Whether the step from one reading to the next meets the condition: counts of the
    // input (analog) or the input byte.
    bool Met(int previous, int current, double countsPerVolt) const;
};

// A voltage as the user types it, with a decimal comma or point; nothing else around it.
Result<double> ParseVolts(const std::string& text);

// "A>U", "A<U", "B>U", "B<U" (U in volts within 0..fullScaleVolts; "A+U", "A-U" ... for
// rising and falling alike) or "E<n>" (n 0..7).
// The reason names what is wrong, in German, for the user.
Result<Trigger> ParseTrigger(const std::string& text, double fullScaleVolts);

// Indices of the pre-trigger samples in slots 0..Slots-1, the oldest overwritten first.
class PretriggerRing {
public:
    explicit PretriggerRing(int slotCount = 0) : size(slotCount) {}
    int Slots() const { return size; }
    int Filled() const { return filled; }
    // The slot for the next sample.
    int Push();
    // How far the oldest kept sample lies from slot 0.
    int OldestSlot() const { return filled < size ? 0 : next; }

private:
    int size;
    int filled = 0;
    int next = 0;
};

} // namespace kelvara

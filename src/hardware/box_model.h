#pragma once
#include <cstdint>
#include <string>

namespace kelvara {

// Something wired to the box that answers in place of the plain simulation: while the
// device has one and no box is connected, every operation goes to it. Each call brings
// the device clock's reading, so the model keeps time with whatever drives the clock.
// Its readings are counts 0..255 and never negative: a model does not get lost.
class BoxModel {
public:
    virtual ~BoxModel() = default;
    virtual int AnalogInput(int channel, uint32_t nowMs) = 0; // 1..4; 0 for any other
    virtual int DigitalInputs(uint32_t nowMs) = 0;
    virtual int StartButton(uint32_t nowMs) = 0;  // 0 or greater than 0
    virtual int ControlPortIn(uint32_t nowMs) = 0; // 0 or greater than 0
    virtual void DigitalOutputs(int value, uint32_t nowMs) = 0;
    virtual void AnalogOutput(int channel, int value, uint32_t nowMs) = 0;
    virtual void ControlPortOut(int value, uint32_t nowMs) = 0;
    // What the status line names it by (Windows-1252).
    virtual std::string Title() const = 0;
};

} // namespace kelvara

#pragma once

namespace kelvara {

// A recorder's start switch. Setting a different state raises the switch's on or off
// event (the recorder's handler runs before SetStateOn returns); setting the state it
// already has raises nothing.
class RecorderSwitch {
public:
    virtual ~RecorderSwitch() = default;
    virtual bool StateOn() const = 0;
    virtual void SetStateOn(bool on) = 0;
};

} // namespace kelvara

#pragma once

namespace kelvara {

// The sampling clock of a recorder as the recorder drives it; the window's timer in the
// window, a sleeping loop on the command line, a plain flag in tests.
class RecorderTimer {
public:
    virtual ~RecorderTimer() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual bool Enabled() const = 0;
    virtual void SetInterval(int ms) = 0;
};

} // namespace kelvara

#pragma once
#include "recorders/recorder_switch.h"
#include "recorders/recorder_timer.h"

class QTimer;

namespace kelvara::gui {

class TRxSwitch;

// A recorder's sampling clock on a window timer.
class QtRecorderTimer final : public RecorderTimer {
public:
    explicit QtRecorderTimer(QTimer& timer) : t(timer) {}
    void Enable() override;
    void Disable() override;
    bool Enabled() const override;
    void SetInterval(int ms) override;

private:
    QTimer& t;
};

// A recorder's start switch on a toggle switch; its on and off signals reach the
// recorder's handler through the page.
class QtRecorderSwitch final : public RecorderSwitch {
public:
    explicit QtRecorderSwitch(TRxSwitch& sw) : s(sw) {}
    bool StateOn() const override;
    void SetStateOn(bool on) override;

private:
    TRxSwitch& s;
};

} // namespace kelvara::gui

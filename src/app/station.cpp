#include "app/station.h"

#include "app/qt_key_state.h"
#include "app/user_number_format.h"
#include "widgets/text.h"

namespace kelvara::gui {

Station::Station(Clock& clock, QObject* parent)
    : QObject(parent), clk(clock), dev(clock), keyState(std::make_unique<QtKeyState>()),
      interp(std::make_unique<Interpreter>(dev, clk, *keyState, UserNumberFormat())) {}

Station::~Station() = default;

const VoltageRange* Station::ScalesOfKind(int32_t kind) {
    // Only kinds with a range of their own change anything: the switch is one-way, and a
    // 5 V box found after a Zelle keeps the Zelle's scales, as at window creation.
    return KindInfo(kind).scale;
}

void Station::ApplyFoundKind(int32_t kind) {
    const VoltageRange* scales = ScalesOfKind(kind);
    if (!scales) return;
    scale.CountsPerVolt = scales->countsPerVolt;
    emit scalesChanged(scales->fullScaleVolts, scales->meterScale);
}

void Station::SetSearchRunning(bool on) {
    if (searching == on) return;
    searching = on;
    emit searchRunningChanged(on);
}

void Station::NoHardClick() {
    dev.CloseHardware();
    emit hardwareLost();
}

} // namespace kelvara::gui

#include "app/station.h"

#include "app/qt_key_state.h"
#include "app/user_number_format.h"
#include "widgets/text.h"
#include "hardware/hardware_kind.h"

namespace kelvara::gui {

Station::Station(Clock& clock, QObject* parent)
    : QObject(parent), clk(clock), dev(clock), keyState(std::make_unique<QtKeyState>()),
      interp(std::make_unique<Interpreter>(dev, clk, *keyState, UserNumberFormat())) {}

Station::~Station() = default;

const KindScales* Station::ScalesOfKind(int32_t kind) {
    // A Zelle's 255 counts are 2.5 V; every other kind keeps the 5 V of window creation.
    static const KindScales zelle{102.0, 2.5, "0;0,5;1;1,5;2;2,5"};
    return kind == hkZelle ? &zelle : nullptr;
}

void Station::ApplyFoundKind(int32_t kind) {
    const KindScales* scales = ScalesOfKind(kind);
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

/*
 * Passes a recorder's timer and start-switch calls on to the Qt objects behind them, holding
 * references only, so those objects must outlive the adapters.
 */
#include "app/charts/recorder_adapters.h"

#include <QTimer>

#include "widgets/rx_switch.h"

namespace kelvara::gui {

void QtRecorderTimer::Enable() { t.start(); }
void QtRecorderTimer::Disable() { t.stop(); }
bool QtRecorderTimer::Enabled() const { return t.isActive(); }
void QtRecorderTimer::SetInterval(int ms) { t.setInterval(ms); }

bool QtRecorderSwitch::StateOn() const { return s.StateOn(); }
void QtRecorderSwitch::SetStateOn(bool on) { s.setStateOn(on); }

} // namespace kelvara::gui

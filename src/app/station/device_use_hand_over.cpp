/*
 * Brackets the inner hand-over with the station's count of device users, which a search waits to
 * see at zero.
 */
#include "app/station/device_use_hand_over.h"

#include "app/station/station.h"

namespace kelvara::gui {

DeviceUseHandOver::DeviceUseHandOver(Station& s, StepHandOver& i) : station(s), inner(i) {}

bool DeviceUseHandOver::HandOver(const std::function<void()>& step) {
    if (!station.EnterDeviceUse(cancelled)) return false;
    const bool ran = inner.HandOver(step);
    station.LeaveDeviceUse();
    return ran;
}

void DeviceUseHandOver::Cancel() {
    cancelled = true;
    // The flag is set before the wake-up, because woken waiters look at it.
    station.WakeDeviceUsers();
    inner.Cancel();
}

} // namespace kelvara::gui

#pragma once
#include <QCoreApplication>
#include <QtTest>
#include <cstdint>

#include "app/station/station.h"
#include "doubles/fake_clock.h"

namespace kelvara::gui {

// One page on a station of its own, without the window, with the clock in the test's
// hand; shown as a window of its own unless asked not to.
template <typename Page>
struct PageAlone {
    FakeClock clock;
    Station station;
    Page own;
    Page* page = &own;

    explicit PageAlone(uint32_t startMs = 0, bool show = true) : clock(startMs), station(clock), own(station) {
        if (!show) return;
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QCoreApplication::processEvents();
    }
};

} // namespace kelvara::gui

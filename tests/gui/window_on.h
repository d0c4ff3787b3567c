#pragma once
#include <QCoreApplication>
#include <QTabWidget>
#include <QtTest>
#include <cstdint>

#include "app/window/main_window.h"
#include "doubles/fake_clock.h"

namespace kelvara::gui {

// The main window on one page, chosen as a user would (which also stops the input/output
// poll), for what a page does as a part of the window.
template <typename Page>
struct WindowOn {
    FakeClock clock;
    TForm1 form;
    Page* page = nullptr;

    WindowOn(int tab, Page* (TForm1::*pageOf)() const, uint32_t startMs) : clock(startMs), form(clock, {}) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PageControl1->setCurrentIndex(tab);
        page = (form.*pageOf)();
        QCoreApplication::processEvents();
    }
};

} // namespace kelvara::gui

/*
 * Applies the three start-up hooks in a fixed order: page, program start, report. The switch and
 * the click therefore happen before the report is queued, and what they do at once counts in the
 * measured time. The report waits for the window to be exposed, through an event filter if it is
 * not yet, then prints time, memory and page and ends the event loop.
 */
#include "app/window/measurement_hooks.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/window/main_window.h"
#include "app/pages/run_tab.h"
#include "app/window/window_page.h"

namespace kelvara::gui {

namespace {

// steady_clock is CLOCK_MONOTONIC on Linux, the clock the launcher reads before it starts us.
long long MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long ResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    // A line such as "VmRSS:   51200 kB" gives 51200, as strtol skips the blanks and stops at the
    // unit. Without such a line the result stays -1.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

void ReportAndQuit(int page) {
    // The clock is read first, so that reading /proc does not add to the reported time.
    const long long now = MonotonicNs();
    std::fprintf(stderr, "kelvara-startup monotonic_ns=%lld rss_kb=%ld page=%d\n", now, ResidentKb(), page);
    QApplication::exit(0);
}

// The expose is handled (painted and flushed) right after the filter sees it, so the
// report waits for the next turn of the event loop.
class FirstExposeReport final : public QObject {
public:
    explicit FirstExposeReport(TForm1& window) : QObject(&window), form(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            reported = true;
            QTimer::singleShot(0, this, [this] { ReportAndQuit(form.PageControl1->currentIndex()); });
        }
        return false;
    }

private:
    TForm1& form;
    bool reported = false;
};

} // namespace

void ApplyMeasurementHooks(TForm1& form) {
    // Text that is not a number counts as 0 and chooses the first page; 6 or -1 is no page and
    // leaves the tab as it is.
    if (const char* page = std::getenv("KELVARA_START_PAGE"); page && *page) {
        WindowPage start;
        if (PageOfTab(std::atoi(page), start)) form.PageControl1->setCurrentIndex(TabIndex(start));
    }
    if (const char* run = std::getenv("KELVARA_START_RUN"); run && std::strcmp(run, "1") == 0)
        form.runTab()->ButtonRUN->click();
    if (const char* report = std::getenv("KELVARA_REPORT_STARTUP"); report && std::strcmp(report, "1") == 0) {
        QWindow* window = form.windowHandle();
        // A window already exposed may get no further expose event, so the filter could wait for
        // ever.
        if (window && window->isExposed())
            QTimer::singleShot(0, &form, [&form] { ReportAndQuit(form.PageControl1->currentIndex()); });
        else if (window)
            window->installEventFilter(new FirstExposeReport(form));
    }
}

} // namespace kelvara::gui

// A bare Qt window of the main window's first size whose 10 ms precise timer does
// nothing: what an idle window with the input/output page's poll costs before the poll
// does any work. Started by idle_cpu_bench; with KELVARA_REPORT_STARTUP=1 it reports its
// first frame as kelvara does and quits, for window_startup_bench.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The expose is painted and flushed right after the filter sees it; the report waits for
// the next turn of the event loop, as kelvara's does.
class FirstExposeReport final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            reported = true;
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "kelvara-startup monotonic_ns=%lld rss_kb=0 page=0\n",
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool reported = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(443, 342);
    const char* report = std::getenv("KELVARA_REPORT_STARTUP");
    if (report && std::strcmp(report, "1") == 0) {
        window.winId(); // the native window, to watch its first expose
        window.windowHandle()->installEventFilter(new FirstExposeReport);
    }
    window.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start();
    return QApplication::exec();
}

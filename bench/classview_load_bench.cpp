// # The window recording a box while 60 browsers watch the class view
// The window (`TForm1`, as `kelvara` builds it) finds a SIOS played by `kelvara-box` on a
// pty (`KELVARA_COM1`) and records on the X-Y page at "Sehr Schnell", whose timer asks
// for a tick every 10 ms, each tick two readings from the box; a thread of the bench moves
// the box's inputs A and B every 5 ms so that the points keep coming (`points` kept in
// the 10 s, the recorder's limit being 8190). For 10 s the gaps between
// the ticks are measured (mean, 99th percentile, most) with the class view off
// (`viewers:0`, the floor) and with it on 127.0.0.1 and 60 WebSocket viewers
// (`classview_viewers`, a process of its own) connected the whole time (`viewers:60`).
// `cpu_percent` is the user and system time of the window's process (its server thread
// included) over the 10 s, as percent of one core; `viewers_cpu_percent` that of the 60
// viewers' process. `most_per_s` is the most messages any viewer got within one second,
// `lost` the viewers dropped. Each row runs three times; the aggregates give min, median
// and max.
//
// Goal: with 60 viewers the tick gap stays at 10 ms (mean within 0.1 ms of 10 ms, the
// 99th percentile within 1 ms of the floor's median measured in the same run), no viewer
// gets more than 20 messages a second and none is lost. `goal_met` (of the rows with viewers) is 1 where a repetition meets it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

#include "app/pages/xy_page.h"
#include "app/window/class_view_host.h"
#include "app/window/main_window.h"
#include "box_process.h"
#include "common/clock.h"
#include "spread.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

std::vector<double> floorP99; // of the rows without viewers, which run first

double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_XyRecordingWithViewers(benchmark::State& state) {
    const int viewers = static_cast<int>(state.range(0));
    const int seconds = 10;
    test::BoxProcess box("sios");
    if (!box.Started()) {
        state.SkipWithError("kelvara-box did not start");
        return;
    }
    setenv("KELVARA_COM1", box.Link().c_str(), 1);
    for (const char* port : {"KELVARA_COM2", "KELVARA_COM3", "KELVARA_COM4"}) setenv(port, "", 1);
    setenv("KELVARA_USB_DIR", "/nonexistent/kelvara-usb", 1);
    SteadyClock clock;
    TForm1 form(clock, {});
    form.show(); // searches, and finds the box
    form.PageControl1->setCurrentIndex(TabIndex(WindowPage::XyRecorder));
    XyPage& xy = *form.xyPage();
    xy.xytime->setCurrentIndex(0);
    emit xy.xytime->activated(0); // "Sehr Schnell", as the user picks it
    std::vector<qint64> ticks;
    QElapsedTimer since;
    since.start();
    QObject::connect(xy.xytimer, &QTimer::timeout, [&] { ticks.push_back(since.nsecsElapsed()); });

    QProcess load;
    if (viewers > 0) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        if (!form.classView().Start("127.0.0.1", port).ok()) {
            state.SkipWithError("the class view did not start");
            return;
        }
        load.start(KELVARA_VIEWERS_EXECUTABLE,
                   {form.classView().Url(), QString::number(viewers), QString::number(seconds + 2)});
        Wait(1500); // all connected, the first messages sent
    }
    for (auto _ : state) {
        xy.xyswitch->setStateOn(true);
        // The inputs move, so that every tick keeps a point, from a thread of the
        // bench's own that plays the experiment at the box.
        std::atomic<bool> moving{true};
        std::thread experiment([&] {
            for (int i = 0; moving; ++i) {
                box.Command("analog 1 " + std::to_string(i % 256));
                box.Command("analog 2 " + std::to_string((i * 7) % 256));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        Wait(200);
        ticks.clear();
        const double cpu0 = CpuSeconds(RUSAGE_SELF);
        Wait(seconds * 1000);
        const double cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
        const int kept = xy.recorder().XyCount;
        moving = false;
        experiment.join();
        xy.xyswitch->setStateOn(false);
        state.counters["points"] = kept;
        std::vector<double> gaps;
        for (size_t i = 1; i < ticks.size(); ++i) gaps.push_back(static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6);
        std::sort(gaps.begin(), gaps.end());
        double sum = 0;
        for (double g : gaps) sum += g;
        const double mean = gaps.empty() ? 0 : sum / static_cast<double>(gaps.size());
        const double p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
        state.counters["gap_mean_ms"] = mean;
        state.counters["gap_p99_ms"] = p99;
        state.counters["gap_most_ms"] = gaps.empty() ? 0 : gaps.back();
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
        if (viewers == 0) floorP99.push_back(p99);
        if (viewers > 0) {
            std::vector<double> f = floorP99;
            std::sort(f.begin(), f.end());
            const double floor = f.empty() ? 10.0 : f[f.size() / 2];
            state.counters["floor_p99_ms"] = floor;
            bool met = p99 < floor + 1.0 && mean > 9.9 && mean < 10.1;
            load.waitForFinished((seconds + 10) * 1000);
            const QString out = QString::fromLatin1(load.readAllStandardOutput());
            const auto field = [&](const char* key) {
                const QRegularExpressionMatch m = QRegularExpression(QString("%1=(\\d+)").arg(key)).match(out);
                return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
            };
            state.counters["viewers"] = field("viewers");
            state.counters["lost"] = field("lost");
            state.counters["most_per_s"] = field("most_per_second");
            state.counters["viewers_cpu_percent"] = 100.0 * CpuSeconds(RUSAGE_CHILDREN) / (seconds + 2);
            met = met && field("viewers") == viewers && field("lost") == 0 && field("most_per_second") <= 20;
            state.counters["goal_met"] = met ? 1 : 0;
        }
    }
    form.classView().Stop();
}
BENCHMARK(BM_XyRecordingWithViewers)->Arg(0)->Arg(60)->ArgName("viewers")->Iterations(1)->Unit(benchmark::kMillisecond)
    ->Apply(bench::ThreeTimes);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

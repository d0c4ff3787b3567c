// # Memory of opening a large measurement
// A Y-t file of A/B samples just under the 16 MiB the window opens, in blocks of 1500
// rows as "Dauer" writes them, with five comparison blocks at the end, is opened in the
// window ("Messung öffnen", never shown, simulated inputs) several times in one run.
// Before each opening the process's peak (VmHWM) is reset to its resident size
// (/proc/self/clear_refs), so the peak counted is that of the opening alone, above the
// window's own. The floor, measured in the same run the same way: reading the file once
// into memory and dropping it. The counters give the file's size, the floor, the peak
// and what stays resident after the opening, all in MB above the window's own.
// Goal: peak under 2x the file size.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/files/measurement_files.h"
#include "app/window/main_window.h"
#include "doubles/fake_clock.h"
#include "spread.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

double StatusMb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::strtol(line + n, nullptr, 10);
    std::fclose(f);
    return static_cast<double>(kb) / 1024.0;
}

double ResidentMb() { return StatusMb("VmRSS:"); }
double PeakMb() { return StatusMb("VmHWM:"); }

bool ResetPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// Rows of A/B samples as the window writes them on a German desktop, up to just below the
// largest file the window opens.
std::string LargeFile() {
    const size_t limit = (16u << 20) - 4096;
    std::string text = "# Turbo Kelvara 2000 Messung\r\n# Schreiber: TY-Schreiber\r\n"
                       "# Zeitbasis:  20 Minuten\r\n# Kanal: A/B-Eingang\r\nt in s;U_A in V;U_B in V\r\n";
    const std::string tail = [] {
        std::string refs;
        for (int r = 0; r < 5; ++r) {
            refs += "\r\n# Durchlauf: x\r\n# Vergleich\r\n";
            for (int i = 0; i < 1500; ++i) refs += std::to_string(i) + ",000;2,50;1,25\r\n";
        }
        return refs;
    }();
    int block = 1;
    char row[64];
    while (text.size() + tail.size() + 40 * 1600 < limit) {
        if (block > 1) text += "\r\n# Durchlauf: " + std::to_string(block) + "\r\n";
        for (int i = 0; i < 1500; ++i) {
            std::snprintf(row, sizeof row, "%d,%03d;%d,%02d;%d,%02d\r\n", i * 800 / 1000, i * 800 % 1000, i % 5,
                          i % 100, 4 - i % 5, 99 - i % 100);
            text += row;
        }
        ++block;
    }
    return text + tail;
}

void BM_OpenLargeMeasurement(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("gross.csv"));
    double fileMb = 0;
    {
        const std::string text = LargeFile();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
            state.SkipWithError("cannot write the file");
            return;
        }
        fileMb = static_cast<double>(text.size()) / (1 << 20);
    }
    FakeClock clock(0, 1);
    TForm1 form(clock, {});
    MeasurementFiles& files = *form.measurementFiles();
    // A small file first: what the window builds on its first opening is its own.
    const QString small = QDir(folder.path()).filePath(QStringLiteral("klein.csv"));
    {
        QFile f(small);
        const std::string text = LargeFile().substr(0, 4000);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) <= 0 ||
            (f.close(), !files.OpenMeasurement(small))) {
            state.SkipWithError("the small file does not open");
            return;
        }
    }
    // Each measure in a child of this process, as a first opening in a window that has run
    // a while: the allocator of a process that has opened a large file once keeps its
    // memory for the next, which would hide the peak.
    const auto inChild = [](const std::function<bool()>& act, double& peak, double& after) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const double before = ResidentMb();
            double figures[2] = {-1, -1};
            if (ResetPeak() && act()) figures[0] = PeakMb() - before, figures[1] = ResidentMb() - before;
            (void)!write(fds[1], figures, sizeof figures);
            _exit(0);
        }
        close(fds[1]);
        double figures[2] = {-1, -1};
        const bool got = child > 0 && read(fds[0], figures, sizeof figures) == sizeof figures;
        close(fds[0]);
        if (child > 0) waitpid(child, nullptr, 0);
        peak = figures[0];
        after = figures[1];
        return got && peak >= 0;
    };
    std::vector<double> floors, peaks, kept;
    for (auto _ : state) {
        for (int rep = 0; rep < 5; ++rep) {
            double peak = 0, after = 0;
            if (!inChild(
                    [&] {
                        QFile f(path);
                        if (!f.open(QIODevice::ReadOnly)) return false;
                        const QByteArray all = f.readAll();
                        benchmark::DoNotOptimize(all.data());
                        return all.size() > 0;
                    },
                    peak, after)) {
                state.SkipWithError("the floor could not be measured (no /proc/self/clear_refs?)");
                return;
            }
            floors.push_back(peak);
            if (!inChild([&] { return files.OpenMeasurement(path); }, peak, after)) {
                state.SkipWithError("the file does not open");
                return;
            }
            peaks.push_back(peak);
            kept.push_back(after);
        }
    }
    state.counters["file_MB"] = fileMb;
    bench::MinMedianMax(state, "floor_MB", floors);
    bench::MinMedianMax(state, "peak_MB", peaks);
    bench::MinMedianMax(state, "resident_after_MB", kept);
    std::vector<double> ratio;
    for (double p : peaks) ratio.push_back(p / fileMb);
    bench::MinMedianMax(state, "peak_per_file_size", ratio);
}
BENCHMARK(BM_OpenLargeMeasurement)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

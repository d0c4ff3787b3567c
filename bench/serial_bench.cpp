#include <atomic>
#include <cstdlib>
#include <thread>

#include <benchmark/benchmark.h>

#include "box_process.h"
#include "hardware/device.h"
#include "hardware/serial_definition.h"

// One analog read and one poll of the input/output page (the outputs from memory, the
// input byte, inputs A and B) against kelvara-box on a pty, with the real termios port
// and the real clock. The floor is the protocol's own cost: 2 ms after every byte sent,
// 1 ms more after each RS-Box byte of its analog sequence; a pty adds no line delay.

using namespace kelvara;

namespace {

struct Kind {
    const char* name;
    int32_t hardwareKind;
    const char* templateText;
    double analogFloorMs;
    double pollFloorMs;
};

constexpr Kind kKinds[] = {
    {"sios", hkSios, kSerialTemplate19200, 2.0, 6.0},
    {"zelle", hkZelle, kSerialTemplate9600, 4.0, 10.0},
    {"rsbox", hkRsBox, kSerialTemplate19200, 12.0, 26.0},
};

// The box on COM1, its output read away so that it never blocks on a full pipe.
struct BoxOnCom1 {
    SteadyClock clock;
    test::BoxProcess box;
    Device device{clock};
    std::atomic<bool> done{false};
    std::thread drain;
    explicit BoxOnCom1(const Kind& k) : box(k.name) {
        ::setenv("KELVARA_COM1", box.Link().c_str(), 1);
        box.Command("analog 1 100");
        box.Command("analog 2 200");
        box.Command("inputs 7");
        device.OpenSerialPort(SerialDefinitionForPort(k.templateText, 1));
        device.HardwareKind = k.hardwareKind;
        drain = std::thread([this] {
            while (!done) box.NextLine(20);
        });
    }
    ~BoxOnCom1() {
        done = true;
        drain.join();
    }
};

void AnalogRead(benchmark::State& state) {
    const Kind& k = kKinds[state.range(0)];
    BoxOnCom1 b(k);
    state.SetLabel(k.name);
    for (auto _ : state) {
        if (b.device.ReadAnalogInput(1) < 0) state.SkipWithError("no reply");
    }
    state.counters["floor_ms"] = k.analogFloorMs;
}

void InputPagePoll(benchmark::State& state) {
    const Kind& k = kKinds[state.range(0)];
    BoxOnCom1 b(k);
    state.SetLabel(k.name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.device.GetDigitalOutputs());
        if (b.device.ReadDigitalInputs() < 0 || b.device.ReadAnalogInput(1) < 0 || b.device.ReadAnalogInput(2) < 0)
            state.SkipWithError("no reply");
    }
    state.counters["floor_ms"] = k.pollFloorMs;
}

BENCHMARK(AnalogRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(InputPagePoll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();

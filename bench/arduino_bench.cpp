// # The Arduino firmware on its simulated chip
// `FirmwareSize/chip` reads the firmware's ELF: `flash_bytes` (code and the start values
// of its variables) against the flash left beside the bootloader (`flash_share`; 31.5 KiB
// on the ATmega328P with the Uno's Optiboot, 248 KiB on the ATmega2560), `ram_bytes`
// (variables, without the stack) against the chip's RAM (`ram_share`).
//
// `ReplyLatency/command` sends one command after the other to the firmware on
// kelvara-avr-box (simavr at 16 MHz, its UART modelling 19200 baud, 8N2) through the real
// termios port, and takes from the harness, in simulated cycles, the time from the
// command's last stop bit to the reply's stop bit (`latency_us_*`, min, median and max of
// every reply). The reply's own 11 bits take 573 µs of it; an analog read converts once
// (104 µs at the ADC's 125 kHz). `late_replies` counts the replies that reached the
// program after its 210 ms read had given up: the harness, not the firmware, was held up
// by the machine (the board's time follows the wall clock).
//
// `InputPagePoll/box` polls as the input/output page does (the outputs from memory, the
// input byte, inputs A and B) against the board (0) and, as the floor measured in the
// same run, against kelvara-box's SIOS (1), which answers at once: the protocol's own
// cost is 2 ms after each of the three bytes sent. `floor_ms` is those 6 ms, `ratio` the
// time over it. Each row runs five times.
//
// Goal: every reply within 1 ms of the command's last stop bit (`latency_us_max` ≤ 1000),
// a poll of the input/output page on the board within 1.05 × the protocol's floor
// (`ratio` ≤ 1.05), as on kelvara-box. `goal_met` is 1 where a row meets it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <elf.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "spread.h"

#include "box_process.h"
#include "common/clock.h"
#include "hardware/device.h"
#include "hardware/serial_definition.h"

using namespace kelvara;

namespace {

struct Chip {
    const char* name;
    const char* elf;
    double flashBytes; // beside the bootloader
    double ramBytes;
};

const Chip kChips[] = {
    {"atmega328p", KELVARA_FIRMWARE_ELF_UNO, 32256, 2048},
    {"atmega2560", KELVARA_FIRMWARE_ELF_MEGA, 253952, 8192},
};

// The sizes of the ELF's allocated sections by where they live on the chip.
bool SectionSizes(const std::string& path, double& flash, double& ram) {
    std::ifstream in(path, std::ios::binary);
    Elf32_Ehdr h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    std::vector<Elf32_Shdr> sections(h.e_shnum);
    in.seekg(h.e_shoff);
    if (!in.read(reinterpret_cast<char*>(sections.data()), static_cast<std::streamsize>(sections.size() * sizeof(Elf32_Shdr))))
        return false;
    std::vector<char> names(sections.at(h.e_shstrndx).sh_size);
    in.seekg(sections[h.e_shstrndx].sh_offset);
    in.read(names.data(), static_cast<std::streamsize>(names.size()));
    flash = ram = 0;
    for (const auto& s : sections) {
        const std::string name = &names.at(s.sh_name);
        if (name == ".text" || name == ".data") flash += s.sh_size;
        if (name == ".data" || name == ".bss") ram += s.sh_size;
    }
    return true;
}

void FirmwareSize(benchmark::State& state) {
    const Chip& c = kChips[state.range(0)];
    state.SetLabel(c.name);
    double flash = 0, ram = 0;
    for (auto _ : state)
        if (!SectionSizes(c.elf, flash, ram)) state.SkipWithError("the firmware does not read");
    state.counters["flash_bytes"] = flash;
    state.counters["flash_share"] = flash / c.flashBytes;
    state.counters["ram_bytes"] = ram;
    state.counters["ram_share"] = ram / c.ramBytes;
}

// A box process on COM1, its lines read away; the board's latency lines kept.
struct OnCom1 {
    SteadyClock clock;
    std::unique_ptr<test::BoxProcess> box;
    Device device{clock};
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<double> latencies;
    std::thread drain;
    explicit OnCom1(std::unique_ptr<test::BoxProcess> b) : box(std::move(b)) {
        ::setenv("KELVARA_COM1", box->Link().c_str(), 1);
        box->Command("analog 1 100");
        box->Command("analog 2 200");
        box->Command("inputs 7");
        device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1));
        device.HardwareKind = hkSios;
        drain = std::thread([this] {
            while (!done) {
                const std::string l = box->NextLine(20);
                if (l.rfind("latency-us ", 0) != 0) continue;
                std::lock_guard<std::mutex> g(lock);
                latencies.push_back(std::atof(l.c_str() + 11));
            }
        });
    }
    ~OnCom1() {
        done = true;
        drain.join();
    }
};

std::unique_ptr<test::BoxProcess> Board() {
    return std::make_unique<test::BoxProcess>(
        test::BoxProcess::Program{{KELVARA_AVR_BOX_EXECUTABLE, "--firmware", KELVARA_FIRMWARE_ELF_UNO, "--timing"}});
}

double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kCommands[] = {1, 32, 48, 49, 50, 51};

void ReplyLatency(benchmark::State& state) {
    const int command = kCommands[state.range(0)];
    OnCom1 b(Board());
    state.SetLabel(command == 1 ? "recognition" : command == 32 ? "inputs" : "analog");
    int late = 0;
    for (auto _ : state) {
        b.device.SendSerialByte(command);
        if (b.device.ReadSerialByte() < 0) ++late;
    }
    state.counters["late_replies"] = late;
    // The last lines may still be on their way.
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard<std::mutex> g(b.lock);
            if (b.latencies.size() >= static_cast<size_t>(state.iterations())) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> g(b.lock);
    if (b.latencies.empty()) {
        state.SkipWithError("the harness reported no latency");
        return;
    }
    bench::MinMedianMax(state, "latency_us", b.latencies);
    state.counters["goal_met"] = *std::max_element(b.latencies.begin(), b.latencies.end()) <= 1000 ? 1 : 0;
}

void InputPagePoll(benchmark::State& state) {
    const bool board = state.range(0) == 0;
    OnCom1 b(board ? Board() : std::make_unique<test::BoxProcess>("sios"));
    state.SetLabel(board ? "Arduino (simavr)" : "kelvara-box sios");
    const double start = Seconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.device.GetDigitalOutputs());
        if (b.device.ReadDigitalInputs() < 0 || b.device.ReadAnalogInput(1) < 0 || b.device.ReadAnalogInput(2) < 0)
            state.SkipWithError("no reply");
    }
    const double perPollMs = (Seconds() - start) * 1e3 / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 6.0;
    state.counters["ratio"] = perPollMs / 6.0;
    state.counters["goal_met"] = perPollMs / 6.0 <= 1.05 ? 1 : 0;
}

BENCHMARK(FirmwareSize)->DenseRange(0, 1)->Iterations(1);
BENCHMARK(ReplyLatency)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(InputPagePoll)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Apply(kelvara::bench::FiveTimes);

} // namespace

BENCHMARK_MAIN();

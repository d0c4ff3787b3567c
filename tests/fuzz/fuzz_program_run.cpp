// Arbitrary program text run for a bounded number of steps against the simulated inputs
// and a fake clock: no step may crash, and running never changes the program's lines.
// The first byte sets the keys pressed, whether lines get the editor's blank and whether
// a box is attached that fails every request (every reading -1), as an unplugged one does.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hardware/device.h"
#include "doubles/fake_clock.h"
#include "hardware/platform/usb_driver.h"
#include "program/interpreter.h"
#include "program/key_state.h"
#include "program/line_list.h"
#include "program/output_lines.h"

namespace {

constexpr int kMaxSteps = 1000;

struct GoneUsbDriver final : kelvara::UsbDriver {
    std::unique_ptr<kelvara::UsbHandle> Open(const std::string&) override { return nullptr; }
};

std::vector<std::string> SplitLines(const std::string& text, bool withBlank) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        const std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        lines.push_back(withBlank && !lines.empty() ? " " + line : line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara;
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::vector<std::string> lines =
        SplitLines(std::string(reinterpret_cast<const char*>(data + 1), size - 1), flags & 1);

    FakeClock clock(0, 1 + (flags >> 4)); // time passes with every reading
    Device device(clock);
    GoneUsbDriver gone;
    const bool failingBox = flags & 8;
    if (failingBox) device.SetUsbDriver(gone);
    TableKeyState keys;
    if (flags & 2) keys.keys[' '] = 1;
    if (flags & 4) keys.keys[13] = 1;
    VectorLineList list(lines);
    VectorOutputLines output;
    Interpreter interpreter(device, clock, keys, PlainNumbers);
    interpreter.ResetRun(0);
    for (int i = 0; i < kMaxSteps; ++i) {
        // A failed request drops the kind; the box stays "attached" so every reading fails.
        if (failingBox) device.HardwareKind = hkCompuLabUsb;
        if (interpreter.ExecuteStep(output, list) != StepResult::Continue) break;
    }
    if (list.Count() != static_cast<int>(lines.size())) std::abort();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Line(i) != lines[static_cast<size_t>(i)]) std::abort();
    return 0;
}

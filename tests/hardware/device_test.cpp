/*
 * Checks Device while no box is attached, when inputs come from waves computed from the clock and
 * outputs are only remembered. The fake clock is set to chosen moments, or moves by a step with
 * each reading, which makes simulated values, delays and the stopwatch exact. Several tests place
 * it just before the 32-bit millisecond count wraps to 0.
 */
#include <gtest/gtest.h>

#include "doubles/fake_clock.h"
#include "hardware/device.h"

using namespace kelvara;

namespace {

struct SimCase {
    uint32_t ms;
    int channel;
    int expected;
};

class SimulatedInputs : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimulatedInputs, FollowTheTwoSlowWaves) {
    const auto& c = GetParam();
    FakeClock clock(c.ms);
    Device d(clock);
    EXPECT_EQ(d.ReadAnalogInput(c.channel), c.expected);
}

// Channel 1 goes 127, 254, 127, 0 at 0, 10, 20 and 30 s, a wave of 40 s. Channels outside 1 to 4
// read 0.
INSTANTIATE_TEST_SUITE_P(Device, SimulatedInputs,
                         ::testing::Values(SimCase{0, 1, 127}, SimCase{0, 2, 254}, SimCase{0, 3, 254},
                                           SimCase{0, 4, 127}, SimCase{0, 5, 0}, SimCase{0, 0, 0},
                                           SimCase{0, -1, 0}, SimCase{10000, 1, 254}, SimCase{10000, 4, 254},
                                           SimCase{30000, 1, 0}, SimCase{20000, 1, 127}));

TEST(Device, SimulatedValuesStayBelow255OverAWholePeriod) {
    FakeClock clock;
    Device d(clock);
    // Both start outside the possible range, so the first reading replaces them.
    int lo = 1000, hi = -1;
    for (uint32_t t = 0; t < 80000; t += 7) {
        clock.Set(t);
        for (int ch = 1; ch <= 4; ++ch) {
            const int v = d.ReadAnalogInput(ch);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 254);
}

TEST(Device, SimulatedDigitalInputsEqualInputAAtTheSameMoment) {
    FakeClock clock;
    Device d(clock);
    for (uint32_t t : {0u, 1234u, 10000u, 25000u, 39999u, 0xFFFFFFF0u}) {
        clock.Set(t);
        const int a = d.ReadAnalogInput(1);
        // Set again so that both readings are of the same moment, whatever the first one did to
        // the clock.
        clock.Set(t);
        EXPECT_EQ(d.ReadDigitalInputs(), a) << t;
    }
}

TEST(Device, OutputsAreRememberedWholeAndSurviveCloseHardware) {
    FakeClock clock;
    Device d(clock);
    d.WriteDigitalOutputs(5);
    EXPECT_EQ(d.GetDigitalOutputs(), 5);
    // 300 does not fit in a byte; cut to eight bits it would come back as 44.
    d.WriteDigitalOutputs(300);
    EXPECT_EQ(d.GetDigitalOutputs(), 300);
    d.SetActiveComPort(3);
    d.HardwareKind = hkSios;
    d.CloseHardware();
    EXPECT_EQ(d.HardwareKind, hkNone);
    EXPECT_EQ(d.ActiveComPort(), 0);
    EXPECT_EQ(d.GetDigitalOutputs(), 300);
    EXPECT_EQ(d.UsbDevicePath, "\\\\.\\CompuLABusb_1");
    // Counted after the escapes: the four characters of the prefix, then 13 for the name.
    EXPECT_EQ(d.UsbDevicePath.size(), 17u);
}

TEST(Device, StartButtonAndControlPortInSimulationAreBitSevenOfInputA) {
    FakeClock clock;
    Device d(clock);
    int pressed = 0, total = 0;
    for (uint32_t t = 0; t < 40000; t += 10) {
        clock.Set(t);
        // The expected value is computed from t directly, apart from the clock that the device
        // reads.
        const int a = Device::SimulatedAnalogInput(1, t);
        const int s = d.ReadStartButton();
        EXPECT_EQ(s, a >= 128 ? 128 : 0) << t;
        EXPECT_EQ(d.ReadControlPort(), a >= 128 ? 128 : 0) << t;
        pressed += s != 0;
        ++total;
    }
    // a little less than half of each period
    EXPECT_LT(pressed, total / 2);
    // The period has 4000 steps, so pressed must lie between 1800 and 2000. It stays under half
    // because the threshold, 128, is just above the wave's middle of 127.
    EXPECT_GT(pressed, total * 45 / 100);
}

TEST(Device, DelayMsReturnsAfterTheAskedTimeAcrossTheClockWrap) {
    FakeClock clock(0xFFFFFFFFu, 1); // one millisecond before the wrap, 1 ms per reading
    Device d(clock);
    d.DelayMs(5);
    // start reading, then readings at 0, 1, 2, 3, 4 after the wrap: 5 ms passed
    EXPECT_EQ(clock.Peek(), 5u);
}

TEST(Device, DelayMsZeroReturnsAtOnce) {
    FakeClock clock(100, 1);
    Device d(clock);
    d.DelayMs(0);
    // One reading for the start and one for the check are allowed; a further one would mean
    // waiting.
    EXPECT_LE(clock.Readings(), 2u);
}

TEST(Device, StopwatchCountsAcrossTheWrap) {
    FakeClock clock(0xFFFFFF00u);
    Device d(clock);
    d.StartStopwatch();
    clock.Advance(0x200);
    // The clock now stands at 0x100; subtracting 0xFFFFFF00 in unsigned 32-bit arithmetic still
    // gives 0x200.
    EXPECT_EQ(d.StopwatchElapsedMs(), 0x200u);
}

TEST(Device, WritesInSimulationSendNothingAndChangeNothingElse) {
    FakeClock clock;
    Device d(clock);
    d.WriteAnalogOutput(1, 100);
    d.WriteControlPort(-3);
    EXPECT_EQ(d.HardwareKind, hkNone);
    EXPECT_EQ(d.GetDigitalOutputs(), 0);
}

} // namespace

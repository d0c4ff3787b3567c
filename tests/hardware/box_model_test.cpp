// A model behind the device answers in place of the simulation, and only while no box is there.
#include <gtest/gtest.h>

#include "hardware/device.h"
#include "hardware/hardware_status_text.h"
#include "hardware/serial_definition.h"
#include "scripted_serial_port.h"

using namespace kelvara;
using kelvara::test::ScriptedSerialPortOpener;

namespace {

// Writes down each call with its arguments and the time it was given, in order, and returns fixed
// answers. The answers differ from the scripted serial replies below, so a test can tell from the
// value alone who answered.
struct RecordingModel final : BoxModel {
    std::vector<std::string> calls;
    void Note(const std::string& call, uint32_t nowMs) { calls.push_back(call + " @" + std::to_string(nowMs)); }
    // Adds the channel to 40 so that the result also proves which channel was asked: 3 gives 43, 1
    // gives 41.
    int AnalogInput(int channel, uint32_t nowMs) override {
        Note("analog " + std::to_string(channel), nowMs);
        return 40 + channel;
    }
    int DigitalInputs(uint32_t nowMs) override {
        Note("digital", nowMs);
        return 170;
    }
    int StartButton(uint32_t nowMs) override {
        Note("start", nowMs);
        return 1;
    }
    int ControlPortIn(uint32_t nowMs) override {
        Note("port in", nowMs);
        return 0;
    }
    void DigitalOutputs(int value, uint32_t nowMs) override { Note("outputs " + std::to_string(value), nowMs); }
    void AnalogOutput(int channel, int value, uint32_t nowMs) override {
        Note("analog out " + std::to_string(channel) + " " + std::to_string(value), nowMs);
    }
    void ControlPortOut(int value, uint32_t nowMs) override { Note("port out " + std::to_string(value), nowMs); }
    std::string Title() const override { return "Versuchsaufbau"; }
};

TEST(BoxModel, WithNoBoxEveryOperationGoesToTheModelWithTheClockReading) {
    // The clock stands still in this test, so every recorded call must carry the same 1234.
    FakeClock clock(1234);
    Device device(clock);
    RecordingModel model;
    device.SetBoxModel(&model);
    EXPECT_EQ(device.ReadAnalogInput(3), 43);
    EXPECT_EQ(device.ReadDigitalInputs(), 170);
    EXPECT_EQ(device.ReadStartButton(), 1);
    EXPECT_EQ(device.ReadControlPort(), 0);
    device.WriteDigitalOutputs(5);
    device.WriteAnalogOutput(2, 99);
    // The model is told 0, as the expected list shows: the device raises a negative control value
    // to 0 before passing it on.
    device.WriteControlPort(-3);
    EXPECT_EQ(device.GetDigitalOutputs(), 5);
    const std::vector<std::string> expected = {"analog 3 @1234", "digital @1234",     "start @1234",
                                               "port in @1234",  "outputs 5 @1234",   "analog out 2 99 @1234",
                                               "port out 0 @1234"};
    EXPECT_EQ(model.calls, expected);
    EXPECT_EQ(HardwareStatusText(device), "Versuch: Versuchsaufbau (ohne Box)");
}

TEST(BoxModel, ABoxThatIsThereAnswersItselfAndTheModelIsNotAsked) {
    FakeClock clock{0, 1};
    ScriptedSerialPortOpener ports{&clock};
    Device device(clock);
    device.SetSerialPortOpener(&ports);
    RecordingModel model;
    device.SetBoxModel(&model);
    // Replies are used up in order, one for each read: 77 answers the analog input and 88 the
    // digital inputs.
    ports.Port("COM2").replies = {77, 88};
    ASSERT_EQ(device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 2)), 1);
    // The kind is set directly, so no search takes place that would consume the scripted replies.
    device.HardwareKind = hkSios;
    EXPECT_EQ(device.ReadAnalogInput(1), 77);
    EXPECT_EQ(device.ReadDigitalInputs(), 88);
    device.WriteDigitalOutputs(3);
    device.WriteAnalogOutput(1, 9);
    EXPECT_TRUE(model.calls.empty());
    EXPECT_EQ(HardwareStatusText(device), "Hardware: SIOS an Com2.");
    // The box is lost: the model answers again, the fallback has nothing to fall to.
    device.CloseHardware();
    // The model was set once, before the port was opened, and still answers after the box is gone.
    // The single recorded call is this reading, so nothing reached the model while the box was
    // there.
    EXPECT_EQ(device.ReadAnalogInput(1), 41);
    EXPECT_EQ(model.calls.size(), 1u);
}

TEST(BoxModel, TheStatusLineNamesTheModelByItsTitle) {
    // Checks the wording from a bare title, without a device; HardwareStatusText gives the same
    // form for a device with a model and no box.
    EXPECT_EQ(ModelStatusText("Heizung mit Thermometer"), "Versuch: Heizung mit Thermometer (ohne Box)");
}

} // namespace

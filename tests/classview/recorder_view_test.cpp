/*
 * Runs the real recorders on a fake clock and checks that the board ends up with the same samples
 * as the recorder's own list. A switch change reaches the recorder, each tick may keep a sample,
 * and the callback from FeedKept passes it on to the board. The comparison is made on JSON text:
 * one side is cut from the board's message, the other written from the recorder's samples. The
 * settings shown beside the curve are read separately through RecordingOf.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "classview/recorder_view.h"
#include "doubles/fake_clock.h"
#include "doubles/recorder_parts.h"
#include "hardware/device.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/voltage_scale.h"
#include "recorders/yt_recorder.h"

namespace kelvara {
namespace {

// A recorder of the window's kind, sampling the simulation, mirrored into a board.
template <class Recorder>
struct Mirrored {
    FakeClock clock{1000};
    Device device{clock};
    VoltageScale scale;
    TDiagram diagram;
    StandInTimer timer;
    StandInSwitch startSwitch;
    ViewBoard board;
    std::optional<Recorder> made;
    // Members are built in the order of declaration, so this must stay below made and all the
    // parts that Make passes to the recorder.
    Recorder& rec = Make();

    Recorder& Make() {
        // Only the YtRecorder's constructor takes the voltage scale, so the choice has to be made
        // at compile time.
        if constexpr (std::is_same_v<Recorder, YtRecorder>) made.emplace(device, clock, scale, diagram, timer, startSwitch);
        else made.emplace(device, clock, diagram, timer, startSwitch);
        return *made;
    }

    Mirrored() {
        Recorder::ApplyLayout(diagram);
        // The callback holds this, so a Mirrored has to stay where it was built.
        startSwitch.onChange = [this] { rec.SwitchChanged(); };
        rec.OnSampleKept = FeedKept(board, rec, diagram);
    }
    void Ticks(int n) {
        // Stops early once the recorder has switched its timer off, as a real timer would then
        // send no more ticks.
        for (int i = 0; i < n && timer.enabled; ++i) {
            clock.Advance(20);
            rec.Tick();
        }
    }
    // The samples the board sends, as the text of their JSON.
    std::string Samples() {
        // A fresh Seen makes the board send from the first sample, and the high limit keeps them
        // all in one message.
        ViewBoard::Seen seen;
        const std::string m = board.UpdateFor(seen, 100000);
        const size_t at = m.find("\"data\":");
        // Skips the 7 characters of the key and keeps both closing brackets: "data":[[0,1,2]] has
        // "]]" at 14, so 14 + 2 - 7 = 9 characters remain, [[0,1,2]].
        return at == std::string::npos ? "" : m.substr(at + 7, m.find("]]", at) + 2 - at - 7);
    }
    std::string Expected(const std::function<ViewSample(int)>& of) {
        std::string s = "[";
        for (int i = 0; i < rec.Count; ++i) {
            const ViewSample v = of(i);
            s += (i ? ",[" : "[") + std::to_string(v.timeMs) + "," + std::to_string(v.a) + "," + std::to_string(v.b) + "]";
        }
        return s + "]";
    }
};

TEST(RecorderView, MirrorsTheKeptSamplesOfTheYtRecorder) {
    Mirrored<YtRecorder> m;
    m.rec.TimeytChange(0);
    m.startSwitch.SetStateOn(true);
    m.Ticks(20);
    // Twenty ticks of 20 ms cover 400 ms, well inside the one-second sweep; the check keeps the
    // comparison from passing on a handful of samples.
    ASSERT_GT(m.rec.YtCount, 10);
    EXPECT_EQ(m.Samples(), m.Expected([&](int i) {
        const YtSample& s = m.rec.YtSamples[static_cast<size_t>(i)];
        return ViewSample{s.TimeMs, s.A, s.B};
    }));
    const ViewRecording r = RecordingOf(m.rec, m.diagram);
    EXPECT_EQ(r.kind, ViewRecorder::Yt);
    EXPECT_EQ(r.timeBase, "   1 Sekunde");
    EXPECT_EQ(r.channel, "A/B-Eingang");
    EXPECT_EQ(r.xMax, 1);
    EXPECT_EQ(r.yMax, 5);
}

TEST(RecorderView, StartsTheBoardOverWithEachSweep) {
    Mirrored<BitRecorder> m;
    m.rec.timeddChange(0);
    m.rec.bitdauer = true;
    m.startSwitch.SetStateOn(true);
    m.Ticks(80); // past the end of the first one-second sweep
    // Eighty ticks are 1600 ms, so about 600 ms fall into the second sweep, some 30 samples at one
    // per tick. A count below 40 shows that it began again.
    ASSERT_LT(m.rec.BitCount, 40);
    EXPECT_EQ(m.Samples(), m.Expected([&](int i) {
        const BitSample& s = m.rec.BitSamples[static_cast<size_t>(i)];
        return ViewSample{s.TimeMs, s.Inputs, 0};
    }));
    EXPECT_EQ(RecordingOf(m.rec, m.diagram).kind, ViewRecorder::Bit);
    EXPECT_EQ(RecordingOf(m.rec, m.diagram).yMax, 8);
}

} // namespace
} // namespace kelvara

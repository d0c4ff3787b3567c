/*
 * Converts between the recorders' buffers, which hold byte readings and whole milliseconds, and
 * the volts and seconds of a Measurement. Taking copies the kept samples into rows and splits them
 * into two blocks where the box was lost; showing joins those blocks again through ShownRows. Each
 * ShowMeasurement fills the buffer first, then sets count, axis and loss mark to match, and
 * invalidates the chart last. Both directions need the same VoltageScale, or the readings come
 * back as other counts.
 */
#include "recorders/recorder_measurement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/cp1252.h"
#include "hardware/hardware_status_text.h"
#include "recorders/bit_recorder.h"
#include "recorders/chart_tools.h"
#include "recorders/diagram.h"
#include "recorders/kept.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

namespace kelvara {

namespace {

// The product is limited before rounding so that a huge voltage cannot overflow the integer; -1
// and 256 lie just outside a byte and Kept brings them to 0 and 255. At 50 counts per volt, 2.5 V
// gives 125, while 9 V gives 450, then 256, then 255.
uint8_t Counts(double volts, const VoltageScale& scale) {
    return Kept(static_cast<int>(std::lround(std::clamp(volts * scale.CountsPerVolt, -1.0, 256.0))));
}

// Rounds instead of truncating, since a product such as 0.916 * 1000 may land just below the whole
// number. The limits are those of int32_t, so times out of range stick at the ends.
int32_t Milliseconds(double seconds) {
    return static_cast<int32_t>(std::lround(std::clamp(seconds * 1000.0, -2147483648.0, 2147483647.0)));
}

// A channel the file does not show has 0 V in its row and so becomes count 0.
YtSample YtSampleOf(const MeasurementRow& row, const VoltageScale& scale) {
    return {Counts(row.A, scale), Counts(row.B, scale), 0, 0, Milliseconds(row.Seconds)};
}

XyPoint XyPointOf(const MeasurementRow& row, const VoltageScale& scale) {
    return {Counts(row.A, scale), Counts(row.B, scale), 0, 0};
}

MeasurementRow YtRowOf(const YtSample& s, const VoltageScale& scale) {
    return {s.TimeMs / 1000.0, s.A / scale.CountsPerVolt, s.B / scale.CountsPerVolt, 0};
}

MeasurementRow XyRowOf(const XyPoint& p, const VoltageScale& scale) {
    return {0, p.A / scale.CountsPerVolt, p.B / scale.CountsPerVolt, 0};
}

template <class S, class RowOfSample>
std::vector<MeasurementBlock> BlocksOf(const References<S>& refs, RowOfSample row) {
    std::vector<MeasurementBlock> blocks;
    for (const std::vector<S>& samples : refs.All()) {
        MeasurementBlock& b = blocks.emplace_back(MeasurementBlock{true, {}});
        for (const S& s : samples) b.Rows.push_back(row(s));
    }
    return blocks;
}

// A file without reference blocks leaves the recorder's present references alone; a file with at
// least one replaces them all.
template <class S, class SampleOfRow>
void TakeReferences(const Measurement& m, References<S>& refs, SampleOfRow sample) {
    const bool any = std::any_of(m.Blocks.begin(), m.Blocks.end(), [](const MeasurementBlock& b) { return b.Reference; });
    if (!any) return;
    refs.Clear();
    for (const MeasurementBlock& b : m.Blocks) {
        if (!b.Reference) continue;
        std::vector<S> samples;
        for (const MeasurementRow& row : b.Rows) samples.push_back(sample(row));
        refs.Keep(samples, static_cast<int>(samples.size())); // beyond five, the oldest go
    }
}


// negatives: the samples kept from before a trigger. Their share of the sweep, in whole
// percent as the trigger takes it, starts the X axis as it did while recording.
void SetSweep(Sweep& sweep, int entry, int count, int negatives) {
    // The table row is looked up by the entry the sweep holds after this call, not by the
    // argument, so the call has to come first.
    sweep.TimeBaseChange(entry);
    const TimeBase* row = TimeBaseRow(sweep.TimeBaseEntry);
    sweep.Capacity = row->Capacity;
    sweep.DurationMs = row->DurationMs;
    sweep.IntervalMs = row->IntervalMs();
    sweep.Count = count;
    // Rounded up to whole percent and held to 50: at a capacity of 400, 100 early samples give 25
    // and 101 give 26. A capacity of zero gives 0 instead of a division by zero.
    const int percent = sweep.Capacity > 0 ? std::min(50, (negatives * 100 + sweep.Capacity - 1) / sweep.Capacity) : 0;
    sweep.ApplyTimeAxis(sweep.DurationMs, sweep.DurationMs * percent / 100);
}

// n must not exceed the number of rows; each comparison adds 0 or 1.
int NegativeTimes(const std::vector<MeasurementRow>& rows, int n) {
    int negatives = 0;
    for (int i = 0; i < n; ++i) negatives += rows[static_cast<size_t>(i)].Seconds < 0;
    return negatives;
}

// The block exists even when count is 0, so callers may use Blocks[0] without asking.
template <class Recorder, class RowOfIndex>
Measurement OneBlock(const Recorder& r, int count, RowOfIndex row) {
    Measurement m{HeaderOf(r), {{false, {}}}};
    for (int i = 0; i < count; ++i) m.Blocks[0].Rows.push_back(row(i));
    return m;
}

// The moment of the loss of an opened file, as its hardware line says ("... bei 0,916 s"),
// else the time of the first simulated row.
void MarkLoss(Sweep& sweep, const std::vector<MeasurementRow>& rows, int lost, int shown, const std::string& hardware) {
    // Cleared first, so that the loss of an earlier sweep does not stay on the new one. A loss at
    // or beyond the rows shown sets no mark.
    sweep.Lost = {};
    if (lost < 0 || lost >= shown) return;
    int32_t ms = Milliseconds(rows[static_cast<size_t>(lost)].Seconds);
    const std::string before = "verloren bei ";
    // From "verloren bei 0,916 s)" the text up to the next space is "0,916"; with a point in place
    // of the comma it parses to 916 ms. Unless the whole piece parses, the time of the row stands.
    if (const size_t at = hardware.find(before); at != std::string::npos) {
        std::string number = hardware.substr(at + before.size());
        number = number.substr(0, number.find(' '));
        std::replace(number.begin(), number.end(), ',', '.');
        double seconds = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        if (ec == std::errc() && end == number.data() + number.size()) ms = Milliseconds(seconds);
    }
    sweep.Lost = {lost, ms};
}

// A sweep whose box was lost: the box's rows, then the simulation's in a block of their own.
template <class RowOfIndex>
Measurement SweepBlocks(const Sweep& sweep, MeasurementHeader header, RowOfIndex row) {
    // The index of the first simulated sample, or Count when nothing was lost; the first loop then
    // takes the whole sweep.
    const int lost = sweep.Lost.sample >= 0 && sweep.Lost.sample < sweep.Count ? sweep.Lost.sample : sweep.Count;
    Measurement m{header, {{false, {}}}};
    for (int i = 0; i < lost; ++i) m.Blocks[0].Rows.push_back(row(i));
    if (lost == sweep.Count) return m;
    MeasurementBlock& simulated = m.Blocks.emplace_back();
    simulated.Hardware = LossHardware(sweep.LossNote(sweep.ReadoutNumbers));
    for (int i = lost; i < sweep.Count; ++i) simulated.Rows.push_back(row(i));
    // With a loss at the very first sample the box's block is empty and goes. This has to come
    // after the filling, because erasing moves the blocks and simulated would no longer refer to
    // its own.
    if (lost == 0) m.Blocks.erase(m.Blocks.begin());
    return m;
}

// The rows shown of a file: its last recorded block, joined to the box's rows before it
// when it is the simulation after a lost box; lost: where the simulation began, or -1.
std::vector<MeasurementRow> ShownRows(const Measurement& m, int& lost, std::string* hardware = nullptr) {
    // Stays -1 when the simulation has no recorded block directly before it, as when the box
    // delivered no sample; its rows then stand alone.
    lost = -1;
    const MeasurementBlock* shown = ShownBlock(m);
    if (!shown) return {};
    std::vector<MeasurementRow> rows = shown->Rows;
    // ShownBlock points into m.Blocks, so the difference of the pointers is the block's index.
    const auto at = static_cast<size_t>(shown - m.Blocks.data());
    if (!shown->Hardware.empty() && at > 0 && !m.Blocks[at - 1].Reference) {
        const auto& box = m.Blocks[at - 1].Rows;
        // 40 rows of the box and 60 simulated ones give 100 rows with lost = 40, the index where
        // the simulation begins.
        rows.insert(rows.begin(), box.begin(), box.end());
        lost = static_cast<int>(box.size());
        if (hardware) *hardware = shown->Hardware;
    }
    return rows;
}

} // namespace

// The prefix is dropped because the file's own hardware line supplies it; left in, it would appear
// twice.
std::string LossHardware(const std::string& note) {
    std::string status = Cp1252ToUtf8(SimulationStatusText());
    const std::string prefix = "Hardware: ";
    if (status.rfind(prefix, 0) == 0) status.erase(0, prefix.size());
    return status + " (" + note + ")";
}

// i is not checked against the count, so the caller has to keep to the samples taken.
MeasurementRow RowOf(const YtRecorder& r, const VoltageScale& scale, int i) {
    return YtRowOf(r.YtSamples[static_cast<size_t>(i)], scale);
}

MeasurementRow RowOf(const XyRecorder& r, const VoltageScale& scale, int i) {
    return XyRowOf(r.XyPoints[static_cast<size_t>(i)], scale);
}

MeasurementRow RowOf(const BitRecorder& r, int i) {
    const BitSample& s = r.BitSamples[static_cast<size_t>(i)];
    return {s.TimeMs / 1000.0, 0, 0, s.Inputs};
}

// Fills in only what the recorder itself knows; Start, Hardware and Fits stay empty for the caller
// to set.
MeasurementHeader HeaderOf(const YtRecorder& r) {
    MeasurementHeader h;
    h.Recorder = RecorderKind::Yt;
    h.TimeBaseEntry = r.TimeBaseEntry;
    h.Channel = r.ytchannel;
    return h;
}

MeasurementHeader HeaderOf(const XyRecorder& r) {
    MeasurementHeader h;
    h.Recorder = RecorderKind::Xy;
    h.SpeedEntry = r.xytime;
    return h;
}

MeasurementHeader HeaderOf(const BitRecorder& r) {
    MeasurementHeader h;
    h.Recorder = RecorderKind::Bit;
    h.TimeBaseEntry = r.TimeBaseEntry;
    return h;
}

Measurement TakeMeasurement(const YtRecorder& r, const VoltageScale& scale) {
    return SweepBlocks(r, HeaderOf(r), [&](int i) { return RowOf(r, scale, i); });
}

Measurement TakeMeasurement(const XyRecorder& r, const VoltageScale& scale) {
    Measurement m = OneBlock(r, r.XyCount, [&](int i) { return RowOf(r, scale, i); });
    if (r.LostAt < 0 || r.LostAt >= r.XyCount) return m;
    // The simulation's points after a lost box go into a block of their own.
    auto& rows = m.Blocks[0].Rows;
    MeasurementBlock simulated;
    simulated.Hardware = LossHardware(r.LossNote());
    // The points are copied out before they are erased from the first block; the other order would
    // lose them.
    simulated.Rows.assign(rows.begin() + r.LostAt, rows.end());
    rows.erase(rows.begin() + r.LostAt, rows.end());
    // A loss at point 0 leaves no box rows, so the simulated block becomes the only one.
    if (rows.empty()) m.Blocks.clear();
    m.Blocks.push_back(std::move(simulated));
    return m;
}

Measurement TakeMeasurement(const BitRecorder& r) {
    return SweepBlocks(r, HeaderOf(r), [&](int i) { return RowOf(r, i); });
}

std::vector<MeasurementBlock> ReferenceBlocks(const YtRecorder& r, const VoltageScale& scale) {
    return BlocksOf(r.Refs, [&](const YtSample& s) { return YtRowOf(s, scale); });
}

std::vector<MeasurementBlock> ReferenceBlocks(const XyRecorder& r, const VoltageScale& scale) {
    return BlocksOf(r.Refs, [&](const XyPoint& p) { return XyRowOf(p, scale); });
}

// Searches from the end, so the latest recording wins. The pointer leads into m and holds as long
// as m.Blocks is unchanged; it is null when there are only references or no blocks.
const MeasurementBlock* ShownBlock(const Measurement& m) {
    for (auto b = m.Blocks.rbegin(); b != m.Blocks.rend(); ++b)
        if (!b->Reference) return &*b;
    return nullptr;
}

void ShowMeasurement(const Measurement& m, YtRecorder& r, const VoltageScale& scale) {
    int lost = -1;
    std::string hardware;
    const auto rows = ShownRows(m, lost, &hardware);
    // Rows beyond the buffer are left out. Without a recorded block n is 0 and the sweep is shown
    // empty.
    const int n = std::min(static_cast<int>(rows.size()), YtRecorder::YtBufferSamples);
    for (int i = 0; i < n; ++i) r.YtSamples[static_cast<size_t>(i)] = YtSampleOf(rows[static_cast<size_t>(i)], scale);
    SetSweep(r, m.Header.TimeBaseEntry, n, NegativeTimes(rows, n));
    MarkLoss(r, rows, lost, n, hardware);
    TakeReferences(m, r.Refs, [&](const MeasurementRow& row) { return YtSampleOf(row, scale); });
    // A channel outside the known range leaves the recorder's present choice.
    if (m.Header.Channel >= YtRecorder::ChannelA && m.Header.Channel <= YtRecorder::ChannelAB)
        r.ytchannel = m.Header.Channel;
    r.Chart().Invalidate();
}

void ShowMeasurement(const Measurement& m, XyRecorder& r, const VoltageScale& scale) {
    int lost = -1;
    const auto rows = ShownRows(m, lost);
    const int n = std::min(static_cast<int>(rows.size()), XyRecorder::XyCountLimit - 1);
    for (int i = 0; i < n; ++i) r.XyPoints[static_cast<size_t>(i)] = XyPointOf(rows[static_cast<size_t>(i)], scale);
    r.XyCount = n;
    // These points carry no time, so the index alone marks the loss, and only if it lies among the
    // points shown.
    r.LostAt = lost >= 0 && lost < n ? lost : -1;
    TakeReferences(m, r.Refs, [&](const MeasurementRow& row) { return XyPointOf(row, scale); });
    r.xytimeChange(m.Header.SpeedEntry);
    r.Chart().Invalidate();
}

// Reference blocks are passed over here; the rows come from the last recorded block alone.
void ShowMeasurement(const Measurement& m, BitRecorder& r) {
    int lost = -1;
    std::string hardware;
    const auto rows = ShownRows(m, lost, &hardware);
    const int n = std::min(static_cast<int>(rows.size()), BitRecorder::BitBufferSamples);
    for (int i = 0; i < n; ++i) {
        const MeasurementRow& row = rows[static_cast<size_t>(i)];
        // Only the low eight bits are kept, one for each input.
        r.BitSamples[static_cast<size_t>(i)] = {static_cast<uint8_t>(row.Inputs & 0xFF), Milliseconds(row.Seconds)};
    }
    SetSweep(r, m.Header.TimeBaseEntry, n, NegativeTimes(rows, n));
    MarkLoss(r, rows, lost, n, hardware);
    r.Chart().Invalidate();
}

} // namespace kelvara

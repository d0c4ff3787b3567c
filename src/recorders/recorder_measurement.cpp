#include "recorders/recorder_measurement.h"

#include <cmath>

#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/kept.h"
#include "recorders/time_base.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

namespace kelvara {

namespace {

uint8_t Counts(double volts, const VoltageScale& scale) {
    return Kept(static_cast<int>(std::lround(std::clamp(volts * scale.CountsPerVolt, -1.0, 256.0))));
}

int32_t Milliseconds(double seconds) {
    return static_cast<int32_t>(std::lround(std::clamp(seconds * 1000.0, -2147483648.0, 2147483647.0)));
}

Measurement OneBlock(RecorderKind kind, int rows) {
    Measurement m;
    m.Header.Recorder = kind;
    m.Blocks.resize(1);
    m.Blocks[0].Rows.resize(static_cast<size_t>(rows));
    return m;
}


const std::vector<MeasurementRow>& RowsOf(const Measurement& m) {
    static const std::vector<MeasurementRow> none;
    const MeasurementBlock* b = ShownBlock(m);
    return b ? b->Rows : none;
}

void SetSweep(Sweep& sweep, int entry, int count) {
    sweep.TimeBaseChange(entry);
    const TimeBase* row = TimeBaseRow(sweep.TimeBaseEntry);
    sweep.Capacity = row->Capacity;
    sweep.DurationMs = row->DurationMs;
    sweep.IntervalMs = row->IntervalMs();
    sweep.Count = count;
}

} // namespace

Measurement TakeMeasurement(const YtRecorder& r, const VoltageScale& scale) {
    Measurement m = OneBlock(RecorderKind::Yt, r.Count);
    m.Header.TimeBaseEntry = r.TimeBaseEntry;
    m.Header.Channel = r.ytchannel;
    for (int i = 0; i < r.Count; ++i) {
        const YtSample& s = r.YtSamples[static_cast<size_t>(i)];
        m.Blocks[0].Rows[static_cast<size_t>(i)] = {s.TimeMs / 1000.0, s.A / scale.CountsPerVolt,
                                                    s.B / scale.CountsPerVolt, 0};
    }
    return m;
}

Measurement TakeMeasurement(const XyRecorder& r, const VoltageScale& scale) {
    Measurement m = OneBlock(RecorderKind::Xy, r.XyCount);
    m.Header.SpeedEntry = r.xytime;
    for (int i = 0; i < r.XyCount; ++i) {
        const XyPoint& p = r.XyPoints[static_cast<size_t>(i)];
        m.Blocks[0].Rows[static_cast<size_t>(i)] = {0, p.A / scale.CountsPerVolt, p.B / scale.CountsPerVolt, 0};
    }
    return m;
}

Measurement TakeMeasurement(const BitRecorder& r) {
    Measurement m = OneBlock(RecorderKind::Bit, r.Count);
    m.Header.TimeBaseEntry = r.TimeBaseEntry;
    for (int i = 0; i < r.Count; ++i) {
        const BitSample& s = r.BitSamples[static_cast<size_t>(i)];
        m.Blocks[0].Rows[static_cast<size_t>(i)] = {s.TimeMs / 1000.0, 0, 0, s.Inputs};
    }
    return m;
}

const MeasurementBlock* ShownBlock(const Measurement& m) {
    for (auto b = m.Blocks.rbegin(); b != m.Blocks.rend(); ++b)
        if (!b->Reference) return &*b;
    return nullptr;
}

void ShowMeasurement(const Measurement& m, YtRecorder& r, const VoltageScale& scale) {
    const auto& rows = RowsOf(m);
    const int n = std::min(static_cast<int>(rows.size()), YtRecorder::YtBufferSamples);
    for (int i = 0; i < n; ++i) {
        const MeasurementRow& row = rows[static_cast<size_t>(i)];
        r.YtSamples[static_cast<size_t>(i)] = {Counts(row.A, scale), Counts(row.B, scale), 0, 0,
                                               Milliseconds(row.Seconds)};
    }
    SetSweep(r, m.Header.TimeBaseEntry, n);
    if (m.Header.Channel >= YtRecorder::ChannelA && m.Header.Channel <= YtRecorder::ChannelAB)
        r.ytchannel = m.Header.Channel;
    r.Chart().Invalidate();
}

void ShowMeasurement(const Measurement& m, XyRecorder& r, const VoltageScale& scale) {
    const auto& rows = RowsOf(m);
    const int n = std::min(static_cast<int>(rows.size()), XyRecorder::XyCountLimit - 1);
    for (int i = 0; i < n; ++i) {
        const MeasurementRow& row = rows[static_cast<size_t>(i)];
        r.XyPoints[static_cast<size_t>(i)] = {Counts(row.A, scale), Counts(row.B, scale), 0, 0};
    }
    r.XyCount = n;
    r.xytimeChange(m.Header.SpeedEntry);
    r.Chart().Invalidate();
}

void ShowMeasurement(const Measurement& m, BitRecorder& r) {
    const auto& rows = RowsOf(m);
    const int n = std::min(static_cast<int>(rows.size()), BitRecorder::BitBufferSamples);
    for (int i = 0; i < n; ++i) {
        const MeasurementRow& row = rows[static_cast<size_t>(i)];
        r.BitSamples[static_cast<size_t>(i)] = {static_cast<uint8_t>(row.Inputs & 0xFF), Milliseconds(row.Seconds)};
    }
    SetSweep(r, m.Header.TimeBaseEntry, n);
    r.Chart().Invalidate();
}

} // namespace kelvara

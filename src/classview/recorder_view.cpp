/*
 * Translates the settings and samples of three kinds of recorder into the board's common
 * ViewRecording and ViewSample. Each RecordingOf starts from the chart's ranges and adds the texts
 * of its recorder's list entries, so the result is a copy of that moment. FeedKept calls it at
 * sample 0, then SampleOf for that sample and the ones after it.
 */
#include "classview/recorder_view.h"

#include <algorithm>

#include "common/cp1252.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/time_base.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

namespace kelvara {

namespace {

// The entries of ytchannel and xytime as the lists show them.
const char* const kChannels[] = {"A-Eingang", "B-Eingang", "A/B-Eingang"};
const char* const kSpeeds[] = {"Sehr Schnell", "Schnell", "Mittel", "Langsam", "Sehr Langsam"};

template <size_t N>
std::string Entry(const char* const (&names)[N], int entry) {
    // An entry outside the list, such as -1 or 3 for kChannels, gives an empty text instead of a
    // read past the array.
    return entry >= 0 && entry < static_cast<int>(N) ? names[entry] : "";
}

std::string TimeBaseText(int entry) {
    if (entry < 0 || entry >= TimeBaseCount) return {};
    // The table's texts are in code page 1252, while the board's texts go out as UTF-8 JSON.
    return Cp1252ToUtf8(TimeBaseTable[static_cast<size_t>(entry)].Text);
}

ViewRecording Ranges(ViewRecorder kind, const TDiagram& chart) {
    ViewRecording r;
    r.kind = kind;
    r.xMin = chart.Xmin();
    r.xMax = chart.Xmax();
    r.yMax = chart.Ymax();
    return r;
}

} // namespace

ViewRecording RecordingOf(const YtRecorder& rec, const TDiagram& chart) {
    ViewRecording r = Ranges(ViewRecorder::Yt, chart);
    r.timeBase = TimeBaseText(rec.Timeyt);
    r.channel = Entry(kChannels, rec.ytchannel);
    return r;
}

ViewRecording RecordingOf(const XyRecorder& rec, const TDiagram& chart) {
    ViewRecording r = Ranges(ViewRecorder::Xy, chart);
    r.timeBase = Entry(kSpeeds, rec.xytime);
    return r;
}

ViewRecording RecordingOf(const BitRecorder& rec, const TDiagram& chart) {
    ViewRecording r = Ranges(ViewRecorder::Bit, chart);
    r.timeBase = TimeBaseText(rec.timedd);
    return r;
}

ViewSample SampleOf(const YtRecorder& rec, int i) {
    // The index is not checked here: i must be at least 0 and below the number of kept samples.
    const YtSample& s = rec.YtSamples[static_cast<size_t>(i)];
    return {s.TimeMs, s.A, s.B};
}

ViewSample SampleOf(const XyRecorder& rec, int i) {
    const XyPoint& p = rec.XyPoints[static_cast<size_t>(i)];
    // X-Y points are placed by A and B alone, so the time is a constant 0.
    return {0, p.A, p.B};
}

ViewSample SampleOf(const BitRecorder& rec, int i) {
    const BitSample& s = rec.BitSamples[static_cast<size_t>(i)];
    return {s.TimeMs, s.Inputs, 0};
}

} // namespace kelvara

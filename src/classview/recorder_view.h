#pragma once
#include <functional>

#include "classview/view_board.h"

namespace kelvara {

class BitRecorder;
class TDiagram;
class XyRecorder;
class YtRecorder;

// What the chart of a recorder shows, for the class view: its settings and ranges now.
ViewRecording RecordingOf(const YtRecorder& recorder, const TDiagram& chart);
ViewRecording RecordingOf(const XyRecorder& recorder, const TDiagram& chart);
ViewRecording RecordingOf(const BitRecorder& recorder, const TDiagram& chart);

// Kept sample (or point) i, in counts.
ViewSample SampleOf(const YtRecorder& recorder, int index);
ViewSample SampleOf(const XyRecorder& recorder, int index);
ViewSample SampleOf(const BitRecorder& recorder, int index);

// The handler of a recorder's "sample kept" for the board: a recording starts over at
// its first sample (a new sweep, or the samples ordered anew at a trigger).
template <class Recorder>
std::function<void(int)> FeedKept(ViewBoard& board, const Recorder& recorder, const TDiagram& chart) {
    return [&board, &recorder, &chart](int index) {
        if (index == 0) board.StartRecording(RecordingOf(recorder, chart));
        board.AddSample(SampleOf(recorder, index));
    };
}

} // namespace kelvara

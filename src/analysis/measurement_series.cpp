/*
 * Picks the x and y values to be fitted out of a measurement. SeriesOf checks the channel against
 * FitChannels, takes the units from UnitsOf and copies the points of one block.
 */
#include "analysis/measurement_series.h"

#include <algorithm>

namespace kelvara {

std::vector<char> FitChannels(const MeasurementHeader& h) {
    switch (h.Recorder) {
    case RecorderKind::Yt:
        if (h.Channel == 0) return {'A'};
        if (h.Channel == 1) return {'B'};
        // A header channel other than 0 or 1 stands for both inputs.
        return {'A', 'B'};
    case RecorderKind::Xy: return {'B'};
    case RecorderKind::Bit: return {};
    }
    return {};
}

FitUnits UnitsOf(const MeasurementHeader& h) {
    return h.Recorder == RecorderKind::Xy ? FitUnits{"V", "V"} : FitUnits{"s", "V"};
}

Result<FitSeries> SeriesOf(const Measurement& m, char channel) {
    const MeasurementHeader& h = m.Header;
    if (h.Recorder == RecorderKind::Bit) return Status::Failed("eine Messung des Bit-Schreibers hat keine Spannungen");
    const std::vector<char> channels = FitChannels(h);
    if (std::find(channels.begin(), channels.end(), channel) == channels.end()) {
        if (h.Recorder == RecorderKind::Xy) return Status::Failed("auf dem XY-Schreiber wird U_B über U_A angepasst: Kanal B");
        return Status::Failed(std::string("Kanal ") + channel + " ist nicht in der Messung");
    }
    FitSeries s;
    s.Units = UnitsOf(h);
    const MeasurementBlock* shown = nullptr;
    for (const MeasurementBlock& b : m.Blocks)
        if (!b.Reference) shown = &b;
    // A measurement without such a block is no failure here: the series has its units but no
    // points.
    if (!shown) return s;
    for (const MeasurementRow& r : shown->Rows) {
        s.X.push_back(h.Recorder == RecorderKind::Xy ? r.A : r.Seconds);
        s.Y.push_back(h.Recorder == RecorderKind::Xy || channel == 'B' ? r.B : r.A);
    }
    return s;
}

} // namespace kelvara

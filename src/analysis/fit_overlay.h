#pragma once
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "analysis/fit_text.h"
#include "paint/color.h"
#include "recorders/diagram.h"

namespace kelvara {

// A fit shown over a chart: one per channel, at most three at once.
struct ChartFit {
    char Channel = 'A'; // the input whose curve it was made on
    FitResult Result;
    TColor Color = 0;
};

class ChartFits {
public:
    static constexpr int Max = 3;
    // Takes the channel's place, or a new one; the oldest goes when three are shown.
    void Set(const ChartFit& fit);
    void Clear() { fits.clear(); }
    bool Empty() const { return fits.empty(); }
    const std::vector<ChartFit>& All() const { return fits; }

    // The curves, then their readouts in one box at the plot's bottom left, each after
    // its input ("A: ") where the chart has more than one.
    void Paint(TDiagram& diagram, const FitUnits& units, NumberFormat format, bool nameChannels) const;

private:
    std::vector<ChartFit> fits;
};

// The colour of a new fit: the first of a few bright ones that none of the given
// colours (the pens, the background, the grid, the text, the other fits) comes near.
TColor FitColor(const std::vector<TColor>& taken);

// The fitted curve over [From, To] of its result, one segment per pixel column, cut
// where it leaves the plot.
void DrawFitCurve(TDiagram& diagram, const FitResult& fit, TColor color);

// A readout split at its "; " into lines no wider than the plot.
std::vector<std::string> WrappedReadout(Surface& surface, const std::string& readout, int width);

} // namespace kelvara

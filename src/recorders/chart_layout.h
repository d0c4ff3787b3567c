#pragma once
#include "paint/color.h"

namespace kelvara {

class TDiagram;

// The chart settings of a recorder page in the window layout; all three have a navy
// background, silver text and the caption "Titel".
struct ChartLayout {
    TColor grid, point, line;
    const char* captionX; // Windows-1252
    const char* captionY;
    double xmax, ymax, ydiv;
};

void ApplyChartLayout(TDiagram& diagram, const ChartLayout& layout);

} // namespace kelvara

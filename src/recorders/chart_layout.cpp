/*
 * Passes a layout's colours, captions and ranges to the chart's setters and adds the fixed
 * settings, among them the sample option switched off.
 */
#include "recorders/chart_layout.h"

#include "recorders/diagram.h"

namespace kelvara {

void ApplyChartLayout(TDiagram& d, const ChartLayout& l) {
    d.SetColor(clNavy);
    d.SetColorText(clSilver);
    d.SetColorGrid(l.grid);
    d.SetColorPoint(l.point);
    d.SetColorLine(l.line);
    d.SetCaptionX(l.captionX);
    d.SetCaptionY(l.captionY);
    d.SetCaption("Titel");
    d.SetXmax(l.xmax);
    d.SetYmax(l.ymax);
    d.SetYdiv(l.ydiv);
    d.SetSample(false);
}

} // namespace kelvara

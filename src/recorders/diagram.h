#pragma once
#include <functional>
#include <string>

#include "paint/color.h"
#include "paint/surface.h"
#include "recorders/axis_labels.h"

namespace kelvara {

// What a diagram needs from the window that shows it.
class DiagramHost {
public:
    virtual ~DiagramHost() = default;
    // Schedule a painting (the diagram calls Paint when the host presents it next).
    virtual void InvalidateDiagram() = 0;
    // Something was drawn on the canvas and should be shown at once.
    virtual void DiagramDrawn() = 0;
};

// The chart control: background, labelled grid over linear X and Y ranges, two axis
// captions, then OnPainted so that the owner draws its data again. Between paintings the
// owner draws incrementally in data units. It keeps no data of its own. What the owner
// draws is kept off the margins left and right of the plot (and above and below it on a
// zoomed Y axis).
class TDiagram {
public:
    TDiagram();

    // The host's canvas; nullptr while there is none. Its size is the client size.
    void SetCanvas(Surface* canvas);
    Surface* GetCanvas() const { return canvas; }
    void SetHost(DiagramHost* h) { host = h; }

    // --- properties ---
    TColor Color() const { return color; }
    void SetColor(TColor c);
    TColor ColorGrid() const { return colorGrid; }
    void SetColorGrid(TColor c);
    TColor ColorText() const { return colorText; }
    void SetColorText(TColor c);
    TColor ColorPoint() const { return colorPoint; }
    void SetColorPoint(TColor c) { colorPoint = c; }
    TColor ColorLine() const { return colorLine; }
    void SetColorLine(TColor c) { colorLine = c; }
    bool Sample() const { return sample; }
    void SetSample(bool s);
    const std::string& CaptionX() const { return captionX; }
    void SetCaptionX(const std::string& s) { captionX = s; }
    const std::string& CaptionY() const { return captionY; }
    void SetCaptionY(const std::string& s) { captionY = s; }
    // Stored for the layout; never drawn.
    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& s) { caption = s; }
    double Xmin() const { return xmin; }
    void SetXmin(double v);
    double Xmax() const { return xmax; }
    void SetXmax(double v);
    double Xdiv() const { return xdiv; }
    void SetXdiv(double v);
    double Ymin() const { return ymin; }
    void SetYmin(double v);
    double Ymax() const { return ymax; }
    void SetYmax(double v);
    double Ydiv() const { return ydiv; }
    void SetYdiv(double v);
    // All six ranges at once, painted once if any changed.
    void SetRanges(double xmin_, double xmax_, double xdiv_, double ymin_, double ymax_, double ydiv_);
    // How each axis labels its range; stored only, the next painting uses it. An axis
    // that is not Original ignores its step and picks its own.
    AxisLabels XLabels() const { return xlabels; }
    AxisLabels YLabels() const { return ylabels; }
    void SetLabels(AxisLabels x, AxisLabels y) { xlabels = x; ylabels = y; }

    std::function<void(TDiagram& sender)> OnPainted;

    // --- painting and drawing ---
    void Paint();
    void Invalidate();
    bool NeedsPaint() const { return invalid; }
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawPoint(double x, double y);
    int DataToPixelX(double x) const;
    int DataToPixelY(double y) const;

    // --- fixed layout ---
    static constexpr int LeftMargin = 60;
    static constexpr int RightMargin = 30;
    static constexpr int TopMargin = 30;
    static constexpr int BottomMargin = 50;
    static constexpr int GridPenWidth = 1;
    static constexpr int MarkerShape = 2; // diamond
    static constexpr int MarkerSize = 4;
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 200;

    // --- the plot frame of the last painting ---
    int PlotLeft = LeftMargin;
    int PlotTop = TopMargin;
    int PlotWidth = DefaultWidth - LeftMargin - RightMargin;
    int PlotHeight = DefaultHeight - TopMargin - BottomMargin;
    double FrameXmin = 0, FrameXmax = 100, FrameXdiv = 10;
    double FrameYmin = 0, FrameYmax = 100, FrameYdiv = 10;

    // Label arithmetic of the axes.
    static int LabelDecimals(double axisMin, double step);
    static std::string LabelText(double value, int decimals, int fieldWidth);

private:
    void RepaintIfChanged(double& field, double v);
    void RepaintIfChanged(TColor& field, TColor v);
    void DrawGrid(double xmin_, double xmax_, double xdiv_, double ymin_, double ymax_, double ydiv_);
    // False when the axis could not be finished (ranges that are not finite numbers).
    bool DrawXAxis();
    bool DrawYAxis();
    bool DrawFittedXAxis();
    bool DrawFittedYAxis();
    void ClipToPlot();
    void DrawMarker(int px, int py);
    void Drawn();

    Surface* canvas = nullptr;
    DiagramHost* host = nullptr;
    bool invalid = true;

    TColor color = clWindow;
    TColor colorGrid = clGray;
    TColor colorText = clBlack;
    TColor colorPoint = clMaroon;
    TColor colorLine = clGreen;
    bool sample = false;
    std::string captionX = "X-Achse";
    std::string captionY = "Y-Achse";
    std::string caption = "Titel";
    double xmin = 0, xmax = 100, xdiv = 0;
    double ymin = 0, ymax = 100, ydiv = 0;
    AxisLabels xlabels = AxisLabels::Original, ylabels = AxisLabels::Original;
};

} // namespace kelvara

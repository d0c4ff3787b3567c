#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "paint/color.h"
#include "paint/surface.h"

namespace kelvara {

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double x);

// Needle meter: a quarter-circle scale with labelled major ticks and minor ticks between
// them, a needle, a caption in the dial and the value in a band below it. It owns no
// pixels; Paint draws it whole onto a surface of its size. A setter that changes a value
// repaints at once through the host's callback; one that changes nothing draws nothing.
class TAnal {
public:
    TAnal();

    int Width() const { return width; }
    int Height() const { return height; }
    void SetBounds(int w, int h);

    TColor BKColor() const { return bkColor; }
    TColor BBColor() const { return bbColor; }
    TColor NeedleColor() const { return needleColor; }
    int32_t Value() const { return value; }
    int32_t Max() const { return max; }
    int32_t Minor() const { return minor; }
    const std::string& Scale() const { return scale; }
    const std::string& Caption() const { return caption; }

    void SetBKColor(TColor c);
    void SetBBColor(TColor c);
    void SetNeedleColor(TColor c);
    void SetValue(int32_t v);
    // Ignored unless greater than 1.
    void SetMax(int32_t m);
    // Ignored unless 0..10.
    void SetMinor(int32_t m);
    // Ignored unless longer than 2 characters. Windows-1252 text, labels split at ";".
    void SetScale(const std::string& s);
    void SetCaption(const std::string& c);

    // From counts per volt greater than 0 on, the band shows the value's voltage after the
    // count, with two decimals and the given separator; 0, as at creation, the count alone.
    double BandCountsPerVolt() const { return bandCountsPerVolt; }
    void SetBandVolts(double countsPerVolt, char decimalSeparator);

    // The value's voltage as the band writes it ("3,35"); empty while the band shows the
    // count alone.
    std::string VoltText() const;
    // What the band shows: "171" or "171  =  3,35 V".
    std::string BandText() const;
    // The same for another value.
    std::string VoltTextOf(int32_t value) const;
    std::string BandTextOf(int32_t value) const;

    // The host draws here, onto its own picture, whenever a setter changed something.
    std::function<void()> OnRepaint;
    // A new value alone changes only what PaintValue draws; a host that keeps the dial
    // painted can repaint just that here. Without it, OnRepaint is told.
    std::function<void()> OnValueRepaint;

    // PaintDial and then PaintValue onto the same surface.
    void Paint(Surface& surface) const;
    // The background, caption, ticks and labels: what a new value leaves as it is.
    void PaintDial(Surface& surface) const;
    // The needle, the band below the dial and the value in it, over a painted dial.
    void PaintValue(Surface& surface) const;
    // PaintValue in its two steps, for a host that keeps what the band looked like.
    void PaintNeedle(Surface& surface) const;
    void PaintBand(Surface& surface) const;
    // The band as PaintBand draws it for another value.
    void PaintBandOf(Surface& surface, int32_t value) const;
    // The band as PaintBand fills it, without its text.
    void PaintEmptyBand(Surface& surface) const;

    // Where PaintValue draws: the band covers the rows from DialHeight to the bottom,
    // its text is placed at BandTextPoint (centred, top), and the needle stays within
    // NeedleBox (left, top, right, bottom; right and bottom exclusive).
    int DialHeight() const;
    void BandTextPoint(int& x, int& y) const;
    void NeedleBox(int& left, int& top, int& right, int& bottom) const;

private:
    struct Geometry;
    Geometry Measure() const;
    void Repaint();

    int width = 190;
    int height = 145;
    TColor bkColor = clWindow;
    TColor bbColor = clInactiveCaption;
    TColor needleColor = clBlack;
    int32_t value = 0;
    int32_t max = 255;
    int32_t minor = 1;
    std::string scale = "0;1;2;3;4;5";
    std::string caption = "Volt";
    double bandCountsPerVolt = 0.0;
    char bandSeparator = '.';
};

} // namespace kelvara

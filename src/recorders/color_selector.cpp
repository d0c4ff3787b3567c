/*
 * Maps a list entry to the chart colour or pen variable behind it, for reading in Shown and for
 * writing in Change. Both switch over the same targets, so a new target needs a case in each. Pen
 * colours live outside this class and are reached through the element's pointer.
 */
#include "recorders/color_selector.h"

#include "recorders/diagram.h"
#include "recorders/recorder_timer.h"

namespace kelvara {

ColorSelector::ColorSelector(TDiagram& d, const RecorderTimer& t, std::vector<Element> e)
    : diagram(d), timer(t), elements(std::move(e)) {}

TColor ColorSelector::Shown(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(elements.size())) return clBlack;
    const Element& e = elements[static_cast<size_t>(entry)];
    switch (e.target) {
    case Target::Background: return diagram.Color();
    case Target::Grid: return diagram.ColorGrid();
    case Target::Text: return diagram.ColorText();
    case Target::Point: return diagram.ColorPoint();
    case Target::Pen: return e.pen ? *e.pen : clBlack;
    }
    return clBlack;
}

TColor ColorSelector::Choose(int& chosen, int entry) const {
    // An entry out of range leaves chosen as it was, so the picker keeps showing the earlier
    // element's colour.
    if (entry >= 0 && entry < static_cast<int>(elements.size())) chosen = entry;
    return Shown(chosen);
}

void ColorSelector::Change(int entry, TColor c) {
    if (entry < 0 || entry >= static_cast<int>(elements.size())) return;
    const Element& e = elements[static_cast<size_t>(entry)];
    switch (e.target) {
    case Target::Background: diagram.SetColor(c); break;
    case Target::Grid: diagram.SetColorGrid(c); break;
    case Target::Text: diagram.SetColorText(c); break;
    case Target::Point:
        // SetColorPoint only stores the value, while the three setters above paint by themselves,
        // hence the Invalidate.
        diagram.SetColorPoint(c);
        diagram.Invalidate();
        break;
    case Target::Pen:
        if (!e.pen) break;
        *e.pen = c;
        // While recording the new colour applies from the next piece on; the earlier
        // pieces keep theirs until the chart paints.
        if (!timer.Enabled()) diagram.Invalidate();
        break;
    }
}

} // namespace kelvara

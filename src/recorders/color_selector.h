#pragma once
#include <string>
#include <vector>

#include "paint/color.h"

namespace kelvara {

class RecorderTimer;
class TDiagram;

// The colour selectors of the recorders: a list of elements and one colour picker.
// Choosing an element shows its colour in the picker; a change of the picker's value
// gives the chosen element that colour.
class ColorSelector {
public:
    enum class Target {
        Background, // the chart's Color, repainting at once when it changes
        Grid,       // ColorGrid, likewise
        Text,       // ColorText, likewise
        Point,      // ColorPoint, then the chart is invalidated
        Pen,        // a pen colour of the recorder; invalidates only while not recording
    };
    struct Element {
        std::string name; // entry text, Windows-1252
        Target target;
        TColor* pen = nullptr; // the recorder's variable for Target::Pen
    };

    ColorSelector(TDiagram& diagram, const RecorderTimer& timer, std::vector<Element> elements);

    const std::vector<Element>& Elements() const { return elements; }
    // The colour the picker shows for an entry; clBlack for an entry that does not exist.
    TColor Shown(int entry) const;
    // An element chosen: an existing entry becomes the chosen one; returns the colour the
    // picker is to show for the chosen element.
    TColor Choose(int& chosen, int entry) const;
    // The picker's value changed while the entry is chosen.
    void Change(int entry, TColor c);

private:
    TDiagram& diagram;
    const RecorderTimer& timer;
    std::vector<Element> elements;
};

} // namespace kelvara

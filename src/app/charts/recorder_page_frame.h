#pragma once
#include <QString>

class QComboBox;
class QHBoxLayout;
class QWidget;

namespace kelvara::gui {

class DiagramWidget;
class TRxSwitch;

// What the Y-t and the bit page share: their chart fills the page above a splitter, a
// bottom panel of one row of controls below it, all in the layout's 8 pt Arial-wide
// face so that the row fits the window's first width.
struct RecorderPageFrame {
    DiagramWidget* chart = nullptr;
    QWidget* panel = nullptr;
    QHBoxLayout* row = nullptr;
};

// prefix names the splitter and the panel ("yt" gives "ytsplitter" and "ytpanel").
RecorderPageFrame BuildRecorderPageFrame(QWidget* page, const QString& prefix, const QString& chartName,
                                         int panelHeight);

// The recorder's "&Start" switch, text on the right, Tag 0 so the input/output poll
// switches it off, first in the panel's row.
TRxSwitch* AddStartSwitch(const RecorderPageFrame& frame, const QString& name);

// The style's own hint leaves spare room; the panel has none to give.
void FitToEntries(QComboBox* box, int extra = 0);

} // namespace kelvara::gui

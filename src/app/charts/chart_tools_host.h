#pragma once
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace kelvara {
class ChartView;
class ReadoutBox;
class Sweep;
class XyRecorder;
class YtRecorder;
struct Trigger;
struct VoltageScale;
} // namespace kelvara

namespace kelvara::gui {

class DiagramWidget;

// What a chart tool needs of the recorder it serves: the chart's ranges, the samples
// under the cursors or the pointer, and what it may change. One for the sweeps (Y-t and
// bit), one for X-Y; the tools themselves are written once, against this.
class ChartToolTarget {
public:
    virtual ~ChartToolTarget() = default;
    virtual ChartView& View() = 0;
    virtual bool Recording() const = 0;
    // "Cursor": the readout over the chart on or off, and how the chart takes input then.
    virtual void ShowCursor(bool on, DiagramWidget& chart) = 0;
    // The time cursor drawn near pixel column px, which a press takes, or -1.
    virtual int CursorNear(DiagramWidget& chart, int px) = 0;
    virtual void MoveCursor(int cursor, double x) = 0;
    // Left/Right: moves the cursor last touched by steps samples; false where there is none.
    virtual bool StepCursor(int steps) = 0;
    // The pointer over the chart, no button held.
    virtual void PointerAt(int px, int py) = 0;
    // The readout box over the chart while one is shown, which a drag moves; else nullptr.
    virtual ReadoutBox* Readout() = 0;
    // The trigger "Auslösung ..." edits and the scale its volts are in, where there is one.
    virtual Trigger* EditableTrigger() = 0;
    virtual const VoltageScale* TriggerScale() const = 0;
    // "Vergleichen" and "Vergleich löschen", where the recorder keeps references.
    virtual bool KeepsReferences() const = 0;
    virtual void KeepReference() = 0;
    virtual void ClearReferences() = 0;
};

// What a recorder page offers for reading values off its chart: entries after a
// separator at the end of the chart's menu, and the mouse and keys over the chart
// (cursors dragged or moved with Left/Right, the wheel zooms, a drag scrolls). The
// recorder does the work; this only hosts it. Made once per page, owned by the chart.
class ChartToolsHost : public QObject {
    Q_OBJECT
public:
    QAction* cursor = nullptr;       // "Cursor", checkable
    QAction* resetView = nullptr;    // "Ansicht zurücksetzen"
    QAction* trigger = nullptr;      // "Auslösung ..." (Y-t and bit)
    QAction* compare = nullptr;      // "Vergleichen" (Y-t and X-Y)
    QAction* clearCompare = nullptr; // "Vergleich löschen"

    ~ChartToolsHost() override;

    // The Y-t and the bit page; references only where the recorder keeps them.
    static ChartToolsHost* ForSweep(DiagramWidget& chart, QMenu& menu, Sweep& sweep, const VoltageScale& scale,
                                    YtRecorder* references);
    static ChartToolsHost* ForXy(DiagramWidget& chart, QMenu& menu, XyRecorder& recorder,
                                 std::function<bool()> recording);

    // The trigger dialog, made when it is asked for; nullptr while none is open.
    QWidget* TriggerDialog() const { return dialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChartToolsHost(DiagramWidget& chart, QMenu& menu, std::unique_ptr<ChartToolTarget> target);
    void EditTrigger();

    DiagramWidget& chart;
    QMenu& menu;
    std::unique_ptr<ChartToolTarget> target;
    QWidget* dialog = nullptr;
    int dragged = -1; // the cursor being dragged
    bool scrolling = false;
    ReadoutBox* movingReadout = nullptr; // the box being dragged
    int readoutLeft = 0, readoutTop = 0;  // where it stood when the drag began
    int lastX = 0, lastY = 0;
};

} // namespace kelvara::gui

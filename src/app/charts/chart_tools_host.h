#pragma once
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kelvara {
class Sweep;
class XyRecorder;
class YtRecorder;
struct VoltageScale;
} // namespace kelvara

namespace kelvara::gui {

class DiagramWidget;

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
    ChartToolsHost(DiagramWidget& chart, QMenu& menu);
    void AddReferences(const std::function<void()>& keep, const std::function<void()>& clear);
    void EditTrigger();

    DiagramWidget& chart;
    QMenu& menu;
    Sweep* sweep = nullptr;
    XyRecorder* xy = nullptr;
    const VoltageScale* scale = nullptr;
    std::function<bool()> recording;
    QWidget* dialog = nullptr;
    int dragged = -1; // the cursor being dragged
    bool scrolling = false;
    int lastX = 0, lastY = 0;
};

} // namespace kelvara::gui

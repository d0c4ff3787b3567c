#pragma once
#include <QString>
#include <vector>

#include "recorders/measurement_file.h"

class QMenu;
class QWidget;

namespace kelvara {
class Sweep;
}

namespace kelvara::gui {

class DiagramWidget;
class TRxSwitch;

// A page of one recorder, as the window, its files and its tools see it. A new recorder
// is one class of this kind and one entry in the window's list of them.
class RecorderPage {
public:
    virtual ~RecorderPage() = default;

    virtual RecorderKind Kind() const = 0;
    QString Name() const { return QString::fromUtf8(RecorderName(Kind())); }
    virtual QWidget* Page() = 0;
    virtual DiagramWidget* Chart() const = 0;
    // The chart's right-click menu.
    virtual QMenu* ChartMenu() const = 0;
    // "&Start": on while the recorder samples.
    virtual TRxSwitch* StartSwitch() const = 0;

    // How many samples the recorder keeps of what it shows.
    virtual int KeptSamples() const = 0;
    // What it shows, as a measurement of one block; header without start and hardware.
    virtual Measurement KeptMeasurement() const = 0;
    // The earlier recordings kept for comparing, if the recorder keeps them.
    virtual std::vector<MeasurementBlock> ReferenceMeasurements() const { return {}; }
    // Shows a measurement as if just recorded, with the settings it was taken with.
    virtual void ShowMeasurement(const Measurement& m) = 0;
    // A recorder that sweeps (and goes on with Dauer), or none.
    virtual Sweep* SweepOf() { return nullptr; }
    // The box went (whichever poller saw it): a recording marks where its samples end.
    virtual void MarkBoxLost() = 0;
};

} // namespace kelvara::gui

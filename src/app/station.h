#pragma once
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "hardware/device.h"
#include "common/clock.h"
#include "hardware/box_kinds.h"
#include "program/interpreter.h"
#include "recorders/voltage_scale.h"

namespace kelvara::gui {

class QtKeyState;

// What a box kind changes on the pages: the meters' scale text and the charts' full
// scale in volts; its counts per volt go into the station's voltage scale.
// What the pages share, owned by the window: the device, the clock, the voltage scale,
// the interpreter and the key state. Pages take the station and listen to its signals;
// none of them knows the window or another page.
class Station final : public QObject {
    Q_OBJECT
public:
    // The clock is the one all device timing uses; tests pass a fake one.
    explicit Station(Clock& clock, QObject* parent = nullptr);
    ~Station() override;

    Device& device() { return dev; }
    Clock& clock() { return clk; }
    VoltageScale& voltageScale() { return scale; }
    Interpreter& interpreter() { return *interp; }
    QtKeyState& keys() { return *keyState; }

    // The scales a found kind switches to, or none where the kind keeps what is shown.
    // The one place that decides it.
    static const VoltageRange* ScalesOfKind(int32_t kind);

    // After a search: the found kind's scales, if it has its own. A one-way switch:
    // nothing sets them back.
    void ApplyFoundKind(int32_t kind);

    // Whether a hardware search is under way; the window sets it around each search.
    bool SearchRunning() const { return searching; }
    void SetSearchRunning(bool on);

public slots:
    // "Hardware ignorieren", and the fallback of every poller whose read fails: closes the
    // hardware, so that the simulation answers, and tells hardwareLost.
    void NoHardClick();

signals:
    void hardwareLost();
    void scalesChanged(double fullScaleVolts, const std::string& meterScale);
    void searchRunningChanged(bool running);

private:
    Clock& clk;
    Device dev;
    VoltageScale scale;
    std::unique_ptr<QtKeyState> keyState;
    std::unique_ptr<Interpreter> interp;
    bool searching = false;
};

} // namespace kelvara::gui

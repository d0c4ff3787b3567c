#pragma once
#include <QObject>
#include <atomic>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/station/file_dialog_folder.h"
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

    // Whether a hardware search is under way. While it is, the device is the search's:
    // the pollers skip their reads and the controls that reach the box are disabled.
    bool SearchRunning() const { return searching; }
    void SetSearchRunning(bool on);

    // Searches on a thread of its own, so that the window keeps painting: searchProgress
    // tells each place tried, searchFinished the kind found. The search's questions
    // ("Übernehmen?" while Ctrl is held) still come up on this object's thread, which the
    // search waits for. A runner step already on its way runs before the first probe.
    // False, and nothing done, while a search runs.
    bool StartSearch();
    // The CompuLAB chosen from the status line's menu, its set-up request made on the
    // search's thread as a search is, the controls disabled meanwhile: a silent box does
    // not stop the window for its time-out. usbChoiceFinished tells whether it answered.
    // False, and nothing done, while a search runs.
    bool StartUsbChoice(int number);
    // The same search on the calling thread, held until it ends; tells no progress.
    int32_t Search();

    // For the thread that paces program steps: waits while a search holds the device, then
    // counts as a user of it, which a starting search waits for, until LeaveDeviceUse.
    // False at once when stop is set; WakeDeviceUsers makes waiting callers look again.
    bool EnterDeviceUse(const std::atomic<bool>& stop);
    void LeaveDeviceUse();
    void WakeDeviceUsers();

    // The folder the file dialogs of every page start in.
    FileDialogFolder& dialogFolder() { return folder; }

public slots:
    // "Hardware ignorieren", and the fallback of every poller whose read fails: closes the
    // hardware, so that the simulation answers, and tells hardwareLost.
    void NoHardClick();

signals:
    void hardwareLost();
    void scalesChanged(double fullScaleVolts, const std::string& meterScale);
    void searchRunningChanged(bool running);
    void searchProgress(const QString& place);
    void searchFinished(int32_t kind);
    void usbChoiceFinished(int number, bool chosen);

private:
    class SearchPrompt;
    // The device work of a search on a thread of its own; done gets its result here.
    bool StartOnSearchThread(std::function<int32_t()> job, std::function<void(int32_t)> done);
    void FinishSearch(int32_t result, const std::function<void(int32_t)>& done);

    Clock& clk;
    Device dev;
    VoltageScale scale;
    FileDialogFolder folder;
    std::unique_ptr<QtKeyState> keyState;
    std::unique_ptr<Interpreter> interp;
    bool searching = false;

    std::mutex useMutex;
    std::condition_variable useChanged;
    bool searchHolds = false; // guarded by useMutex, like the two below
    int deviceUsers = 0;
    bool closing = false;
    std::unique_ptr<SearchPrompt> searchPrompt;
    UserPrompt* hostPrompt = nullptr; // the device's own, while the search's stands in
    std::thread searchThread;
};

} // namespace kelvara::gui

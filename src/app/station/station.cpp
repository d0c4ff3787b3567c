/*
 * Runs hardware searches on a thread of their own and keeps them apart from steps that use the
 * device. useMutex guards searchHolds, deviceUsers, closing and the prompt answers, and useChanged
 * announces changes to them. A start sets searchHolds, the thread waits for the users to leave,
 * does its job and queues FinishSearch to the station's thread, which joins it and lets the steps
 * in again. Questions and progress also travel to the station's thread as queued calls.
 */
#include "app/station/station.h"

#include "app/seams/qt_key_state.h"
#include "app/seams/user_number_format.h"
#include "hardware/detect.h"
#include "widgets/text.h"

namespace kelvara::gui {

// Stands in for the device's prompt while the search runs on its own thread: each question
// goes to the station's thread, and the search waits for the answer there. A station that
// goes away answers "no" for the user, so the search ends without waiting for them.
class Station::SearchPrompt final : public UserPrompt {
public:
    SearchPrompt(Station& s, UserPrompt& host) : station(s), inner(host) {}

    bool CtrlHeld() override {
        return OnStationThread([this] { return inner.CtrlHeld(); });
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        return OnStationThread([this, text, caption] { return inner.AskYesNo(text, caption); });
    }

private:
    struct Answer {
        bool given = false;
        bool value = false;
    };

    // Queues the question and sleeps until it is answered or the station closes. The answer is
    // shared because the waiting side may return on closing while the queued call still holds it.
    bool OnStationThread(std::function<bool()> ask) {
        auto answer = std::make_shared<Answer>();
        QMetaObject::invokeMethod(
            &station,
            [this, answer, ask = std::move(ask)] {
                // Asked without the lock: a message box can stay open for long, and others need
                // useMutex meanwhile.
                const bool value = ask();
                std::lock_guard lock(station.useMutex);
                answer->value = value;
                answer->given = true;
                station.useChanged.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(station.useMutex);
        station.useChanged.wait(lock, [&] { return answer->given || station.closing; });
        return answer->given && answer->value;
    }

    Station& station;
    UserPrompt& inner;
};

Station::Station(Clock& clock, QObject* parent)
    : QObject(parent), clk(clock), dev(clock), keyState(std::make_unique<QtKeyState>()),
      interp(std::make_unique<Interpreter>(dev, clk, *keyState, UserNumberFormat())) {}

// A joinable thread means FinishSearch has not run. Setting closing wakes every wait on
// useChanged, and the join keeps the members alive until the thread has ended. The device then
// gets its own prompt back, so it no longer refers to searchPrompt.
Station::~Station() {
    if (!searchThread.joinable()) return;
    {
        std::lock_guard lock(useMutex);
        closing = true;
    }
    useChanged.notify_all();
    searchThread.join();
    dev.SetUserPrompt(*hostPrompt);
}

const VoltageRange* Station::ScalesOfKind(int32_t kind) {
    // Only kinds with a range of their own change anything: the switch is one-way, and a
    // 5 V box found after a Zelle keeps the Zelle's scales, as at window creation.
    return KindInfo(kind).scale;
}

void Station::ApplyFoundKind(int32_t kind) {
    const VoltageRange* scales = ScalesOfKind(kind);
    if (!scales) return;
    scale.CountsPerVolt = scales->countsPerVolt;
    emit scalesChanged(scales->fullScaleVolts, scales->meterScale);
}

void Station::SetSearchRunning(bool on) {
    if (searching == on) return;
    searching = on;
    emit searchRunningChanged(on);
}

bool Station::StartSearch() {
    return StartOnSearchThread(
        [this] {
            std::string told;
            return DetectHardware(dev, [this, &told](const std::string& place) {
                {
                    std::lock_guard lock(useMutex);
                    if (closing) return false;
                }
                // Only a change of place is signalled: A, A, B gives two signals.
                if (place != told) {
                    told = place;
                    QMetaObject::invokeMethod(
                        this, [this, at = QString::fromStdString(place)] { emit searchProgress(at); },
                        Qt::QueuedConnection);
                }
                return true;
            });
        },
        [this](int32_t kind) { emit searchFinished(kind); });
}

bool Station::StartUsbChoice(int number) {
    return StartOnSearchThread([this, number] { return SelectUsbDevice(dev, number).ok() ? 1 : 0; },
                               [this, number](int32_t chosen) { emit usbChoiceFinished(number, chosen != 0); });
}

// Starts job on the search thread and has done called with its result on the station's thread.
// Returns false, changing nothing, while a search is running.
bool Station::StartOnSearchThread(std::function<int32_t()> job, std::function<void(int32_t)> done) {
    if (searching) return false;
    {
        std::lock_guard lock(useMutex);
        // Set before the thread starts, so no new user gets in while it waits for the present ones
        // to leave.
        searchHolds = true;
    }
    SetSearchRunning(true);
    hostPrompt = &dev.GetUserPrompt();
    searchPrompt = std::make_unique<SearchPrompt>(*this, *hostPrompt);
    dev.SetUserPrompt(*searchPrompt);
    searchThread = std::thread([this, job = std::move(job), done = std::move(done)]() mutable {
        {
            std::unique_lock lock(useMutex);
            // The wait is on the search thread and not in the caller, because a step on its way
            // may need the caller's event loop to finish.
            useChanged.wait(lock, [this] { return deviceUsers == 0 || closing; });
        }
        const int32_t result = job();
        QMetaObject::invokeMethod(
            this, [this, result, done = std::move(done)] { FinishSearch(result, done); }, Qt::QueuedConnection);
    });
    return true;
}

void Station::FinishSearch(int32_t result, const std::function<void(int32_t)>& done) {
    // The thread's last act was to queue this call, so the join is short. The prompt may be
    // replaced only after it.
    searchThread.join();
    dev.SetUserPrompt(*hostPrompt);
    searchPrompt.reset();
    {
        std::lock_guard lock(useMutex);
        searchHolds = false;
    }
    useChanged.notify_all();
    SetSearchRunning(false);
    // Comes last, when searching is false again, so that a slot on the signal can start the next
    // search.
    done(result);
}

// Searches in the caller's thread and returns only with the result; questions go straight to the
// device's current prompt.
int32_t Station::Search() {
    SetSearchRunning(true);
    const int32_t kind = DetectHardware(dev);
    SetSearchRunning(false);
    emit searchFinished(kind);
    return kind;
}

// Waits while a search holds the device. Each true must be matched by one LeaveDeviceUse; after
// false nothing was counted.
bool Station::EnterDeviceUse(const std::atomic<bool>& stop) {
    std::unique_lock lock(useMutex);
    useChanged.wait(lock, [&] { return !searchHolds || stop || closing; });
    if (stop || closing) return false;
    ++deviceUsers;
    return true;
}

void Station::LeaveDeviceUse() {
    {
        std::lock_guard lock(useMutex);
        --deviceUsers;
    }
    // Wakes all, since steps, the search and its prompt wait on the same condition with different
    // tests.
    useChanged.notify_all();
}

void Station::WakeDeviceUsers() {
    // Taking the lock orders the caller's change of stop before the waiters look at it.
    { std::lock_guard lock(useMutex); }
    useChanged.notify_all();
}

void Station::NoHardClick() {
    // Closed before the signal, so slots already find the hardware gone.
    dev.CloseHardware();
    emit hardwareLost();
}

} // namespace kelvara::gui

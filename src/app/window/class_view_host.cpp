/*
 * Copies what the window's pages show to a board, which is handed to the class view's server.
 * Start makes the server and sets a timer going; each tick runs Feed, which picks the recorder to
 * show, passes on its new samples and then the current inputs. Feed works by comparison with the
 * tick before, so shown, sent, wasRunning and running must keep matching what the board was given.
 */
#include "app/window/class_view_host.h"

#include "app/charts/analog_meter.h"
#include "app/charts/recorder_page.h"
#include "app/files/measurement_files.h"
#include "app/pages/io_page.h"
#include "app/seams/user_number_format.h"
#include "app/station/station.h"
#include "classview/class_view.h"
#include "common/cp1252.h"
#include "hardware/hardware_status_text.h"
#include "widgets/counter.h"
#include "widgets/rx_switch.h"

namespace kelvara::gui {

// The parameter r is empty once moved from, so running takes its size from the member recorders,
// which is declared, and therefore initialized, before it.
ClassViewHost::ClassViewHost(Station& s, IoPage& i, MeasurementFiles& f, std::vector<MirroredRecorder> r,
                             QObject* parent)
    : QObject(parent), station(s), io(i), files(f), recorders(std::move(r)), running(recorders.size(), false) {
    pace.setInterval(20);
    connect(&pace, &QTimer::timeout, this, &ClassViewHost::Feed);
}

ClassViewHost::~ClassViewHost() { Stop(); }

Status ClassViewHost::Start(const QString& address, int port) {
    // A start while running is a restart: the old server ends before the new one is made.
    Stop();
    view = std::make_unique<ClassView>(board);
    view->OnViewersChanged = [this](int n) {
        // From the server's thread: the window hears of it on its own.
        QMetaObject::invokeMethod(this, [this, n] { emit viewersChanged(n); }, Qt::QueuedConnection);
    };
    // A view that failed to start is dropped at once, because Running goes by the pointer alone.
    if (const Status started = view->Start(address.toStdString(), port); !started) {
        view.reset();
        return started;
    }
    // Fills the board now instead of one interval later.
    Feed();
    pace.start();
    emit viewersChanged(0);
    return Status::Ok();
}

void ClassViewHost::Stop() {
    if (!view) return;
    pace.stop();
    // Cleared before the server goes, so that nothing it reports while shutting down is queued;
    // the one signal below tells the end.
    view->OnViewersChanged = nullptr;
    view.reset(); // ends every connection
    emit viewersChanged(0);
}

bool ClassViewHost::Running() const { return view != nullptr; }

QString ClassViewHost::Url() const { return view ? QString::fromStdString(view->Url()) : QString(); }

int ClassViewHost::Viewers() const { return view ? view->Viewers() : 0; }

void ClassViewHost::Publish(const MirroredRecorder& r) {
    const RecorderKind kind = r.page->Kind();
    board.SetMeasurement((files.ProposedName(kind) + ".csv").toStdString(),
                         MeasurementText(files.Recording(kind), UserNumberFormat().decimalSeparator));
}

void ClassViewHost::Feed() {
    // The recorder whose switch went on last is the one shown.
    for (size_t i = 0; i < recorders.size(); ++i) {
        // Only the change from off to on counts. When two recorders go on within one tick, the
        // later in the list is shown.
        const bool on = recorders[i].page->StartSwitch()->StateOn();
        if (on && !running[i]) {
            shown = static_cast<int>(i);
            board.StartRecording(recorders[i].recording());
            sent = 0;
            wasRunning = true;
        }
        running[i] = on;
    }
    ViewInputs in;
    in.analogA = io.Anal1->Anal().Value();
    in.analogB = io.Anal2->Anal().Value();
    in.inputs = io.Counterin->Value().toInt();
    in.outputs = station.device().GetDigitalOutputs();
    in.countsPerVolt = station.voltageScale().CountsPerVolt;
    in.hardware = Cp1252ToUtf8(HardwareStatusText(station.device()));
    if (shown >= 0) {
        const MirroredRecorder& r = recorders[static_cast<size_t>(shown)];
        const int kept = r.page->KeptSamples();
        // A falling count means the samples began anew: with 500 sent and 3 kept, the board starts
        // a recording and the loop below sends samples 0 to 2.
        if (kept < sent) { // Dauer began the next sweep
            Publish(r);
            board.StartRecording(r.recording());
            sent = 0;
        }
        // Several samples may have come since the last tick; this sends each one not yet on the
        // board, in order.
        for (; sent < kept; ++sent) board.AddSample(r.sample(sent));
        const bool on = running[static_cast<size_t>(shown)];
        if (on && kept > 0) {
            // While it records, the page shows the recorder's own readings.
            const ViewSample newest = r.sample(kept - 1);
            // A Bit recorder's sample holds the digital inputs in a; with the other kinds a and b
            // replace the two analog readings.
            if (r.recording().kind == ViewRecorder::Bit) in.inputs = newest.a;
            else {
                in.analogA = newest.a;
                in.analogB = newest.b;
            }
        }
        // running already holds this tick's state, so the end shows only against wasRunning. It is
        // told after the loop above, when the last samples are on the board.
        if (wasRunning && !on) {
            board.SetRunning(false);
            Publish(r);
        }
        wasRunning = on;
    }
    board.SetInputs(in);
}

} // namespace kelvara::gui

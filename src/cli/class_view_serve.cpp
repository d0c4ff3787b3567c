/*
 * Turns --serve and --bind into a live browser view of a recording. Start keeps the device and
 * scale, fills the board once and then opens the server; a success sets the serving flag that
 * Publish and Linger test first. While the recording runs, ShowReading puts the current readings,
 * outputs and status text on the board the server was built with. Builds without
 * KELVARA_HAS_CLASSVIEW parse the same options but refuse --serve in Start.
 */
#include "cli/class_view_serve.h"

#include <cstdio>

#include "cli/measurement_output.h"
#include "cli/tick_loop.h"
#include "common/cp1252.h"
#include "hardware/device.h"
#include "hardware/hardware_status_text.h"
#include "recorders/voltage_scale.h"

#ifdef KELVARA_HAS_CLASSVIEW
#include "classview/class_view.h"
#endif

namespace kelvara::cli {

const char* const ServeUsage =
    "  --serve PORT   die Aufzeichnung live als Klassenansicht im Browser zeigen, auf\n"
    "                 diesem Port (0: ein freier); die Adresse mit Code steht auf der\n"
    "                 Standardfehlerausgabe. Nach der Aufzeichnung bleibt die Seite\n"
    "                 zum Herunterladen der Messung bis Strg+C. Ein kelvara-cli ohne\n"
    "                 Qt HttpServer (etwa unter Windows) lehnt --serve ab (Code 2)\n"
    "  --bind ADRESSE die Netzwerkadresse dafür (Vorgabe: die erste, die nicht\n"
    "                 Loopback ist); nur mit --serve\n";

Status ServeChoice::Check() const {
    // --serve takes 0 to 65535, so a negative port means it was not given. This has to run after
    // all words are parsed, as --bind may come before --serve.
    if (!bind.empty() && port < 0) return Status::Failed("--bind nur mit --serve");
    return Status::Ok();
}

std::vector<Option> ServeOptions(ServeChoice& choice) {
    // Both options write through the reference, so choice must outlive the returned table.
    return {WholeNumber("--serve", 0, 65535, choice.port),
            Text("--bind", [&choice](const std::string& value) {
                // An empty bind tells Start to pick the first address itself, so an empty value
                // typed by the user must not get through.
                if (value.empty()) return Status::Failed("--bind: keine Adresse angegeben");
                choice.bind = value;
                return Status::Ok();
            })};
}

#ifdef KELVARA_HAS_CLASSVIEW
struct ServedRecording::Server {
    explicit Server(ViewBoard& board) : view(board) {}
    ClassView view;
};
#else
struct ServedRecording::Server {};
#endif

ServedRecording::ServedRecording() = default;
// Defaulted here, where Server is complete: unique_ptr cannot delete the type the header only
// declares.
ServedRecording::~ServedRecording() = default;

bool ServedRecording::Start(const ServeChoice& choice, const std::string& command, Device& d, const VoltageScale& s) {
    if (choice.port < 0) return true;
    device = &d;
    scale = &s;
#ifdef KELVARA_HAS_CLASSVIEW
    server = std::make_unique<Server>(board);
    const std::string address = choice.bind.empty() ? ClassViewAddresses().front() : choice.bind;
    // Fills the board before the server opens, so the first page already has outputs, scale and
    // status. It reads device and scale, which must be set by now.
    ShowReading(ViewRecorder::None, {});
    if (const Status started = server->view.Start(address, choice.port); !started) {
        std::fprintf(stderr, "%s: --serve %d --bind %s: %s\n", command.c_str(), choice.port, address.c_str(),
                     started.reason());
        server.reset();
        return false;
    }
    serving = true;
    std::fprintf(stderr, "Klassenansicht: %s\n", server->view.Url().c_str());
    std::fflush(stderr);
    return true;
#else
    std::fprintf(stderr, "%s: --serve: diese Ausgabe von kelvara-cli hat keine Klassenansicht\n", command.c_str());
    return false;
#endif
}

void ServedRecording::ShowReading(ViewRecorder kind, const ViewSample& sample) {
    ViewInputs in;
    // A bit recorder's sample is one input word in a; the other recorders carry two analog values.
    // With None both stay at their defaults.
    if (kind == ViewRecorder::Bit) in.inputs = sample.a;
    else if (kind != ViewRecorder::None) {
        in.analogA = sample.a;
        in.analogB = sample.b;
    }
    in.outputs = device->GetDigitalOutputs();
    in.countsPerVolt = scale->CountsPerVolt;
    in.hardware = Cp1252ToUtf8(HardwareStatusText(*device));
    board.SetInputs(in);
}

void ServedRecording::Publish(const MeasurementOutput& output) {
    if (!serving) return;
    board.SetRunning(false);
    board.SetMeasurement(output.Name(), output.Text());
}

void ServedRecording::Linger() {
    if (!serving) return;
    std::fputs("Klassenansicht: Aufzeichnung beendet; die Seite bleibt bis Strg+C.\n", stderr);
    std::fflush(stderr);
    WaitForInterrupt();
}

} // namespace kelvara::cli

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classview/recorder_view.h"
#include "classview/view_board.h"
#include "cli/option_parser.h"

namespace kelvara {
class Device;
class TDiagram;
struct VoltageScale;
} // namespace kelvara

namespace kelvara::cli {

class MeasurementOutput;

// --serve PORT [--bind ADDRESS] of the record commands.
struct ServeChoice {
    int port = -1; // -1: no class view
    std::string bind;
    Status Check() const; // --bind needs --serve
};
std::vector<Option> ServeOptions(ServeChoice& choice);
extern const char* const ServeUsage;

// The class view of a recording from the command line: the board the recorder feeds, and
// the server on a thread of its own while it is asked for.
class ServedRecording {
public:
    ServedRecording();
    ~ServedRecording();

    // Starts the server when --serve was given and prints "Klassenansicht: URL" on
    // standard error; false after one line on standard error (exit code 2).
    bool Start(const ServeChoice& choice, const std::string& command, Device& device, const VoltageScale& scale);
    bool Serving() const { return serving; }

    // Kept sample i of the recorder also goes to the page: the chart, and the meters or
    // lamps it was read from. Nothing when not serving.
    template <class Recorder>
    std::function<void(int)> Feed(const Recorder& recorder, const TDiagram& chart) {
        if (!serving) return {};
        auto kept = FeedKept(board, recorder, chart);
        const ViewRecorder kind = RecordingOf(recorder, chart).kind;
        return [this, kept, kind, &recorder](int i) {
            kept(i);
            ShowReading(kind, SampleOf(recorder, i));
        };
    }
    // The measurement file so far becomes the page's download.
    void Publish(const MeasurementOutput& output);
    // After the recording: the page stays until Ctrl+C, for the download.
    void Linger();

private:
    void ShowReading(ViewRecorder kind, const ViewSample& sample);

    ViewBoard board;
    bool serving = false;
    Device* device = nullptr;
    const VoltageScale* scale = nullptr;
    struct Server;
    std::unique_ptr<Server> server;
};

} // namespace kelvara::cli

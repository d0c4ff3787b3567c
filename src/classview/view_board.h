#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kelvara {

// What the class view shows, copied from what the pages show. The host (the window or
// the command line) writes it from its own thread; the server reads it from another.
enum class ViewRecorder { None, Yt, Xy, Bit };

// The recording the chart shows: the recorder, its settings as the controls name them,
// and the chart's ranges (seconds or volts across, volts or bit bands up).
struct ViewRecording {
    ViewRecorder kind = ViewRecorder::None;
    std::string timeBase; // Y-t and bit: the entry of the time-base list; X-Y: the speed
    std::string channel;  // Y-t: "A-Eingang", "B-Eingang" or "A/B-Eingang"
    double xMin = 0, xMax = 10, yMax = 5;
};

// One kept sample in counts: Y-t time, A, B; X-Y A and B; bit time and the input byte in a.
struct ViewSample {
    int32_t timeMs = 0;
    int a = 0;
    int b = 0;
};

// The input/output page: both meters in counts, the lamps' and the switches' bytes.
struct ViewInputs {
    int analogA = 0, analogB = 0;
    int inputs = 0, outputs = 0;
    double countsPerVolt = 51.0;
    std::string hardware; // the status line, UTF-8
};

class ViewBoard {
public:
    // What one viewer has been sent so far.
    struct Seen {
        bool any = false;
        uint64_t inputs = 0;
        uint64_t recording = 0;
        size_t samples = 0;
        bool running = false;
        uint64_t measurement = 0;
    };

    void SetInputs(const ViewInputs& now);
    // A new recording begins: its samples so far are dropped.
    void StartRecording(const ViewRecording& recording);
    void AddSample(const ViewSample& sample);
    void SetRunning(bool running);
    // The last finished recording as its measurement file (UTF-8), with the name to save it as.
    void SetMeasurement(const std::string& name, const std::string& text);

    // The message (JSON) that brings a viewer from what it has seen up to now, with at most
    // maxSamples samples; empty when nothing changed. Moves seen on.
    std::string UpdateFor(Seen& seen, size_t maxSamples) const;
    // The measurement file and its name; an empty text when none has finished yet.
    void Measurement(std::string& name, std::string& text) const;

private:
    mutable std::mutex mutex;
    uint64_t inputsVersion = 0;
    ViewInputs inputs;
    uint64_t recordingId = 0;
    ViewRecording recording;
    bool running = false;
    std::vector<ViewSample> samples;
    uint64_t measurementId = 0;
    std::string measurementName, measurementText;
};

} // namespace kelvara

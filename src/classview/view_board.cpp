/*
 * Holds the latest state for the class view and works out, for each viewer, the JSON that is new
 * to it. Inputs, recordings and measurements have counters that rise with a change, while running
 * is compared by value. UpdateFor holds these against the viewer's Seen, writes the parts that
 * differ and moves Seen on. Every public method takes the one mutex, so the writing and the
 * reading thread never meet a half-made change.
 */
#include "classview/view_board.h"

#include <algorithm>

#include "classview/view_message.h"

namespace kelvara {

namespace {

const char* KindName(ViewRecorder kind) {
    switch (kind) {
    case ViewRecorder::Yt: return "yt";
    case ViewRecorder::Xy: return "xy";
    case ViewRecorder::Bit: return "bit";
    case ViewRecorder::None: break;
    }
    return "none";
}

// Writes the comma, the name and the colon. first stays true until some part is written, which is
// how UpdateFor knows that it has nothing to send.
void Field(std::string& out, bool& first, const char* name) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
}

} // namespace

void ViewBoard::SetInputs(const ViewInputs& now) {
    std::lock_guard lock(mutex);
    // Equal values leave the version alone, so repeated calls cause no messages. The version test
    // lets the very first call through even when it brings the defaults.
    if (now.analogA == inputs.analogA && now.analogB == inputs.analogB && now.inputs == inputs.inputs &&
        now.outputs == inputs.outputs && now.countsPerVolt == inputs.countsPerVolt && now.hardware == inputs.hardware &&
        inputsVersion > 0)
        return;
    inputs = now;
    ++inputsVersion;
}

void ViewBoard::StartRecording(const ViewRecording& r) {
    std::lock_guard lock(mutex);
    recording = r;
    // Clearing the samples and raising the id belong under one lock: with the old id and an
    // emptied list, a viewer's count would point past the end and new samples would be held back.
    samples.clear();
    running = true;
    ++recordingId;
}

void ViewBoard::AddSample(const ViewSample& sample) {
    std::lock_guard lock(mutex);
    // Before the first StartRecording there is no recording for a sample to belong to, so it is
    // dropped.
    if (recordingId > 0) samples.push_back(sample);
}

void ViewBoard::SetRunning(bool on) {
    std::lock_guard lock(mutex);
    running = on;
}

void ViewBoard::SetMeasurement(const std::string& name, const std::string& text) {
    std::lock_guard lock(mutex);
    measurementName = name;
    measurementText = text;
    ++measurementId;
}

void ViewBoard::Measurement(std::string& name, std::string& text) const {
    std::lock_guard lock(mutex);
    name = measurementName;
    text = measurementText;
}

std::string ViewBoard::UpdateFor(Seen& seen, size_t maxSamples) const {
    std::lock_guard lock(mutex);
    std::string out = "{";
    bool first = true;
    if (!seen.any || seen.inputs != inputsVersion) {
        Field(out, first, "inputs");
        out += "{\"a\":";
        // The casts choose the long long overload; a plain int would be ambiguous between that one
        // and double.
        AppendJsonNumber(out, static_cast<long long>(inputs.analogA));
        out += ",\"b\":";
        AppendJsonNumber(out, static_cast<long long>(inputs.analogB));
        out += ",\"in\":";
        AppendJsonNumber(out, static_cast<long long>(inputs.inputs));
        out += ",\"out\":";
        AppendJsonNumber(out, static_cast<long long>(inputs.outputs));
        out += ",\"cpv\":";
        AppendJsonNumber(out, inputs.countsPerVolt);
        out += ",\"hw\":";
        AppendJsonString(out, inputs.hardware);
        out += '}';
        seen.inputs = inputsVersion;
    }
    if (!seen.any || seen.recording != recordingId) {
        Field(out, first, "recording");
        out += "{\"id\":";
        AppendJsonNumber(out, static_cast<long long>(recordingId));
        out += ",\"kind\":";
        AppendJsonString(out, KindName(recording.kind));
        out += ",\"timeBase\":";
        AppendJsonString(out, recording.timeBase);
        out += ",\"channel\":";
        AppendJsonString(out, recording.channel);
        out += ",\"xMin\":";
        AppendJsonNumber(out, recording.xMin);
        out += ",\"xMax\":";
        AppendJsonNumber(out, recording.xMax);
        out += ",\"yMax\":";
        AppendJsonNumber(out, recording.yMax);
        out += '}';
        seen.recording = recordingId;
        // This has to happen before the samples part below: with an old count of 800 left in
        // place, the first 800 samples of the new recording would be skipped.
        seen.samples = 0;
    }
    if (!seen.any || seen.running != running) {
        Field(out, first, "running");
        out += running ? "true" : "false";
        seen.running = running;
    }
    if (seen.samples < samples.size()) {
        // With 2500 samples and maxSamples at 1000, three calls send 1000, 1000 and 500 samples,
        // with "from" at 0, 1000 and 2000.
        const size_t end = std::min(samples.size(), seen.samples + maxSamples);
        Field(out, first, "samples");
        out += "{\"from\":";
        AppendJsonNumber(out, static_cast<long long>(seen.samples));
        out += ",\"data\":[";
        for (size_t i = seen.samples; i < end; ++i) {
            if (i > seen.samples) out += ',';
            out += '[';
            AppendJsonNumber(out, static_cast<long long>(samples[i].timeMs));
            out += ',';
            AppendJsonNumber(out, static_cast<long long>(samples[i].a));
            out += ',';
            AppendJsonNumber(out, static_cast<long long>(samples[i].b));
            out += ']';
        }
        out += "]}";
        seen.samples = end;
    }
    if (!seen.any || seen.measurement != measurementId) {
        Field(out, first, "measurement");
        out += "{\"id\":";
        AppendJsonNumber(out, static_cast<long long>(measurementId));
        out += ",\"name\":";
        AppendJsonString(out, measurementName);
        out += '}';
        seen.measurement = measurementId;
    }
    seen.any = true;
    if (first) return {};
    // seen has moved on by now, so the caller must send this message: its parts are not offered to
    // that viewer again.
    out += '}';
    return out;
}

} // namespace kelvara

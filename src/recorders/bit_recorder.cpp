/*
 * Records the digital input byte over time and draws its eight bits as stacked square waves.
 * ReadInputs puts the current byte into reading, from which Store, DrawNewest and a digital
 * trigger take it, so it has to run before them. Painting, the cursor readout and the text lines
 * work from the stored samples instead.
 */
#include "recorders/bit_recorder.h"

#include "hardware/device.h"
#include "common/clock.h"
#include "recorders/chart_layout.h"
#include "recorders/diagram.h"
#include "recorders/text_copy.h"

namespace kelvara {

BitRecorder::BitRecorder(Device& dev, Clock& clk, TDiagram& d, RecorderTimer& t, RecorderSwitch& sw)
    : Sweep(clk, d, t, sw, BitBufferSamples), BitSamples(BitBufferSamples),
      colors(d, t,
             {{"Hintergrund", ColorSelector::Target::Background},
              {"Stift", ColorSelector::Target::Pen, &BitPenColor},
              {"Gitter", ColorSelector::Target::Grid},
              {"Schrift", ColorSelector::Target::Text}}) {
    // The callbacks hold references to the device and to this recorder, so the device must outlive
    // their use and the recorder must stay at its address.
    ReadDigitalInputs = [&dev] { return dev.ReadDigitalInputs(); };
    ReadAnalogInput = [&dev](int channel) { return dev.ReadAnalogInput(channel); };
    diagram.OnPainted = [this](TDiagram&) { dddiagramPainted(); };
}

void BitRecorder::ApplyLayout(TDiagram& d) {
    ApplyChartLayout(d, {clGray, clMaroon, clGreen, "t in Sekunden", "Eing\xE4nge", 10, 8, 1});
}

bool BitRecorder::ReadInputs() {
    reading = ReadDigitalInputs();
    // A negative result means that no input byte was read; zero is a valid reading with all inputs
    // off.
    return reading >= 0;
}

void BitRecorder::Store(int slot, int32_t timeMs) {
    BitSamples[static_cast<size_t>(slot)] = {static_cast<uint8_t>(reading & 0xFF), timeMs};
}

int BitRecorder::TriggerReading() {
    // An analog trigger reads its channel now, while a digital one reuses the byte of this tick,
    // so it judges the same value that Store keeps.
    if (trigger.Analog()) return ReadAnalogInput(trigger.input);
    return reading;
}

// The slot names the stored sample where the line starts; its end comes from reading, not from the
// buffer.
void BitRecorder::DrawNewest(int slot, int32_t timeMs) {
    const BitSample& p = BitSamples[static_cast<size_t>(slot)];
    DrawStep(p.TimeMs, p.Inputs, timeMs, static_cast<unsigned>(reading));
}

void BitRecorder::DrawStep(int32_t tp, unsigned p, int32_t tq, unsigned q) {
    const double xp = tp / 1000.0;
    const double xq = tq / 1000.0;
    diagram.SetColorLine(BitPenColor);
    for (int i = 0; i < 8; ++i) {
        const double lp = Level(i, p);
        const double lq = Level(i, q);
        diagram.DrawLine(xp, lp, xq, lp);
        // The old level is held up to xq and the edge drawn there. If bit 3 turns on, the line
        // runs at 3 and then rises to 3.5.
        if (lq != lp) diagram.DrawLine(xq, lq, xq, lp);
    }
}

void BitRecorder::dddiagramPainted() {
    // Starts at 1 because a step needs two samples; with fewer, no curve is drawn.
    for (int i = 1; i < BitCount; ++i) {
        const BitSample& p = BitSamples[static_cast<size_t>(i - 1)];
        const BitSample& q = BitSamples[static_cast<size_t>(i)];
        DrawStep(p.TimeMs, p.Inputs, q.TimeMs, q.Inputs);
    }
    PaintTools();
}

std::vector<std::string> BitRecorder::CursorReadout(NumberFormat format) const {
    std::vector<std::string> lines = TimeReadout(Cursors.At(0), Cursors.At(1), format);
    const int i1 = NearestSample(BitSamples, BitCount, Cursors.At(0));
    const int i2 = NearestSample(BitSamples, BitCount, Cursors.At(1));
    if (i1 >= 0)
        lines.push_back("Eing\xE4nge: " + std::to_string(BitSamples[static_cast<size_t>(i1)].Inputs) + " bei t1   " +
                        std::to_string(BitSamples[static_cast<size_t>(i2)].Inputs) + " bei t2");
    return lines;
}

std::string BitRecorder::TextLine(int i, NumberFormat format) const {
    const BitSample& s = BitSamples[static_cast<size_t>(i)];
    // Inputs is promoted to int, so the byte appears as a number and not as a character.
    return FormatF(s.TimeMs / 1000.0, format) + "\t" + std::to_string(s.Inputs);
}

void BitRecorder::ForEachShownPoint(const std::function<void(double x, double y)>& f) const {
    for (int i = 0; i < BitCount; ++i) {
        const BitSample& s = BitSamples[static_cast<size_t>(i)];
        // Gives eight points per sample at the heights Level uses: for inputs 5, bits 0 and 2 lie
        // at 0.5 and 2.5, bit 1 at 1.
        for (int bit = 0; bit < 8; ++bit) f(s.TimeMs / 1000.0, bit + 0.5 * ((s.Inputs >> bit) & 1));
    }
}

} // namespace kelvara

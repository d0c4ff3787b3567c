#pragma once
#include "recorders/measurement_file.h"

namespace kelvara {

// The hardware of the rows after a lost box, as the file's "# Hardware:" line names it:
// "Keine, Simulation (Box verloren bei 0,916 s)" for the note "Box verloren bei 0,916 s".
std::string LossHardware(const std::string& note);

class BitRecorder;
class XyRecorder;
class YtRecorder;
struct VoltageScale;

// Kept sample or point i of a recorder as a row of its file.
MeasurementRow RowOf(const YtRecorder& recorder, const VoltageScale& scale, int index);
MeasurementRow RowOf(const XyRecorder& recorder, const VoltageScale& scale, int index);
MeasurementRow RowOf(const BitRecorder& recorder, int index);

// The header of a recorder's file with its settings as now chosen.
MeasurementHeader HeaderOf(const YtRecorder& recorder);
MeasurementHeader HeaderOf(const XyRecorder& recorder);
MeasurementHeader HeaderOf(const BitRecorder& recorder);

// The kept samples of a recorder's last (or running) sweep as a measurement of one block,
// with its settings in the header; start and hardware are the host's to fill in.
Measurement TakeMeasurement(const YtRecorder& recorder, const VoltageScale& scale);
Measurement TakeMeasurement(const XyRecorder& recorder, const VoltageScale& scale);
Measurement TakeMeasurement(const BitRecorder& recorder);

// The references kept by a recorder ("Vergleichen") as blocks marked as such, oldest
// first, to follow the recording's own blocks in its file.
std::vector<MeasurementBlock> ReferenceBlocks(const YtRecorder& recorder, const VoltageScale& scale);
std::vector<MeasurementBlock> ReferenceBlocks(const XyRecorder& recorder, const VoltageScale& scale);

// The block a recorder shows of a file: its last recorded sweep; nullptr when it has none.
const MeasurementBlock* ShownBlock(const Measurement& m);

// Puts a measurement of the recorder's kind into it as if just recorded, settings
// included, and has the chart repainted; volts beyond the recorder's range are kept as
// its largest or smallest reading. The file's reference blocks replace the recorder's
// references, the last five when there are more; a file without any leaves them, so an
// opened sweep can be laid over one kept before. The recorder must not be sampling.
void ShowMeasurement(const Measurement& m, YtRecorder& recorder, const VoltageScale& scale);
void ShowMeasurement(const Measurement& m, XyRecorder& recorder, const VoltageScale& scale);
void ShowMeasurement(const Measurement& m, BitRecorder& recorder);

} // namespace kelvara

// `# Anpassung:` lines in a measurement file's header: a reader that knows no fits opens
// the file as the same recording.
#include <gtest/gtest.h>

#include <string>

#include "recorders/measurement_file.h"

using namespace kelvara;

namespace {

const char* const kRecording =
    "# Turbo Kelvara 2000 Messung\r\n"
    "# Schreiber: TY-Schreiber\r\n"
    "# Zeitbasis:  10 Sekunden\r\n"
    "# Kanal: A/B-Eingang\r\n"
    "%s"
    "t in s;U_A in V;U_B in V\r\n"
    "0,000;0,00;1,00\r\n"
    "0,020;0,10;1,00\r\n";

std::string File(const std::string& fitLines) {
    std::string text = kRecording;
    text.replace(text.find("%s"), 2, fitLines);
    return text;
}

} // namespace

TEST(MeasurementFitLines, LeaveTheRecordingAsAReaderWithoutFitsSeesIt) {
    const auto plain = ReadMeasurement(File(""));
    const auto fitted = ReadMeasurement(
        File("# Anpassung: aufladung; Kanal A; von 0 bis 0,02; A = 4,98 ± 0,01; tau = 1,002 ± 0,004; "
             "C = 0 (fest); R² = 0,9998; Punkte = 2\r\n"
             "# Anpassung: gerade; Kanal B; von 0 bis 0,02; m = 0 ± 0; b = 1 ± 0; R² = 1; Punkte = 2\r\n"));
    ASSERT_TRUE(plain.ok()) << plain.message();
    ASSERT_TRUE(fitted.ok()) << fitted.message();
    EXPECT_EQ(fitted->Header.Channel, plain->Header.Channel);
    EXPECT_EQ(fitted->Header.TimeBaseEntry, plain->Header.TimeBaseEntry);
    ASSERT_EQ(fitted->Blocks.size(), 1u);
    ASSERT_EQ(fitted->Blocks[0].Rows.size(), 2u);
    EXPECT_EQ(fitted->Blocks[0].Rows[1].A, 0.1);
    EXPECT_EQ(fitted->Blocks[0].Rows[1].B, 1.0);
}

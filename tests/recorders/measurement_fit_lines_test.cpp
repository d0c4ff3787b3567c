// `# Anpassung:` lines in a measurement file's header: the recording is the same with
// them as without, as a reader that knows no fits sees it, and they come back as written.
#include <gtest/gtest.h>

#include <string>

#include "recorders/measurement_file.h"

using namespace kelvara;

namespace {

// A whole file with %s where fit lines belong, between the settings and the column line. File puts
// them in by replacing text, not through printf, so a percent sign in them would do no harm.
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
    // Fit lines hold semicolons and decimal commas much as data rows do, so this shows that they
    // are not taken for columns or rows.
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
    // Compared exactly: 0,10 must read to the same double as the literal 0.1.
    EXPECT_EQ(fitted->Blocks[0].Rows[1].A, 0.1);
    EXPECT_EQ(fitted->Blocks[0].Rows[1].B, 1.0);
}

TEST(MeasurementFitLines, AreWrittenInTheHeaderAndReadBackInTheirOrder) {
    Measurement m;
    m.Header.Recorder = RecorderKind::Xy;
    // The second entry has none of the parts of the first: the text of a fit is carried through as
    // it stands, whatever its form.
    m.Header.Fits = {"ursprung; Kanal B; von 0 bis 1; m = 1 ± 0,1; R² = 0,9; Punkte = 4", "zweite"};
    m.Blocks.push_back({false, {{0, 1, 2, 0}}});
    const std::string text = MeasurementText(m, ',');
    // The search text spans from the speed line to the column line, which fixes both the place of
    // the fits and their order.
    EXPECT_NE(text.find("# Geschwindigkeit: Schnell\r\n# Anpassung: ursprung; Kanal B; von 0 bis 1; m = 1 ± 0,1; "
                        "R² = 0,9; Punkte = 4\r\n# Anpassung: zweite\r\nU_A in V;U_B in V\r\n"),
              std::string::npos)
        << text;
    const auto read = ReadMeasurement(text);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read->Header.Fits, m.Header.Fits);
    // Without fits the header is as it always was.
    m.Header.Fits.clear();
    EXPECT_EQ(MeasurementText(m, ',').find("Anpassung"), std::string::npos);
    EXPECT_TRUE(ReadMeasurement(MeasurementText(m, ','))->Header.Fits.empty());
}

/*
 * Exercises the text form of a recording in two layers. The first tests turn a Measurement, a
 * header with blocks of rows, into text with MeasurementText or MeasurementWriter and hand text to
 * ReadMeasurement, checking exact lines, tolerated spellings and the errors for bad lines. The
 * later ones go through recorders: one samples scripted inputs, TakeMeasurement and
 * ReferenceBlocks collect its data, and ShowMeasurement loads what was read back into a second
 * recorder. The two must then agree in samples, text lines and painted calls, so each gets a
 * Station with its own clock, switch and diagram.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "doubles/fake_clock.h"
#include "doubles/recorder_parts.h"
#include "doubles/recording_surface.h"
#include "hardware/device.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/measurement_file.h"
#include "recorders/recorder_measurement.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

using namespace kelvara;

namespace {

// Entry 3 is the time base the file spells as 10 Sekunden. Channel 0 stands for A, 1 for B and 2
// for both, and it decides which voltage columns a Y-t file has.
MeasurementHeader YtHeader(int channel = 2) {
    MeasurementHeader h;
    h.Recorder = RecorderKind::Yt;
    h.Start = "2026-12-22T10:15:03+01:00";
    h.Hardware = "SIOS an Com1.";
    h.TimeBaseEntry = 3;
    h.Channel = channel;
    return h;
}

// Puts a CR before each LF, so texts can be written here with bare line feeds. It does not look
// for a CR already there: text with CR LF would come out with two CRs.
std::string Crlf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

Result<Measurement> Read(const std::string& lfText) { return ReadMeasurement(Crlf(lfText)); }

// The size check has to be an ASSERT, which leaves this helper before the loop could index past
// the end of want. It leaves only the helper, so the calling test goes on. Doubles may differ by a
// few units in the last place.
void ExpectSameRows(const std::vector<MeasurementRow>& got, const std::vector<MeasurementRow>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].Seconds, want[i].Seconds) << "row " << i;
        EXPECT_DOUBLE_EQ(got[i].A, want[i].A) << "row " << i;
        EXPECT_DOUBLE_EQ(got[i].B, want[i].B) << "row " << i;
        EXPECT_EQ(got[i].Inputs, want[i].Inputs) << "row " << i;
    }
}

} // namespace

TEST(MeasurementFile, AYtFileOnAGermanSystemOpensWithItsHeaderAndSemicolons) {
    // The fourth number of a row is the input byte, for which a Y-t file has no column. Times get
    // three decimals and volts two, so 0.02 s with 2.5 V and 0.98 V becomes 0,020;2,50;0,98. The
    // decimal comma brings the semicolon as separator.
    const Measurement m{YtHeader(), {{false, {{0, 2, 1, 0}, {0.02, 2.5, 0.98, 0}}}}};
    EXPECT_EQ(MeasurementText(m, ','), Crlf("# Turbo Kelvara 2000 Messung\n"
                                            "# Schreiber: TY-Schreiber\n"
                                            "# Beginn: 2026-12-22T10:15:03+01:00\n"
                                            "# Hardware: SIOS an Com1.\n"
                                            "# Zeitbasis:  10 Sekunden\n"
                                            "# Kanal: A/B-Eingang\n"
                                            "t in s;U_A in V;U_B in V\n"
                                            "0,000;2,00;1,00\n"
                                            "0,020;2,50;0,98\n"));
}

TEST(MeasurementFile, TheColumnsFollowTheRecorderAndTheLocale) {
    struct Case {
        MeasurementHeader header;
        MeasurementRow row;
        char decimal;
        std::string settingLine, columns, data;
    };
    MeasurementHeader xy;
    xy.Recorder = RecorderKind::Xy;
    MeasurementHeader bit;
    bit.Recorder = RecorderKind::Bit;
    bit.TimeBaseEntry = 0;
    // Some rows fill fields their recorder does not write, such as 9 V on B in the case for A
    // alone, to show that they stay out of the file. The byte 133 is 1 + 4 + 128, so E0, E2 and E7
    // are 1 and the other bits 0.
    const Case cases[] = {
        {YtHeader(0), {1.5, 3.25, 9, 0}, '.', "# Kanal: A-Eingang", "t in s,U_A in V", "1.500,3.25"},
        {YtHeader(1), {1.5, 3.25, 0.5, 0}, ',', "# Kanal: B-Eingang", "t in s;U_B in V", "1,500;0,50"},
        {xy, {0, 1.02, 4.9, 0}, '.', "# Geschwindigkeit: Schnell", "U_A in V,U_B in V", "1.02,4.90"},
        {bit, {0.04, 0, 0, 133}, ',', "# Zeitbasis:    1 Sekunde", "t in s;Eingänge;E0;E1;E2;E3;E4;E5;E6;E7",
         "0,040;133;1;0;1;0;0;0;0;1"},
    };
    for (const Case& c : cases) {
        const std::string text = MeasurementText({c.header, {{false, {c.row}}}}, c.decimal);
        // The search text runs without a gap from the setting line over the column line to the
        // data, so it also fixes that the three are neighbours in this order.
        EXPECT_NE(text.find("\r\n" + c.settingLine + "\r\n" + c.columns + "\r\n" + c.data + "\r\n"), std::string::npos)
            << text;
        const Result<Measurement> back = ReadMeasurement(text);
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back->Header.Recorder, c.header.Recorder);
        // Compared for the X-Y and bit recorders too, whose files hold no channel: the header read
        // back must then have the same default as the one written.
        EXPECT_EQ(back->Header.Channel, c.header.Channel);
        EXPECT_EQ(back->Header.TimeBaseEntry, c.header.TimeBaseEntry);
        EXPECT_EQ(back->Header.SpeedEntry, c.header.SpeedEntry);
    }
}

TEST(MeasurementFile, SweepsAndComparisonsComeBackAsTheirBlocksInBothLocales) {
    MeasurementHeader h = YtHeader();
    h.Start.clear();
    h.Hardware = "Keine, Simulation";
    // Times have at most three decimals and volts at most two, so writing loses nothing and the
    // rows can be expected back unchanged. References stand at both ends, so neither the first nor
    // the last block is the one to show.
    const Measurement m{h,
                        {{true, {{0, 1, 2, 0}}},
                         {false, {{0, 0.5, 4.5, 0}, {0.04, 0.51, 4.49, 0}}},
                         {false, {{0, 5, 0, 0}}},
                         {true, {{0.02, 2.2, 3.3, 0}, {0.06, 0, 0, 0}}}}};
    for (char decimal : {',', '.'}) {
        const std::string text = MeasurementText(m, decimal);
        EXPECT_EQ(text.find("# Beginn"), std::string::npos);
        EXPECT_NE(text.find("\r\n\r\n# Durchlauf: 3\r\n"), std::string::npos);
        const Result<Measurement> back = ReadMeasurement(text);
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back->Header.Hardware, "Keine, Simulation");
        ASSERT_EQ(back->Blocks.size(), m.Blocks.size());
        for (size_t b = 0; b < m.Blocks.size(); ++b) {
            EXPECT_EQ(back->Blocks[b].Reference, m.Blocks[b].Reference) << "block " << b;
            ExpectSameRows(back->Blocks[b].Rows, m.Blocks[b].Rows);
        }
        // Of blocks 0 to 3 the last that is no reference is shown, here index 2. Comparing
        // pointers asks for that very block inside back, not for a copy with equal rows.
        EXPECT_EQ(ShownBlock(*back), &back->Blocks[2]);
    }
}

TEST(MeasurementFile, ReadingTakesEitherSeparatorWithEitherDecimalMarkAndBareLineFeeds) {
    // A semicolon in the line settles the separator, and comma and point then both serve as
    // decimal mark, even mixed in one row. Without a semicolon the comma separates and only the
    // point is left for decimals, as in 1.25,3.5.
    const char* const lines[] = {"1,25;3.5", "1.25;3,5", "1.25,3.5", "1,25;3,5"};
    for (const char* line : lines) {
        // Given to ReadMeasurement directly, since Read would add the CRs this test leaves out.
        // The column line is built with the separator of the row.
        const Result<Measurement> r = ReadMeasurement(std::string("# Turbo Kelvara 2000 Messung\n"
                                                                 "# Schreiber: TY-Schreiber\n"
                                                                 "# Zeitbasis:  10 Sekunden\n"
                                                                 "# Kanal: A-Eingang\n") +
                                                     (std::string(line).find(';') != std::string::npos
                                                          ? "t in s;U_A in V\n"
                                                          : "t in s,U_A in V\n") +
                                                     line + "\n");
        ASSERT_TRUE(r.ok()) << line << ": " << r.message();
        ExpectSameRows(r->Blocks.at(0).Rows, {{1.25, 3.5, 0, 0}});
    }
}

TEST(MeasurementFile, NumbersReadToTheNearestDoubleOrAreRefused) {
    const std::string head = "# Turbo Kelvara 2000 Messung\n# Schreiber: XY-Schreiber\n# Geschwindigkeit: Mittel\n"
                             "U_A in V;U_B in V\n";
    const std::string nines(400, '9');
    // Too large and too small are treated differently: 400 nines lie beyond the largest double,
    // about 1.8e308, and are refused, while a 1 after 400 zeros is below the smallest and reads as
    // 0. The long row of threes must still give 4/3. Exponents, inf, nan and a leading plus are
    // refused although strtod would take them.
    const struct {
        std::string a;
        bool ok;
        double value;
    } cases[] = {
        {".5", true, 0.5},
        {"5.", true, 5},
        {"-,25", true, -0.25},
        {"0.1", true, 0.1},
        {"0." + std::string(400, '0') + "1", true, 0},
        {"1." + std::string(400, '3'), true, 1 + 1.0 / 3},
        {nines, false, 0},
        {nines + "," + std::string(400, '1'), false, 0},
        {"-" + nines, false, 0},
        {"1e3", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"+1", false, 0},
    };
    for (const auto& c : cases) {
        const Result<Measurement> r = Read(head + c.a + ";1\n");
        ASSERT_EQ(r.ok(), c.ok) << c.a.substr(0, 40);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r->Blocks.at(0).Rows.at(0).A, c.value) << c.a.substr(0, 40);
        } else {
            EXPECT_EQ(r.message(), "Zeile 5: keine Zahl");
        }
    }
}

TEST(MeasurementFile, AFileCutOffInALineKeepsEveryCompleteLine) {
    const std::string whole = MeasurementText({YtHeader(), {{false, {{0, 1, 2, 0}, {0.02, 1.5, 2.5, 0}}}}}, ',');
    const std::string withoutEnd = whole.substr(0, whole.size() - 2); // last line complete, no CR LF
    const std::string inNumber = whole.substr(0, whole.size() - 4);   // "0,020;1,50;2," cut in its last value
    // This cut takes the last separator with it and leaves two of three columns, so the row is
    // dropped and the rest still reads. The same shortage in a row that does end with a line feed
    // is an error, as "falsche Anzahl Spalten" in the next test shows.
    const std::string inSeparator = whole.substr(0, whole.size() - 8); // "0,020;1,50"
    const struct {
        std::string text;
        size_t rows;
    } cases[] = {{withoutEnd, 2}, {inNumber, 2}, {inSeparator, 1}};
    // "2," still reads as the number 2: cut off in a value, a line keeps what it shows.
    for (const auto& c : cases) {
        const Result<Measurement> r = ReadMeasurement(c.text);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r->Blocks.at(0).Rows.size(), c.rows);
    }
}

TEST(MeasurementFile, BadInputNamesItsLine) {
    const std::string head = "# Turbo Kelvara 2000 Messung\n# Schreiber: Bit-Schreiber\n# Zeitbasis: 1 Sekunde\n"
                             "t in s;Eingänge;E0;E1;E2;E3;E4;E5;E6;E7\n";
    std::string tooMany = head;
    for (int i = 0; i <= BitRecorder::BitBufferSamples; ++i) tooMany += "0,00;0;0;0;0;0;0;0;0;0\n";
    const struct {
        std::string text;
        int line;
        std::string error;
    } cases[] = {
        {"t in s;U_A in V\n0;1\n", 1, "keine Messung von Turbo Kelvara 2000"},
        {"", 1, "keine Messung von Turbo Kelvara 2000"},
        {"# Turbo Kelvara 2000 Messung\n# Schreiber: Z-Schreiber\n", 2, "unbekannter Schreiber"},
        {"# Turbo Kelvara 2000 Messung\n# Schreiber: Bit-Schreiber\n# Zeitbasis: 3 Tage\n", 3, "unbekannte Zeitbasis"},
        {"# Turbo Kelvara 2000 Messung\n# Schreiber: TY-Schreiber\n# Zeitbasis: 1 Sekunde\nt in s;U_A in V\n", 4,
         "kein Kanal angegeben"},
        {"# Turbo Kelvara 2000 Messung\n# Schreiber: XY-Schreiber\n# Geschwindigkeit: Mittel\nU in V;t in s\n", 4,
         "Spalten passen nicht zum Schreiber"},
        {head + "0,00;1;1;0;0;0;0;0;0;0\n0,02;x;0;0;0;0;0;0;0;0\n", 6, "kein Byte von 0 bis 255"},
        {head + "0,00;1;1;0;0;0;0;0;0;0\n0,02;256;0;0;0;0;0;0;0;0\n", 6, "kein Byte von 0 bis 255"},
        {head + "0,0x;1;1;0;0;0;0;0;0;0\n", 5, "keine Zahl"},
        {head + "0,00;1;0;0;0;0;0;0;0;0\n", 5, "Bit E0 passt nicht zum Byte"},
        {head + "0,00;1;1;0;0;0;0;0;0\n", 5, "falsche Anzahl Spalten"},
        {"# Turbo Kelvara 2000 Messung\n# Schreiber: Bit-Schreiber\n# Zeitbasis: 1 Sekunde\n", 4,
         "keine Spaltenzeile"},
        {"# Turbo Kelvara 2000 Messung\n# Schreiber: Bit-Schreiber\n# Zeitbasis: 1 Sekunde", 3,
         "keine Spaltenzeile"}, // no line after the last
        {"# Turbo Kelvara 2000 Messung", 1, "keine Spaltenzeile"},
        {tooMany, 5 + BitRecorder::BitBufferSamples, "mehr Messwerte, als der Schreiber fasst"},
    };
    for (const auto& c : cases) {
        const Result<Measurement> r = Read(c.text);
        EXPECT_FALSE(r.ok()) << c.text.substr(0, 120);
        EXPECT_EQ(r.message(), "Zeile " + std::to_string(c.line) + ": " + c.error);
    }
    // One row fewer is what the recorder holds.
    EXPECT_TRUE(Read(tooMany.substr(0, tooMany.size() - 23)).ok());
}

TEST(MeasurementFile, TheWriterFlushesEachLineAsItIsTaken) {
    std::stringstream out;
    MeasurementHeader h;
    h.Recorder = RecorderKind::Xy;
    MeasurementWriter writer(out, h, '.');
    // The constructor has already written the header, so what follows this offset comes from Row
    // and BeginBlock alone. The first block goes without a Durchlauf line; BeginBlock writes the
    // blank line and numbers the new block 2.
    const size_t header = out.str().size();
    EXPECT_TRUE(ReadMeasurement(out.str()).ok()); // a header alone is an empty measurement
    writer.Row({0, 1, 2, 0});
    EXPECT_EQ(out.str().substr(header), "1.00,2.00\r\n");
    writer.BeginBlock();
    writer.Row({0, 3, 4, 0});
    EXPECT_EQ(out.str().substr(header), "1.00,2.00\r\n\r\n# Durchlauf: 2\r\n3.00,4.00\r\n");
}

TEST(MeasurementFile, TheStartTimeCarriesItsOffset) {
    const std::string t = LocalIsoTime(1798193703); // 2026-12-25 some time of day
    // The zone of the machine sets the digits, so only the shape is checked: 19 characters of date
    // and time and 6 of offset, as in 2026-12-22T10:15:03+01:00.
    ASSERT_EQ(t.size(), 25u) << t;
    EXPECT_EQ(t[10], 'T');
    EXPECT_TRUE(t[19] == '+' || t[19] == '-') << t;
    EXPECT_EQ(t[22], ':');
}

namespace {

// A recorder of each kind on a chart of its own, as two pages would have.
struct Station {
    // The order of the members matters: device is built from clock, and diagram is given the
    // address of surface, which outlives it by being declared first. A copied Station would have a
    // diagram that still points to the old surface.
    FakeClock clock{5000};
    Device device{clock};
    VoltageScale scale;
    RecordingSurface surface{400, 300};
    TDiagram diagram;
    StandInTimer timer;
    StandInSwitch startSwitch;
    Station() { diagram.SetCanvas(&surface); }
    // The first Paint works off what is still pending, and Clear then drops it from the log. The
    // calls returned thus come from a painting after Invalidate, however often the chart was
    // painted before.
    std::vector<RecordingSurface::Call> Repaint() {
        diagram.Paint();
        surface.Clear();
        diagram.Invalidate();
        diagram.Paint();
        return surface.calls;
    }
};

void ExpectSamePainting(const std::vector<RecordingSurface::Call>& a, const std::vector<RecordingSurface::Call>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].op, b[i].op) << i;
        EXPECT_EQ(a[i].x1, b[i].x1) << i;
        EXPECT_EQ(a[i].y1, b[i].y1) << i;
        EXPECT_EQ(a[i].x2, b[i].x2) << i;
        EXPECT_EQ(a[i].y2, b[i].y2) << i;
        EXPECT_EQ(a[i].pen, b[i].pen) << i;
        EXPECT_EQ(a[i].text, b[i].text) << i;
    }
}

// A recorder that records and one that opens its file, each on a chart of its own.
struct YtPair {
    Station rs, os;
    // Members are initialised in the order of their declaration, so this comma expression lays out
    // both diagrams before the recorders below are built on them. The true merely gives the member
    // a value.
    bool laidOut = (YtRecorder::ApplyLayout(rs.diagram), YtRecorder::ApplyLayout(os.diagram), true);
    YtRecorder recorded{rs.device, rs.clock, rs.scale, rs.diagram, rs.timer, rs.startSwitch};
    YtRecorder opened{os.device, os.clock, os.scale, os.diagram, os.timer, os.startSwitch};
};

// Tests take this pair and YtPair apart with structured bindings, which go by position: rs, os,
// laidOut, recorded, opened. A member added or moved here has to be followed there.
struct XyPair {
    Station rs, os;
    bool laidOut = (XyRecorder::ApplyLayout(rs.diagram), XyRecorder::ApplyLayout(os.diagram), true);
    XyRecorder recorded{rs.device, rs.scale, rs.diagram, rs.timer, rs.startSwitch, PlainNumbers};
    XyRecorder opened{os.device, os.scale, os.diagram, os.timer, os.startSwitch, PlainNumbers};
};

// Drives one sweep by hand: the switch handler passes the change to the recorder, then clock and
// Tick move on together until the timer is disabled. There is no limit on the ticks, so the
// recorder must end the sweep itself. The handler stays set after the return and refers to rec,
// which has to outlive later changes of the switch.
template <class Rec> void Sample(Station& s, Rec& rec, uint32_t stepMs) {
    s.startSwitch.onChange = [&] { rec.SwitchChanged(); };
    s.startSwitch.SetStateOn(true);
    while (s.timer.enabled) {
        s.clock.Advance(stepMs);
        rec.Tick();
    }
}

} // namespace

TEST(MeasurementFile, AYtSweepSavedAndOpenedIsTheSweepRecorded) {
    for (int channel : {YtRecorder::ChannelA, YtRecorder::ChannelAB}) {
        YtPair pair;
        auto& [rs, os, laidOut, recorded, opened] = pair;
        int tick = 0;
        // Input 1 climbs by 7 per read, wrapping at 256, and moves the counter on; input 2 falls
        // with the counter and leaves it alone. Swapped channels would therefore show.
        recorded.ReadAnalogInput = [&](int ch) { return ch == 1 ? (tick++ * 7) % 256 : ch == 2 ? 255 - tick % 256 : 9; };
        recorded.TimeytChange(0);
        recorded.ytchannel = channel;
        Sample(rs, recorded, 20);
        ASSERT_EQ(recorded.YtCount, 50);

        // Two decimals are enough to get the counts back: at 51 counts per volt one count is about
        // 0.0196 V, and rounding to 0.01 V moves a value by at most 0.005 V, about a quarter of a
        // count. Count 7 is 0.137 V, written as 0,14, which is 7.14 counts and so 7 again.
        const Result<Measurement> r = ReadMeasurement(MeasurementText(TakeMeasurement(recorded, rs.scale), ','));
        ASSERT_TRUE(r.ok()) << r.message();
        ShowMeasurement(*r, opened, os.scale);
        EXPECT_EQ(opened.TimeBaseEntry, 0);
        EXPECT_EQ(opened.ytchannel, channel);
        EXPECT_EQ(opened.YtCapacity, recorded.YtCapacity);
        ASSERT_EQ(opened.YtCount, recorded.YtCount);
        EXPECT_EQ(opened.TextLines(PlainNumbers), recorded.TextLines(PlainNumbers));
        for (int i = 0; i < recorded.YtCount; ++i) {
            EXPECT_EQ(opened.YtSamples[i].TimeMs, recorded.YtSamples[i].TimeMs);
            EXPECT_EQ(opened.YtSamples[i].A, recorded.YtSamples[i].A);
            // With channel A alone the file has no B column, so the B counts cannot come back.
            if (channel == YtRecorder::ChannelAB) {
                EXPECT_EQ(opened.YtSamples[i].B, recorded.YtSamples[i].B);
            }
        }
        ExpectSamePainting(os.Repaint(), rs.Repaint());
    }
}

TEST(MeasurementFile, XyAndBitRecordingsSavedAndOpenedAreTheRecordingsMade) {
    XyPair pair;
    auto& [rs, os, laidOut, recorded, opened] = pair;
    int tick = 0;
    recorded.ReadAnalogInput = [&](int ch) { return ch == 1 ? (tick * 13) % 256 : (tick++ * 5) % 200; };
    recorded.xytimeChange(3);
    rs.startSwitch.onChange = [&] { recorded.xyswitchOn(); };
    rs.startSwitch.SetStateOn(true);
    // The ticks are counted here, unlike in Sample, which waits for the timer to be disabled.
    for (int i = 0; i < 300; ++i) recorded.xytimerTimer();
    ASSERT_GT(recorded.XyCount, 100);
    Result<Measurement> r = ReadMeasurement(MeasurementText(TakeMeasurement(recorded, rs.scale), '.'));
    ASSERT_TRUE(r.ok()) << r.message();
    ShowMeasurement(*r, opened, os.scale);
    EXPECT_EQ(opened.xytime, 3);
    // The speed entry in the file must also reach the timer of the opening recorder; entry 3 means
    // 5000 ms.
    EXPECT_EQ(os.timer.interval, 5000);
    EXPECT_EQ(opened.TextLines(PlainNumbers), recorded.TextLines(PlainNumbers));
    ExpectSamePainting(os.Repaint(), rs.Repaint());

    Station bs, bo;
    BitRecorder::ApplyLayout(bs.diagram);
    BitRecorder::ApplyLayout(bo.diagram);
    BitRecorder bitRecorded(bs.device, bs.clock, bs.diagram, bs.timer, bs.startSwitch);
    BitRecorder bitOpened(bo.device, bo.clock, bo.diagram, bo.timer, bo.startSwitch);
    int n = 0;
    // 37 is odd, so the bytes repeat only after 256 reads and neighbouring samples differ.
    bitRecorded.ReadDigitalInputs = [&] { return (n++ * 37) % 256; };
    bitRecorded.timeddChange(1);
    Sample(bs, bitRecorded, 40);
    r = ReadMeasurement(MeasurementText(TakeMeasurement(bitRecorded), ','));
    ASSERT_TRUE(r.ok()) << r.message();
    ShowMeasurement(*r, bitOpened);
    EXPECT_EQ(bitOpened.TimeBaseEntry, 1);
    EXPECT_EQ(bitOpened.TextLines(PlainNumbers), bitRecorded.TextLines(PlainNumbers));
    ExpectSamePainting(bo.Repaint(), bs.Repaint());
}

// Samples from before a trigger are saved with negative times; opened, the time axis
// starts at their share of the sweep as it did while recording, and a file without any
// gives the recorder its own axis back.
TEST(MeasurementFile, AnOpenedTriggeredSweepKeepsItsLeadOnTheTimeAxis) {
    struct Case {
        int negatives;
        double xmin, xmax;
    };
    // With 50 samples to 1 s each stands for 0.02 s, so 10 negative ones put the start of the axis
    // at -0.2 and 9 at -0.18.
    for (const Case c : {Case{10, -0.2, 0.8}, Case{25, -0.5, 0.5}, Case{9, -0.18, 0.82}, Case{0, 0, 1}}) {
        Station s, b;
        YtRecorder::ApplyLayout(s.diagram);
        BitRecorder::ApplyLayout(b.diagram);
        YtRecorder yt(s.device, s.clock, s.scale, s.diagram, s.timer, s.startSwitch);
        BitRecorder bit(b.device, b.clock, b.diagram, b.timer, b.startSwitch);
        MeasurementHeader h = YtHeader();
        h.TimeBaseEntry = 0; // 1 s, 50 samples
        std::vector<MeasurementRow> rows;
        // The 3 ms keep the times off the grid: with 10 negatives they run from -0.197 to 0.783,
        // yet the axis must start at -0.2, so the earliest time cannot simply be taken over. The
        // input byte 1 is there for the bit recorder, which gets the same rows.
        for (int i = 0; i < 50; ++i) rows.push_back({(i - c.negatives) * 0.02 + 0.003, 1, 1, 1});
        // A triggered file first, so that the last case must also put the axis back.
        ShowMeasurement({h, {{false, {{-0.1, 1, 1, 1}, {0, 1, 1, 1}}}}}, yt, s.scale);
        ShowMeasurement({h, {{false, rows}}}, yt, s.scale);
        h.Recorder = RecorderKind::Bit;
        ShowMeasurement({h, {{false, {{-0.1, 1, 1, 1}, {0, 1, 1, 1}}}}}, bit);
        ShowMeasurement({h, {{false, rows}}}, bit);
        for (const TDiagram* d : {&s.diagram, &b.diagram}) {
            EXPECT_DOUBLE_EQ(d->Xmin(), c.xmin) << c.negatives;
            EXPECT_DOUBLE_EQ(d->Xmax(), c.xmax) << c.negatives;
        }
    }
}

TEST(MeasurementFile, VoltsBeyondTheRangeAreKeptAsTheRecorderDrawsItsLimits) {
    Station s;
    YtRecorder::ApplyLayout(s.diagram);
    YtRecorder rec(s.device, s.clock, s.scale, s.diagram, s.timer, s.startSwitch);
    MeasurementHeader h = YtHeader();
    // Volts times 51 are held within a byte: 7.5 V would be 382.5 and becomes 255, -1 V becomes 0,
    // 2 V is 102, and 5.1 V, at 260.1, is 255 again.
    ShowMeasurement({h, {{false, {{0, 7.5, -1, 0}, {0.02, 2, 5.1, 0}}}}}, rec, s.scale);
    ASSERT_EQ(rec.YtCount, 2);
    EXPECT_EQ(rec.YtSamples[0].A, 255);
    EXPECT_EQ(rec.YtSamples[0].B, 0);
    EXPECT_EQ(rec.YtSamples[1].A, 102);
    EXPECT_EQ(rec.YtSamples[1].B, 255);
}

namespace {

// A recording with the two references kept before it, as the window saves it.
template <class Rec> Measurement WithReferences(const Rec& rec, const VoltageScale& scale) {
    // The recording comes first and its references are appended, so they take the block numbers
    // after it.
    Measurement m = TakeMeasurement(rec, scale);
    for (MeasurementBlock& b : ReferenceBlocks(rec, scale)) m.Blocks.push_back(std::move(b));
    return m;
}

template <class S> void ExpectSameReferences(const References<S>& got, const References<S>& want) {
    ASSERT_EQ(got.All().size(), want.All().size());
    for (size_t r = 0; r < want.All().size(); ++r) {
        ASSERT_EQ(got.All()[r].size(), want.All()[r].size()) << "reference " << r;
        for (size_t i = 0; i < want.All()[r].size(); ++i) {
            EXPECT_EQ(got.All()[r][i].A, want.All()[r][i].A) << r << "/" << i;
            EXPECT_EQ(got.All()[r][i].B, want.All()[r][i].B) << r << "/" << i;
            // The branch is compiled only for sample types that have a TimeMs, so one helper
            // serves both kinds of references.
            if constexpr (requires { want.All()[r][i].TimeMs; }) {
                EXPECT_EQ(got.All()[r][i].TimeMs, want.All()[r][i].TimeMs) << r << "/" << i;
            }
        }
    }
}

} // namespace

// Opens what the recorder saves with its references and expects it as it was recorded.
template <class Pair> void ExpectOpenedAsRecorded(Pair& p, char decimal) {
    const Result<Measurement> r = ReadMeasurement(MeasurementText(WithReferences(p.recorded, p.rs.scale), decimal));
    ASSERT_TRUE(r.ok()) << r.message();
    ShowMeasurement(*r, p.opened, p.os.scale);
    ExpectSameReferences(p.opened.Refs, p.recorded.Refs);
    EXPECT_EQ(p.opened.TextLines(PlainNumbers), p.recorded.TextLines(PlainNumbers));
    ExpectSamePainting(p.os.Repaint(), p.rs.Repaint());
}

TEST(MeasurementFile, YtReferencesSavedAndOpenedAreDrawnAsBefore) {
    YtPair pair;
    auto& [rs, os, laidOut, recorded, opened] = pair;
    int tick = 0, run = 0;
    recorded.ReadAnalogInput = [&](int ch) { return ch == 1 ? (tick++ * (3 + run)) % 256 : 40 * run + 10; };
    recorded.TimeytChange(0);
    // The loop counts in the outer run because the input lambda has captured it: A climbs by 3, 4
    // and 5 counts per read and B stands at 10, 50 and 90. Two sweeps are kept as references; the
    // third stays the current recording.
    for (run = 0; run < 3; ++run) {
        Sample(rs, recorded, 20 + 10 * run); // sweeps of different lengths
        rs.startSwitch.SetStateOn(false);
        if (run < 2) recorded.KeepReference();
    }
    ASSERT_EQ(recorded.Refs.All().size(), 2u);
    ASSERT_NE(recorded.Refs.All()[0].size(), recorded.Refs.All()[1].size());

    const std::string text = MeasurementText(WithReferences(recorded, rs.scale), ',');
    EXPECT_NE(text.find("\r\n\r\n# Durchlauf: 2\r\n# Vergleich\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n# Durchlauf: 3\r\n# Vergleich\r\n"), std::string::npos);
    ExpectOpenedAsRecorded(pair, ',');
}

TEST(MeasurementFile, XyReferencesSavedAndOpenedAreDrawnAsBefore) {
    XyPair pair;
    auto& [rs, os, laidOut, recorded, opened] = pair;
    int tick = 0, run = 0;
    recorded.ReadAnalogInput = [&](int ch) { return ch == 1 ? (tick * (7 + run)) % 256 : (tick++ * 5 + 50 * run) % 200; };
    rs.startSwitch.onChange = [&] {
        // Off is passed over, or each SetStateOn(false) below would call xyswitchOn as well.
        if (rs.startSwitch.state) recorded.xyswitchOn();
    };
    for (run = 0; run < 3; ++run) {
        rs.startSwitch.SetStateOn(true);
        for (int i = 0; i < 40 + 20 * run; ++i) recorded.xytimerTimer();
        rs.startSwitch.SetStateOn(false);
        if (run < 2) recorded.KeepReference();
    }
    ASSERT_EQ(recorded.Refs.All().size(), 2u);

    const Result<Measurement> r = ReadMeasurement(MeasurementText(WithReferences(recorded, rs.scale), '.'));
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(r->Blocks.size(), 3u);
    EXPECT_EQ(ShownBlock(*r), &r->Blocks[0]);
    ExpectOpenedAsRecorded(pair, '.');
}

TEST(MeasurementFile, AFileWithoutReferencesLeavesThoseKeptAndWithMoreThanFiveOpensTheLastFive) {
    Station s;
    YtRecorder::ApplyLayout(s.diagram);
    YtRecorder rec(s.device, s.clock, s.scale, s.diagram, s.timer, s.startSwitch);
    EXPECT_TRUE(ReferenceBlocks(rec, s.scale).empty());
    const MeasurementHeader h = YtHeader();
    // Two samples here and one in the next file, so the size 2 checked below tells that the
    // reference is still the one kept from this recording.
    ShowMeasurement({h, {{false, {{0, 1, 1, 0}, {0.02, 2, 2, 0}}}}}, rec, s.scale);
    rec.KeepReference();
    ShowMeasurement({h, {{false, {{0, 3, 3, 0}}}}}, rec, s.scale);
    ASSERT_EQ(rec.Refs.All().size(), 1u);
    EXPECT_EQ(rec.Refs.All()[0].size(), 2u);

    // References 1..7 of one sample each, of 0.5 V .. 3.5 V on A.
    Measurement seven{h, {{false, {{0, 4, 4, 0}}}}};
    for (int n = 1; n <= 7; ++n) seven.Blocks.push_back({true, {{0, n * 0.5, 0, 0}}});
    const Result<Measurement> r = ReadMeasurement(MeasurementText(seven, ','));
    ASSERT_TRUE(r.ok()) << r.message();
    ShowMeasurement(*r, rec, s.scale);
    ASSERT_EQ(rec.Refs.All().size(), size_t(References<YtSample>::Max));
    // Of references 1 to 7 the last five are 3 to 7, hence 3 + i: the first left has 1.5 V and the
    // last 3.5 V. The one kept by hand before has given way too.
    for (int i = 0; i < References<YtSample>::Max; ++i)
        EXPECT_EQ(rec.Refs.All()[size_t(i)][0].A, std::lround((3 + i) * 0.5 * s.scale.CountsPerVolt)) << i;
}

/*
 * Checks the board that collects the state of the program and hands each viewer only what is new
 * to it. Setters change the board; UpdateFor compares it with the viewer's own Seen, returns the
 * changed parts as one JSON text and moves Seen forward, so an empty text means there is nothing
 * to send. Recordings and measurements are told apart by a counting id, samples by their position
 * within the recording. The expected texts are compared whole, so the order of the keys counts
 * too. The last tests cover the writing of strings and numbers and the status line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "classview/view_board.h"
#include "classview/status_text.h"
#include "classview/view_message.h"

namespace kelvara {
namespace {

// The value sent as cpv is not set here; the expected texts show it as 51 whatever the inputs are.
ViewInputs Inputs(int a, int b, int in, int out) {
    ViewInputs i;
    i.analogA = a;
    i.analogB = b;
    i.inputs = in;
    i.outputs = out;
    i.hardware = "Hardware: SIOS an Com1.";
    return i;
}

ViewRecording YtTenSeconds() {
    ViewRecording r;
    r.kind = ViewRecorder::Yt;
    r.timeBase = " 10 Sekunden";
    r.channel = "A/B-Eingang";
    return r;
}

TEST(ViewBoard, GivesANewViewerEverythingAtOnce) {
    ViewBoard board;
    board.SetInputs(Inputs(171, 80, 129, 5));
    // A fresh Seen must differ from every state of the board, even the untouched one: recording 0,
    // running false and measurement 0 are sent as well.
    ViewBoard::Seen seen;
    EXPECT_EQ(board.UpdateFor(seen, 100),
              "{\"inputs\":{\"a\":171,\"b\":80,\"in\":129,\"out\":5,\"cpv\":51,\"hw\":\"Hardware: SIOS an Com1.\"},"
              "\"recording\":{\"id\":0,\"kind\":\"none\",\"timeBase\":\"\",\"channel\":\"\",\"xMin\":0,\"xMax\":10,"
              "\"yMax\":5},\"running\":false,\"measurement\":{\"id\":0,\"name\":\"\"}}");
}

TEST(ViewBoard, SendsNothingWhenNothingChanged) {
    ViewBoard board;
    board.SetInputs(Inputs(1, 2, 3, 4));
    ViewBoard::Seen seen;
    ASSERT_FALSE(board.UpdateFor(seen, 100).empty());
    EXPECT_EQ(board.UpdateFor(seen, 100), "");
    // Setting equal values must not count as a change, or each poll would send a message to every
    // viewer.
    board.SetInputs(Inputs(1, 2, 3, 4)); // the poll reads the same again
    EXPECT_EQ(board.UpdateFor(seen, 100), "");
    board.SetInputs(Inputs(1, 2, 3, 6));
    EXPECT_EQ(board.UpdateFor(seen, 100),
              "{\"inputs\":{\"a\":1,\"b\":2,\"in\":3,\"out\":6,\"cpv\":51,\"hw\":\"Hardware: SIOS an Com1.\"}}");
}

TEST(ViewBoard, SendsTheSamplesAsTheyGrowInPiecesOfTheLimit) {
    ViewBoard board;
    ViewBoard::Seen seen;
    // Takes the first full message out of the way, so that the texts below hold only what the
    // recording adds.
    board.UpdateFor(seen, 2);
    board.StartRecording(YtTenSeconds());
    for (int i = 0; i < 5; ++i) board.AddSample({i * 20, 100 + i, 50});
    // Five samples at a limit of 2 come as 2, 2 and 1. "from" is the index of the first sample in
    // the message, so 0, 2 and 4, and a viewer can tell where each piece belongs.
    EXPECT_EQ(board.UpdateFor(seen, 2),
              "{\"recording\":{\"id\":1,\"kind\":\"yt\",\"timeBase\":\" 10 Sekunden\",\"channel\":\"A/B-Eingang\","
              "\"xMin\":0,\"xMax\":10,\"yMax\":5},\"running\":true,"
              "\"samples\":{\"from\":0,\"data\":[[0,100,50],[20,101,50]]}}");
    EXPECT_EQ(board.UpdateFor(seen, 2), "{\"samples\":{\"from\":2,\"data\":[[40,102,50],[60,103,50]]}}");
    EXPECT_EQ(board.UpdateFor(seen, 2), "{\"samples\":{\"from\":4,\"data\":[[80,104,50]]}}");
    EXPECT_EQ(board.UpdateFor(seen, 2), "");
    board.SetRunning(false);
    EXPECT_EQ(board.UpdateFor(seen, 2), "{\"running\":false}");
}

TEST(ViewBoard, StartsAgainAtTheFirstSampleOfANewRecording) {
    ViewBoard board;
    ViewBoard::Seen seen;
    board.StartRecording(YtTenSeconds());
    board.AddSample({0, 1, 1});
    board.AddSample({20, 2, 2});
    // The viewer now stands at position 2 of recording 1.
    board.UpdateFor(seen, 100);
    ViewRecording xy;
    xy.kind = ViewRecorder::Xy;
    xy.timeBase = "Schnell";
    board.StartRecording(xy);
    // The new recording has just one sample. Were the position not set back to 0, the viewer would
    // stand behind it and not get it.
    board.AddSample({0, 7, 8});
    // There is no "running" here: the viewer already knows it as true from the first recording.
    EXPECT_EQ(board.UpdateFor(seen, 100),
              "{\"recording\":{\"id\":2,\"kind\":\"xy\",\"timeBase\":\"Schnell\",\"channel\":\"\",\"xMin\":0,"
              "\"xMax\":10,\"yMax\":5},\"samples\":{\"from\":0,\"data\":[[0,7,8]]}}");
}

TEST(ViewBoard, KeepsNoSampleOutsideARecording) {
    ViewBoard board;
    // Without StartRecording there is no recording that the sample could belong to, so it is
    // dropped.
    board.AddSample({0, 1, 1});
    ViewBoard::Seen seen;
    EXPECT_EQ(board.UpdateFor(seen, 100).find("samples"), std::string::npos);
}

TEST(ViewBoard, TellsEachViewerOfTheMeasurementOnce) {
    ViewBoard board;
    ViewBoard::Seen first, second;
    // Only first is brought up to date before the measurement; second stays fresh and must still
    // learn of it in its first message.
    board.UpdateFor(first, 100);
    board.SetMeasurement("TY-Schreiber 2027-01-01 10-15.csv", "# Turbo Kelvara 2000 Messung\r\n");
    EXPECT_EQ(board.UpdateFor(first, 100), "{\"measurement\":{\"id\":1,\"name\":\"TY-Schreiber 2027-01-01 10-15.csv\"}}");
    EXPECT_EQ(board.UpdateFor(first, 100), "");
    EXPECT_NE(board.UpdateFor(second, 100).find("\"measurement\":{\"id\":1,"), std::string::npos);
    std::string name, text;
    // The messages carry only id and name; the text itself is fetched from the board.
    board.Measurement(name, text);
    EXPECT_EQ(text, "# Turbo Kelvara 2000 Messung\r\n");
}

TEST(ViewMessage, EscapesWhatWouldBreakTheStringOrThePage) {
    struct Row {
        std::string in, out;
    };
    const Row rows[] = {{"Zelle an Com1.", "\"Zelle an Com1.\""},
                        {"a\"b\\c", "\"a\\\"b\\\\c\""},
                        {"</script>", "\"\\u003c/script>\""},
                        {std::string("x\r\n\x01\x7f"), "\"x\\u000d\\u000a\\u0001\\u007f\""},
                        {"Eingänge", "\"Eingänge\""}};
    for (const Row& r : rows) {
        std::string out;
        AppendJsonString(out, r.in);
        EXPECT_EQ(out, r.out);
    }
}

TEST(ViewMessage, WritesNumbersWithAPointAndNoNaN) {
    std::string out;
    AppendJsonNumber(out, 102.0);
    out += ' ';
    AppendJsonNumber(out, 2.5);
    out += ' ';
    // JSON has no NaN, so a 0 is written to keep the message readable for the browser.
    AppendJsonNumber(out, std::numeric_limits<double>::quiet_NaN());
    out += ' ';
    AppendJsonNumber(out, -1500LL);
    EXPECT_EQ(out, "102 2.5 0 -1500");
}

TEST(ClassViewStatus, EndsTheStatusLineWithTheViewersConnected) {
    // The three bytes are the UTF-8 form of the en dash, written out so that the test does not
    // depend on the encoding of the source.
    EXPECT_EQ("Hardware: Keine, Simulation" + ClassViewStatusSuffix(3),
              "Hardware: Keine, Simulation \xE2\x80\x93 Klassenansicht: 3 verbunden");
    EXPECT_EQ(ClassViewStatusSuffix(0), " \xE2\x80\x93 Klassenansicht: 0 verbunden");
}

} // namespace
} // namespace kelvara

/*
 * Writes text pieces through LineOutput into a sink that fails at a chosen byte, and checks that a
 * piece arrives whole or not at all. The stream buffer is tested on top of it, where only finished
 * lines are passed on.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "common/line_output.h"
#include "doubles/faulty_sink.h"

using namespace kelvara;
using kelvara::test::FaultySink;

TEST(LineOutput, AFailedWriteLeavesThePiecesWrittenWholeAndNothingAfter) {
    // The pieces cover bytes 0 to 4, 5 to 9 and 10 to 23. With failAt 12 the third piece gets two
    // bytes in, which are cut back to leave 10; with 23 it lacks just its last byte and is still
    // removed whole.
    const struct {
        const char* name;
        uint64_t failAt;
        const char* kept;
        int lines;
        int error;
    } cases[] = {
        {"no fault", UINT64_MAX, "eins\nzwei\ndrei\nund vier\n", 4, 0},
        {"fault in the first piece", 3, "", 0, ENOSPC},
        {"fault on a piece's first byte", 5, "eins\n", 1, ENOSPC},
        {"fault inside a piece of two lines", 12, "eins\nzwei\n", 2, ENOSPC},
        {"fault on the last piece's last byte", 23, "eins\nzwei\n", 2, ENOSPC},
    };
    for (const auto& c : cases) {
        FaultySink sink;
        sink.failAt = c.failAt;
        LineOutput out(sink);
        out.Write("eins\n");
        out.Write("zwei\n");
        out.Write("drei\nund vier\n");
        EXPECT_EQ(sink.bytes, c.kept) << c.name;
        EXPECT_EQ(out.Lines(), c.lines) << c.name;
        EXPECT_EQ(out.Error(), c.error) << c.name;
        EXPECT_EQ(out.Close(), c.error == 0) << c.name;
    }
}

TEST(LineOutput, NothingIsWrittenAfterTheFirstFailure) {
    FaultySink sink;
    // The sink takes "zu l" as a short write without an error; EFBIG comes only from the call for
    // the rest.
    sink.failAt = 4;
    sink.error = EFBIG;
    LineOutput out(sink);
    EXPECT_FALSE(out.Write("zu lang\n"));
    const int writes = sink.writes;
    sink.failAt = UINT64_MAX; // room again: still nothing more
    EXPECT_FALSE(out.Write("kurz\n"));
    EXPECT_EQ(sink.writes, writes);
    EXPECT_EQ(sink.bytes, "");
    EXPECT_EQ(out.Error(), EFBIG);
}

TEST(LineOutput, AFailedCloseIsAFailure) {
    FaultySink sink;
    sink.closeError = EIO;
    LineOutput out(sink);
    EXPECT_TRUE(out.Write("alles da\n"));
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(out.Error(), EIO);
}

TEST(LineStreamBuffer, AFlushWritesTheCompleteLinesAsOnePieceAndAFailureSetsTheStreamBad) {
    FaultySink sink;
    // The header lines fill 15 bytes. The finished third line needs 13 more but finds room for 5,
    // so it is cut back to 15.
    sink.failAt = 20;
    LineOutput out(sink);
    LineStreamBuffer buffer(out);
    std::ostream stream(&buffer);
    stream << "Kopf\r\n" << "Spalten\r\n" << "halb";
    stream.flush();
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(sink.bytes, "Kopf\r\nSpalten\r\n"); // the cut line waits for its end
    stream << "e Zeile\r\n";
    stream.flush();
    EXPECT_FALSE(stream.good());
    EXPECT_EQ(sink.bytes, "Kopf\r\nSpalten\r\n");
    EXPECT_EQ(out.Lines(), 2);
}

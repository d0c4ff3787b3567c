/*
 * Feeds raw HTTP bytes to a gate that knows the code and checks its verdict: pass, refuse with a
 * status, or pending while the request is incomplete. One table of requests runs through two
 * tests, once in one piece and once byte by byte, because a socket may split the data anywhere.
 * The single tests below cover what a gate remembers between calls: several requests on one
 * connection, and the end of its work after a refusal or an upgrade. The limits and the answer
 * texts are checked last.
 */
#include <gtest/gtest.h>

#include <string>

#include "classview/request_gate.h"

namespace kelvara {
namespace {

const std::string kCode = "042917";

// Each header in headers must bring its own line end; the last "\r\n" here is the empty line that
// closes the head.
std::string Get(const std::string& target, const std::string& headers = "Host: x\r\n") {
    return "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}

struct Case {
    const char* what;
    std::string bytes;
    GateVerdict::Kind kind;
    int status;
    // Set in the table for the 403 rows alone, those where the code is missing or wrong; errors of
    // form, path or size carry no delay.
    bool delay;
};

class RequestGateCases : public ::testing::TestWithParam<Case> {};

TEST_P(RequestGateCases, JudgesTheRequestInOnePiece) {
    const Case& c = GetParam();
    RequestGate gate(kCode);
    const GateVerdict v = gate.Feed(c.bytes);
    EXPECT_EQ(v.kind, c.kind) << c.what;
    EXPECT_EQ(v.status, c.status) << c.what;
    EXPECT_EQ(v.delay, c.delay) << c.what;
}

TEST_P(RequestGateCases, JudgesTheSameWhenTheBytesComeOneByOne) {
    const Case& c = GetParam();
    RequestGate gate(kCode);
    GateVerdict v;
    for (const char ch : c.bytes) {
        // Built as a string of length 1, so that the zero bytes of the row without HTTP are fed
        // too and do not end the text.
        v = gate.Feed(std::string(1, ch));
        // A refusal is final and may come before the last byte, as for the long URL; feeding on
        // could replace the verdict to be compared.
        if (v.kind == GateVerdict::Kind::Refuse) break;
    }
    // For a request that passes, the last byte fed is the one that ends its head, so v is the
    // verdict on the whole request.
    EXPECT_EQ(v.kind, c.kind) << c.what;
    EXPECT_EQ(v.status, c.status) << c.what;
}

// Repeats the Host line because these headers replace the default ones of Get.
const std::string kUpgrade = "Host: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
using K = GateVerdict::Kind;

// Several rows fix the order of the checks. PUT without a code gets 405 and the favicon without a
// code 404, so method and path are judged before the code. Rows that never end, such as forty
// letters without a space or an endless URL, must be refused and not left pending, or a connection
// could make the gate collect bytes without limit. Only a request that is still well formed and
// within the limits stays pending.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestGateCases,
    ::testing::Values(
        Case{"the page with the code", Get("/?code=042917"), K::Pass, 0, false},
        Case{"the code among other parameters", Get("/?x=1&code=042917&y"), K::Pass, 0, false},
        Case{"the measurement with the code", Get("/messung.csv?code=042917"), K::Pass, 0, false},
        Case{"the WebSocket with the code", Get("/ws?code=042917", kUpgrade), K::Pass, 0, false},
        Case{"no code", Get("/"), K::Refuse, 403, true},
        Case{"an empty code", Get("/?code="), K::Refuse, 403, true},
        Case{"a wrong code", Get("/?code=042918"), K::Refuse, 403, true},
        Case{"the code with one digit more", Get("/?code=0429170"), K::Refuse, 403, true},
        Case{"the code's start only", Get("/?code=04291"), K::Refuse, 403, true},
        Case{"the WebSocket with a wrong code", Get("/ws?code=111111", kUpgrade), K::Refuse, 403, true},
        Case{"a file from disk", Get("/../../etc/passwd?code=042917"), K::Refuse, 404, false},
        Case{"a directory listing", Get("/page/?code=042917"), K::Refuse, 404, false},
        Case{"the favicon", Get("/favicon.ico"), K::Refuse, 404, false},
        Case{"POST", "POST /?code=042917 HTTP/1.1\r\nContent-Length: 1\r\n\r\nx", K::Refuse, 405, false},
        Case{"PUT", "PUT /ws HTTP/1.1\r\n\r\n", K::Refuse, 405, false},
        Case{"HEAD", "HEAD /?code=042917 HTTP/1.1\r\n\r\n", K::Refuse, 405, false},
        Case{"lower-case method", "get / HTTP/1.1\r\n\r\n", K::Refuse, 400, false},
        Case{"bytes that are no HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00", 7), K::Refuse, 400, false},
        Case{"a line end first", "\r\nGET / HTTP/1.1\r\n\r\n", K::Refuse, 400, false},
        Case{"a method without end", std::string(40, 'G'), K::Refuse, 400, false},
        Case{"an unknown version", "GET /?code=042917 HTTP/2.0\r\n\r\n", K::Refuse, 400, false},
        Case{"a target without slash", "GET http://x/?code=042917 HTTP/1.1\r\n\r\n", K::Refuse, 400, false},
        Case{"a control byte in the target", Get(std::string("/?code=042917\x01")), K::Refuse, 400, false},
        Case{"a header without colon", Get("/?code=042917", "Host x\r\n"), K::Refuse, 400, false},
        Case{"a folded header", Get("/?code=042917", "Host: x\r\n y\r\n"), K::Refuse, 400, false},
        Case{"a body on a GET", Get("/?code=042917", "Content-Length: 5\r\n"), K::Refuse, 413, false},
        Case{"a chunked body", Get("/?code=042917", "Transfer-Encoding: chunked\r\n"), K::Refuse, 413, false},
        Case{"the WebSocket path without upgrade", Get("/ws?code=042917"), K::Refuse, 400, false},
        Case{"an upgrade of the page", Get("/?code=042917", kUpgrade), K::Refuse, 400, false},
        Case{"an upgrade to something else", Get("/ws?code=042917", "Upgrade: h2c\r\n"), K::Refuse, 400, false},
        Case{"a long URL", Get("/?code=042917&" + std::string(3000, 'a')), K::Refuse, 414, false},
        Case{"a long URL not yet ended", "GET /?" + std::string(3000, 'a'), K::Refuse, 414, false},
        Case{"oversized headers", Get("/?code=042917", "X: " + std::string(9000, 'b') + "\r\n"), K::Refuse, 431, false},
        Case{"many headers not yet ended", "GET / HTTP/1.1\r\n" + std::string(9000, 'c'), K::Refuse, 431, false},
        Case{"half a request", "GET /?code=042917 HTTP/1.1\r\nHost:", K::Pending, 0, false}));

TEST(RequestGate, LooksAtEachRequestOfAKeptAliveConnection) {
    RequestGate gate(kCode);
    // Two whole requests in one piece: the verdict covers both, and the gate stays open for the
    // next.
    EXPECT_EQ(gate.Feed(Get("/?code=042917") + Get("/messung.csv?code=042917")).kind, K::Pass);
    EXPECT_EQ(gate.Feed(Get("/?code=999999")).status, 403);
    // A refusal ends the gate's work on this connection, even after requests that passed.
    EXPECT_TRUE(gate.Done());
}

TEST(RequestGate, RefusesAPipelineWithOneBadRequest) {
    RequestGate gate(kCode);
    // The good first request must not hide the second; one refusal decides for the whole piece.
    EXPECT_EQ(gate.Feed(Get("/?code=042917") + Get("/?code=000000")).kind, K::Refuse);
}

TEST(RequestGate, HasNothingMoreToSayAfterTheWebSocket) {
    RequestGate gate(kCode);
    // The bytes behind the upgrade's head are already WebSocket frames. Read as HTTP they would be
    // refused, so the gate must stop at the end of the head.
    const GateVerdict v = gate.Feed(Get("/ws?code=042917", kUpgrade) + "\x81\x85 frame bytes");
    EXPECT_TRUE(v.upgrade);
    EXPECT_EQ(v.path, GatePath::Socket);
    EXPECT_TRUE(gate.Done());
    // The same POST would get 405 from a fresh gate; a gate that is done no longer judges.
    EXPECT_EQ(gate.Feed("POST / HTTP/1.1\r\n\r\n").kind, K::Pending);
}

TEST(RequestGate, TakesTheLimitsItIsGiven) {
    GateLimits small;
    // The plain request line has 26 characters and its whole head 39, so it passes. With "&" and
    // 30 letters the line grows to 57, above 40. With the long X header the line stays at 26 but
    // the head reaches 95, above 80, which gives 431 and not 414.
    small.maxRequestLine = 40;
    small.maxHead = 80;
    EXPECT_EQ(RequestGate(kCode, small).Feed(Get("/?code=042917&" + std::string(30, 'a'))).status, 414);
    EXPECT_EQ(RequestGate(kCode, small).Feed(Get("/?code=042917", "X: " + std::string(60, 'b') + "\r\n")).status, 431);
    EXPECT_EQ(RequestGate(kCode, small).Feed(Get("/?code=042917")).kind, K::Pass);
}

TEST(RequestGate, AnswersInGermanWithTheStandardReason) {
    EXPECT_STREQ(GateReason(403), "Forbidden");
    EXPECT_STREQ(GateText(403), "Falscher oder fehlender Code.");
    EXPECT_STREQ(GateReason(431), "Request Header Fields Too Large");
    EXPECT_STREQ(GateText(503), "Zu viele Zuschauer.");
}

} // namespace
} // namespace kelvara

/*
 * Runs a ClassView on the loopback address inside the test process and speaks to it as browsers,
 * viewers and misbehaving clients would. The tests change the shared ViewBoard and wait for the
 * change to reach connected viewers as JSON text. Before each test a new view is started, and its
 * port and join code are kept for the requests. Tests of a limit start a second view with a small
 * value and check that one client is cut off while the others are served on. The last tests cover
 * stopping, the bound address and the QR code.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <memory>
#include <vector>

#include "classview/class_view.h"
#include "classview/qr_code.h"
#include "classview/view_board.h"
#include "classview/view_client.h"

using namespace kelvara;
using kelvara::test::Exchange;
using kelvara::test::Get;
using kelvara::test::HttpReply;
using kelvara::test::UpgradeRequest;
using kelvara::test::Viewer;

namespace {

// The inodes of the TCP sockets this process listens on, from /proc.
QSet<QString> ListeningSocketsOfThisProcess() {
    // Each open socket appears in /proc/self/fd as a link to a name such as socket:[12345], where
    // the number is the inode. Qt may put a directory in front of that target, so the match looks
    // at the file name alone.
    QSet<QString> mine;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget().isEmpty() ? QFile::symLinkTarget(fd.filePath()) : fd.symLinkTarget();
        const QRegularExpressionMatch m = QRegularExpression("socket:\\[(\\d+)\\]").match(QFileInfo(target).fileName());
        if (m.hasMatch()) mine << m.captured(1);
    }
    QSet<QString> listening;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(table);
        if (!f.open(QIODevice::ReadOnly)) continue;
        // The first line holds the column headings.
        f.readLine();
        while (!f.atEnd()) {
            const QStringList fields = QString::fromLatin1(f.readLine()).simplified().split(' ');
            // Column 3 is the state, where 0A means listening, and column 9 the inode. The tables
            // list sockets of other processes too, hence the comparison with our own.
            if (fields.size() > 9 && fields[3] == "0A" && mine.contains(fields[9])) listening << fields[9];
        }
    }
    return listening;
}

ViewRecording XyRecording() {
    ViewRecording r;
    r.kind = ViewRecorder::Xy;
    r.timeBase = "Sehr Schnell";
    return r;
}

// A part may sit in any message received so far, so callers need values that no earlier message
// contained.
bool Contains(const QStringList& messages, const QString& part) {
    for (const QString& m : messages)
        if (m.contains(part)) return true;
    return false;
}

} // namespace

class ClassViewServerTest : public QObject {
    Q_OBJECT

    ViewBoard board;
    // Declared after the board, so it is destroyed before the board that it was given.
    std::unique_ptr<ClassView> view;
    quint16 port = 0;
    QByteArray code;

    // Port 0 asks the system for a free port, so the new view can start while the previous one
    // still listens. A test that calls this has to use port and code afterwards, since both change
    // with the view.
    void StartWith(ClassViewLimits limits) {
        view = std::make_unique<ClassView>(board, limits);
        QVERIFY2(view->Start("127.0.0.1", 0).ok(), "the view starts on the loopback address");
        port = static_cast<quint16>(view->Port());
        code = QByteArray::fromStdString(view->Code());
    }

private slots:
    // Runs before each test function, while the board is the same object throughout: what one test
    // puts on it is still there for the next. The short pause before refusals keeps the tests with
    // wrong codes quick.
    void init() {
        ViewInputs i;
        i.analogA = 171;
        i.analogB = 80;
        i.inputs = 129;
        i.outputs = 5;
        i.hardware = "Hardware: Keine, Simulation";
        board.SetInputs(i);
        ClassViewLimits limits;
        limits.refuseDelayMs = 50;
        StartWith(limits);
    }
    void cleanup() { view.reset(); }

    void isOffUntilStartedAndOffAgainWhenStopped() {
        // The view from init() listens as well and would be counted below.
        view.reset();
        ClassView never(board);
        QVERIFY(!never.Running());
        QCOMPARE(ListeningSocketsOfThisProcess().size(), 0);
        QVERIFY(never.Start("127.0.0.1", 0).ok());
        QCOMPARE(ListeningSocketsOfThisProcess().size(), 1);
        never.Stop();
        QCOMPARE(ListeningSocketsOfThisProcess().size(), 0);
    }

    void makesANewJoinCodeAtEachStart() {
        // One code from init() and five more from restarts make six. Four different ones are
        // enough, as random codes may repeat by chance.
        QSet<std::string> codes{view->Code()};
        for (int i = 0; i < 5; ++i) {
            QVERIFY(view->Start("127.0.0.1", 0).ok());
            codes << view->Code();
        }
        QVERIFY(codes.size() >= 4);
        QCOMPARE(view->Url(), "http://127.0.0.1:" + std::to_string(view->Port()) + "/?code=" + view->Code());
    }

    void servesOneSelfContainedPageWithTheCode() {
        // The policy header forbids loading from other places by default; the checks on the body
        // make sure that the page does not even ask.
        const HttpReply r = Get(port, "/?code=" + code);
        QCOMPARE(r.status, 200);
        QVERIFY(r.head.contains("Content-Type: text/html; charset=utf-8"));
        QVERIFY(r.head.contains("Content-Security-Policy: default-src 'none'"));
        QVERIFY(r.head.contains("Referrer-Policy: no-referrer"));
        QVERIFY(r.body.contains("Messung herunterladen"));
        QVERIFY(r.body.contains("<script>"));
        // Nothing is fetched from elsewhere: no script, style or picture by address.
        QVERIFY(!r.body.contains(" src="));
        QVERIFY(!r.body.contains("<link"));
        QVERIFY(!r.body.contains("@import"));
    }

    void refusesWhatItDoesNotServe_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // The host part ends after its own line end, so a row adds one more to finish the head, or
        // puts further headers in front of it.
        const QByteArray host = " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        QTest::newRow("no code") << QByteArray("GET /" + host + "\r\n") << 403;
        QTest::newRow("wrong code") << QByteArray("GET /?code=1234567" + host + "\r\n") << 403;
        QTest::newRow("a file from disk") << QByteArray("GET /etc/passwd" + host + "\r\n") << 404;
        QTest::newRow("a directory") << QByteArray("GET /page/" + host + "\r\n") << 404;
        QTest::newRow("POST") << QByteArray("POST /?code=1" + host + "Content-Length: 2\r\n\r\nab") << 405;
        QTest::newRow("a long URL") << QByteArray("GET /?code=1&" + QByteArray(5000, 'x') + host + "\r\n") << 414;
        QTest::newRow("oversized headers")
            << QByteArray("GET /" + host + "Cookie: " + QByteArray(20000, 'y') + "\r\n\r\n") << 431;
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("non-HTTP bytes") << QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03", 11) << 400;
        QTest::newRow("the WebSocket with a wrong code") << UpgradeRequest("/ws?code=000000x") << 403;
    }
    void refusesWhatItDoesNotServe() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        // This viewer is connected before the bad request goes out, so the test can tell whether
        // the refusal disturbs connections that already exist.
        Viewer watching(port, QString::fromLatin1(code));
        QTRY_VERIFY(watching.connected);
        const HttpReply r = Exchange(port, request);
        QCOMPARE(r.status, status);
        QVERIFY(r.closed);
        // The others are served on.
        QCOMPARE(Get(port, "/?code=" + code).status, 200);
        // The first two numbers are the analog inputs, sent as "a" and "b". They differ from
        // init()'s 171 and 80, so a message from before cannot satisfy the check.
        board.SetInputs({1, 2, 3, 4, 51.0, "Hardware: Keine, Simulation"});
        QTRY_VERIFY(Contains(watching.messages, "\"a\":1,\"b\":2"));
    }

    void answersAWrongCodeOnlyAfterAPause() {
        ClassViewLimits slow;
        // Three seconds leave time for a complete request with the right code in between. With the
        // 50 ms from init() the refusal could arrive first and the check for 0 bytes would fail.
        slow.refuseDelayMs = 3000;
        StartWith(slow);
        QTcpSocket guessing;
        guessing.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(guessing.waitForConnected(5000));
        guessing.write("GET /?code=000000 HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(Get(port, "/?code=" + code).status, 200);
        QCOMPARE(guessing.bytesAvailable(), 0); // the right code was served while the wrong one waits
        // A socket that was closed after the reply still holds the bytes it received, so either
        // sign ends the wait and the text can be read next.
        QTRY_VERIFY_WITH_TIMEOUT(guessing.bytesAvailable() > 0 || guessing.state() != QAbstractSocket::ConnectedState, 10000);
        QVERIFY(guessing.readAll().startsWith("HTTP/1.1 403 Forbidden"));
    }

    void downloadsTheLastFinishedMeasurement() {
        // This needs a board without a measurement. No test that runs earlier may call
        // SetMeasurement, as the board outlives the single test.
        QCOMPARE(Get(port, "/messung.csv?code=" + code).status, 404);
        const std::string text = "# Turbo Kelvara 2000 Messung\r\n# Schreiber: XY-Schreiber\r\nU_A in V;U_B in V\r\n1,00;2,00\r\n";
        board.SetMeasurement("XY-Schreiber 2027-01-01 10-15.csv", text);
        const HttpReply r = Get(port, "/messung.csv?code=" + code);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray::fromStdString(text));
        QVERIFY(r.head.contains("filename=\"XY-Schreiber 2027-01-01 10-15.csv\""));
        // The download wants the code as well: the measurement exists by now, yet the answer is
        // 403 and not 404.
        QCOMPARE(Get(port, "/messung.csv").status, 403);
    }

    void sendsTheBoardToAViewerAsItChanges() {
        Viewer v(port, QString::fromLatin1(code));
        QTRY_VERIFY(Contains(v.messages, "\"a\":171,\"b\":80,\"in\":129,\"out\":5"));
        board.StartRecording(XyRecording());
        // The last of the thirty samples has i = 29 and 255 - 29 = 226, which is the entry awaited
        // below.
        for (int i = 0; i < 30; ++i) board.AddSample({0, i, 255 - i});
        QTRY_VERIFY(Contains(v.messages, "[0,29,226]"));
        QVERIFY(Contains(v.messages, "\"kind\":\"xy\""));
    }

    // Three kinds of content, harmless or huge, with the same outcome: viewers listen, and
    // whatever one sends ends its connection.
    void dropsAViewerThatSendsAndServesTheOthers_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("an output byte") << QByteArray("{\"out\":255}");
        QTest::newRow("a start") << QByteArray("{\"start\":\"yt\"}");
        QTest::newRow("a huge frame") << QByteArray(100000, 'z');
    }
    void dropsAViewerThatSendsAndServesTheOthers() {
        QFETCH(QByteArray, sent);
        Viewer sender(port, QString::fromLatin1(code)), other(port, QString::fromLatin1(code));
        QTRY_VERIFY(sender.connected && other.connected);
        // Both must be counted before the message goes out, otherwise the later 1 could mean that
        // the second had not yet arrived.
        QTRY_COMPARE(view->Viewers(), 2);
        sender.socket.sendTextMessage(QString::fromLatin1(sent));
        QTRY_VERIFY(sender.closed);
        QTRY_COMPARE(view->Viewers(), 1);
        // The outputs stay at 5, the value from init(), although one of the rows asked for 255.
        board.SetInputs({9, 9, 9, 5, 51.0, "Hardware: Keine, Simulation"});
        QTRY_VERIFY(Contains(other.messages, "\"a\":9,\"b\":9,\"in\":9,\"out\":5"));
    }

    void dropsAViewerThatNeverReads() {
        ClassViewLimits limits;
        // A small queue of 64 KiB lets the limit be reached within the rounds below.
        limits.sendQueueBytes = 64 * 1024;
        StartWith(limits);
        QTcpSocket deaf;
        deaf.setReadBufferSize(1024); // Qt stops reading, the window closes
        deaf.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(deaf.waitForConnected(5000));
        // The handshake is written by hand on a bare socket, because a real WebSocket client would
        // go on reading what it is sent.
        deaf.write(UpgradeRequest("/ws?code=" + code));
        Viewer reading(port, QString::fromLatin1(code));
        QTRY_COMPARE(view->Viewers(), 2);
        // Big recordings, one after the other, until the deaf one's queue overflows.
        for (int round = 0; round < 400 && view->Viewers() == 2; ++round) {
            board.StartRecording(XyRecording());
            for (int i = 0; i < 2000; ++i) board.AddSample({0, i % 256, round % 256});
            QTest::qWait(20);
        }
        QTRY_COMPARE(view->Viewers(), 1);
        QTRY_VERIFY(reading.connected && !reading.closed);
        // The count makes sure that something new arrived after the deaf viewer was dropped, not
        // just that an old message matches.
        const int before = static_cast<int>(reading.messages.size());
        board.SetInputs({42, 43, 44, 45, 51.0, "Hardware: Keine, Simulation"});
        QTRY_VERIFY(reading.messages.size() > before && Contains(reading.messages, "\"a\":42"));
    }

    void takesNoMoreViewersThanItsLimit() {
        ClassViewLimits limits;
        limits.maxViewers = 3;
        StartWith(limits);
        std::vector<std::unique_ptr<Viewer>> viewers;
        for (int i = 0; i < 3; ++i) viewers.push_back(std::make_unique<Viewer>(port, QString::fromLatin1(code)));
        QTRY_COMPARE(view->Viewers(), 3);
        // The code is right, so the 503 comes from the limit alone, and the three viewers already
        // there keep their places.
        const HttpReply r = Exchange(port, UpgradeRequest("/ws?code=" + code));
        QCOMPARE(r.status, 503);
        QCOMPARE(view->Viewers(), 3);
    }

    void cutsAFloodOfConnectionsAndServesTheViewer() {
        ClassViewLimits limits;
        // Of the 12 connections the viewer holds one, which leaves 11 for the flood. At least 60 -
        // 11 = 49 of its sockets must therefore end up closed.
        limits.maxConnections = 12;
        StartWith(limits);
        Viewer watching(port, QString::fromLatin1(code));
        QTRY_COMPARE(view->Viewers(), 1);
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        for (int i = 0; i < 60; ++i) {
            flood.push_back(std::make_unique<QTcpSocket>());
            flood.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        const auto closed = [&] {
            int n = 0;
            for (auto& s : flood) n += s->state() == QAbstractSocket::UnconnectedState;
            return n;
        };
        // All but the room left beside the viewer are closed at once.
        QTRY_VERIFY(closed() >= 60 - 11);
        board.SetInputs({7, 7, 7, 7, 51.0, "Hardware: Keine, Simulation"});
        QTRY_VERIFY(Contains(watching.messages, "\"a\":7,\"b\":7"));
        // Destroying the sockets frees their places. The server notices this a little later, so
        // the next request is tried repeatedly.
        flood.clear();
        QTRY_COMPARE(Get(port, "/?code=" + code).status, 200);
    }

    void closesAConnectionThatNeverFinishesItsRequest() {
        ClassViewLimits limits;
        limits.headTimeoutMs = 200;
        StartWith(limits);
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(slow.waitForConnected(5000));
        // The head lacks its closing blank line, so the server goes on waiting for the rest until
        // headTimeoutMs, here 200 ms, has passed.
        slow.write("GET /?code=" + code + " HTTP/1.1\r\nHost:");
        QTRY_COMPARE(slow.state(), QAbstractSocket::UnconnectedState);
    }

    void stopEndsEveryConnection() {
        Viewer v(port, QString::fromLatin1(code));
        // This connection never sends a request, so stopping has to cover sockets that are not
        // viewers yet.
        QTcpSocket idle;
        idle.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(idle.waitForConnected(5000));
        QTRY_VERIFY(v.connected);
        view->Stop();
        QVERIFY(!view->Running());
        QCOMPARE(view->Viewers(), 0);
        QTRY_VERIFY(v.closed);
        QTRY_COMPARE(idle.state(), QAbstractSocket::UnconnectedState);
        // Status 0 stands for no reply at all; the limit of 2000 ms keeps this from waiting long.
        QCOMPARE(Get(port, "/?code=" + code, 2000).status, 0);
    }

    void listensOnlyOnTheAddressChosen() {
        QTcpSocket other;
        other.connectToHost(QHostAddress::LocalHostIPv6, port);
        // A refused connection is the usual result. Any other failure, such as a machine without
        // IPv6, also passes, as long as the socket is not connected.
        if (!other.waitForConnected(2000) && other.error() == QAbstractSocket::ConnectionRefusedError) return;
        QVERIFY2(other.state() != QAbstractSocket::ConnectedState, "reached on ::1 while bound to 127.0.0.1");
    }

    void drawsTheAddressAsAQrCodeWithItsThreeFinders() {
        const QrCode qr = MakeQrCode("http://192.168.10.20:8020/?code=042917");
        // A QR code has 21 modules a side in its smallest version and 4 more in each next one, so
        // 25 is version 2.
        QVERIFY(qr.size >= 25);
        QCOMPARE(qr.modules.size(), size_t(qr.size * qr.size));
        // A finder: a dark 7x7 ring, a light ring inside, a dark 3x3 core.
        const auto finder = [&](int x0, int y0) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x) {
                    // The distance to the nearest edge gives the ring: 0 is the dark border, 1 the
                    // light ring, 2 and 3 the dark core. For x = 1, y = 4 it is min(1, 4, 5, 2) =
                    // 1, so light.
                    const int ring = std::min({x, y, 6 - x, 6 - y});
                    if (qr.Dark(x0 + x, y0 + y) != (ring != 1)) return false;
                }
            return true;
        };
        QVERIFY(finder(0, 0));
        QVERIFY(finder(qr.size - 7, 0));
        QVERIFY(finder(0, qr.size - 7));
        // The fourth corner has no finder, which is how a reader tells the rotation of the code.
        QVERIFY(!finder(qr.size - 7, qr.size - 7));
        // The addresses differ in their last digit, which has to show in the modules.
        QVERIFY(MakeQrCode("http://192.168.10.20:8020/?code=042918").modules != qr.modules);
    }

    void refusesAnAddressNotOfThisMachine() {
        ClassView elsewhere(board);
        // The text is refused as an address, with a reason for the user in German, and the view
        // must not count as running afterwards.
        const Status s = elsewhere.Start("not an address", 0);
        QVERIFY(!s.ok());
        QCOMPARE(QString::fromUtf8(s.reason()), QString::fromUtf8("keine gültige IP-Adresse"));
        QVERIFY(!elsewhere.Running());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included after
// it.
QTEST_GUILESS_MAIN(ClassViewServerTest)
#include "class_view_server_test.moc"

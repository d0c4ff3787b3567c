/*
 * Blocking HTTP requests and a WebSocket viewer for tests against a server on this machine.
 * Exchange writes raw bytes and collects the answer, using Complete to split it and to tell when
 * it is whole; Get only builds a request for it. Viewer works through Qt signals instead, so its
 * flags and messages change only while an event loop runs.
 */
#include "classview/view_client.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QUrl>

namespace kelvara::test {

namespace {

// Fills r with what has arrived so far, even if the body is still short. Without a Content-Length
// the length stays -1 and the answer never counts as complete, so Exchange reads on until the
// close or the deadline.
bool Complete(HttpReply& r, const QByteArray& all) {
    const int end = all.indexOf("\r\n\r\n");
    if (end < 0) return false;
    r.head = all.left(end);
    const QList<QByteArray> lines = r.head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.status = first.value(1).toInt();
    qsizetype length = -1;
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    r.body = all.mid(end + 4);
    return length >= 0 && r.body.size() >= length;
}

} // namespace

HttpReply Exchange(quint16 port, const QByteArray& request, int waitMs) {
    HttpReply r;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(waitMs)) return r;
    s.write(request);
    QByteArray all;
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        // Bytes may still wait in the buffer after the close, so those are read first.
        if (s.state() != QAbstractSocket::ConnectedState && s.bytesAvailable() == 0) {
            r.closed = true;
            break;
        }
        // An answer that announces the close is read until the close.
        if (Complete(r, all) && !r.head.contains("Connection: close")) break;
        s.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        all += s.readAll();
    }
    // The loop can end right after a read, before those bytes were split into r.
    Complete(r, all);
    return r;
}

HttpReply Get(quint16 port, const QByteArray& target, int waitMs) {
    return Exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", waitMs);
}

Viewer::Viewer(quint16 port, const QString& code) {
    connect(&socket, &QWebSocket::connected, this, [this] { connected = true; });
    connect(&socket, &QWebSocket::disconnected, this, [this] { closed = true; });
    connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString& m) { messages << m; });
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?code=%2").arg(port).arg(code)));
}

QByteArray UpgradeRequest(const QByteArray& target) {
    return "GET " + target +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

} // namespace kelvara::test

#pragma once
#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QWebSocket>
#include <memory>

namespace kelvara::test {

// What a server answered on one connection.
struct HttpReply {
    int status = 0; // 0: no status line came
    QByteArray head, body;
    bool closed = false; // the server closed the connection
};

// Sends raw bytes to 127.0.0.1:port and reads the reply until it is complete or the
// server closes; gives up after waitMs.
HttpReply Exchange(quint16 port, const QByteArray& request, int waitMs = 10000);
// A GET with Host and Connection: close.
HttpReply Get(quint16 port, const QByteArray& target, int waitMs = 10000);

// A browser's WebSocket to the view, keeping every message it gets.
class Viewer : public QObject {
    Q_OBJECT
public:
    Viewer(quint16 port, const QString& code);
    QWebSocket socket;
    QStringList messages;
    bool connected = false, closed = false;
};

// The HTTP upgrade request of a WebSocket, as a browser sends it.
QByteArray UpgradeRequest(const QByteArray& target);

} // namespace kelvara::test

#include "classview/gated_tcp_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace kelvara {

namespace {

// What the gate knows of one connection; lives as long as its socket.
class Gatekeeper final : public QObject {
public:
    Gatekeeper(QTcpSocket* socket, const std::string& code, const ClassViewLimits& limits, std::shared_ptr<int> open)
        : QObject(socket), gate(code, limits.gate), open(std::move(open)) {
        ++*this->open;
        timer.setSingleShot(true);
        timer.setInterval(limits.headTimeoutMs);
        connect(&timer, &QTimer::timeout, socket, &QTcpSocket::abort);
        timer.start();
    }
    ~Gatekeeper() override { --*open; }

    RequestGate gate;
    QTimer timer;
    bool refused = false;
    QMetaObject::Connection deleteOnClose, reading;

private:
    std::shared_ptr<int> open;
};

void Answer(QTcpSocket* socket, int status) {
    const QByteArray body = QByteArray(GateText(status)) + "\n";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + GateReason(status) + "\r\n";
    reply += "Content-Type: text/plain; charset=utf-8\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace

GatedTcpServer::GatedTcpServer(std::string c, const ClassViewLimits& l, std::function<bool()> room, QObject* parent)
    : QTcpServer(parent), code(std::move(c)), limits(l), roomForViewer(std::move(room)) {
    setMaxPendingConnections(limits.maxConnections);
}

void GatedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (*open >= limits.maxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A viewer that does not read shows in its queue soon, not after megabytes.
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 256 * 1024);
    auto* keeper = new Gatekeeper(socket, code, limits, open);
    keeper->deleteOnClose = connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Connected before the HTTP server connects its own, so this runs first on every piece.
    keeper->reading = connect(socket, &QTcpSocket::readyRead, keeper, [this, socket, keeper] {
        if (keeper->refused) {
            socket->readAll();
            return;
        }
        if (keeper->gate.Done()) return;
        const QByteArray bytes = socket->peek(socket->bytesAvailable());
        const GateVerdict v = keeper->gate.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        int status = v.status;
        if (v.kind == GateVerdict::Kind::Pass && v.upgrade && !roomForViewer()) status = 503;
        else if (v.kind == GateVerdict::Kind::Pass) {
            if (v.upgrade) {
                // From here on the socket belongs to its WebSocket, which ends it.
                keeper->timer.stop();
                // Nothing else may delete it under the WebSocket's feet, the HTTP server's
                // own clean-up on disconnection included.
                disconnect(socket, &QTcpSocket::disconnected, nullptr, nullptr);
                disconnect(keeper->reading);
            } else {
                keeper->timer.start(); // the next request of a kept-alive connection
            }
            return;
        } else if (v.kind == GateVerdict::Kind::Pending) {
            return;
        }
        keeper->refused = true;
        socket->readAll(); // the HTTP server never sees it
        if (v.delay) QTimer::singleShot(limits.refuseDelayMs, keeper, [socket, status] { Answer(socket, status); });
        else Answer(socket, status);
    });
    addPendingConnection(socket); // QTcpServer announces it once this returns
}

} // namespace kelvara

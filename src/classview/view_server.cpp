/*
 * Serves the page, the measurement file and live updates on top of Qt's HTTP server. Listen opens
 * a GatedTcpServer with the join code and the limits; plain requests then reach handleRequest,
 * while WebSockets are collected by TakeViewers into viewers. The pace timer runs SendUpdates,
 * which asks the board what each viewer still lacks. A viewer leaves through Drop, or together
 * with the server. All of this relies on running in one thread, as viewers has no lock; only the
 * board has its own.
 */
#include "classview/view_server.h"

#include <QHostAddress>
#include <QMetaMethod>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>

#include "classview/gated_tcp_server.h"
#include "classview/view_page.h"

namespace kelvara {

namespace {

// What every answer carries: nothing is kept, framed or handed on with the join code.
#define KELVARA_VIEW_HEADERS                                                                                       \
    {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}, {"X-Frame-Options", "DENY"},           \
        {"Referrer-Policy", "no-referrer"}

// A file name for the download: the recorder and the start, as the window proposes it.
QByteArray Disposition(const std::string& name) {
    // The quoted name keeps to printable ASCII, with quotes and backslashes replaced so that they
    // cannot end the string early. "Grün.csv" gives "Gr__n.csv", one underscore for each UTF-8
    // byte, beside "Gr%C3%BCn.csv" in filename*.
    QByteArray plain;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        plain += (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') ? c : '_';
    }
    if (plain.isEmpty()) plain = "messung.csv";
    return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" +
           QUrl::toPercentEncoding(QString::fromStdString(name.empty() ? std::string("messung.csv") : name));
}

} // namespace

// The board is held by reference and must outlive the server. The timer is only set up here;
// Listen starts it once the port is open.
ViewServer::ViewServer(const ViewBoard& b, const ClassViewLimits& l, std::string c, std::function<void(int)> changed)
    : board(b), limits(l), code(std::move(c)), viewersChanged(std::move(changed)) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &ViewServer::TakeViewers);
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(10); // the poll's pace; each viewer still gets at most one message per gap
    connect(&pace, &QTimer::timeout, this, &ViewServer::SendUpdates);
}

ViewServer::~ViewServer() {
    pace.stop();
    // The disconnected signals are connected as queued, so abort does not run Drop while this loop
    // walks viewers.
    for (auto& v : viewers)
        if (v.socket->state() != QAbstractSocket::UnconnectedState) v.socket->abort();
    viewers.clear();
    if (tcp) {
        tcp->close();
        for (QTcpSocket* s : tcp->findChildren<QTcpSocket*>()) s->abort();
    }
}

// A null return means success. Port 0 lets the system pick a free port, and the number it picked
// is written back to port.
const char* ViewServer::Listen(const std::string& address, int& port) {
    QHostAddress host;
    if (!host.setAddress(QString::fromStdString(address))) return "keine gültige IP-Adresse";
    tcp = new GatedTcpServer(
        code, limits, [this] { return static_cast<int>(viewers.size()) < limits.maxViewers; }, this);
    if (!tcp->listen(host, static_cast<quint16>(port))) {
        switch (tcp->serverError()) {
        case QAbstractSocket::AddressInUseError: return "der Port ist schon belegt";
        case QAbstractSocket::SocketAccessError: return "keine Berechtigung für diesen Port";
        case QAbstractSocket::SocketAddressNotAvailableError: return "die Adresse gehört nicht zu diesem Rechner";
        default: return "der Server kann nicht starten";
        }
    }
    port = tcp->serverPort();
    bind(tcp);
    pace.start();
    return nullptr;
}

bool ViewServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The gate has let through only GET of the view's paths with the right code.
    const QString path = request.url().path();
    // Qt takes the WebSocket over once it is handled here, without an answer.
    if (path == QLatin1String("/ws")) return true;
    if (path == QLatin1String("/")) {
        makeResponder(request, socket).write(QByteArray(ViewPageHtml()),
                        {{"Content-Type", "text/html; charset=utf-8"},
                         {"Content-Security-Policy",
                          "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                          "img-src data:; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
                         KELVARA_VIEW_HEADERS});
        return true;
    }
    if (path == QLatin1String("/messung.csv")) {
        std::string name, text;
        // The board copies both strings under its lock, so name and text belong together and the
        // lock is free again before the answer is written.
        board.Measurement(name, text);
        QHttpServerResponder responder = makeResponder(request, socket);
        if (text.empty()) {
            responder.write(QByteArray("Noch keine Messung beendet.\n"),
                            {{"Content-Type", "text/plain; charset=utf-8"}, KELVARA_VIEW_HEADERS},
                            QHttpServerResponder::StatusCode::NotFound);
            return true;
        }
        responder.write(QByteArray::fromStdString(text),
                        {{"Content-Type", "text/csv; charset=utf-8"}, {"Content-Disposition", Disposition(name)},
                         KELVARA_VIEW_HEADERS});
        return true;
    }
    return false;
}

// Qt calls this when handleRequest returns false, so a path unknown there still gets an answer
// with the common headers.
void ViewServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket)
        .write(QByteArray("Nicht gefunden.\n"), {{"Content-Type", "text/plain; charset=utf-8"}, KELVARA_VIEW_HEADERS},
               QHttpServerResponder::StatusCode::NotFound);
}

void ViewServer::TakeViewers() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket) continue;
        // viewers grows only in this method, so sockets still waiting in Qt's queue are missing
        // from the count that the lambda in Listen reports. The limit is therefore tested again
        // for each one.
        if (static_cast<int>(viewers.size()) >= limits.maxViewers) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Zu viele Zuschauer."));
            // Released from the unique_ptr, which would otherwise delete the socket at the end of
            // this round, straight after close.
            socket.release()->deleteLater();
            continue;
        }
        // s stays valid after the move below: growing viewers moves the owning pointers, not the
        // sockets themselves.
        QWebSocket* s = socket.get();
        // The page sends nothing: whatever a viewer sends ends its connection. Queued, as
        // a send can report a broken connection while the viewers are being walked.
        s->setMaxAllowedIncomingFrameSize(1024);
        // QWebSocket closes the connection itself when a message is larger than this; the
        // disconnected signal then leads to Drop.
        s->setMaxAllowedIncomingMessageSize(1024);
        connect(s, &QWebSocket::textMessageReceived, this, [this, s] { Drop(s); }, Qt::QueuedConnection);
        connect(s, &QWebSocket::binaryMessageReceived, this, [this, s] { Drop(s); }, Qt::QueuedConnection);
        connect(s, &QWebSocket::disconnected, this, [this, s] { Drop(s); }, Qt::QueuedConnection);
        Viewer v;
        v.socket = std::move(socket);
        viewers.push_back(std::move(v));
        ViewersChanged();
    }
}

void ViewServer::SendUpdates() {
    // Drop erases from viewers and would invalidate the loop below, so slow viewers are collected
    // first and dropped after it.
    std::vector<QWebSocket*> tooSlow;
    for (auto& v : viewers) {
        // sinceSent is invalid until the first message, so a new viewer need not wait out a gap.
        // With a gap of 50 ms, a viewer at 49 elapsed is passed over and one at 50 is served.
        if (v.sinceSent.isValid() && v.sinceSent.elapsed() < limits.messageGapMs) continue;
        if (v.socket->bytesToWrite() > limits.sendQueueBytes) {
            tooSlow.push_back(v.socket.get());
            continue;
        }
        // Asked only after both checks, since UpdateFor marks its content as seen; a viewer passed
        // over after this call would lose that part.
        const std::string message = board.UpdateFor(v.seen, limits.maxSamplesPerMessage);
        // sinceSent is not restarted here, so after a quiet spell the next change goes out at the
        // next tick.
        if (message.empty()) continue;
        v.socket->sendTextMessage(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        v.sinceSent.start();
    }
    for (QWebSocket* s : tooSlow) Drop(s);
}

void ViewServer::Drop(QWebSocket* socket) {
    // A queued Drop can arrive for a socket that an earlier one has removed. The pointer is only
    // compared until it is found, so the second call ends without touching the socket.
    const auto it = std::find_if(viewers.begin(), viewers.end(), [socket](const Viewer& v) { return v.socket.get() == socket; });
    if (it == viewers.end()) return;
    QWebSocket* s = it->socket.release();
    viewers.erase(it);
    // Cut before abort, whose disconnected signal would otherwise queue another Drop for the same
    // socket.
    s->disconnect(this);
    if (s->state() != QAbstractSocket::UnconnectedState) s->abort();
    s->deleteLater();
    ViewersChanged();
}

// Called after viewers has changed, so the callback gets the new count. The callback may be empty,
// and the destructor does not report its clearing.
void ViewServer::ViewersChanged() {
    if (viewersChanged) viewersChanged(static_cast<int>(viewers.size()));
}

} // namespace kelvara

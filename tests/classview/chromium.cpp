/*
 * Starts a headless Chromium with a throwaway profile, finds its DevTools address on standard
 * error and talks to it over a WebSocket. Requests go through Call, which numbers a message, sends
 * it and turns the event loop until the reply with that number arrives. Open gives the session
 * that Evaluate and Screenshot need to address a tab. When starting fails, the socket stays
 * unconnected, Ready() is false and Call returns an empty object.
 */
#include "classview/chromium.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <unistd.h>

namespace kelvara::test {

QString Chromium::Program() {
    for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (QFile::exists(p)) return p;
    return {};
}

Chromium::Chromium() {
    // Debugging port 0 lets the browser take a free port, which is why its address has to be read
    // from its output.
    QStringList args = {"--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile.path(),
                        "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", "about:blank"};
    // Chromium does not start as root with its sandbox on.
    if (geteuid() == 0) args << "--no-sandbox";
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(Program(), args);
    if (!process.waitForStarted(10000)) return;
    // Chromium names its DevTools address on standard error once it listens.
    QByteArray err;
    const QRegularExpression listening("DevTools listening on (ws://\\S+)");
    const QDeadlineTimer deadline(30000);
    QString address;
    while (!deadline.hasExpired() && address.isEmpty() && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        // Output is gathered across reads because the line may arrive in pieces.
        err += process.readAllStandardError();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(err));
        if (m.hasMatch()) address = m.captured(1);
    }
    if (address.isEmpty()) return;
    connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        // DevTools events carry no id, which reads as 0 here; the test of awaited against 0 keeps
        // them from passing as a reply between calls.
        if (message.value("id").toInt() == awaited && awaited != 0) lastReply = message;
    });
    QEventLoop loop;
    connect(&socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
    // The loop ends on connection or after ten seconds, whichever comes first; Ready() then tells
    // which it was.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.open(QUrl(address));
    loop.exec();
}

Chromium::~Chromium() {
    socket.close();
    process.terminate();
    // The browser has to be gone before the profile is touched, or it could still write there. The
    // QTemporaryDir member removes the folder after this body, so the permissions must be set by
    // then.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    // Chromium leaves folders of its profile read-only; make them removable.
    QDirIterator it(profile.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QJsonObject Chromium::Call(const QString& method, const QJsonObject& params, const QString& session) {
    if (!Ready()) return {};
    QJsonObject message{{"id", nextId}, {"method", method}, {"params", params}};
    if (!session.isEmpty()) message.insert("sessionId", session);
    // One awaited id and one lastReply mean one call at a time. Both are set before sending, so a
    // reply left from an earlier call cannot end the wait.
    awaited = nextId++;
    lastReply = {};
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    const QDeadlineTimer deadline(15000);
    // The socket delivers its messages through the event loop, so the wait runs it in slices of 5
    // ms. It ends on the reply, after 15 seconds or when the connection drops.
    while (lastReply.isEmpty() && !deadline.hasExpired() && Ready()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    awaited = 0;
    // An error reply has no "result", so it looks to the caller like a timeout: an empty object.
    return lastReply.value("result").toObject();
}

// The tab begins blank so that its size is set before the page loads. A phone gets two device
// pixels per CSS pixel. The call does not wait for the page to finish loading, so callers have to
// poll for its content.
QString Chromium::Open(const QString& url, int width, int height, bool phone) {
    const QString target = Call("Target.createTarget", {{"url", "about:blank"}}).value("targetId").toString();
    const QString session =
        Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}).value("sessionId").toString();
    Call("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", phone ? 2 : 1}, {"mobile", phone}}, session);
    Call("Page.navigate", {{"url", url}}, session);
    return session;
}

QJsonValue Chromium::Evaluate(const QString& session, const QString& expression) {
    // returnByValue brings arrays and strings back as JSON instead of a handle to an object in the
    // tab.
    const QJsonObject r =
        Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, session);
    return r.value("result").toObject().value("value");
}

QByteArray Chromium::Screenshot(const QString& session) {
    return QByteArray::fromBase64(Call("Page.captureScreenshot", {{"format", "png"}}, session).value("data").toString().toLatin1());
}

} // namespace kelvara::test

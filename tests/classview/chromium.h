#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebSocket>

namespace kelvara::test {

// Headless Chromium driven through the DevTools protocol, on the loopback address.
class Chromium : public QObject {
    Q_OBJECT
public:
    static QString Program(); // empty when the machine has none
    Chromium();
    ~Chromium() override;
    bool Ready() const { return socket.state() == QAbstractSocket::ConnectedState; }

    // A new tab of that size (CSS pixels) showing url; returns its session.
    QString Open(const QString& url, int width, int height, bool phone);
    // The value of a script run in the tab (promises awaited).
    QJsonValue Evaluate(const QString& session, const QString& expression);
    // The tab as PNG.
    QByteArray Screenshot(const QString& session);

private:
    QJsonObject Call(const QString& method, const QJsonObject& params, const QString& session = {});

    QTemporaryDir profile;
    QProcess process;
    QWebSocket socket;
    int nextId = 1;
    QJsonObject lastReply;
    int awaited = 0;
};

} // namespace kelvara::test

// A class of viewers for the class view's load benchmark: N WebSocket clients on one
// address for S seconds. Prints one line: how many stayed connected, the messages they
// got, and the most any of them got within one second.
//   classview_viewers URL VIEWERS SECONDS
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace {

struct Viewer {
    QWebSocket socket;
    std::vector<qint64> arrivals; // ms since the start
    bool connected = false, lost = false;
};

// The most arrivals within any window of one second.
int MostInOneSecond(const std::vector<qint64>& t) {
    int most = 0;
    size_t first = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        while (t[i] - t[first] >= 1000) ++first;
        most = std::max(most, static_cast<int>(i - first + 1));
    }
    return most;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: classview_viewers URL ZUSCHAUER SEKUNDEN\n");
        return 2;
    }
    QUrl url(QString::fromLocal8Bit(argv[1]));
    url.setScheme("ws");
    url.setPath("/ws");
    const int count = std::atoi(argv[2]);
    const int seconds = std::atoi(argv[3]);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Viewer>> viewers;
    for (int i = 0; i < count; ++i) {
        auto v = std::make_unique<Viewer>();
        Viewer* p = v.get();
        QObject::connect(&p->socket, &QWebSocket::connected, [p] { p->connected = true; });
        QObject::connect(&p->socket, &QWebSocket::disconnected, [p] { p->lost = p->connected; });
        QObject::connect(&p->socket, &QWebSocket::textMessageReceived,
                         [p, &clock](const QString&) { p->arrivals.push_back(clock.elapsed()); });
        p->socket.open(url);
        viewers.push_back(std::move(v));
    }
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    int connected = 0, lost = 0, most = 0;
    long long messages = 0;
    for (const auto& v : viewers) {
        connected += v->connected && !v->lost;
        lost += v->lost;
        messages += static_cast<long long>(v->arrivals.size());
        most = std::max(most, MostInOneSecond(v->arrivals));
    }
    std::printf("viewers=%d lost=%d messages=%lld most_per_second=%d\n", connected, lost, messages, most);
    return 0;
}

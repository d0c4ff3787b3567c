#pragma once
#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classview/class_view.h"
#include "classview/view_board.h"

class QWebSocket;

namespace kelvara {

class GatedTcpServer;

// The class view's HTTP server: the page, the last measurement and the viewers' WebSockets,
// all fed from the board. Lives on the class view's thread.
class ViewServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    ViewServer(const ViewBoard& board, const ClassViewLimits& limits, std::string code,
               std::function<void(int)> viewersChanged);
    ~ViewServer() override;

    // Empty when it listens; otherwise the German reason. port is then the one taken.
    const char* Listen(const std::string& address, int& port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Viewer {
        std::unique_ptr<QWebSocket> socket;
        ViewBoard::Seen seen;
        QElapsedTimer sinceSent;
    };

    void TakeViewers();
    void SendUpdates();
    void Drop(QWebSocket* socket);
    void ViewersChanged();

    const ViewBoard& board;
    ClassViewLimits limits;
    std::string code;
    std::function<void(int)> viewersChanged;
    GatedTcpServer* tcp = nullptr;
    std::vector<Viewer> viewers;
    QTimer pace;
};

} // namespace kelvara

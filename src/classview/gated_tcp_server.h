#pragma once
#include <QTcpServer>
#include <functional>
#include <memory>
#include <string>

#include "classview/class_view.h"

namespace kelvara {

// The listening socket of the class view. Every connection passes the request gate
// before the HTTP server reads it; too many connections, a request that breaks a limit
// or a wrong code are answered here and closed, so the HTTP server only sees requests it serves.
class GatedTcpServer final : public QTcpServer {
    Q_OBJECT
public:
    GatedTcpServer(std::string code, const ClassViewLimits& limits, std::function<bool()> roomForViewer,
                   QObject* parent);
    int OpenConnections() const { return *open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::string code;
    ClassViewLimits limits;
    std::function<bool()> roomForViewer;
    std::shared_ptr<int> open = std::make_shared<int>(0);
};

} // namespace kelvara

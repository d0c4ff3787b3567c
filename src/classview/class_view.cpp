/*
 * Runs the class view's server on a thread of its own and answers questions about it from other
 * threads. Start blocks on a promise until the server listens or gives its reason for failing, and
 * only on success stores the thread, address, code and port under the mutex that the getters take.
 * Viewer counts come back from the server's thread through a callback and an atomic. Start and the
 * destructor both go through Stop, so an earlier server has ended before the next one listens.
 */
#include "classview/class_view.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QThread>
#include <future>
#include <mutex>

#include "classview/join_code.h"
#include "classview/view_board.h"
#include "classview/view_server.h"

namespace kelvara {

namespace {

// The command line has no application object; the server's event loop needs one.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Static, because QCoreApplication keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "kelvara-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

class ServerThread final : public QThread {
public:
    ServerThread(const ViewBoard& b, const ClassViewLimits& l, std::string c, std::string a, int p,
                 std::function<void(int)> changed)
        : port(p), board(b), limits(l), code(std::move(c)), address(std::move(a)), viewersChanged(std::move(changed)) {}

    int port;
    std::promise<const char*> listening;

protected:
    void run() override {
        // Built here and not in the constructor, so that the server belongs to this thread and is
        // destroyed on it when the loop ends.
        ViewServer server(board, limits, code, viewersChanged);
        const char* failure = server.Listen(address, port);
        // Start is blocked on this value, so it must be set on failure too. Start reads port only
        // afterwards.
        listening.set_value(failure);
        if (!failure) exec();
    }

private:
    const ViewBoard& board;
    ClassViewLimits limits;
    std::string code, address;
    std::function<void(int)> viewersChanged;
};

bool IsV6(const std::string& address) { return address.find(':') != std::string::npos; }

} // namespace

struct ClassView::Impl {
    ViewBoard& board;
    ClassViewLimits limits;
    mutable std::mutex mutex;
    std::unique_ptr<ServerThread> thread;
    std::string address, code;
    int port = 0;
    // Atomic, as the server's thread writes it without taking the mutex.
    std::atomic<int> viewers{0};
};

ClassView::ClassView(ViewBoard& board, ClassViewLimits limits) : impl(new Impl{board, limits, {}, {}, {}, {}, 0, {}}) {}

ClassView::~ClassView() { Stop(); }

Status ClassView::Start(const std::string& address, int port) {
    Stop();
    EnsureApplication();
    const std::string code = NewJoinCode();
    auto thread = std::make_unique<ServerThread>(impl->board, impl->limits, code, address, port, [this](int n) {
        impl->viewers = n;
        if (OnViewersChanged) OnViewersChanged(n);
    });
    std::future<const char*> listening = thread->listening.get_future();
    thread->start();
    if (const char* failure = listening.get()) {
        // After a failure run() returns without entering its loop. The wait is still needed, since
        // a QThread must not be destroyed while it runs.
        thread->wait();
        return Status::Failed(failure);
    }
    std::lock_guard lock(impl->mutex);
    impl->address = address;
    impl->code = code;
    impl->port = thread->port;
    impl->thread = std::move(thread);
    return Status::Ok();
}

void ClassView::Stop() {
    // Only the handover is done under the mutex. Waiting with it held would block the getters
    // until the server has ended, and would deadlock if a viewer callback called one of them.
    std::unique_ptr<ServerThread> thread;
    {
        std::lock_guard lock(impl->mutex);
        thread = std::move(impl->thread);
    }
    if (!thread) return;
    thread->quit();
    thread->wait(); // the server and every connection end with the thread's loop
    // Reset only after the wait, when the server's thread can no longer write a count over it.
    // This last callback runs on the thread that called Stop.
    impl->viewers = 0;
    if (OnViewersChanged) OnViewersChanged(0);
}

bool ClassView::Running() const {
    std::lock_guard lock(impl->mutex);
    return impl->thread != nullptr;
}

std::string ClassView::Address() const {
    std::lock_guard lock(impl->mutex);
    return impl->address;
}

int ClassView::Port() const {
    std::lock_guard lock(impl->mutex);
    return impl->port;
}

std::string ClassView::Code() const {
    std::lock_guard lock(impl->mutex);
    return impl->code;
}

std::string ClassView::Url() const {
    // One lock for all three values, so the URL cannot mix the code of one start with the port of
    // another.
    std::lock_guard lock(impl->mutex);
    return ClassViewUrl(impl->address, impl->port, impl->code);
}

int ClassView::Viewers() const { return impl->viewers; }

std::vector<std::string> ClassViewAddresses() {
    std::vector<std::string> reachable, v6, loopback;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.isLinkLocal()) continue; // needs a scope, and a phone seldom reaches it
        const std::string text = a.toString().toStdString();
        if (a.isLoopback()) loopback.push_back(text);
        else if (a.protocol() == QAbstractSocket::IPv4Protocol) reachable.push_back(text);
        else v6.push_back(text);
    }
    reachable.insert(reachable.end(), v6.begin(), v6.end());
    // Keeps the list from ever being empty, even when no interface reports an address.
    if (loopback.empty()) loopback.push_back("127.0.0.1");
    reachable.insert(reachable.end(), loopback.begin(), loopback.end());
    return reachable;
}

std::string ClassViewUrl(const std::string& address, int port, const std::string& code) {
    // Without brackets, the colons of an IPv6 address could not be told from the one before the
    // port.
    const std::string host = IsV6(address) ? "[" + address + "]" : address;
    return "http://" + host + ":" + std::to_string(port) + "/?code=" + code;
}

} // namespace kelvara

#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classview/request_gate.h"
#include "common/result.h"

namespace kelvara {

class ViewBoard;

// How much the class view takes from the network before it refuses or drops.
struct ClassViewLimits {
    int maxViewers = 60;
    int maxConnections = 100; // the viewers, and pages and downloads being fetched
    GateLimits gate;
    int64_t sendQueueBytes = 1 << 20; // a viewer with more waiting is dropped
    int headTimeoutMs = 10000;        // a connection that does not finish its request in time
    int refuseDelayMs = 1000;         // the pause before a wrong code is answered
    int messageGapMs = 50;            // at most 20 messages a second to each viewer
    size_t maxSamplesPerMessage = 2000;
};

// The read-only live view of the pages in the browsers of a class: a web server on a
// thread of its own that serves the page, its WebSocket and the last measurement, all
// from the board. Off until started; every start makes a new join code.
class ClassView {
public:
    explicit ClassView(ViewBoard& board, ClassViewLimits limits = {});
    ~ClassView(); // stops
    ClassView(const ClassView&) = delete;
    ClassView& operator=(const ClassView&) = delete;

    // Listens on that address only (port 0: one the system chooses). Returns once it
    // listens, or with the reason it cannot.
    Status Start(const std::string& address, int port);
    // Ends every connection and stops listening.
    void Stop();

    bool Running() const;
    std::string Address() const;
    int Port() const;
    std::string Code() const;
    // "http://ADDRESS:PORT/?code=CODE"
    std::string Url() const;
    int Viewers() const;
    // Called on the server's thread whenever a viewer comes or goes.
    std::function<void(int viewers)> OnViewersChanged;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The addresses of this machine's network interfaces that the view can listen on: those
// reachable from others first, the loopback addresses last.
std::vector<std::string> ClassViewAddresses();

// The address a browser opens, an IPv6 address in brackets.
std::string ClassViewUrl(const std::string& address, int port, const std::string& code);

} // namespace kelvara

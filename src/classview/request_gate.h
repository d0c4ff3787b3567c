#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvara {

// The limits of what a browser may send the class view.
struct GateLimits {
    size_t maxRequestLine = 2048; // method, path and query
    size_t maxHead = 8192;        // request line and header lines together
};

// The paths the class view serves.
enum class GatePath { None, Page, Socket, Measurement };

struct GateVerdict {
    enum class Kind { Pending, Pass, Refuse };
    Kind kind = Kind::Pending;
    int status = 0;      // Refuse: the HTTP status to answer with
    bool delay = false;  // Refuse: answer only after a pause (a wrong join code)
    bool upgrade = false; // Pass: the WebSocket; from here on the bytes are its frames
    GatePath path = GatePath::None;
};

// Looks at a connection's bytes before the HTTP server does: only GET of the view's own
// paths with the join code, a head within the limits and no body pass; anything else is
// refused as soon as it shows. Feed each piece as it arrives.
class RequestGate {
public:
    RequestGate(std::string code, GateLimits limits = {});

    // The verdict on what has come so far. After a Pass of a plain request the gate looks
    // at the next one; after a Refuse or a Pass of the WebSocket it has no more to say.
    GateVerdict Feed(std::string_view bytes);
    bool Done() const { return done; }

private:
    GateVerdict Judge() const;
    GateVerdict Refuse(int status, bool delay = false);

    std::string code;
    GateLimits limits;
    std::string head; // the head of the request being read
    bool done = false;
};

// The standard reason phrase and a short German text for a status the gate answers with.
const char* GateReason(int status);
const char* GateText(int status);

} // namespace kelvara

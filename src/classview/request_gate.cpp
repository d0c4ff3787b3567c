/*
 * Decides from the raw bytes whether an HTTP request may go on. Feed gathers them in head until
 * the blank line, refusing early on method, request line or size; Judge then checks the complete
 * head and the join code. A plain pass empties head for the next request on the same connection,
 * while a refusal or a WebSocket pass sets done, after which Feed only answers Pending. GateReason
 * and GateText turn a refusal's status into words.
 */
#include "classview/request_gate.h"

#include "classview/join_code.h"
#include "common/ascii_words.h"

namespace kelvara {

namespace {

constexpr std::string_view kEnd = "\r\n\r\n";
constexpr size_t kLongestMethod = 16;

// The characters HTTP allows in a header name. Blanks are not among them, so "Host :" and
// continuation lines that begin with a blank are refused.
bool TokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || c == '\'' || c == '*' ||
           c == '+' || c == '^' || c == '`' || c == '|' || c == '~';
}

bool PlainText(std::string_view s) {
    for (const char ch : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative without this cast and
        // count as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
    }
    return true;
}

// The value of one parameter of a query; found tells whether it is there at all.
std::string_view QueryValue(std::string_view query, std::string_view name, bool& found) {
    found = false;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        // The first parameter of that name decides, and nothing is percent-decoded:
        // "code=1&code=2" gives "1", and a bare "code" is found with an empty value.
        if (pair.substr(0, eq) == name) {
            found = true;
            return eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

GateVerdict Pass(GatePath path, bool upgrade) {
    GateVerdict v;
    v.kind = GateVerdict::Kind::Pass;
    v.path = path;
    v.upgrade = upgrade;
    return v;
}

GateVerdict Refused(int status, bool delay = false) {
    GateVerdict v;
    v.kind = GateVerdict::Kind::Refuse;
    v.status = status;
    v.delay = delay;
    return v;
}

} // namespace

RequestGate::RequestGate(std::string joinCode, GateLimits l) : code(std::move(joinCode)), limits(l) {}

GateVerdict RequestGate::Refuse(int status, bool delay) {
    done = true;
    head.clear();
    return Refused(status, delay);
}

GateVerdict RequestGate::Feed(std::string_view bytes) {
    GateVerdict result;
    if (done) return result;
    while (!bytes.empty()) {
        const size_t before = head.size();
        // head may grow to maxHead plus the four bytes of kEnd, 8196 by default. A head left
        // pending holds at most maxHead bytes, so room is at least 4 and cannot wrap below zero.
        // What does not fit stays in bytes: either a blank line is found and the next round reads
        // on, or head is over the limit and gets 431.
        const size_t room = limits.maxHead + kEnd.size() - before;
        head.append(bytes.substr(0, room));

        // Whatever is not an HTTP method shows in the first bytes.
        size_t m = 0;
        while (m < head.size() && m <= kLongestMethod && head[m] >= 'A' && head[m] <= 'Z') ++m;
        // An unfinished method such as "GE" may wait for more bytes, while "ge" fails at its first
        // letter.
        if (m < head.size() && head[m] != ' ') return Refuse(400);
        if (m > kLongestMethod || (m == 0 && !head.empty())) return Refuse(400);
        // Judged only once the space has come: "POST " gives 405, but "POST" alone is still
        // pending.
        if (m < head.size() && std::string_view(head).substr(0, m) != "GET") return Refuse(405);

        const size_t lineEnd = head.find("\r\n");
        if ((lineEnd == std::string::npos && head.size() > limits.maxRequestLine) ||
            (lineEnd != std::string::npos && lineEnd > limits.maxRequestLine))
            return Refuse(414);
        const size_t end = head.find(kEnd);
        if (end == std::string::npos) {
            if (head.size() > limits.maxHead) return Refuse(431);
            return result;
        }
        if (end + kEnd.size() > limits.maxHead) return Refuse(431);
        head.resize(end);
        const GateVerdict v = Judge();
        if (v.kind == GateVerdict::Kind::Refuse) return Refuse(v.status, v.delay);
        // The first "before" bytes of head came with earlier pieces. With 10 held and the blank
        // line ending at byte 50, this piece has given 40.
        bytes.remove_prefix(end + kEnd.size() - before);
        head.clear();
        // One piece may hold several requests: the latest pass is kept for the return, and a
        // refusal further on replaces it.
        result = v;
        if (v.upgrade) {
            done = true;
            return v;
        }
    }
    return result;
}

GateVerdict RequestGate::Judge() const {
    std::string_view rest = head;
    const size_t lineEnd = rest.find("\r\n");
    const std::string_view line = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view{} : rest.substr(lineEnd + 2);

    const size_t sp1 = line.find(' ');
    // Feed has already made sure that the line begins with "GET ", so sp1 is 3.
    const size_t sp2 = line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) return Refused(400);
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refused(400);
    if (target.empty() || target.front() != '/' || !PlainText(target) ||
        target.find_first_of("# \t") != std::string_view::npos)
        return Refused(400);
    const size_t q = target.find('?');
    const std::string_view path = target.substr(0, q);
    const std::string_view query = q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
    GatePath which = GatePath::None;
    if (path == "/") which = GatePath::Page;
    else if (path == "/ws") which = GatePath::Socket;
    else if (path == "/messung.csv") which = GatePath::Measurement;
    else return Refused(404);

    bool upgrade = false;
    while (!rest.empty()) {
        const size_t e = rest.find("\r\n");
        const std::string_view header = rest.substr(0, e);
        rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e + 2);
        const size_t colon = header.find(':');
        if (colon == 0 || colon == std::string_view::npos || !PlainText(header)) return Refused(400);
        const std::string_view name = header.substr(0, colon);
        for (const char c : name)
            if (!TokenChar(c)) return Refused(400);
        const std::string_view value = TrimBlanks(header.substr(colon + 1));
        // The bytes after the blank line are read as the next request, so a body has no place
        // there; a stated length of 0 passes.
        if (SameAsciiWord(name, "Content-Length") && value != "0") return Refused(413);
        if (SameAsciiWord(name, "Transfer-Encoding")) return Refused(413);
        if (SameAsciiWord(name, "Upgrade")) {
            if (!SameAsciiWord(value, "websocket")) return Refused(400);
            upgrade = true;
        }
    }
    // This works both ways: /ws without Upgrade is refused, and so is Upgrade on another path.
    if (upgrade != (which == GatePath::Socket)) return Refused(400);

    bool found = false;
    const std::string_view given = QueryValue(query, "code", found);
    // The code is tested last, so only a well-formed request for a known path can end in the
    // delayed 403.
    if (!found || !JoinCodeMatches(given, code)) return Refused(403, true);
    return Pass(which, upgrade);
}

const char* GateReason(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    }
    return "Error";
}

// Status 400 has no case here and takes the closing text. A status newly used by the gate needs an
// entry both here and in GateReason.
const char* GateText(int status) {
    switch (status) {
    case 403: return "Falscher oder fehlender Code.";
    case 404: return "Nicht gefunden.";
    case 405: return "Nur Lesen erlaubt.";
    case 413: return "Anfrage mit Inhalt wird nicht angenommen.";
    case 414: return "Adresse zu lang.";
    case 431: return "Kopfzeilen zu lang.";
    case 503: return "Zu viele Zuschauer.";
    }
    return "Ungültige Anfrage.";
}

} // namespace kelvara

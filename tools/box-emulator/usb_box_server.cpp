/*
 * Plays a USB box over a Unix socket, answering fixed-size requests from the inputs it holds.
 * Start makes the folder and the listening socket; after that either the caller calls Poll
 * repeatedly or RunInBackground does so in a thread. Poll finds the sockets with something to
 * read, Serve accepts or reads, and Answer cuts the bytes into requests, reports each and replies.
 * Sockets and values are shared with the setters and Command under one mutex, and the methods
 * ending in Locked expect the caller to hold it.
 */
#include "usb_box_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/cp1252.h"
#include "hardware/platform/usb_socket_driver.h"
#include "hardware/usb_protocol.h"
#include "common/system_reason.h"

namespace kelvara::box {

namespace {

// The largest count EncodeUsbReply can reach: 255 * 4 + 15 = 1035 is exactly 4 * 259 - 1, the
// bound smallestHigh works to.
constexpr int kMaxCount = 259;
constexpr size_t kRequestSize = 8; // control code, then the 4 request bytes

std::string Bytes(const uint8_t* data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (i) text += ' ';
        text += std::to_string(data[i]);
    }
    return text;
}

// Reads errno, so it has to be called straight after the failure, before close or another call can
// change it.
std::string Reason(const std::string& what) { return what + ": " + kelvara::SystemReason(errno); }

bool MakeFolders(const std::string& folder, std::string* error) {
    // Starts at 1 so that a leading slash makes no empty part: "/a/b" makes "/a" and then "/a/b".
    // A folder already there is accepted and keeps its mode.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = Reason(part);
            return false;
        }
    }
    return true;
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A socket file left behind by a server that died can be replaced; a live one cannot.
bool ClearStaleSocket(const std::string& path, std::string* error) {
    struct stat st {};
    // When nothing can be found there, bind is left to report any trouble. lstat does not follow
    // links, so a symbolic link counts as no socket and is left alone.
    if (::lstat(path.c_str(), &st) != 0) return true;
    if (!S_ISSOCK(st.st_mode)) {
        if (error) *error = path + ": exists and is no socket";
        return false;
    }
    // Connecting is the test: a listening server accepts, while the file of a dead one refuses.
    // That file must go, since bind fails on an existing path.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = AddressOf(path);
    const bool live = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0) ::close(probe);
    if (live) {
        if (error) *error = path + ": already served";
        return false;
    }
    ::unlink(path.c_str());
    return true;
}

} // namespace

// Works backwards from the decoders: for each r4 it computes the high bytes to go with it, and it
// returns the first reply that UsbInputA and UsbInputB read back as a and b.
UsbReplyBytes EncodeUsbReply(int inputByte, int a, int b) {
    a = std::clamp(a, 0, kMaxCount);
    b = std::clamp(b, 0, kMaxCount);
    auto smallestHigh = [](int count, int low) {
        // Count 100 with low 0 needs 399, so high is 402 / 4 = 100; count 0 needs nothing and gets
        // 0.
        const int need = 4 * count - 1 - low; // high * 4 >= need
        return need <= 0 ? 0 : (need + 3) / 4;
    };
    for (int r4 = 0; r4 < 256; ++r4) {
        const int r2 = smallestHigh(a, r4 & 15);
        const int r3 = smallestHigh(b, r4 / 15);
        // Count 259 with low 0 would take a high of 259, which is no byte; with low 15 it needs
        // 1020, and 255 will do.
        if (r2 > 255 || r3 > 255) continue;
        const UsbReplyBytes reply{kUsbReplyMark,          static_cast<uint8_t>(inputByte), static_cast<uint8_t>(r2),
                                  static_cast<uint8_t>(r3), static_cast<uint8_t>(r4),      0, 0, 0};
        if (UsbInputA(reply) == a && UsbInputB(reply) == b) return reply;
    }
    return {kUsbReplyMark, static_cast<uint8_t>(inputByte), 0, 0, 0, 0, 0, 0}; // every pair 0..259 encodes
}

UsbBoxServer::UsbBoxServer(std::string f, int n, LineSink s) : folder(std::move(f)), number(n), sink(std::move(s)) {
    // A negative number, or no path from UsbSocketPath, leaves socketPath empty, and Start then
    // refuses.
    if (number >= 0)
        socketPath = UsbSocketPath(UsbDevicePathFor(number), folder).value_or("");
}

UsbBoxServer::~UsbBoxServer() { Stop(); }

bool UsbBoxServer::Start(std::string* error) {
    if (socketPath.empty()) {
        if (error) *error = "no socket path for device " + std::to_string(number) + " in " + folder;
        return false;
    }
    if (!MakeFolders(folder, error)) return false;
    // The program would not use a socket there, and another user could take it over.
    if (const std::string refusal = UsbFolderRefusal(folder); !refusal.empty()) {
        if (error) *error = Cp1252ToUtf8(refusal);
        return false;
    }
    return Plug(error);
}

void UsbBoxServer::Stop() {
    stopping = true;
    // Joined before the mutex is taken, because the thread takes it in Poll and Serve and could
    // not finish otherwise. Resetting stopping lets RunInBackground start again later.
    if (thread.joinable()) thread.join();
    stopping = false;
    const std::lock_guard lock(mutex);
    CloseAllLocked();
}

void UsbBoxServer::RunInBackground() {
    if (thread.joinable()) return;
    thread = std::thread([this] {
        while (!stopping) Poll(20);
    });
}

bool UsbBoxServer::ListenLocked(std::string* error) {
    if (listenFd >= 0) return true;
    if (!ClearStaleSocket(socketPath, error)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        if (error) *error = Reason("socket");
        return false;
    }
    const sockaddr_un address = AddressOf(socketPath);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        if (error) *error = Reason(socketPath);
        ::close(fd);
        return false;
    }
    // Set once bind and listen have both worked, since Plugged and Poll take it as a sign of a
    // usable socket.
    listenFd = fd;
    return true;
}

void UsbBoxServer::CloseAllLocked() {
    for (auto& [fd, pending] : clients) {
        // shutdown first: a Poll in another thread may still hold the socket
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    clients.clear();
    // The file is removed only if this server was listening, so a second call cannot remove a
    // socket that another server has put there since.
    if (listenFd >= 0) {
        ::close(listenFd);
        listenFd = -1;
        ::unlink(socketPath.c_str());
    }
}

void UsbBoxServer::DropLocked(int fd) {
    ::close(fd);
    // Frees the client's buffer too, so no reference to it may be used after this call.
    clients.erase(fd);
}

void UsbBoxServer::Poll(int timeoutMs) {
    std::vector<pollfd> fds;
    {
        // The lock covers the copying and not the wait, so setters and Unplug in other threads
        // need not sit out the timeout.
        const std::lock_guard lock(mutex);
        if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0});
        for (const auto& [fd, pending] : clients) fds.push_back({fd, POLLIN, 0});
    }
    // With nothing plugged the time is waited out here, or the background loop would spin.
    if (fds.empty()) {
        ::poll(nullptr, 0, timeoutMs);
        return;
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    for (const pollfd& p : fds)
        if (p.revents) Serve(p.fd);
}

// Sockets may have been replaced meanwhile (unplug, plug); everything is non-blocking,
// so an event meant for an old socket costs at most one empty accept or read.
void UsbBoxServer::Serve(int fd) {
    const std::lock_guard lock(mutex);
    if (fd == listenFd) {
        for (;;) {
            const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) break;
            // Creates the new client's empty buffer; its requests are read in a later Poll.
            clients[client];
        }
        return;
    }
    const auto it = clients.find(fd);
    if (it == clients.end()) return;
    uint8_t buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        DropLocked(fd);
        return;
    }
    // A stream keeps no message borders, so bytes are gathered until a request is whole. Of 20
    // bytes, Answer handles two requests and leaves 4 for the next read.
    it->second.insert(it->second.end(), buffer, buffer + n);
    Answer(fd, it->second);
}

void UsbBoxServer::Answer(int fd, std::vector<uint8_t>& pending) {
    while (pending.size() >= kRequestSize) {
        uint32_t code = 0;
        // Lowest byte first: 1, 2, 0, 0 gives 1 + 2 * 256 = 513.
        for (int i = 0; i < 4; ++i) code |= static_cast<uint32_t>(pending[i]) << (8 * i);
        const uint8_t* request = pending.data() + 4;
        const std::string requestText = Bytes(request, 4);
        UsbReplyBytes reply{};
        bool known = true;
        std::string line;
        if (code == kUsbControlCode && request[0] == kUsbControlByte) {
            line = "control " + requestText;
        } else if (code == kUsbTransferCode && request[0] == kUsbTransferByte) {
            if (!silent) outputs = request[1];
            if (responder && !silent) {
                BoxInputs shown;
                // Sees the outputs just set and fills in the inputs for this reply, which also
                // replace what SetAnalog and SetInputs stored. It runs under the mutex, so setters
                // in other threads wait for it.
                responder(outputs, shown);
                inputs = shown.inputs & 0xFF;
                analogA = std::clamp(shown.analog[0], 0, kMaxCount);
                analogB = std::clamp(shown.analog[1], 0, kMaxCount);
            }
            reply = EncodeUsbReply(inputs, analogA, analogB);
            line = "transfer " + requestText;
            if (!silent) line += " -> " + Bytes(reply.data(), reply.size());
        } else {
            known = false;
            line = "unknown code " + std::to_string(code) + ": " + requestText;
        }
        // Done before the send because DropLocked may free pending; request points into it and is
        // not used from here on.
        pending.erase(pending.begin(), pending.begin() + kRequestSize);
        if (silent) line += " (silent, no reply)";
        Report("usb " + std::to_string(number) + ": " + line);
        if (silent) continue;
        // A request the driver does not know fails: no reply, connection closed.
        if (!known || ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(reply.size())) {
            // A short or failed send ends here as well, and the loop must stop because pending is
            // gone.
            DropLocked(fd);
            return;
        }
    }
}

void UsbBoxServer::Report(const std::string& line) {
    if (sink) sink(line);
}

bool UsbBoxServer::Command(const std::string& line, std::string* error) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto endOfLine = [&] {
        std::string rest;
        return !(in >> rest);
    };
    if (word == "analog") {
        int channel = 0, counts = 0;
        if (!(in >> channel >> counts) || !endOfLine()) return fail("usage: analog C V");
        if (channel != 1 && channel != 2) return fail("analog: channel 1 or 2");
        if (counts < 0 || counts > kMaxCount) return fail("analog: value 0..259");
        SetAnalog(channel, counts);
        return true;
    }
    if (word == "inputs") {
        int value = 0;
        if (!(in >> value) || !endOfLine()) return fail("usage: inputs V");
        if (value < 0 || value > 255) return fail("inputs: value 0..255");
        SetInputs(value);
        return true;
    }
    // Comes before the words are compared, so an unknown word with a value gets this message and
    // not the last one.
    if (!endOfLine()) return fail(word + ": takes no value");
    if (word == "unplug") {
        Unplug();
        return true;
    }
    if (word == "plug") return Plug(error);
    if (word == "silent" || word == "answer") {
        SetSilent(word == "silent");
        return true;
    }
    return fail("unknown command: " + word);
}

void UsbBoxServer::SetAnalog(int channel, int counts) {
    const std::lock_guard lock(mutex);
    (channel == 1 ? analogA : analogB) = std::clamp(counts, 0, kMaxCount);
}

void UsbBoxServer::SetInputs(int value) {
    const std::lock_guard lock(mutex);
    // Keeps the low byte: 300 becomes 44.
    inputs = value & 0xFF;
}

void UsbBoxServer::Unplug() {
    const std::lock_guard lock(mutex);
    // Inputs, outputs and silence are kept, so a later Plug goes on with them.
    CloseAllLocked();
}

bool UsbBoxServer::Plug(std::string* error) {
    const std::lock_guard lock(mutex);
    return ListenLocked(error);
}

void UsbBoxServer::SetResponder(Responder r) {
    const std::lock_guard lock(mutex);
    // With an empty responder, the values stored last stay in force.
    responder = std::move(r);
}

void UsbBoxServer::SetSilent(bool s) {
    const std::lock_guard lock(mutex);
    silent = s;
}

int UsbBoxServer::Outputs() const {
    const std::lock_guard lock(mutex);
    // Transfers received while silent do not change this value.
    return outputs;
}

bool UsbBoxServer::Plugged() const {
    const std::lock_guard lock(mutex);
    return listenFd >= 0;
}

} // namespace kelvara::box

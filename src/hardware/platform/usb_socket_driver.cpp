/*
 * Carries USB requests over Unix-domain stream sockets. Opening a device turns its path into a
 * socket file name, checks the folder, connects, and then asks the kernel who serves the other
 * end; only after that does a handle take over the descriptor, which it closes when destroyed.
 * Each request runs against a single deadline that its sending and receiving share. The search
 * notice is the same folder refusal that makes an open fail.
 */
#include "hardware/platform/usb_socket_driver.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvara {

namespace {

constexpr const char* kDevicePrefix = kUsbDevicePathPrefix;
constexpr char kSocketPrefix[] = "CompuLABusb_";

using Deadline = std::chrono::steady_clock::time_point;

int MillisecondsLeft(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // Never negative, because poll takes a negative time-out as waiting without limit.
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for the socket to become ready for the given events; false on time-out, error or
// hang-up without the asked readiness.
bool WaitFor(int fd, short events, Deadline deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        // The time left is worked out again on each turn, so signals cannot stretch the wait past
        // the deadline.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A peer that answered and then closed reports POLLIN together with POLLHUP, so its last
        // bytes are still read.
        return (p.revents & events) != 0;
    }
}

bool SendAll(int fd, const uint8_t* data, size_t size, Deadline deadline) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the
        // process by default.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ReceiveAll(int fd, uint8_t* data, size_t size, Deadline deadline) {
    while (size > 0) {
        if (!WaitFor(fd, POLLIN, deadline)) return false;
        const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Goes back to WaitFor, which fails once the deadline has passed, so this cannot loop
            // for ever.
            continue;
        } else {
            return false; // closed by the driver side, or an error
        }
    }
    return true;
}

class SocketUsbHandle final : public UsbHandle {
public:
    SocketUsbHandle(int f, int timeout) : fd(f), timeoutMs(timeout) {}
    ~SocketUsbHandle() override { ::close(fd); }
    // A copy would close the same descriptor a second time.
    SocketUsbHandle(const SocketUsbHandle&) = delete;
    SocketUsbHandle& operator=(const SocketUsbHandle&) = delete;

    bool Request(uint32_t controlCode, const UsbRequestBytes& request, UsbReplyBytes& reply) override {
        // One limit for the whole exchange: of 1000 ms, a send that takes 300 leaves 700 for the
        // reply.
        const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        uint8_t message[8];
        // Lowest byte first whatever the host's byte order: 0x11223344 goes out as 44 33 22 11.
        for (int i = 0; i < 4; ++i) message[i] = static_cast<uint8_t>(controlCode >> (8 * i));
        std::memcpy(message + 4, request.data(), request.size());
        if (!SendAll(fd, message, sizeof message, deadline)) return false;
        UsbReplyBytes answer{};
        if (!ReceiveAll(fd, answer.data(), answer.size(), deadline)) return false;
        // Copied only once all 8 bytes are in, so a failed request leaves the caller's buffer as
        // it was.
        reply = answer;
        return true;
    }

private:
    int fd;
    int timeoutMs;
};

// The user who serves the socket, as the kernel saw it listen: ourselves, or root (a
// bridge to a real box may run as a service).
bool ServedByUsOrRoot(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid() || peer.uid == 0;
}

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::string UsbSocketFolder() {
    const char* dir = std::getenv("KELVARA_USB_DIR");
    // A variable that is set but empty counts as unset here and below.
    if (dir && *dir) return dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/kelvara-usb";
    return "/tmp/kelvara-usb-" + std::to_string(::geteuid());
}

std::string UsbFolderRefusal(const std::string& folder) {
    struct stat info {};
    // lstat: a link could point anywhere, also into another user's folder.
    if (::lstat(folder.c_str(), &info) != 0) return {}; // nothing there to trust or not
    // Has to come before the folder test: lstat describes the link itself, so a link to a folder
    // would otherwise be reported as no folder.
    if (S_ISLNK(info.st_mode)) return "USB-Ordner " + folder + " ist eine Verkn\xFCpfung: nicht benutzt";
    if (!S_ISDIR(info.st_mode)) return "USB-Ordner " + folder + " ist kein Ordner: nicht benutzt";
    if (info.st_uid != ::geteuid()) return "USB-Ordner " + folder + " geh\xF6rt nicht Ihnen: nicht benutzt";
    // Mode 0755 passes and 0775 is refused; a sticky bit, as in 1777, makes no difference.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "USB-Ordner " + folder + " ist f\xFCr andere beschreibbar: nicht benutzt";
    return {};
}

std::optional<std::string> UsbSocketPath(const std::string& devicePath, const std::string& folder) {
    const std::string prefix = kDevicePrefix;
    if (devicePath.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string number = devicePath.substr(prefix.size());
    // With digits only, the number cannot bring a slash or ".." into the file name, so the path
    // stays directly inside the folder.
    if (!AllDigits(number) || folder.empty()) return std::nullopt;
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += kSocketPrefix;
    path += number;
    // Equal length is refused too, since Open also copies the terminating zero into sun_path.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
    return path;
}

UsbSocketDriver::UsbSocketDriver(std::string folder, int timeout) : fixedFolder(std::move(folder)), timeoutMs(timeout) {}

std::string UsbSocketDriver::SearchNotice() {
    return UsbFolderRefusal(fixedFolder.empty() ? UsbSocketFolder() : fixedFolder);
}

std::unique_ptr<UsbHandle> UsbSocketDriver::Open(const std::string& devicePath) {
    // Looked up once per open, so that the path and the refusal check are about the same folder.
    const std::string folder = fixedFolder.empty() ? UsbSocketFolder() : fixedFolder;
    const auto path = UsbSocketPath(devicePath, folder);
    // A missing folder gets past this check and fails at the connect instead.
    if (!path || !UsbFolderRefusal(folder).empty()) return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    // Non-blocking, so a driver that has stopped accepting (full backlog) fails the open
    // at once instead of holding the window.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 || !ServedByUsOrRoot(fd)) {
        ::close(fd);
        return nullptr;
    }
    // From here the handle owns the descriptor.
    return std::make_unique<SocketUsbHandle>(fd, timeoutMs);
}

} // namespace kelvara

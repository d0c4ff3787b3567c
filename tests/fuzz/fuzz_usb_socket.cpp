// The USB stand-in's framing against a driver side that answers arbitrary bytes: the
// first five bytes are the control code and the request, the rest is what the driver
// writes back before it closes. A request succeeds exactly when eight bytes came, and
// then the reply is those eight bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "hardware/platform/usb_socket_driver.h"

namespace {

struct Listener {
    std::string folder;
    int fd = -1;
    Listener() {
        char name[] = "/tmp/kelvara-fuzz-usb-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        folder = name;
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder + "/CompuLABusb_0";
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            std::abort();
    }
    ~Listener() {
        ::close(fd);
        ::unlink((folder + "/CompuLABusb_0").c_str());
        ::rmdir(folder.c_str());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara;
    static Listener listener;
    if (size < 5 || size > 4096) return 0;
    UsbSocketDriver driver(listener.folder, 50);
    const auto handle = driver.Open("\\\\.\\CompuLABusb_0");
    if (!handle) std::abort();
    const int served = ::accept(listener.fd, nullptr, nullptr);
    if (served < 0) std::abort();
    const size_t replyBytes = size - 5;
    if (replyBytes > 0 && ::send(served, data + 5, replyBytes, MSG_NOSIGNAL) != static_cast<ssize_t>(replyBytes))
        std::abort();
    ::shutdown(served, SHUT_WR); // the answer ends here, so a short one fails at once
    UsbReplyBytes reply{};
    const UsbRequestBytes request{data[1], data[2], data[3], data[4]};
    const bool ok = handle->Request(data[0], request, reply);
    if (ok != (replyBytes >= 8)) std::abort();
    if (ok && std::memcmp(reply.data(), data + 5, 8) != 0) std::abort();
    uint8_t sent[8];
    if (::recv(served, sent, sizeof sent, MSG_WAITALL) != 8 || sent[0] != data[0] || sent[1] != 0 ||
        std::memcmp(sent + 4, data + 1, 4) != 0)
        std::abort();
    ::close(served);
    return 0;
}

/*
 * Checks how a USB device path and a folder become a socket path, and how that folder is picked
 * from the environment. The mapping tests are table driven: each PathCase goes through
 * UsbSocketPath and its result is compared with the expected path or with none. The folder test
 * sets two variables per case through EnvGuard, which puts the old values back afterwards, so the
 * cases do not leak into other tests of the same process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "hardware/platform/usb_socket_driver.h"

using namespace kelvara;

namespace {

struct PathCase {
    std::string devicePath;
    std::string folder;
    // No value means that the device path or the folder must be refused.
    std::optional<std::string> socket;
};

class UsbSocketPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(UsbSocketPaths, MapOnlyPlainDeviceNumbers) {
    const auto& c = GetParam();
    EXPECT_EQ(UsbSocketPath(c.devicePath, c.folder), c.socket) << c.devicePath;
}

const std::string kLongFolder(200, 'x');
// sun_path holds 108 bytes with the closing zero: "/" + 92 + "/CompuLABusb_1" is 107
const std::string kFittingFolder = "/" + std::string(92, 'f');

// The digits are taken over as text, so 007 keeps its zeros. The case built with length 18 has 16
// characters of prefix, the digit and a zero byte; without the explicit length the string would
// end before that byte. With kFittingFolder, number 1 gives 107 characters and fits, while number
// 12 gives 108 and leaves no room for the closing zero.
INSTANTIATE_TEST_SUITE_P(
    Usb, UsbSocketPaths,
    ::testing::Values(PathCase{"\\\\.\\CompuLABusb_3", "/run/k", "/run/k/CompuLABusb_3"},
                      PathCase{"\\\\.\\CompuLABusb_254", "/run/k/", "/run/k/CompuLABusb_254"},
                      PathCase{"\\\\.\\CompuLABusb_007", "/run/k", "/run/k/CompuLABusb_007"},
                      PathCase{"\\\\.\\CompuLABusb_", "/run/k", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_-1", "/run/k", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_3a", "/run/k", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_ 3", "/run/k", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_../../etc/x", "/run/k", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_1/../2", "/run/k", std::nullopt},
                      PathCase{std::string("\\\\.\\CompuLABusb_1\0", 18), "/run/k", std::nullopt},
                      PathCase{"\\\\.\\COM1", "/run/k", std::nullopt},
                      PathCase{"CompuLABusb_1", "/run/k", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_1", "", std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_1", kLongFolder, std::nullopt},
                      PathCase{"\\\\.\\CompuLABusb_1", kFittingFolder, kFittingFolder + "/CompuLABusb_1"},
                      PathCase{"\\\\.\\CompuLABusb_12", kFittingFolder, std::nullopt}));

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* n) : name(n) {
        // The value is copied, because a later setenv may invalidate the pointer from getenv. If
        // the variable was unset, old stays empty and the destructor unsets it again.
        if (const char* v = std::getenv(n)) old = v;
    }
    ~EnvGuard() {
        if (old) setenv(name, old->c_str(), 1);
        else unsetenv(name);
    }
    // Null removes the variable, while "" sets it to an empty value; the folder test needs both.
    void Set(const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name;
    std::optional<std::string> old;
};

TEST(UsbSocketFolder, ComesFromTheEnvironmentWithTwoFallbacks) {
    EnvGuard dir("KELVARA_USB_DIR"), runtime("XDG_RUNTIME_DIR");
    // The last fallback is per user, so another user cannot make it first.
    const std::string perUser = "/tmp/kelvara-usb-" + std::to_string(::geteuid());
    struct {
        const char* dir;
        const char* runtime;
        std::string folder;
    } cases[] = {
        {"/srv/usb", "/run/user/5", "/srv/usb"},
        {nullptr, "/run/user/5", "/run/user/5/kelvara-usb"},
        {"", "/run/user/5", "/run/user/5/kelvara-usb"},
        {nullptr, nullptr, perUser},
        {nullptr, "", perUser},
    };
    for (const auto& c : cases) {
        dir.Set(c.dir);
        runtime.Set(c.runtime);
        EXPECT_EQ(UsbSocketFolder(), c.folder);
    }
}

} // namespace

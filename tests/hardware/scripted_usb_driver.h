#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hardware/platform/usb_driver.h"

namespace kelvara::test {

// Test double of the USB driver. The devices in `present` open; every request is
// recorded and answered from `script` while it lasts (none = the request fails), then
// with `reply` for transfers and zeros for control requests.
class ScriptedUsbDriver final : public UsbDriver {
public:
    struct Request {
        std::string path;
        uint32_t code;
        UsbRequestBytes bytes;
    };

    std::set<std::string> present;
    std::deque<std::optional<UsbReplyBytes>> script;
    UsbReplyBytes reply{'B', 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::string> opened; // every open tried, in order
    std::vector<Request> requests;
    int openHandles = 0;

    static std::string PathOf(int number) { return UsbDevicePathFor(number); }
    void Plug(int number) { present.insert(PathOf(number)); }
    void UnplugAll() { present.clear(); }

    std::unique_ptr<UsbHandle> Open(const std::string& devicePath) override {
        opened.push_back(devicePath);
        if (!present.count(devicePath)) return nullptr;
        return std::make_unique<Handle>(*this, devicePath);
    }

private:
    class Handle final : public UsbHandle {
    public:
        Handle(ScriptedUsbDriver& d, std::string p) : driver(d), path(std::move(p)) { ++driver.openHandles; }
        ~Handle() override { --driver.openHandles; }
        bool Request(uint32_t code, const UsbRequestBytes& bytes, UsbReplyBytes& out) override {
            driver.requests.push_back({path, code, bytes});
            std::optional<UsbReplyBytes> answer = code == 8 ? driver.reply : UsbReplyBytes{};
            if (!driver.script.empty()) {
                answer = driver.script.front();
                driver.script.pop_front();
            }
            if (!answer) return false;
            out = *answer;
            return true;
        }

    private:
        ScriptedUsbDriver& driver;
        std::string path;
    };
};

} // namespace kelvara::test

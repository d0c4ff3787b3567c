#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hardware/platform/usb_driver.h"
#include "serial_box.h"

namespace kelvara::box {

// Reply bytes ("B", the input byte, A and B packed as the box packs them) that the
// program decodes to exactly these values. A and B are counts 0..259.
UsbReplyBytes EncodeUsbReply(int inputByte, int a, int b);

// A CompuLAB on the USB stand-in: serves device number N on the socket "CompuLABusb_N"
// in a folder, as the driver would. Control requests are acknowledged; a transfer sets
// the outputs from its byte 1 and is answered with the inputs. Every request is
// reported as one line to the sink.
//
// Run it either by calling Poll from the host's own loop or with RunInBackground; the
// setters and Command may be called from any thread.
class UsbBoxServer {
public:
    using LineSink = std::function<void(const std::string&)>;

    UsbBoxServer(std::string folder, int number, LineSink sink);
    ~UsbBoxServer();
    UsbBoxServer(const UsbBoxServer&) = delete;
    UsbBoxServer& operator=(const UsbBoxServer&) = delete;

    // Creates the folder if needed and listens. False, with the reason, when the socket
    // cannot be made or another server already serves this number.
    bool Start(std::string* error = nullptr);
    // Ends the background thread, if any, and removes the socket.
    void Stop();

    // Serves whatever is pending, waiting up to timeoutMs for the first event.
    void Poll(int timeoutMs);
    void RunInBackground();

    // One command line: "analog C V" (C 1 or 2, V 0..259), "inputs V" (0..255),
    // "unplug", "plug", "silent" (take requests, answer none), "answer".
    bool Command(const std::string& line, std::string* error = nullptr);

    void SetAnalog(int channel, int counts);
    void SetInputs(int value);
    void Unplug();
    bool Plug(std::string* error = nullptr);
    void SetSilent(bool silent);
    // Called on the server's thread for each transfer answered, with the outputs it
    // carries; it sets the inputs of the reply (counts of A and B, the input byte) in
    // place of those of the commands.
    using Responder = std::function<void(int outputs, BoxInputs& inputs)>;
    void SetResponder(Responder r);

    int Outputs() const;
    bool Plugged() const;
    const std::string& SocketPath() const { return socketPath; }
    int Number() const { return number; }

private:
    bool ListenLocked(std::string* error);
    void CloseAllLocked();
    void Serve(int fd);
    void Answer(int fd, std::vector<uint8_t>& pending);
    void DropLocked(int fd);
    void Report(const std::string& line);

    const std::string folder;
    const int number;
    std::string socketPath;
    LineSink sink;

    mutable std::mutex mutex;
    int listenFd = -1;
    std::map<int, std::vector<uint8_t>> clients; // connection -> bytes of an unfinished request
    int analogA = 0;
    int analogB = 0;
    int inputs = 0;
    int outputs = 0;
    bool silent = false;
    Responder responder;

    std::thread thread;
    std::atomic<bool> stopping{false};
};

} // namespace kelvara::box

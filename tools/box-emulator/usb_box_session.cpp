/*
 * Ties the command stream, the server's thread and the output together: the caller's thread blocks
 * reading commands while the background thread handles requests, and both write through one locked
 * print.
 */
#include "usb_box_session.h"

#include <istream>
#include <mutex>
#include <ostream>

#include "usb_box_server.h"

namespace kelvara::box {

int RunUsbBoxSession(const std::string& folder, int number, std::istream& commands, std::ostream& out,
                     const UsbBoxServer::Responder& responder) {
    std::mutex outMutex; // requests are reported from the server's thread
    auto print = [&](const std::string& line) {
        const std::lock_guard lock(outMutex);
        out << line << std::endl;
    };
    // Declared after outMutex and print, so it is destroyed before them; its thread reports
    // through both.
    UsbBoxServer server(folder, number, print);
    server.SetResponder(responder);
    std::string error;
    if (!server.Start(&error)) {
        print("usb " + std::to_string(number) + ": " + error);
        return 1;
    }
    print("usb " + std::to_string(number) + ": serving " + server.SocketPath());
    server.RunInBackground();
    for (std::string line; std::getline(commands, line);) {
        // A line holding just "\r", as CRLF input leaves it, counts as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!server.Command(line, &error)) print("usb " + std::to_string(number) + ": " + error);
    }
    server.Stop();
    return 0;
}

} // namespace kelvara::box

#pragma once
#include <iosfwd>
#include <string>

#include "usb_box_server.h"

namespace kelvara::box {

// kelvara-box for a CompuLAB on USB: serves device `number` in `folder` while commands
// come in, one per line as UsbBoxServer::Command takes them, until they end. Every
// request and every refused command is one line on `out`, flushed at once. Returns 0,
// or 1 when the socket cannot be served.
// With a responder, it sets the inputs of every transfer.
int RunUsbBoxSession(const std::string& folder, int number, std::istream& commands, std::ostream& out,
                     const UsbBoxServer::Responder& responder = {});

} // namespace kelvara::box

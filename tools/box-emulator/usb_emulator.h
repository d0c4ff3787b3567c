#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tools/box-emulator/serial_emulator.h"

namespace kelvara::box {

bool IsUsbBoxKind(const std::string& kind);
std::vector<std::string> UsbBoxKindNames();
void UsbUsage(std::FILE* out);

// Serves a CompuLAB on the USB stand-in ("kind" compulab-usb, "usb" the device number)
// until standard input ends; the exit code.
int RunUsbBox(const Options& options);

} // namespace kelvara::box

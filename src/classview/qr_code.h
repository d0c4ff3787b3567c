#pragma once
#include <string>
#include <vector>

namespace kelvara {

// The modules of a QR code, row by row: true is dark. Empty when the text does not fit.
struct QrCode {
    int size = 0;
    std::vector<bool> modules;
    bool Dark(int x, int y) const { return modules[static_cast<size_t>(y * size + x)]; }
};

// The code of a short text (an address), with medium error correction so a phone reads
// it from the back of the room off a projector.
QrCode MakeQrCode(const std::string& text);

} // namespace kelvara

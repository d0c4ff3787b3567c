/*
 * Copies libqrencode's result into a grid of its own, then frees it; a failed encoding gives size
 * 0 and no modules.
 */
#include "classview/qr_code.h"

#include <qrencode.h>

namespace kelvara {

QrCode MakeQrCode(const std::string& text) {
    QrCode code;
    QRcode* q = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!q) return code;
    code.size = q->width;
    code.modules.resize(static_cast<size_t>(q->width) * static_cast<size_t>(q->width));
    // Only bit 0 tells dark from light; the other bits describe the module's role.
    for (size_t i = 0; i < code.modules.size(); ++i) code.modules[i] = (q->data[i] & 1) != 0;
    QRcode_free(q);
    return code;
}

} // namespace kelvara

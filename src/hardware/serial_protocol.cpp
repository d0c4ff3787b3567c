/*
 * Looks up the row of a box kind and gives its protocol only when the row is marked as serial.
 */
#include "hardware/serial_protocol.h"

#include "hardware/box_kinds.h"

namespace kelvara {

const SerialProtocol* FindSerialProtocol(int32_t kind) {
    const BoxKindInfo& row = KindInfo(kind);
    return row.serial ? &row.protocol : nullptr;
}

} // namespace kelvara

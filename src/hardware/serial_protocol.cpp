#include "hardware/serial_protocol.h"

#include "hardware/hardware_kind.h"

namespace kelvara {

namespace {

using R = AnalogReadForm;
using W = AnalogWriteForm;
using C = NibbleCoding;

// The SIOS and the C-Control share every byte.
constexpr SerialProtocol kProtocols[] = {
    // kind          analog read             1st oth off  in   out  coding    analog write             o1  o2  start port
    {hkCompuLabCom, R::FirstOrOther,        60, 58, 0,   211, 81,  C::Plain, W::None,              0,  0,  0,    0},
    {hkSios,        R::ChannelPlusOffset,   0,  0,  47,  32,  16,  C::Plain, W::ChannelPlusOffset, 63, 0,  0,    0},
    {hkCControl,    R::ChannelPlusOffset,   0,  0,  47,  32,  16,  C::Plain, W::ChannelPlusOffset, 63, 0,  0,    0},
    {hkZelle,       R::CommandThenChannel,  7,  0,  0,   12,  11,  C::Zelle, W::None,              0,  0,  13,   15},
    {hkRsBox,       R::RsBoxSequence,       0,  0,  0,   211, 81,  C::Plain, W::None,              0,  0,  0,    0},
    {hkCamface,     R::FirstOrOther,        48, 50, 0,   64,  72,  C::Plain, W::FirstOrSecond,     58, 60, 0,    0},
};

} // namespace

const SerialProtocol* FindSerialProtocol(int32_t kind) {
    for (const auto& p : kProtocols)
        if (p.kind == kind) return &p;
    return nullptr;
}

} // namespace kelvara

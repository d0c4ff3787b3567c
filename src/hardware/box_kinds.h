#pragma once
#include <cstdint>
#include <span>

#include "hardware/hardware_kind.h"
#include "hardware/serial_definition.h"
#include "hardware/serial_protocol.h"

namespace kelvara {

// The serial probes of the search, in the order each port gets them. The RS-Box stage
// is no probe of its own: it follows the 19200-baud probe on the same open port.
enum class ProbeStep : uint8_t { None, At19200Baud, RsBoxStage, CControl, Zelle, Camface };

// What one probe step sends after the zero bytes.
struct ProbeStepInfo {
    ProbeStep step;
    const char* templateText; // null: no port of its own (the RS-Box stage)
    uint8_t recognitionByte;
    ProbeStep followUp; // asked on the same port when no kind took the reply
};

// A reply in lo..hi to this probe step is a box of the row's kind.
struct ProbeAnswer {
    ProbeStep step = ProbeStep::None;
    uint8_t lo = 0, hi = 0;
    const char* caption = nullptr; // null: the row's caption
};

// A full scale other than 5 V: counts per volt at 255 counts, the charts' maximum and
// the meters' scale labels.
struct VoltageRange {
    double countsPerVolt;
    double fullScaleVolts;
    const char* meterScale;
};

// Everything one box kind is. Adding or changing a kind touches its row only.
struct BoxKindInfo {
    int32_t kind;
    bool serial;
    // Found boxes on the status line: serial kinds append the port number and ".", the
    // USB kind the device number; the row of no box is the whole line.
    const char* statusText;
    // Asked "Übernehmen?" with Ctrl held, before the port or device number.
    const char* caption;
    // Named in the trace beside the port; empty while no kind is set.
    const char* traceName;
    ProbeAnswer probes[2];
    SerialProtocol protocol;
    // Null: the standard 5 V scale.
    const VoltageRange* scale;
};

namespace box_kinds_detail {

using R = AnalogReadForm;
using W = AnalogWriteForm;
using C = NibbleCoding;
using P = ProbeStep;

inline constexpr VoltageRange kZelleRange = {102.0, 2.5, "0;0,5;1;1,5;2;2,5"};

// The SIOS and the C-Control share every protocol byte.
inline constexpr BoxKindInfo kBoxKinds[] = {
    {hkNone, false, "Hardware: Keine, Simulation", "", "", {}, {}, nullptr},
    {hkCompuLabCom, true, "Hardware: CompuLab an Com", "CompuLAB an COM", "CompuLAB", {{P::At19200Baud, 200, 209}},
     {R::FirstOrOther, 60, 58, 0, 211, 81, C::Plain, W::None, 0, 0, 0, 0}, nullptr},
    {hkSios, true, "Hardware: SIOS an Com", "SIOS an COM", "SIOS", {{P::At19200Baud, 10, 10}},
     {R::ChannelPlusOffset, 0, 0, 47, 32, 16, C::Plain, W::ChannelPlusOffset, 63, 0, 0, 0}, nullptr},
    {hkZelle, true, "Hardware: Zelle an Com", "Zelle an COM", "Zelle", {{P::Zelle, 1, 1}},
     {R::CommandThenChannel, 7, 0, 0, 12, 11, C::Zelle, W::None, 0, 0, 13, 15}, &kZelleRange},
    {hkRsBox, true, "Hardware: Vermutlich RS-Box an Com", "RSBOX an COM", "RS-Box", {{P::RsBoxStage, 1, 255}},
     {R::RsBoxSequence, 0, 0, 0, 211, 81, C::Plain, W::None, 0, 0, 0, 0}, nullptr},
    {hkCamface, true, "Hardware: Camface an Com", "CAMFACE an COM", "Camface", {{P::Camface, 33, 33}},
     {R::FirstOrOther, 48, 50, 0, 64, 72, C::Plain, W::FirstOrSecond, 58, 60, 0, 0}, nullptr},
    {hkCompuLabUsb, false, "Hardware: CompuLab USB#", "CompuLAB-USB#", "CompuLAB-USB", {},
     {}, nullptr},
    {hkCControl, true, "Hardware: C-Control an Com", "CCONTROL an COM", "C-Control",
     {{P::At19200Baud, 20, 20, "CControl an COM"}, {P::CControl, 20, 20}},
     {R::ChannelPlusOffset, 0, 0, 47, 32, 16, C::Plain, W::ChannelPlusOffset, 63, 0, 0, 0}, nullptr},
};

inline constexpr ProbeStepInfo kProbeSteps[] = {
    {P::At19200Baud, kSerialTemplate19200, 1, P::RsBoxStage},
    {P::RsBoxStage, nullptr, 211, P::None},
    {P::CControl, kSerialTemplate9600, 1, P::None},
    {P::Zelle, kSerialTemplate9600, 13, P::None},
    {P::Camface, kSerialTemplate19200, 13, P::None},
};

} // namespace box_kinds_detail

// Every row, the row of no box first.
constexpr std::span<const BoxKindInfo> BoxKinds() { return box_kinds_detail::kBoxKinds; }

// The row of a kind; unknown codes get the row of no box.
constexpr const BoxKindInfo& KindInfo(int32_t kind) {
    for (const auto& row : box_kinds_detail::kBoxKinds)
        if (row.kind == kind) return row;
    return box_kinds_detail::kBoxKinds[0];
}

constexpr bool IsSerialKind(int32_t kind) { return KindInfo(kind).serial; }

// The probe steps in the order each port gets them, follow-ups included.
constexpr std::span<const ProbeStepInfo> ProbeSteps() { return box_kinds_detail::kProbeSteps; }

constexpr const ProbeStepInfo& ProbeStepOf(ProbeStep step) {
    for (const auto& s : box_kinds_detail::kProbeSteps)
        if (s.step == step) return s;
    return box_kinds_detail::kProbeSteps[0];
}

} // namespace kelvara

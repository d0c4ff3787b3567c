/*
 * Turns the bytes a program sends to a serial box into replies, log lines and calls to a listener.
 * Each box class fills the command table in its constructor through On, OnValue, OnValueReply and
 * the helpers built on them; Receive then looks bytes up in that table and runs what it finds. A
 * command with a value takes two calls of Receive, and pending remembers it in between.
 * SerialBoxKinds lists the boxes with a function that makes each.
 */
#include "tools/box-emulator/serial_box.h"

namespace kelvara::box {

// Once a command waits for its value, the next byte is that value whatever it is: on a CompuLab 81
// then 5 gives outputs 5, and 81 then 81 gives outputs 81. A byte without a command gets an empty
// reply and changes nothing.
std::vector<uint8_t> SerialBox::Receive(uint8_t byte, const BoxInputs& in, const BoxLog& log) {
    if (pending) {
        const Command* c = pending;
        // Cleared before the command runs, so that the byte after the value is looked up as a
        // command again.
        pending = nullptr;
        return c->run(byte, in, log);
    }
    const auto it = commands.find(byte);
    if (it == commands.end()) return {};
    if (it->second.takesValue) {
        // The pointer stays good because a std::map does not move its elements when others are
        // added.
        pending = &it->second;
        return {};
    }
    return it->second.run(0, in, log);
}

void SerialBox::On(uint8_t byte, std::function<Reply(const BoxInputs&)> reply) {
    commands[byte] = {false, [reply](int, const BoxInputs& in, const BoxLog&) { return reply(in); }};
}

void SerialBox::OnValue(uint8_t byte, std::function<void(int, const BoxInputs&, const BoxLog&)> take) {
    commands[byte] = {true, [take](int v, const BoxInputs& in, const BoxLog& log) {
                          take(v, in, log);
                          return Reply{};
                      }};
}

void SerialBox::OnValueReply(uint8_t byte, std::function<Reply(int, const BoxInputs&)> reply) {
    commands[byte] = {true, [reply](int v, const BoxInputs& in, const BoxLog&) { return reply(v, in); }};
}

void SerialBox::GiveOutputs(int value, const BoxLog& log) {
    log("outputs " + std::to_string(value));
    if (listener) listener->Outputs(value);
}

void SerialBox::OutputsCommand(uint8_t byte) {
    // The stored function holds this, so a box has to stay at one address; the kinds make it with
    // new.
    OnValue(byte, [this](int v, const BoxInputs&, const BoxLog& log) { GiveOutputs(v, log); });
}

void SerialBox::ControlPortCommand(uint8_t byte) {
    OnValue(byte, [this](int v, const BoxInputs&, const BoxLog& log) {
        log("control-port " + std::to_string(v));
        if (listener) listener->ControlPort(v);
    });
}

void SerialBox::AnalogOutputCommand(uint8_t byte, int channel) {
    OnValue(byte, [this, channel](int v, const BoxInputs&, const BoxLog& log) {
        log("analog-output " + std::to_string(channel) + " " + std::to_string(v));
        if (listener) listener->AnalogOutput(channel, v);
    });
}

namespace {

// Limits instead of wrapping: 300 becomes 255, where a bare cast would give 44, and -4 becomes 0.
uint8_t Count(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

class CompuLab final : public SerialBox {
public:
    CompuLab() : SerialBox(19200) {
        On(1, [](const BoxInputs&) { return Reply{200}; }); // 200..209: the firmware version
        On(60, [](const BoxInputs& in) { return Reply{Count(in.analog[0])}; });
        On(58, [](const BoxInputs& in) { return Reply{Count(in.analog[1])}; });
        On(211, [](const BoxInputs& in) { return Reply{Count(in.inputs)}; });
        OutputsCommand(81);
        ControlPortCommand(14);
    }
};

// The SIOS and the C-Control speak alike; they differ in their answer to 1.
class Sios final : public SerialBox {
public:
    Sios(uint8_t identity, uint32_t rate) : SerialBox(rate) {
        On(1, [identity](const BoxInputs&) { return Reply{identity}; });
        // c is captured by value, so the commands 48 to 51 keep their own channels 0 to 3.
        for (int c = 0; c < 4; ++c)
            On(static_cast<uint8_t>(48 + c), [c](const BoxInputs& in) { return Reply{Count(in.analog[c])}; });
        On(32, [](const BoxInputs& in) { return Reply{Count(in.inputs)}; });
        OutputsCommand(16);
        AnalogOutputCommand(64, 1);
        AnalogOutputCommand(65, 2);
        ControlPortCommand(14);
    }
};

class Zelle final : public SerialBox {
public:
    Zelle() : SerialBox(9600) {
        // A channel outside 1 to 4 still gets one byte, 0, so the program has a reply to read.
        OnValueReply(7, [](int c, const BoxInputs& in) {
            return Reply{c >= 1 && c <= 4 ? Count(in.analog[c - 1]) : uint8_t{0}};
        });
        // Inputs 5 gives 80 + 15 = 95.
        On(12, [](const BoxInputs& in) { return Reply{static_cast<uint8_t>((in.inputs & 15) << 4 | 15)}; });
        // The outputs sit in the upper half of the value, so 160 gives 10.
        OnValue(11, [this](int v, const BoxInputs&, const BoxLog& log) { GiveOutputs(v >> 4, log); });
        On(13, [](const BoxInputs& in) { return Reply{static_cast<uint8_t>(in.startPressed ? 0 : 1)}; });
        On(15, [](const BoxInputs& in) { return Reply{Count(in.controlPort)}; });
        ControlPortCommand(14);
    }
};

class RsBox final : public SerialBox {
public:
    RsBox() : SerialBox(19200) {
        On(211, [](const BoxInputs& in) { return Reply{Count(in.inputs)}; });
        OutputsCommand(81);
        ControlPortCommand(14);
        // 176 latches both channels; each 210 then clocks out one byte: a status
        // byte, channel B, channel A.
        On(176, [this](const BoxInputs& in) {
            // A new 176 replaces bytes not yet fetched. With A at 10 and B at 20, three 210s give
            // 0, 20 and 10, and a fourth gets no reply.
            latched = {0, Count(in.analog[1]), Count(in.analog[0])};
            return Reply{};
        });
        On(210, [this](const BoxInputs&) {
            if (latched.empty()) return Reply{};
            const uint8_t b = latched.front();
            latched.erase(latched.begin());
            return Reply{b};
        });
    }

private:
    std::vector<uint8_t> latched;
};

class Camface final : public SerialBox {
public:
    Camface() : SerialBox(19200) {
        On(13, [](const BoxInputs&) { return Reply{33}; });
        On(48, [](const BoxInputs& in) { return Reply{Count(in.analog[0])}; });
        On(50, [](const BoxInputs& in) { return Reply{Count(in.analog[1])}; });
        On(64, [](const BoxInputs& in) { return Reply{Count(in.inputs)}; });
        OutputsCommand(72);
        AnalogOutputCommand(58, 1);
        AnalogOutputCommand(60, 2);
        ControlPortCommand(14);
    }
};

} // namespace

const std::vector<SerialBoxKind>& SerialBoxKinds() {
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid. Entries that leave out the last two values take 0 and 51.0 from the struct.
    static const std::vector<SerialBoxKind> kinds = {
        {"compulab", "CompuLAB an der seriellen Schnittstelle, 19200 Baud",
         [] { return std::unique_ptr<SerialBox>(new CompuLab); }},
        {"sios", "SIOS, 19200 Baud", [] { return std::unique_ptr<SerialBox>(new Sios(10, 19200)); }},
        {"ccontrol", "C-Control, 19200 Baud (--baud 9600 für die langsame)",
         [] { return std::unique_ptr<SerialBox>(new Sios(20, 19200)); }},
        {"zelle", "Zelle, 9600 Baud", [] { return std::unique_ptr<SerialBox>(new Zelle); }, 0, 102.0},
        {"rsbox", "RS-Box, 19200 Baud", [] { return std::unique_ptr<SerialBox>(new RsBox); }, 255},
        {"camface", "Camface, 19200 Baud", [] { return std::unique_ptr<SerialBox>(new Camface); }},
    };
    return kinds;
}

} // namespace kelvara::box

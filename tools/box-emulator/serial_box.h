#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvara::box {

// What the box measures; set from the emulator's standard input.
struct BoxInputs {
    int analog[4] = {0, 0, 0, 0}; // counts of inputs A to D
    int inputs = 0;               // the digital input byte
    int startPressed = 0;         // the Zelle's start button
    int controlPort = 0;          // the Zelle's control port as an input
};

using BoxLog = std::function<void(const std::string& line)>;

// Told what the program gives the box, as the box understood it.
class BoxOutputsListener {
public:
    virtual ~BoxOutputsListener() = default;
    virtual void Outputs(int value) = 0;
    virtual void AnalogOutput(int channel, int value) = 0;
    virtual void ControlPort(int value) = 0;
};

// An emulated serial box: takes the bytes of the line one at a time and answers as the
// real box does. Commands with a value byte wait for it; a zero byte on its own is no
// command.
class SerialBox {
public:
    virtual ~SerialBox() = default;
    uint32_t BaudRate() const { return baudRate; }
    void SetBaudRate(uint32_t rate) { baudRate = rate; }
    std::vector<uint8_t> Receive(uint8_t byte, const BoxInputs& in, const BoxLog& log);
    // A byte that did not arrive in one piece ends any command begun.
    void Garbled() { pending = nullptr; }
    void SetListener(BoxOutputsListener* l) { listener = l; }

protected:
    using Reply = std::vector<uint8_t>;
    struct Command {
        bool takesValue = false;
        std::function<Reply(int value, const BoxInputs& in, const BoxLog& log)> run;
    };
    explicit SerialBox(uint32_t rate) : baudRate(rate) {}
    void On(uint8_t byte, std::function<Reply(const BoxInputs&)> reply);
    void OnValue(uint8_t byte, std::function<void(int value, const BoxInputs&, const BoxLog&)> take);
    void OnValueReply(uint8_t byte, std::function<Reply(int value, const BoxInputs&)> reply);
    // Outputs, analog outputs and the control port as the box is given them.
    void OutputsCommand(uint8_t byte);
    void ControlPortCommand(uint8_t byte);
    void AnalogOutputCommand(uint8_t byte, int channel);
    // The outputs as the box sets them: logged, and told to the listener.
    void GiveOutputs(int value, const BoxLog& log);

private:
    BoxOutputsListener* listener = nullptr;
    uint32_t baudRate;
    std::map<uint8_t, Command> commands;
    const Command* pending = nullptr;
};

// The kinds of box there are, by their command-line name.
struct SerialBoxKind {
    const char* name;
    const char* description;
    std::unique_ptr<SerialBox> (*make)();
    int startInputs = 0; // the input byte before any "inputs" command
    double countsPerVolt = 51.0; // what its analog inputs give for a volt
};
const std::vector<SerialBoxKind>& SerialBoxKinds();

} // namespace kelvara::box

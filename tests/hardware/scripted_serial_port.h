/*
 * Stands in for real COM ports: the opener keeps one ScriptedLine per port name, and a port it
 * opens writes down the calls made on it and takes its answers from that line. A test fills the
 * line through Port before the code under test opens it, then inspects the same line afterwards.
 * The record outlives the port object, so it covers repeated opens of one name.
 */
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_clock.h"
#include "hardware/platform/serial_port.h"

namespace kelvara::test {

// What happened on one scripted line, and what it will answer.
struct ScriptedLine {
    std::vector<int> sent;     // bytes in the order sent
    std::vector<uint32_t> sentAt; // clock reading at each send
    std::deque<int> replies;   // one per read; -1 or an empty queue is silence
    std::vector<std::string> calls;
    int reads = 0;
    bool refuseDefinition = false;
    bool refuseTimeouts = false;
    bool open = false;
    std::string definition;
    SerialTimeouts timeouts;
};

class ScriptedSerialPort final : public SerialPort {
public:
    // The line is borrowed from the opener, which must therefore outlive the port.
    ScriptedSerialPort(ScriptedLine& line, FakeClock* clock) : line(line), clock(clock) { line.open = true; }
    ~ScriptedSerialPort() override { line.open = false; }
    void ClearError() override { line.calls.push_back("clear"); }
    bool ApplyDefinition(const std::string& d) override {
        line.calls.push_back("apply " + d);
        line.definition = d;
        return !line.refuseDefinition;
    }
    bool SetTimeouts(const SerialTimeouts& t) override {
        line.calls.push_back("timeouts");
        line.timeouts = t;
        return !line.refuseTimeouts;
    }
    bool SetDtr(bool on) override {
        line.calls.push_back(on ? "dtr on" : "dtr off");
        return false; // as a pty does
    }
    bool SetRts(bool on) override {
        line.calls.push_back(on ? "rts on" : "rts off");
        return false;
    }
    bool SendByte(uint8_t v) override {
        line.calls.push_back("send");
        line.sent.push_back(v);
        // Without a clock the stamps are all 0, so spacing can be checked only when one is given.
        line.sentAt.push_back(clock ? clock->Peek() : 0);
        return true;
    }
    int ReadByte() override {
        line.calls.push_back("read");
        ++line.reads;
        if (line.replies.empty()) return -1;
        const int r = line.replies.front();
        line.replies.pop_front();
        return r;
    }
    void Close() override {
        line.calls.push_back("close");
        line.open = false;
    }

private:
    ScriptedLine& line;
    FakeClock* clock;
};

// COM ports that exist are the ones given a line.
class ScriptedSerialPortOpener final : public SerialPortOpener {
public:
    explicit ScriptedSerialPortOpener(FakeClock* clock = nullptr) : clock(clock) {}
    // Creates the line on first use, which is what makes the port exist; even a look at an unused
    // name has this effect.
    ScriptedLine& Port(const std::string& name) { return lines[name]; }
    std::unique_ptr<SerialPort> Open(const std::string& name) override {
        // Noted before the lookup, so attempts on missing ports count too.
        opened.push_back(name);
        const auto it = lines.find(name);
        if (it == lines.end()) return nullptr;
        it->second.calls.push_back("open");
        return std::make_unique<ScriptedSerialPort>(it->second, clock);
    }
    std::vector<std::string> opened;

private:
    // A map keeps its elements in place as others are added, so references from Port and in open
    // ports stay valid.
    std::map<std::string, ScriptedLine> lines;
    FakeClock* clock;
};

} // namespace kelvara::test

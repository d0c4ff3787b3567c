#pragma once
#include "program/key_state.h"

namespace kelvara::cli {

// Key presses for "Tastendruck" from standard input: every byte that arrives counts as
// one press. On a terminal, input is switched to single keys without echo while the
// object lives. "SignalTon" rings the terminal bell on standard error.
class StdinKeys final : public KeyState {
public:
    StdinKeys();
    ~StdinKeys() override;
    StdinKeys(const StdinKeys&) = delete;
    StdinKeys& operator=(const StdinKeys&) = delete;

    // Takes at most one byte that is waiting on standard input, without blocking.
    void Poll();

    void GetKeyboardState(KeyTable& keys) override;
    void SetKeyboardState(const KeyTable& keys) override;
    void Beep() override;

private:
    // Every byte stands for the same key; the count keeps presses that come faster
    // than the program asks for them.
    static constexpr int kKey = 0x20;
    long pending = 0;
    bool offered = false;
    bool atEnd = false;
};

} // namespace kelvara::cli

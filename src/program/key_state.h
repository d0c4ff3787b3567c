#pragma once
#include <array>
#include <cstdint>

namespace kelvara {

// The keyboard state table of the thread that runs the program steps: 256 bytes indexed
// by virtual-key code, non-zero once the key was pressed. "Tastendruck" reads and clears
// it; "SignalTon" rings the system's default sound.
using KeyTable = std::array<uint8_t, 256>;

// Keys whose state says nothing about a key press: the mouse buttons, Shift, and the
// lock keys, whose toggle bit stays set.
inline constexpr uint8_t kVkLButton = 0x01;
inline constexpr uint8_t kVkRButton = 0x02;
inline constexpr uint8_t kVkShift = 0x10;
inline constexpr uint8_t kVkCapital = 0x14;
inline constexpr uint8_t kVkNumLock = 0x90;
inline constexpr uint8_t kVkScroll = 0x91;
inline constexpr std::array<uint8_t, 6> kKeysPassedOver{kVkLButton, kVkRButton, kVkShift,
                                                         kVkCapital, kVkNumLock, kVkScroll};

class KeyState {
public:
    virtual ~KeyState() = default;
    virtual void GetKeyboardState(KeyTable& keys) = 0;
    virtual void SetKeyboardState(const KeyTable& keys) = 0;
    virtual void Beep() = 0;
};

// A plain table, for tests and for hosts that fill it themselves.
class TableKeyState final : public KeyState {
public:
    void GetKeyboardState(KeyTable& k) override { k = keys; }
    void SetKeyboardState(const KeyTable& k) override { keys = k; }
    void Beep() override { ++beeps; }

    KeyTable keys{};
    int beeps = 0;
};

} // namespace kelvara

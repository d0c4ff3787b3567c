#pragma once
#include <QObject>
#include <vector>

#include "program/key_state.h"

class QKeyEvent;

namespace kelvara::gui {

// The key-state table of the GUI thread: an application-wide event filter records each
// key press under its Windows virtual-key code, so "Tastendruck" sees keys pressed in
// any window of the program. A press stays recorded until the program consumes it.
class QtKeyState final : public QObject, public KeyState {
    Q_OBJECT
public:
    QtKeyState();
    ~QtKeyState() override;

    void GetKeyboardState(KeyTable& keys) override { keys = table; }
    void SetKeyboardState(const KeyTable& keys) override { table = keys; }
    void Beep() override;

    // The virtual-key codes a key sets: a modifier sets its general and its left or
    // right code, as the Windows table does.
    static std::vector<int> VirtualKeysOf(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyTable table{};
};

} // namespace kelvara::gui

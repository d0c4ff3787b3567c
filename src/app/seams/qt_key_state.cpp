/*
 * Keeps a Windows-style key table up to date from Qt's key events. The event filter turns each
 * event into one or more virtual-key codes and sets or clears bits in their entries. Readers copy
 * the whole table out and write it back to consume presses. The filter only watches: events go on
 * to their widgets.
 */
#include "app/seams/qt_key_state.h"

#include <QApplication>
#include <QKeyEvent>

namespace kelvara::gui {

namespace {

// As in the Windows key table, the high bit says the key is down now. The low bit serves here as
// the record of a press.
constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;

// X11 key symbols of the right-hand modifiers.
constexpr quint32 kXkShiftR = 0xffe2, kXkControlR = 0xffe4, kXkAltR = 0xffea;

// Letters, digits and function keys lie in unbroken rows in both numberings, so an offset is
// enough: C gives 0x41 + 2 = 0x43, F5 gives 0x74, and a 7 gives 0x37, or 0x67 on the keypad. Other
// keys come from the table; 0 means no code was found.
int VirtualKeyOfKey(int key, bool keypad) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 0x60 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    static const struct {
        int key;
        int vk;
    } kTable[] = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},   {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D},     {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},
        {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21},   {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},
        {Qt::Key_Down, 0x28},      {Qt::Key_Print, 0x2C},    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},
        {Qt::Key_Meta, 0x5B},      {Qt::Key_Menu, 0x5D},     {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91},
        {Qt::Key_Asterisk, 0x6A},  {Qt::Key_Plus, 0xBB},     {Qt::Key_Comma, 0xBC},     {Qt::Key_Minus, 0xBD},
        {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Equal, 0xBB},
        {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
        {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_Less, 0xE2},
        {Qt::Key_NumberSign, 0xBF}, {Qt::Key_ssharp, 0xDB},  {Qt::Key_Udiaeresis, 0xBA}, {Qt::Key_Odiaeresis, 0xC0},
        {Qt::Key_Adiaeresis, 0xDE}, {Qt::Key_AsciiCircum, 0xDC}, {Qt::Key_acute, 0xDD},
    };
    // Must come before the table, which knows the same Qt keys by their main-block codes: plus is
    // 0x6B on the keypad but 0xBB elsewhere. Period and comma share 0x6E, since the keyboard
    // layout decides which of them the decimal key sends.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        default: break;
        }
    }
    for (const auto& k : kTable)
        if (k.key == key) return k.vk;
    return 0;
}

} // namespace

// Needs the application object to exist already.
QtKeyState::QtKeyState() { qApp->installEventFilter(this); }

QtKeyState::~QtKeyState() {
    // qApp is null when the application object was destroyed first.
    if (qApp) qApp->removeEventFilter(this);
}

void QtKeyState::Beep() { QApplication::beep(); }

std::vector<int> QtKeyState::VirtualKeysOf(const QKeyEvent& e) {
    // Any other native code counts as the left-hand key.
    const bool right = e.nativeVirtualKey() == kXkShiftR || e.nativeVirtualKey() == kXkControlR ||
                       e.nativeVirtualKey() == kXkAltR;
    switch (e.key()) {
    case Qt::Key_Shift: return {0x10, right ? 0xA1 : 0xA0};
    case Qt::Key_Control: return {0x11, right ? 0xA3 : 0xA2};
    case Qt::Key_Alt: return {0x12, 0xA4};
    // Windows reports AltGr as left Ctrl together with right Alt, so both general codes and both
    // sided codes are set.
    case Qt::Key_AltGr: return {0x11, 0xA2, 0x12, 0xA5};
    default: break;
    }
    const int vk = VirtualKeyOfKey(e.key(), e.modifiers().testFlag(Qt::KeypadModifier));
    // Keys without a code of their own still count as a key press.
    return {vk != 0 ? vk : 0xFF};
}

bool QtKeyState::eventFilter(QObject* watched, QEvent* event) {
    // A key event reaches the filter once for every widget it propagates to; marking
    // the same entries again changes nothing.
    if (event->type() == QEvent::KeyPress) {
        // A press stores 0x81; the release below clears 0x80 and leaves 0x01.
        for (int vk : VirtualKeysOf(*static_cast<QKeyEvent*>(event)))
            table[static_cast<size_t>(vk)] = kDown | kToggled;
    } else if (event->type() == QEvent::KeyRelease) {
        // Releasing keeps the press recorded (the toggle bit) until it is consumed.
        for (int vk : VirtualKeysOf(*static_cast<QKeyEvent*>(event)))
            table[static_cast<size_t>(vk)] &= static_cast<uint8_t>(~kDown);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvara::gui

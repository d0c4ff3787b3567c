/*
 * Draws a two-state lever switch with its caption and reports each change of state. Mouse,
 * keyboard, accelerator and calling code all end in setStateOn(), which alone changes the state
 * and emits the signals. SwitchRect() places the lever for resizing and painting alike. The on and
 * off pictures are painted ahead for that size, and paintEvent() picks one and adds the caption
 * and focus frame.
 */
#include "widgets/rx_switch.h"

#include "widgets/accessible_controls.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <algorithm>

namespace kelvara::gui {

namespace {

// Fixed colours, since Picture() is static and has no widget palette to ask; only the caption and
// the focus frame follow the palette.
const QColor face(212, 208, 200);
const QColor light(255, 255, 255);
const QColor shadow(128, 128, 128);
const QColor darkShadow(64, 64, 64);
const QColor slotOn(0, 176, 0);
const QColor slotOff(32, 32, 32);

// The pixels from a to b, a row or a column: filled rather than stroked, so that on a
// picture of a higher pixel ratio the line is as wide as a logical pixel.
void PixelLine(QPainter& p, QPoint a, QPoint b, const QColor& c) {
    // A QRect built from two corners includes both, and they must be in order, hence min and max:
    // (9, 5) to (3, 5) fills 7 by 1 pixels.
    p.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
               c);
}

// The classic two-pixel 3D edge: raised lights the top left, sunken the bottom right.
void Edge(QPainter& p, const QRect& r, bool raised) {
    const QColor outerTl = raised ? light : shadow;
    const QColor outerBr = raised ? darkShadow : light;
    const QColor innerTl = raised ? face : darkShadow;
    const QColor innerBr = raised ? shadow : face;
    // The bottom and right lines come last, so the top right and bottom left corner pixels take
    // their colour. Swapping the order would change those corners.
    auto frame = [&](const QRect& f, const QColor& tl, const QColor& br) {
        PixelLine(p, f.topLeft(), f.topRight(), tl);
        PixelLine(p, f.topLeft(), f.bottomLeft(), tl);
        PixelLine(p, f.bottomLeft(), f.bottomRight(), br);
        PixelLine(p, f.topRight(), f.bottomRight(), br);
    };
    frame(r, outerTl, outerBr);
    frame(r.adjusted(1, 1, -1, -1), innerTl, innerBr);
}

} // namespace

TRxSwitch::TRxSwitch(const QString& caption, QWidget* parent, TextPosition position)
    : QWidget(parent), text(caption), textPosition(position) {
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessibleControls();
    // A caption such as "&1" yields Alt+1. Without a mnemonic nothing is grabbed and shortcutId
    // stays 0.
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) shortcutId = grabShortcut(mnemonic);
}

void TRxSwitch::setStateOn(bool on) {
    // Ends the recursion when a handler sets the state it has just been told of.
    if (on == state) return;
    // Stored before anything is announced, so that handlers asking StateOn() see the new value.
    // stateChanged() goes out before on() or off().
    state = on;
    update();
    AnnounceAccessibleChange(this, true);
    emit stateChanged(state);
    // The parameter hides the signal of the same name, hence this->.
    if (state) emit this->on();
    else emit off();
}

QSize TRxSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    QString plain = text;
    // The "&" is not drawn, so it must not count towards the width.
    plain.remove('&');
    if (textPosition == TextPosition::Above) return {std::max(20, fm.horizontalAdvance(plain) + 4), 40};
    // Lever, gap and text: a caption 50 pixels wide asks for 24 + 6 + 50 = 80.
    return {24 + 6 + fm.horizontalAdvance(plain), std::max(20, fm.height() + 4)};
}

// Logical rectangle of the lever. With the caption above, a 20 by 40 widget and a font 13 high
// give x 3, y 13, width 14, height 26. With it on the right, a height of 20 gives a lever 24 by 14
// at (1, 3).
QRect TRxSwitch::SwitchRect() const {
    if (textPosition == TextPosition::Above) {
        const int top = QFontMetrics(font()).height();
        const int w = std::min(width(), 14);
        return QRect((width() - w) / 2, top, w, std::max(10, height() - top - 1));
    }
    const int h = std::min(height() - 2, 14);
    return QRect(1, (height() - h) / 2, 24, h);
}

QPixmap TRxSwitch::Picture(bool on, QSize size, TextPosition position, qreal devicePixelRatio) {
    QPixmap pm(size * devicePixelRatio);
    // Set before the painter opens, so that all drawing below is in logical pixels.
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(face);
    // The sunken edge takes two pixels on each side; anything smaller than this stays a plain
    // face, and an empty size never reaches the painter.
    if (size.width() < 6 || size.height() < 6) return pm;
    QPainter p(&pm);
    const QRect all(QPoint(0, 0), size);
    Edge(p, all, false);
    const bool vertical = position == TextPosition::Above;
    const QRect inside = all.adjusted(2, 2, -2, -2);
    // The slot the lever runs in; it shows green where the lever has left it when on.
    QRect slot = vertical ? QRect(inside.center().x() - 2, inside.top() + 1, 5, inside.height() - 2)
                          : QRect(inside.left() + 1, inside.center().y() - 2, inside.width() - 2, 5);
    p.fillRect(slot, on ? slotOn : slotOff);
    // The lever's knob, raised, at the top (on) or bottom (off); left and right sideways.
    QRect knob = inside;
    // At 14 by 26 the inside is 22 high and the knob 22 * 4 / 9 = 9: rows 2 to 10 when on, 15 to
    // 23 when off. The slot was filled before, so the knob hides the part it covers.
    if (vertical) {
        knob.setHeight(std::max(6, inside.height() * 4 / 9));
        if (!on) knob.moveBottom(inside.bottom());
    } else {
        knob.setWidth(std::max(6, inside.width() * 4 / 9));
        if (on) knob.moveRight(inside.right());
    }
    p.fillRect(knob, face);
    Edge(p, knob, true);
    // Grip ridges across the knob.
    const QPoint c = knob.center();
    // Three pairs of a dark and a light line, two pixels apart, from c - 2 to c + 3. The inset of
    // 3 clears the knob's own two-pixel edge.
    for (int k = -1; k <= 1; ++k) {
        if (vertical) {
            const int y = c.y() + 2 * k;
            PixelLine(p, {knob.left() + 3, y}, {knob.right() - 3, y}, shadow);
            PixelLine(p, {knob.left() + 3, y + 1}, {knob.right() - 3, y + 1}, light);
        } else {
            const int x = c.x() + 2 * k;
            PixelLine(p, {x, knob.top() + 3}, {x, knob.bottom() - 3}, shadow);
            PixelLine(p, {x + 1, knob.top() + 3}, {x + 1, knob.bottom() - 3}, light);
        }
    }
    return pm;
}

// Both pictures are always made together, so a toggle only selects the other one and checking
// either tells whether both fit.
void TRxSwitch::MakePictures(QSize size) {
    const qreal dpr = devicePixelRatioF();
    onPicture = Picture(true, size, textPosition, dpr);
    offPicture = Picture(false, size, textPosition, dpr);
}

void TRxSwitch::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MakePictures(SwitchRect().size());
}

void TRxSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = SwitchRect();
    // The pixel ratio or the caption font can change without a resize. The pixmap's size is in
    // device pixels: a 14 by 26 lever at ratio 2 needs 28 by 52.
    if (onPicture.size() != r.size() * devicePixelRatioF() || onPicture.devicePixelRatio() != devicePixelRatioF())
        MakePictures(r.size());
    p.drawPixmap(r.topLeft(), state ? onPicture : offPicture);

    p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    QRect captionBox;
    if (textPosition == TextPosition::Above) {
        captionBox = QRect(0, 0, width(), r.top());
        p.drawText(captionBox, flags | Qt::AlignHCenter | Qt::AlignTop, text);
    } else {
        // The lever's last column is 24, so the caption starts at 30, the 24 + 6 that sizeHint()
        // counts.
        captionBox = QRect(r.right() + 6, 0, width() - r.right() - 6, height());
        p.drawText(captionBox, flags | Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (hasFocus()) {
        // The focus frame goes round the caption, as on a classic check box.
        QString plain = text;
        plain.remove('&');
        const QRect used = p.boundingRect(captionBox, flags | (textPosition == TextPosition::Above
                                                                   ? Qt::AlignHCenter | Qt::AlignTop
                                                                   : Qt::AlignLeft | Qt::AlignVCenter),
                                          plain);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // One pixel short on the right and at the bottom, because drawRect paints a pixel beyond
        // the rectangle's size.
        p.drawRect(used.adjusted(-1, 0, 0, -1).intersected(rect().adjusted(0, 0, -1, -1)));
    }
}

void TRxSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        // Focus moves first, so a field that loses it can react before the switch reports its
        // change.
        setFocus(Qt::MouseFocusReason);
        setStateOn(!state);
    }
}

void TRxSwitch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        setStateOn(!state);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Qt delivers a grabbed shortcut as a plain event with no handler of its own, so it is picked out
// here by its id. While the switch is disabled the event goes to the base class.
bool TRxSwitch::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        if (se->shortcutId() == shortcutId && isEnabled()) {
            setFocus(Qt::ShortcutFocusReason);
            setStateOn(!state);
            return true;
        }
    }
    return QWidget::event(e);
}

} // namespace kelvara::gui

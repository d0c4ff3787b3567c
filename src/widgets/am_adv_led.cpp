/*
 * Draws a round lamp from a flag and two colours, and tells screen readers when the flag flips.
 * The setters only store state and request a repaint; the painting reads that state when Qt next
 * repaints.
 */
#include "widgets/am_adv_led.h"

#include "widgets/accessible_controls.h"

#include <QPainter>
#include <QRadialGradient>

namespace kelvara::gui {

TAMAdvLed::TAMAdvLed(QWidget* parent) : QWidget(parent) { InstallAccessibleControls(); }

void TAMAdvLed::setLedOn(bool on) {
    // Setting the same state again neither repaints nor announces anything.
    if (on == lit) return;
    lit = on;
    update();
    AnnounceAccessibleChange(this, false);
}

void TAMAdvLed::setLitColor(const QColor& c) {
    litColor = c;
    update();
}

void TAMAdvLed::setDarkColor(const QColor& c) {
    darkColor = c;
    update();
}

void TAMAdvLed::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // At the 13 by 13 size hint, d is 12 and the square starts at (0.5, 0.5).
    const int d = std::min(width(), height()) - 1;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    const QColor face = lit ? litColor : darkColor;
    // A glass bulb: lighter towards the upper left, in a dark rim.
    QRadialGradient glass(r.left() + r.width() * 0.35, r.top() + r.height() * 0.35, r.width() * 0.7);
    glass.setColorAt(0.0, lit ? face.lighter(160) : face.lighter(300));
    glass.setColorAt(1.0, face);
    p.setBrush(glass);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kelvara::gui

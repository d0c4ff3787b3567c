#include "widgets/rx_switch.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace kelvara::gui {

TRxSwitch::TRxSwitch(const QString& caption, QWidget* parent, TextPosition position)
    : QWidget(parent), text(caption), textPosition(position) {
    setFocusPolicy(Qt::StrongFocus);
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) shortcutId = grabShortcut(mnemonic);
}

void TRxSwitch::setStateOn(bool on) {
    if (on == state) return;
    state = on;
    update();
    emit stateChanged(state);
    if (state) emit this->on();
    else emit off();
}

QSize TRxSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    QString plain = text;
    plain.remove('&');
    if (textPosition == TextPosition::Above) return {std::max(20, fm.horizontalAdvance(plain) + 4), 40};
    return {24 + 6 + fm.horizontalAdvance(plain), std::max(20, fm.height() + 4)};
}

QRect TRxSwitch::SwitchRect() const {
    if (textPosition == TextPosition::Above) {
        const int top = QFontMetrics(font()).height();
        const int w = std::min(width(), 14);
        return QRect((width() - w) / 2, top, w, std::max(10, height() - top - 1));
    }
    const int h = std::min(height() - 2, 14);
    return QRect(1, (height() - h) / 2, 24, h);
}

void TRxSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = SwitchRect();
    // The slot: sunken, dark when off, green when on.
    p.setPen(QColor(128, 128, 128));
    p.setBrush(state ? QColor(0, 160, 0) : QColor(64, 64, 64));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The lever: a raised knob at the "on" end.
    QRect knob = r;
    if (textPosition == TextPosition::Above) {
        knob.setHeight(r.height() / 2);
        if (!state) knob.moveTop(r.top() + r.height() - knob.height());
    } else {
        knob.setWidth(r.width() / 2);
        if (state) knob.moveLeft(r.left() + r.width() - knob.width());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(212, 208, 200));
    p.drawRect(knob.adjusted(1, 1, -1, -1));
    p.setPen(Qt::white);
    p.drawLine(knob.left() + 1, knob.top() + 1, knob.right() - 1, knob.top() + 1);
    p.drawLine(knob.left() + 1, knob.top() + 1, knob.left() + 1, knob.bottom() - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(knob.left() + 1, knob.bottom() - 1, knob.right() - 1, knob.bottom() - 1);
    p.drawLine(knob.right() - 1, knob.top() + 1, knob.right() - 1, knob.bottom() - 1);

    p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    if (textPosition == TextPosition::Above) {
        p.drawText(QRect(0, 0, width(), r.top()), flags | Qt::AlignHCenter | Qt::AlignTop, text);
    } else {
        p.drawText(QRect(r.right() + 6, 0, width() - r.right() - 6, height()), flags | Qt::AlignLeft | Qt::AlignVCenter,
                   text);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TRxSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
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

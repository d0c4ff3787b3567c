/*
 * Paints a caption, its shadow and a focus frame from stored properties, and turns clicks and keys
 * into one signal. The setters store a value and ask for a repaint; painting reads them all
 * afresh. Measuring and painting both go through ShownText(), so the size hint is taken from the
 * text as drawn.
 */
#include "widgets/rx_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvara::gui {

TRxLabel::TRxLabel(const QString& caption, QWidget* parent) : QWidget(parent), text(caption) {}

void TRxLabel::setCaption(const QString& caption) {
    text = caption;
    updateGeometry();
    update();
}

QString TRxLabel::ShownText() const {
    QString shown = text;
    shown.replace("\r\n", "\n");
    // "A&&B" becomes "A&B". Painting sets no mnemonic flag, so the remaining "&" is drawn as it
    // is.
    shown.replace("&&", "&");
    return shown;
}

void TRxLabel::setAlignment(Qt::Alignment a) {
    align = a;
    update();
}

void TRxLabel::setTextColor(const QColor& c) {
    color = c;
    update();
}

void TRxLabel::setShadowColor(const QColor& c) {
    shadowColor = c;
    update();
}

void TRxLabel::setShadowSize(int size) {
    // A negative size counts as 0, which keeps the text area within the widget.
    shadowSize = std::max(0, size);
    update();
}

void TRxLabel::setTransparent(bool t) {
    transparent = t;
    setAttribute(Qt::WA_TranslucentBackground, t);
    update();
}

QSize TRxLabel::sizeHint() const {
    const QSize s = fontMetrics().size(0, ShownText());
    return s + QSize(shadowSize, shadowSize);
}

void TRxLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent) p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    const QString shown = ShownText();
    // The text area leaves room for the shadow on the right and at the bottom.
    const QRect area = rect().adjusted(0, 0, -shadowSize, -shadowSize);
    // The shadow goes first so that the text covers it where they overlap.
    if (shadowSize > 0) {
        p.setPen(shadowColor);
        p.drawText(area.translated(shadowSize, shadowSize), static_cast<int>(align), shown);
    }
    p.setPen(isEnabled() ? color : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(area, static_cast<int>(align), shown);
    if (hasFocus()) {
        // Drawn only with the focus, so that the label looks as ever without it.
        p.setPen(QPen(color, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // drawRect paints one pixel beyond the rectangle's width and height, so the limit is a
        // pixel short of the widget on the right and at the bottom.
        p.drawRect(p.boundingRect(area, static_cast<int>(align), shown).adjusted(-2, -1, 1, 0).intersected(
            rect().adjusted(0, 0, -1, -1)));
    }
}

void TRxLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TRxLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the label and released outside raises nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace kelvara::gui

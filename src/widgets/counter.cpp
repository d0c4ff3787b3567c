#include "widgets/counter.h"

#include "widgets/accessible_controls.h"

#include <QPainter>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace kelvara::gui {

namespace {

constexpr std::array<int, 10> digitSegments{
    0b0111111, // 0: a b c d e f
    0b0000110, // 1: b c
    0b1011011, // 2: a b d e g
    0b1001111, // 3: a b c d g
    0b1100110, // 4: b c f g
    0b1101101, // 5: a c d f g
    0b1111101, // 6: a c d e f g
    0b0000111, // 7: a b c
    0b1111111, // 8
    0b1101111, // 9: a b c d f g
};

const QColor litSegment(255, 32, 0);
const QColor darkSegment(36, 4, 0);

// A segment as a six-cornered bar from p to q with the given thickness.
QPolygonF Bar(QPointF p, QPointF q, double thick) {
    const double h = thick / 2;
    if (p.y() == q.y()) {
        return QPolygonF({QPointF(p.x(), p.y()), QPointF(p.x() + h, p.y() - h), QPointF(q.x() - h, q.y() - h),
                          QPointF(q.x(), q.y()), QPointF(q.x() - h, q.y() + h), QPointF(p.x() + h, p.y() + h)});
    }
    return QPolygonF({QPointF(p.x(), p.y()), QPointF(p.x() + h, p.y() + h), QPointF(q.x() + h, q.y() - h),
                      QPointF(q.x(), q.y()), QPointF(q.x() - h, q.y() - h), QPointF(p.x() - h, p.y() + h)});
}

void Digit(QPainter& p, const QRectF& box, int lit) {
    // Digits a little narrower than half their height, centred in their place.
    const double w = std::min(box.width(), box.height() * 0.6);
    const QRectF cell(box.center().x() - w / 2, box.top(), w, box.height());
    const double thick = std::max(2.0, cell.height() / 8.0);
    const double gap = 0.8;
    const double l = cell.left() + thick / 2 + 1, r = cell.right() - thick / 2 - 1;
    const double t = cell.top() + thick / 2 + 1, b = cell.bottom() - thick / 2 - 1;
    const double m = (t + b) / 2;
    const QLineF segs[7] = {
        {l + gap, t, r - gap, t}, // a
        {r, t + gap, r, m - gap}, // b
        {r, m + gap, r, b - gap}, // c
        {l + gap, b, r - gap, b}, // d
        {l, m + gap, l, b - gap}, // e
        {l, t + gap, l, m - gap}, // f
        {l + gap, m, r - gap, m}, // g
    };
    for (int i = 0; i < 7; ++i) {
        p.setBrush((lit >> i) & 1 ? litSegment : darkSegment);
        p.drawPolygon(Bar(segs[i].p1(), segs[i].p2(), thick));
    }
}

} // namespace

TCounter::TCounter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the black face covers every pixel
    InstallAccessibleControls();
}

void TCounter::setValue(const QString& value) {
    if (value == text) return;
    text = value;
    update();
    AnnounceAccessibleChange(this, false);
}

void TCounter::setNumDigits(int n) {
    digits = std::max(1, n);
    update();
}

int TCounter::Segments(QChar c) {
    if (c >= '0' && c <= '9') return digitSegments[c.unicode() - '0'];
    if (c == '-') return 0b1000000;
    return 0;
}

// The place of digit i, in the widget's coordinates.
QRectF TCounter::Cell(int i) const {
    const double cellW = static_cast<double>(width()) / digits;
    return QRectF(i * cellW + 2, 2, cellW - 4, height() - 4);
}

// A place's antialiased segments are costly, and the poll repaints the counter with every
// new input byte: each place keeps its drawing per pattern of lit segments, made on black
// at the same offset to the pixel grid, so that copying it gives the very same pixels.
const QImage& TCounter::CellImage(int i, int lit) {
    const qreal dpr = devicePixelRatioF();
    if (cellCacheSize != size() || cellCacheDpr != dpr || cellCacheDigits != digits) {
        cellImages.clear();
        cellCacheSize = size();
        cellCacheDpr = dpr;
        cellCacheDigits = digits;
    }
    QImage& image = cellImages[(i << 7) | lit];
    if (image.isNull()) {
        const QRect box = Cell(i).toAlignedRect();
        image = QImage(box.size() * static_cast<int>(dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.translate(-box.topLeft());
        Digit(p, Cell(i), lit);
    }
    return image;
}

void TCounter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The rightmost characters of the text fill the places from the right.
    const QString shown = text.right(digits);
    const int first = digits - static_cast<int>(shown.size());
    // Only on whole device pixels does a copied drawing match one made in place.
    const bool copy = devicePixelRatioF() == std::floor(devicePixelRatioF());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < digits; ++i) {
        const int lit = i >= first ? Segments(shown[i - first]) : 0;
        if (copy)
            p.drawImage(Cell(i).toAlignedRect().topLeft(), CellImage(i, lit));
        else
            Digit(p, Cell(i), lit);
    }
}

} // namespace kelvara::gui

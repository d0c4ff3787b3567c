#include "app/charts/analog_meter.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/charts/accessible_views.h"
#include "widgets/accessible_controls.h"
#include "widgets/qt_surface.h"

namespace kelvara::gui {

AnalogMeter::AnalogMeter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(meter.Width(), meter.Height());
    InstallAccessibleViews();
    ahead = new QTimer(this);
    ahead->setSingleShot(true);
    ahead->setInterval(0);
    connect(ahead, &QTimer::timeout, this, [this] { KeepSomeBandTexts(); });
    meter.OnRepaint = [this] {
        PaintCore();
        update();
        AnnounceAccessibleChange(this, false);
    };
    // The poll changes the value alone many times a second: only the needle and the band
    // are painted again, over the dial kept from the last full paint.
    meter.OnValueRepaint = [this] {
        if (dial.isNull() || dial.size() != RetainedSize(QSize(meter.Width(), meter.Height()), devicePixelRatioF()) ||
            dial.devicePixelRatio() != devicePixelRatioF())
            return meter.OnRepaint();
        const QRect before = needle;
        PaintValueOverDial();
        // Only the needle's old and new places and the band reach the screen again.
        const qreal dpr = dial.devicePixelRatio();
        const QRect band = DeviceRect(0, meter.DialHeight(), meter.Width(), meter.Height());
        const QRectF changed = QRectF(before | needle | band);
        update(QRectF(changed.topLeft() / dpr, changed.size() / dpr).toAlignedRect());
        AnnounceAccessibleChange(this, false);
    };
    PaintCore();
}

void AnalogMeter::PaintCore() {
    // A hidden widget learns of a new size only when shown; paint at the size it has now.
    meter.SetBounds(width(), height());
    const QSize size(meter.Width(), meter.Height());
    const qreal dpr = devicePixelRatioF();
    if (size.isEmpty()) dial = picture = QImage();
    else if (dial.size() != RetainedSize(size, dpr) || dial.devicePixelRatio() != dpr)
        dial = RetainedImage(size, dpr);
    bandTexts.clear();
    if (dial.isNull()) return;
    {
        QtSurface surface(dial);
        meter.PaintDial(surface);
        meter.PaintEmptyBand(surface);
    }
    picture = QImage();
    PaintValueOverDial();
    aheadNext = 0;
    if (ahead) ahead->start();
}

QRect AnalogMeter::DeviceRect(int left, int top, int right, int bottom) const {
    const qreal dpr = dial.devicePixelRatio();
    return QRectF(QPointF(left * dpr, top * dpr), QPointF(right * dpr, bottom * dpr)).toAlignedRect() & dial.rect();
}

void AnalogMeter::CopyRect(const QImage& from, QPoint fromAt, QImage& to, const QRect& rect) {
    const size_t bytes = static_cast<size_t>(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(to.scanLine(rect.top() + y) + rect.left() * 4,
                    from.constScanLine(fromAt.y() + y) + fromAt.x() * 4, bytes);
}

void AnalogMeter::PaintValueOverDial() {
    const qreal dpr = dial.devicePixelRatio();
    // Device pixels that are whole squares of logical ones keep the band's rows exact.
    const bool whole = dpr == std::floor(dpr) && dial.depth() == 32;
    if (!whole || picture.size() != dial.size() || picture.format() != dial.format() ||
        picture.devicePixelRatio() != dpr) {
        picture = dial.copy();
    } else {
        CopyRect(dial, needle.topLeft(), picture, needle);
    }
    int l = 0, t = 0, r = 0, b = 0;
    meter.NeedleBox(l, t, r, b);
    needle = DeviceRect(l, t, r, b);
    std::optional<QtSurface> surface(std::in_place, picture);
    if (!whole) {
        meter.PaintValue(*surface);
        ++bandTextsDrawn;
        return;
    }
    meter.PaintNeedle(*surface);
    const std::string text = meter.BandText();
    if (const auto kept = bandTexts.find(text); kept != bandTexts.end()) {
        surface.reset();
        const QRect band = DeviceRect(0, meter.DialHeight(), meter.Width(), meter.Height());
        CopyRect(dial, band.topLeft(), picture, band);
        CopyRect(kept->second.pixels, {0, 0}, picture, kept->second.at);
        return;
    }
    surface.reset();
    KeepBandText(picture, meter.Value());
}

void AnalogMeter::KeepBandText(QImage& image, int32_t value) {
    QRect box;
    {
        QtSurface surface(image);
        meter.PaintBandOf(surface, value);
        int x = 0, y = 0;
        meter.BandTextPoint(x, y);
        box = surface.TextBounds(x, y, meter.BandTextOf(value));
    }
    ++bandTextsDrawn;
    // A little to either side, for glyphs that reach past their advance.
    const QRect at = DeviceRect(box.left() - 3, std::max(box.top(), meter.DialHeight()), box.right() + 4,
                                std::min(box.bottom() + 1, meter.Height()));
    if (bandTexts.size() > 1024) bandTexts.clear();
    bandTexts[meter.BandTextOf(value)] = {image.copy(at), at};
}

void AnalogMeter::KeepSomeBandTexts() {
    if (dial.isNull() || dial.devicePixelRatio() != std::floor(dial.devicePixelRatio())) return;
    QImage scratch = dial.copy();
    // The USB box reads up to four counts past the scale's end.
    const int32_t last = meter.Max() + 4;
    for (int n = 0; n < 16 && aheadNext <= last; ++aheadNext)
        if (!bandTexts.count(meter.BandTextOf(aheadNext))) {
            KeepBandText(scratch, aheadNext);
            ++n;
        }
    if (aheadNext <= last) ahead->start();
}

void AnalogMeter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PaintCore();
}

void AnalogMeter::paintEvent(QPaintEvent*) {
    // The window was zoomed or went to a screen of another scale.
    if (picture.devicePixelRatio() != devicePixelRatioF()) PaintCore();
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

} // namespace kelvara::gui

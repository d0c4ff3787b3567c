#include "app/charts/analog_meter.h"

#include <QPainter>
#include <cstring>

#include "app/charts/accessible_views.h"
#include "widgets/accessible_controls.h"
#include "widgets/qt_surface.h"

namespace kelvara::gui {

AnalogMeter::AnalogMeter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(meter.Width(), meter.Height());
    InstallAccessibleViews();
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
        PaintValueOverDial();
        update();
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
    if (dial.isNull()) return;
    {
        QtSurface surface(dial);
        meter.PaintDial(surface);
    }
    PaintValueOverDial();
}

void AnalogMeter::PaintValueOverDial() {
    if (picture.size() != dial.size() || picture.format() != dial.format() ||
        picture.devicePixelRatio() != dial.devicePixelRatio())
        picture = dial.copy();
    else std::memcpy(picture.bits(), dial.constBits(), static_cast<size_t>(dial.sizeInBytes()));
    QtSurface surface(picture);
    meter.PaintValue(surface);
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

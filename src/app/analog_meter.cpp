#include "app/analog_meter.h"

#include <QPainter>

#include "app/accessible_views.h"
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
    PaintCore();
}

void AnalogMeter::PaintCore() {
    // A hidden widget learns of a new size only when shown; paint at the size it has now.
    meter.SetBounds(width(), height());
    const QSize size(meter.Width(), meter.Height());
    const qreal dpr = devicePixelRatioF();
    if (size.isEmpty()) picture = QImage();
    else if (picture.size() != RetainedSize(size, dpr) || picture.devicePixelRatio() != dpr)
        picture = RetainedImage(size, dpr);
    if (picture.isNull()) return;
    QtSurface surface(picture);
    meter.Paint(surface);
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

#include "app/analog_meter.h"

#include <QPainter>
#include <cstring>

#include "widgets/qt_surface.h"

namespace kelvara::gui {

AnalogMeter::AnalogMeter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(meter.Width(), meter.Height());
    meter.OnRepaint = [this] {
        PaintCore();
        update();
    };
    // The poll changes the value alone many times a second: only the needle and the band
    // are painted again, over the dial kept from the last full paint.
    meter.OnValueRepaint = [this] {
        if (dial.size() != size()) return meter.OnRepaint();
        PaintValueOverDial();
        update();
    };
    PaintCore();
}

void AnalogMeter::PaintCore() {
    // A hidden widget learns of a new size only when shown; paint at the size it has now.
    meter.SetBounds(width(), height());
    if (dial.size() != QSize(meter.Width(), meter.Height()))
        dial = QImage(meter.Width(), meter.Height(), QImage::Format_RGB32);
    if (dial.isNull()) return;
    {
        QtSurface surface(dial);
        meter.PaintDial(surface);
    }
    PaintValueOverDial();
}

void AnalogMeter::PaintValueOverDial() {
    if (picture.size() != dial.size() || picture.format() != dial.format()) picture = dial.copy();
    else std::memcpy(picture.bits(), dial.constBits(), static_cast<size_t>(dial.sizeInBytes()));
    QtSurface surface(picture);
    meter.PaintValue(surface);
}

void AnalogMeter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PaintCore();
}

void AnalogMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

} // namespace kelvara::gui

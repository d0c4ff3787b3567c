#include "app/diagram_widget.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "widgets/qt_surface.h"

namespace kelvara::gui {

DiagramWidget::DiagramWidget(QWidget* parent) : QWidget(parent) {
    chart.SetHost(this);
    setAttribute(Qt::WA_OpaquePaintEvent); // the image covers every pixel
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

DiagramWidget::~DiagramWidget() {
    chart.SetHost(nullptr);
    chart.SetCanvas(nullptr);
}

void DiagramWidget::NewCanvas(QSize size) {
    const PenMode mode = surface ? surface->GetPenMode() : PenMode::Copy;
    chart.SetCanvas(nullptr);
    surface.reset(); // ends the painter before its image goes
    picture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(ToQColor(chart.Color()));
    surface = std::make_unique<QtSurface>(picture);
    surface->SetPenMode(mode);
    chart.SetCanvas(surface.get());
}

QImage DiagramWidget::Rendered(QSize at, int scale) {
    if (at.isEmpty()) at = size().expandedTo(QSize(1, 1));
    QImage out(at * scale, QImage::Format_RGB32);
    out.fill(ToQColor(chart.Color()));
    if (scale == 1) {
        QtSurface exact(out); // pixel for pixel as in the window
        Paint(exact);
    } else {
        QtSurface scaled(out, at, scale);
        Paint(scaled);
    }
    return out;
}

void DiagramWidget::RenderOn(QPaintDevice& device, QSize at) {
    QtSurface other(device, at);
    Paint(other);
}

void DiagramWidget::Paint(QtSurface& other) {
    chart.SetCanvas(&other);
    chart.Invalidate();
    chart.Paint();
    chart.SetCanvas(surface.get());
    // Back to the window's size and picture at once, before the next sample is drawn;
    // the owner's painting may count on its marks being gone (the X-Y cursor).
    if (surface) {
        painting = true;
        chart.Paint();
        painting = false;
        update();
    } else {
        chart.Invalidate();
    }
}

void DiagramWidget::InvalidateDiagram() { update(); }

void DiagramWidget::DiagramDrawn() {
    if (!painting) update();
}

void DiagramWidget::paintEvent(QPaintEvent*) {
    if (!surface) NewCanvas(size());
    if (chart.NeedsPaint()) {
        painting = true;
        chart.Paint();
        painting = false;
    }
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void DiagramWidget::resizeEvent(QResizeEvent*) {
    NewCanvas(size());
    chart.Invalidate();
}

void DiagramWidget::showEvent(QShowEvent*) { chart.Invalidate(); }

void DiagramWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (popup) popup->exec(event->globalPos());
}

} // namespace kelvara::gui

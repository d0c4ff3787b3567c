#include "app/charts/diagram_widget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "app/charts/accessible_views.h"
#include "widgets/qt_surface.h"

namespace kelvara::gui {

DiagramWidget::DiagramWidget(QWidget* parent) : QWidget(parent) {
    chart.SetHost(this);
    InstallAccessibleViews();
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
    picture = RetainedImage(size, devicePixelRatioF());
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
    if (!surface) {
        NewCanvas(size());
    } else if (picture.devicePixelRatio() != devicePixelRatioF()) {
        // The window was zoomed or went to a screen of another scale.
        NewCanvas(size());
        chart.Invalidate();
    }
    if (chart.NeedsPaint()) {
        painting = true;
        chart.Paint();
        painting = false;
    }
    QPainter p(this);
    p.drawImage(0, 0, picture);
    if (hasFocus()) {
        // Over the picture, not into it: a copy of the chart stays as it was drawn.
        p.setPen(QPen(ToQColor(chart.ColorText()), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void DiagramWidget::resizeEvent(QResizeEvent*) {
    NewCanvas(size());
    chart.Invalidate();
}

void DiagramWidget::showEvent(QShowEvent*) { chart.Invalidate(); }

void DiagramWidget::SetPopupMenu(QMenu* menu) {
    popup = menu;
    setFocusPolicy(menu ? Qt::TabFocus : Qt::NoFocus);
}

void DiagramWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (popup) popup->exec(event->globalPos());
}

void DiagramWidget::keyPressEvent(QKeyEvent* event) {
    // The menu key comes as a context-menu event of its own; Shift+F10 does not.
    if (popup && event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        popup->exec(mapToGlobal(rect().center()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void DiagramWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void DiagramWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace kelvara::gui

#pragma once
#include <QImage>
#include <QWidget>
#include <memory>

#include "recorders/diagram.h"

class QMenu;

namespace kelvara::gui {

class QtSurface;

// Hosts a TDiagram on a retained image: paintings and the owner's incremental drawings
// go into the image and stay there; the widget presents the image. A painting happens
// when the diagram is invalidated and the widget is shown, on every resize, and each
// time the page is shown again, as a window-less control is painted.
class DiagramWidget : public QWidget, public DiagramHost {
    Q_OBJECT
public:
    explicit DiagramWidget(QWidget* parent = nullptr);
    ~DiagramWidget() override;

    TDiagram& diagram() { return chart; }
    const QImage& image() const { return picture; }

    // The chart's context menu (PopUpMenu).
    void SetPopupMenu(QMenu* menu) { popup = menu; }
    QMenu* PopupMenu() const { return popup; }

    QSize sizeHint() const override { return {TDiagram::DefaultWidth, TDiagram::DefaultHeight}; }

    // The chart alone, painted afresh as the window paints it, at size (the widget's when
    // empty) and scale times as many pixels each way; the window's picture stays as it is.
    QImage Rendered(QSize size = {}, int scale = 1);
    // The same on any paint device, in the device's units.
    void RenderOn(QPaintDevice& device, QSize size);

    void InvalidateDiagram() override;
    void DiagramDrawn() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void NewCanvas(QSize size);
    void Paint(QtSurface& other);

    TDiagram chart;
    QImage picture;
    std::unique_ptr<QtSurface> surface;
    QMenu* popup = nullptr;
    bool painting = false;
};

} // namespace kelvara::gui

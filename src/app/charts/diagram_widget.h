#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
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

    // The chart's context menu (PopUpMenu). A chart with a menu is a stop of the Tab key,
    // so that the menu opens from the keyboard too (the menu key, Shift+F10).
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const { return popup; }

    // How many values the chart's recorder keeps now, for screen readers; the page that
    // owns the recorder tells.
    void SetValueCount(std::function<int()> count) { valueCount = std::move(count); }
    int ValueCount() const { return valueCount ? valueCount() : 0; }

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void NewCanvas(QSize size);
    void Paint(QtSurface& other);

    TDiagram chart;
    QImage picture;
    std::unique_ptr<QtSurface> surface;
    QMenu* popup = nullptr;
    bool painting = false;
    std::function<int()> valueCount;
};

} // namespace kelvara::gui

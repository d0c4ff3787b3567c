#pragma once
#include <QImage>
#include <QWidget>

#include "paint/analog_meter.h"

namespace kelvara::gui {

// Presents a TAnal: the core paints the whole meter into a retained picture whenever a
// setter changes something or the size changes, and a new value alone over the dial it
// keeps; painting the widget only shows the picture.
class AnalogMeter : public QWidget {
    Q_OBJECT
public:
    explicit AnalogMeter(QWidget* parent = nullptr);

    TAnal& Anal() { return meter; }
    const TAnal& Anal() const { return meter; }
    const QImage& Picture() const { return picture; }

    QSize sizeHint() const override { return {190, 145}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintCore();
    void PaintValueOverDial();

    TAnal meter;
    QImage dial; // the last full paint's dial, without needle and band
    QImage picture;
};

} // namespace kelvara::gui

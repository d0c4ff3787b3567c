#pragma once
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <string>
#include <unordered_map>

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
    // How often the band's text was drawn rather than taken from the ones kept.
    int BandTextsDrawn() const { return bandTextsDrawn; }

    QSize sizeHint() const override { return {190, 145}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintCore();
    void PaintValueOverDial();
    QRect DeviceRect(int left, int top, int right, int bottom) const;
    void CopyRect(const QImage& from, QPoint fromAt, QImage& to, const QRect& rect);
    // Draws the band of value onto image (a copy of the dial) and keeps its text.
    void KeepBandText(QImage& image, int32_t value);
    void KeepSomeBandTexts();

    TAnal meter;
    QImage dial; // the last full paint's dial and empty band, without needle and text
    QImage picture;
    QRect needle; // in device pixels, where the last needle was drawn
    // The band's text as drawn for each value shown since the dial was painted: the
    // poll shows the same few values again and again, and laying out text is most of a
    // new value's cost.
    struct BandText {
        QImage pixels;
        QRect at;
    };
    std::unordered_map<std::string, BandText> bandTexts;
    int bandTextsDrawn = 0;
    // The values of the scale are drawn ahead, a few at a time while the window is idle,
    // so that a needle sweeping the scale for the first time finds them too.
    QTimer* ahead = nullptr;
    int32_t aheadNext = 0;
};

} // namespace kelvara::gui

#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <vector>
#include <QSize>

#include "paint/surface.h"

namespace kelvara::gui {

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

// A picture of logical size for a screen of the given device pixel ratio: as many device
// pixels as the logical ones cover, so that it is shown without being scaled.
QImage RetainedImage(QSize logical, qreal devicePixelRatio, QImage::Format format = QImage::Format_RGB32);
// The device size of that picture, for hosts that keep one while it fits.
QSize RetainedSize(QSize logical, qreal devicePixelRatio);

// The core's drawing surface on a retained image: what the core draws stays in the
// image until it draws again, and the widget only presents the image. Antialiasing is
// off so that lines and the exclusive-or pen hit exactly the pixels the core names.
// On an image with a device pixel ratio the core still draws in logical pixels: each of
// them covers its square of device pixels, and text is drawn at the finer resolution.
class QtSurface final : public Surface {
public:
    explicit QtSurface(QImage& image);
    // A surface for a picture of the chart outside the window (a larger image, SVG, a
    // printer): the core's pixel coordinates span size, each scale units of the device,
    // and lines are drawn as lines of one unit, so that they grow with it instead of
    // staying one device pixel thin.
    QtSurface(QPaintDevice& device, QSize size, qreal scale = 1);
    ~QtSurface() override;

    int Width() const override;
    int Height() const override;

    void SetPenColor(TColor c) override;
    void SetPenWidth(int w) override;
    void SetPenMode(PenMode m) override;
    PenMode GetPenMode() const override { return mode; }
    void SetBrushColor(TColor c) override;
    void SetFontColor(TColor c) override;
    void SetFont(const std::string& face, int pointSize) override;
    void SetTextAlign(HAlign h, VAlign v) override;
    void SetTextOpaque(bool opaque) override;

    void FillRect(int x1, int y1, int x2, int y2) override;
    void FillRectTranslucent(int x1, int y1, int x2, int y2, int opacity) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const std::string& text) override;
    void VerticalText(int x, int y, const std::string& text) override;

    void SetClip(int left, int top, int right, int bottom) override;
    void ClearClip() override;

    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    // The box Text fills for this text at (x, y) with the font and alignment set now.
    QRect TextBounds(int x, int y, const std::string& text) const;
    void TextUtf8(int x, int y, const std::string& utf8) override;
    int TextWidthUtf8(const std::string& utf8) override;

private:
    void Prepare();
    void ApplyPen();
    QRect TextBox(int x, int y, const QString& text) const;
    void DrawText(int x, int y, const QString& text);

    void FillPixels(const std::vector<QPoint>& pixels);

    const qreal dpr;
    const QSize logical;
    QSizeF scale; // device pixels per logical pixel
    QPainter painter;
    bool unitLines = false; // lines as lines of one unit, for pictures outside the window
    QColor pen{Qt::black};
    int penWidth = 1;
    PenMode mode = PenMode::Copy;
    QColor brush{Qt::white};
    QColor fontColor{Qt::black};
    QFont font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool opaque = true;
    QRect clip; // logical pixels; empty when none
};

} // namespace kelvara::gui

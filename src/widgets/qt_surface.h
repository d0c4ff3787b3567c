#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>

#include "paint/surface.h"

namespace kelvara::gui {

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

// The core's drawing surface on a retained image: what the core draws stays in the
// image until it draws again, and the widget only presents the image. Antialiasing is
// off so that lines and the exclusive-or pen hit exactly the pixels the core names.
class QtSurface final : public Surface {
public:
    explicit QtSurface(QImage& image);
    // A surface for a picture of the chart outside the window (a larger image, SVG): the
    // core's pixel coordinates span size, each scale units of the device, and lines are
    // drawn as lines of one unit, so that they grow with it instead of staying one pixel thin.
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
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const std::string& text) override;
    void VerticalText(int x, int y, const std::string& text) override;

    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

private:
    void ApplyPen();
    QRect TextBox(int x, int y, const QString& text) const;

    QSize area;
    QPainter painter;
    bool unitLines = false;
    QColor pen{Qt::black};
    int penWidth = 1;
    PenMode mode = PenMode::Copy;
    QColor brush{Qt::white};
    QColor fontColor{Qt::black};
    QFont font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool opaque = true;
};

} // namespace kelvara::gui

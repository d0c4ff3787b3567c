#pragma once
#include <QImage>
#include <QString>

namespace kelvara::gui {

class DiagramWidget;

// A chart saved as a picture through the atomic save: an old file of that name stays as
// it was unless the new one is written completely. Each returns the reason of a failure
// in German, empty when the picture is saved.
QString SavePng(const QString& path, const QImage& image);
// The chart drawn as SVG at its size (or the size given), text in the chart's own units
// as on its image.
QString SaveSvg(const QString& path, DiagramWidget& chart, const QString& title, QSize size = {});
// The image as PNG bytes, for a stream; the reason of a failure, or empty.
QString EncodePng(const QImage& image, QByteArray& png);

} // namespace kelvara::gui

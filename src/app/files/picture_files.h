#pragma once
#include <QImage>
#include <QString>

namespace kelvara::gui {

class DiagramWidget;

// A chart saved as a picture through the atomic save: an old file of that name stays as
// it was unless the new one is written completely. Each returns the reason of a failure
// in German, empty when the picture is saved.
QString SavePng(const QString& path, const QImage& image);
// The chart drawn as SVG at its size, text in the chart's own units as on its image.
QString SaveSvg(const QString& path, DiagramWidget& chart, const QString& title);

} // namespace kelvara::gui

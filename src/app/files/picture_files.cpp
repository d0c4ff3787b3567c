#include "app/files/picture_files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSvgGenerator>

#include "app/charts/diagram_widget.h"
#include "app/files/atomic_save.h"

namespace kelvara::gui {

QString SavePng(const QString& path, const QImage& image) {
    // Encoded in memory first: libpng tells a failed write of its own on standard error,
    // which would be a second line beside the export's one.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    if (!writer.write(image)) return writer.errorString();
    return SaveBytesAtomically(path, encoded.data());
}

QString SaveSvg(const QString& path, DiagramWidget& chart, const QString& title) {
    return SaveAtomically(path, [&](QIODevice& out, QString&) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(chart.size());
        svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
        svg.setTitle(title);
        svg.setResolution(chart.image().logicalDpiY());
        chart.RenderOn(svg, chart.size());
        return true; // the device tells whether every write went through
    });
}

} // namespace kelvara::gui

#include "app/files/picture_files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSvgGenerator>

#include "app/charts/diagram_widget.h"
#include "app/files/atomic_save.h"

namespace kelvara::gui {

QString EncodePng(const QImage& image, QByteArray& png) {
    QBuffer encoded(&png);
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    return writer.write(image) ? QString() : writer.errorString();
}

QString SavePng(const QString& path, const QImage& image) {
    // Encoded in memory first: libpng tells a failed write of its own on standard error,
    // which would be a second line beside the export's one.
    QByteArray png;
    if (const QString failure = EncodePng(image, png); !failure.isEmpty()) return failure;
    return SaveBytesAtomically(path, png);
}

QString SaveSvg(const QString& path, DiagramWidget& chart, const QString& title, QSize size) {
    if (size.isEmpty()) size = chart.size();
    return SaveAtomically(path, [&](QIODevice& out, QString&) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        svg.setResolution(chart.image().logicalDpiY());
        chart.RenderOn(svg, size);
        return true; // the device tells whether every write went through
    });
}

} // namespace kelvara::gui

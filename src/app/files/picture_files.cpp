#include "app/files/picture_files.h"

#include <QImageWriter>
#include <QSvgGenerator>

#include "app/charts/diagram_widget.h"
#include "app/files/atomic_save.h"

namespace kelvara::gui {

QString SavePng(const QString& path, const QImage& image) {
    return SaveAtomically(path, [&image](QIODevice& out, QString& why) {
        QImageWriter writer(&out, "png");
        if (writer.write(image)) return true;
        why = writer.errorString();
        return false;
    });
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

#include "app/window/chart_export.h"

#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/charts/diagram_widget.h"
#include "app/files/file_names.h"
#include "app/files/picture_files.h"
#include "app/window/main_window.h"
#include "app/files/measurement_files.h"
#include "common/clock.h"

namespace kelvara::gui {

namespace {

constexpr QSize kSmallest(300, 180);

int Fail(const QString& text) {
    std::fprintf(stderr, "kelvara: %s\n", text.toUtf8().constData());
    return 2;
}

} // namespace

bool IsChartExport(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--export-png") == 0) return true;
    return false;
}

int ExportChart(int argc, char** argv) {
    const QString usage = QString::fromUtf8("Aufruf: kelvara --export-png MESSUNG.csv BILD.png [--size BREITExHÖHE]");
    QString input, output;
    QSize size;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--export-png") && i + 2 < argc) {
            // As the window takes a program's name: bytes that are no UTF-8 are kept.
            input = FileNameFromBytes(argv[++i]);
            output = FileNameFromBytes(argv[++i]);
        } else if (arg == QStringLiteral("--size") && i + 1 < argc) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(QString::fromLocal8Bit(argv[++i]));
            const int w = m.hasMatch() ? m.captured(1).toInt() : 0, h = m.hasMatch() ? m.captured(2).toInt() : 0;
            // Below this the axis labels no longer leave room for the traces.
            if (w < kSmallest.width() || h < kSmallest.height() || w > 20000 || h > 20000)
                return Fail(QString::fromUtf8("ungültige Größe \"%1\" (BREITExHÖHE von %2x%3 bis 20000x20000, zum Beispiel 800x500)")
                                .arg(QString::fromLocal8Bit(argv[i]))
                                .arg(kSmallest.width())
                                .arg(kSmallest.height()));
            size = QSize(w, h);
        } else {
            return Fail(usage);
        }
    }
    if (input.isEmpty()) return Fail(usage);

    const Result<Measurement> read = MeasurementFiles::ReadMeasurementFile(input);
    if (!read) return Fail(QString::fromStdString(read.message()).replace('\n', ' '));
    const Measurement& m = *read;

    // The window, never shown: no hardware search, simulated inputs, its first size.
    SteadyClock clock;
    TForm1 form(clock, {});
    MeasurementFiles& files = *form.measurementFiles();
    files.Show(m);
    DiagramWidget* chart = files.Chart(m.Header.Recorder);
    if (size.isEmpty()) {
        // Rendering a hidden window lays it out as showing it would, without a search.
        (void)form.grab();
        size = chart->size();
    }
    const bool toStdout = output == QStringLiteral("-");
    const QString title = files.ProposedName(m.Header.Recorder);
    QString failure;
    if (toStdout) {
        QByteArray png;
        failure = EncodePng(chart->Rendered(size), png);
        if (failure.isEmpty() && (std::fwrite(png.constData(), 1, static_cast<size_t>(png.size()), stdout) !=
                                      static_cast<size_t>(png.size()) ||
                                  std::fflush(stdout) != 0))
            failure = QString::fromLocal8Bit(std::strerror(errno));
    } else if (output.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        failure = SaveSvg(output, *chart, title, size);
    } else {
        failure = SavePng(output, chart->Rendered(size));
    }
    if (!failure.isEmpty())
        return Fail(QString::fromUtf8("Das Bild kann nicht in \"%1\" gespeichert werden: %2")
                        .arg(toStdout ? QString::fromUtf8("die Standardausgabe") : ShownFileName(output), failure));
    return 0;
}

} // namespace kelvara::gui

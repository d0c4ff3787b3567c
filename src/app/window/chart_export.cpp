/*
 * Turns a saved measurement into a picture from the command line. ExportChart parses the
 * arguments, reads the measurement, builds the main window without showing it and lets the
 * window's own measurement code fill the chart, which then draws itself at the wanted size. What
 * stops it on the way goes through Fail, which gives the exit code 2.
 */
#include "app/window/chart_export.h"

#include <QRegularExpression>
#include <QTabWidget>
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
    QString input, output;
    QSize size;
    // The options may come in either order, and a repeated one replaces the earlier. An option
    // with too few words behind it fails its i + 2 or i + 1 test and ends at the usage message.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--export-png") && i + 2 < argc) {
            // As the window takes a program's name: bytes that are no UTF-8 are kept.
            input = FileNameFromBytes(argv[++i]);
            output = FileNameFromBytes(argv[++i]);
        } else if (arg == QStringLiteral("--size") && i + 1 < argc) {
            // Five digits at most keep toInt from overflowing; the limits of 1 and 20000 are
            // checked afterwards. "800x500" passes, "0x500" and "20001x10" do not.
            const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(QString::fromLocal8Bit(argv[++i]));
            if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 ||
                m.captured(1).toInt() > 20000 || m.captured(2).toInt() > 20000)
                return Fail(QString::fromUtf8("ungültige Größe \"%1\" (BREITExHÖHE, zum Beispiel 800x500)")
                                .arg(QString::fromLocal8Bit(argv[i])));
            size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else {
            return Fail(QString::fromUtf8("Aufruf: kelvara --export-png MESSUNG.csv BILD.png [--size BREITExHÖHE]"));
        }
    }
    // Reached with an empty name when only --size was given, or nothing at all.
    if (input.isEmpty()) return Fail(QString::fromUtf8("Aufruf: kelvara --export-png MESSUNG.csv BILD.png [--size BREITExHÖHE]"));

    const Result<Measurement> read = MeasurementFiles::ReadMeasurementFile(input);
    // Line breaks become spaces so that the message stays on one line.
    if (!read) return Fail(QString::fromStdString(read.message()).replace('\n', ' '));
    const Measurement& m = *read;

    // The window, never shown: no hardware search, simulated inputs, its first size.
    SteadyClock clock;
    TForm1 form(clock, {});
    MeasurementFiles& files = *form.measurementFiles();
    files.Show(m);
    DiagramWidget* chart = files.Chart(m.Header.Recorder);
    // Without --size the size is still QSize's default of -1 by -1, which counts as empty.
    if (size.isEmpty()) {
        // Rendering a hidden window lays it out as showing it would, without a search.
        (void)form.grab();
        size = chart->size();
    }
    if (const QString failure = SavePng(output, chart->Rendered(size)); !failure.isEmpty())
        return Fail(QString::fromUtf8("Das Bild kann nicht in \"%1\" gespeichert werden: %2")
                        .arg(ShownFileName(output), failure));
    return 0;
}

} // namespace kelvara::gui

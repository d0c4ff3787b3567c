#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "recorders/measurement_file.h"

class QAction;
class QFileDialog;
class QMenu;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace kelvara::gui {

class DiagramWidget;
class RecorderPage;
class Station;
class TRxSwitch;

// The recorders' measurements as files: "Messung speichern ...", "Messung öffnen ...",
// "Bild speichern ..." and "Drucken ..." after the entries of each chart's menu, dropped
// .csv files, and the question before closing over a recording not saved.
class MeasurementFiles : public QObject {
    Q_OBJECT
public:
    // One set of entries for each recorder page; showPage brings one to the front, hardware
    // gives the status line.
    MeasurementFiles(QWidget* window, Station& station, const std::vector<RecorderPage*>& pages,
                     std::function<void(QWidget* page)> showPage, std::function<QString()> hardware);
    ~MeasurementFiles() override;

    // Writes the recorder's samples through a temporary file beside the target, so a
    // failed save leaves an old file whole; a failure is reported in a message box.
    bool SaveMeasurement(RecorderKind kind, const QString& path);
    // Shows a measurement file on its recorder's page as if just recorded. A file that
    // is not a measurement, or a recorder that is sampling, is reported and changes nothing.
    bool OpenMeasurement(const QString& path);
    // Reads a measurement file, or tells why not (UTF-8, naming the file and the line).
    static Result<Measurement> ReadMeasurementFile(const QString& path);
    // Puts a measurement on its recorder's page, settings included, and shows the page.
    void Show(const Measurement& m);
    DiagramWidget* Chart(RecorderKind kind) { return Of(kind).chart; }
    // The chart alone: PNG at scale 1, 2 or 4, or SVG (by the file's suffix).
    bool SaveChartImage(RecorderKind kind, const QString& path, int scale = 1);
    // One landscape page: a title line (recorder, start, hardware) above the chart.
    bool PrintChart(RecorderKind kind, QPrinter& printer);

    // The most sweeps of one Dauer recording a file keeps, the latest.
    static constexpr size_t KeptSweeps = 100;

    // Whether the recorder holds samples recorded since they were last saved or opened.
    bool Unsaved(RecorderKind kind) const;
    // Before the window closes: asks for each unsaved recording whether to save it; false
    // when the user cancels (or a save fails), and the window stays open.
    bool MayClose();
    // Opens the dropped .csv files and returns the others.
    QStringList OpenDropped(const QStringList& paths);

    // "TY-Schreiber 2026-12-22 10-15" from the recorder and its start time.
    QString ProposedName(RecorderKind kind) const;
    // What "Messung speichern ..." writes: with Dauer's earlier sweeps and the references.
    Measurement Recording(RecorderKind kind);

    QFileDialog* SaveDialog = nullptr;  // created when first used
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* ImageDialog = nullptr;
    QPointer<QPrintDialog> PrintDialog;

private:
    struct Recorder {
        explicit Recorder(RecorderPage& p);
        RecorderPage& page;
        RecorderKind kind;
        DiagramWidget* chart;
        QMenu* menu;
        TRxSwitch* start;
        QAction* open = nullptr;
        bool unsaved = false;
        std::string startTime, hardware; // of the recording shown
        // With Dauer: the sweeps that ended before the one shown, the latest kept.
        std::vector<MeasurementBlock> earlier;
        bool continuing = false; // the next start is Dauer's, not the user's
    };

    Recorder& Of(RecorderKind kind);
    const Recorder& Of(RecorderKind kind) const;
    void AddEntries(Recorder& r);
    Measurement Taken(RecorderKind kind);    // the sweep shown
    void ShowError(const QString& text);
    void SaveClick(RecorderKind kind);
    void OpenClick();
    void ImageClick(RecorderKind kind);
    void PrintClick(RecorderKind kind);

    QWidget* window;
    Station& station;
    std::function<void(QWidget*)> showPage;
    std::function<QString()> hardware;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::unique_ptr<QPrinter> printer;
};

} // namespace kelvara::gui

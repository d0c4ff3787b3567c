/*
 * Connects each recorder page with measurement files, pictures and the printer. The constructor
 * wraps the pages in Recorder records and adds menu entries, whose click handlers run a dialog and
 * pass the chosen path to the public methods that do the work. Each record holds what the page
 * does not: start time, hardware text, earlier sweeps and the unsaved flag. The start switch and
 * the end of a sweep update that state while recording, Show replaces it with a file's, and
 * Recording joins it with the page's samples for saving. The folder of a successful save or open
 * is remembered in the station for the next dialog.
 */
#include "app/files/measurement_files.h"
#include "app/files/exec_dialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/charts/diagram_widget.h"
#include "app/files/atomic_save.h"
#include "app/files/file_names.h"
#include "app/files/picture_files.h"
#include "app/files/system_reason_text.h"
#include "common/system_reason.h"
#include "app/charts/recorder_page.h"
#include "app/station/station.h"
#include "app/seams/user_number_format.h"
#include "recorders/recorder_measurement.h"
#include "recorders/sweep.h"
#include "widgets/rx_switch.h"

namespace kelvara::gui {

namespace {

const QString kTitle = QStringLiteral("Turbo Kelvara 2000");
// 16777216 bytes; a file of exactly this size is still read.
constexpr qint64 kLargestFile = 16 << 20; // above the largest recording the window saves

const QString kPng = QStringLiteral("PNG-Bild (*.png)");
const QString kPng2 = QStringLiteral("PNG-Bild, doppelte Größe (*.png)");
const QString kPng4 = QStringLiteral("PNG-Bild, vierfache Größe (*.png)");
const QString kSvg = QStringLiteral("SVG-Grafik (*.svg)");

// The user's decimal separator; the file's field separator goes with it.
char UserDecimalSeparator() { return UserNumberFormat().decimalSeparator == ',' ? ',' : '.'; }

// The parent owns the dialog, so callers keep a plain pointer. Opening demands a file that exists,
// while saving also takes a new name.
QFileDialog* NewFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode, const QStringList& filters) {
    auto* d = new QFileDialog(parent);
    d->setObjectName(name);
    d->setAcceptMode(mode);
    d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d->setNameFilters(filters);
    return d;
}

} // namespace

MeasurementFiles::MeasurementFiles(QWidget* w, Station& s, const std::vector<RecorderPage*>& pages,
                                   std::function<void(QWidget*)> show, std::function<QString()> hw)
    : QObject(w), window(w), station(s), showPage(std::move(show)), hardware(std::move(hw)) {
    // Each record sits behind a unique_ptr, so references to it stay valid while the vector grows.
    for (RecorderPage* page : pages)
        recorders.push_back(std::make_unique<Recorder>(*page));
    for (auto& r : recorders) AddEntries(*r);
}

MeasurementFiles::Recorder::Recorder(RecorderPage& p)
    : page(p), kind(p.Kind()), chart(p.Chart()), menu(p.ChartMenu()), start(p.StartSwitch()) {}

// The dialog is a child of the window and could otherwise outlive the printer member. The QPointer
// is null, and the delete does nothing, when the dialog was never created or has already gone with
// the window.
MeasurementFiles::~MeasurementFiles() { delete PrintDialog.data(); } // it refers to the printer

MeasurementFiles::Recorder& MeasurementFiles::Of(RecorderKind kind) {
    // The cast is sound because this overload runs on a MeasurementFiles that is not const, and
    // the records it owns are not const either.
    return const_cast<Recorder&>(std::as_const(*this).Of(kind));
}

const MeasurementFiles::Recorder& MeasurementFiles::Of(RecorderKind kind) const {
    for (const auto& r : recorders)
        if (r->kind == kind) return *r;
    // Needs at least one recorder, since front() of an empty vector is undefined.
    return *recorders.front(); // every kind a file names has its page
}

void MeasurementFiles::AddEntries(Recorder& r) {
    const RecorderKind kind = r.kind;
    Sweep* const sweep = r.page.SweepOf();
    // Right after the chart's own entries, before the separator of the chart tools.
    QAction* before = nullptr;
    for (QAction* a : r.menu->actions())
        if (a->isSeparator()) {
            before = a;
            break;
        }
    // Inserts directly before the same action each time, so the entries stand in the order of the
    // calls. In a menu without a separator, before is null and insertAction appends at the end.
    const auto add = [&](const char* text, const char* name) {
        auto* entry = new QAction(QString::fromUtf8(text), r.menu);
        entry->setObjectName(name);
        r.menu->insertAction(before, entry);
        return entry;
    };
    QAction* save = add("Messung speichern ...", "MessungSpeichern");
    r.open = add("Messung öffnen ...", "MessungOeffnen");
    QAction* image = add("Bild speichern ...", "BildSpeichern");
    QAction* print = add("Drucken ...", "Drucken");
    // The handlers capture the kind by value and look the record up at each click.
    connect(save, &QAction::triggered, this, [this, kind] { SaveClick(kind); });
    connect(r.open, &QAction::triggered, this, [this] { OpenClick(); });
    connect(image, &QAction::triggered, this, [this, kind] { ImageClick(kind); });
    connect(print, &QAction::triggered, this, [this, kind] { PrintClick(kind); });
    // Opening would overwrite the sweep being taken.
    connect(r.menu, &QMenu::aboutToShow, this, [this, kind] {
        bool sampling = false;
        // One running recorder disables the entry in every chart's menu, because only the file
        // tells which recorder it belongs to, and that is not known before it is read.
        for (const auto& any : recorders) sampling = sampling || any->start->StateOn();
        Of(kind).open->setEnabled(!sampling);
    });
    if (sweep) {
        // With Dauer on, the sweep that just ended moves to the earlier ones, and continuing tells
        // the start handler below that the next start belongs to the same recording. Without Dauer
        // nothing is kept here, and the next start begins a new recording.
        sweep->OnSweepEnded = [this, kind, sweep] {
            Recorder& ended = Of(kind);
            if (!sweep->Dauer) return;
            Measurement m = Taken(kind);
            ended.earlier.push_back(std::move(m.Blocks.back()));
            // Leaves at most 99 earlier sweeps: the hundredth pushes out the oldest. Together with
            // the sweep then shown, a recording has no more than KeptSweeps, references not
            // counted.
            if (ended.earlier.size() >= KeptSweeps) ended.earlier.erase(ended.earlier.begin());
            ended.continuing = true;
        };
    }
    // A start that continues Dauer only uses up the flag and keeps the start time, hardware and
    // earlier sweeps. Any other start drops the earlier sweeps and counts as unsaved at once, even
    // before the first sample; MayClose therefore also looks at whether there are samples.
    connect(r.start, &TRxSwitch::on, this, [this, kind] {
        Recorder& started = Of(kind);
        if (started.continuing) {
            started.continuing = false;
            return;
        }
        started.earlier.clear();
        started.unsaved = true;
        started.startTime = LocalIsoTime(QDateTime::currentSecsSinceEpoch());
        QString status = hardware ? hardware() : QString();
        // PrintChart writes its own "Hardware: " before this text, so the prefix would otherwise
        // appear twice in the title.
        status.remove(QRegularExpression(QStringLiteral("^Hardware: ")));
        started.hardware = status.toStdString();
    });
}

// The page supplies the samples, while start time and hardware come from the record. Callers take
// Blocks.back() of the result, so they rely on the page giving at least one block.
Measurement MeasurementFiles::Taken(RecorderKind kind) {
    Measurement m = Of(kind).page.KeptMeasurement();
    m.Header.Start = Of(kind).startTime;
    m.Header.Hardware = Of(kind).hardware;
    return m;
}

Measurement MeasurementFiles::Recording(RecorderKind kind) {
    Measurement m = Taken(kind);
    const Recorder& r = Of(kind);
    // Has to come before the inserts, while the last block is still the sweep shown and not a
    // reference.
    if (m.Blocks.back().Rows.empty()) m.Blocks.pop_back(); // Dauer's next sweep, not begun yet
    // Puts the sweeps in the order they were taken, with the references last: three earlier
    // sweeps, the one shown and two references give six blocks.
    m.Blocks.insert(m.Blocks.begin(), r.earlier.begin(), r.earlier.end());
    const std::vector<MeasurementBlock> refs = r.page.ReferenceMeasurements();
    m.Blocks.insert(m.Blocks.end(), refs.begin(), refs.end());
    return m;
}

void MeasurementFiles::ShowError(const QString& text) { QMessageBox::warning(window, kTitle, text); }

// Without a recorded start the present time stands in. Seconds are dropped, so a start of
// 2026-12-22T10:15:30 adds " 2026-12-22 10-15" to the recorder's name, and two recordings begun in
// the same minute get the same proposal.
QString MeasurementFiles::ProposedName(RecorderKind kind) const {
    const QDateTime start = Of(kind).startTime.empty()
                                ? QDateTime::currentDateTime()
                                : QDateTime::fromString(QString::fromStdString(Of(kind).startTime), Qt::ISODate);
    return QString::fromUtf8(RecorderName(kind)) + start.toString(QStringLiteral(" yyyy-MM-dd HH-mm"));
}

bool MeasurementFiles::Unsaved(RecorderKind kind) const { return Of(kind).unsaved; }

// The whole text is built before the target is touched. The unsaved flag falls only after a
// successful write, which is how MayClose notices a save that failed.
bool MeasurementFiles::SaveMeasurement(RecorderKind kind, const QString& path) {
    const std::string bytes = MeasurementText(Recording(kind), UserDecimalSeparator());
    const QString failure = SaveBytesAtomically(path, QByteArray::fromStdString(bytes));
    if (!failure.isEmpty()) {
        ShowError(QString::fromUtf8("Die Messung kann nicht in \"%1\" gespeichert werden.\n%2").arg(path, failure));
        return false;
    }
    Of(kind).unsaved = false;
    return true;
}

Result<Measurement> MeasurementFiles::ReadMeasurementFile(const QString& path) {
    // By the name's bytes, which may be no UTF-8. A FIFO or a device would block the open
    // or never end; the kind and size are checked before anything is read.
    const QByteArray native = NativeFileName(path);
    QString reason;
    struct stat info {};
    // When stat fails, the reason stays empty and the open below is still tried; if that fails
    // too, its errno gives the reason.
    if (::stat(native.constData(), &info) == 0) {
        // The size is rounded up to whole MB, so a file of 16777217 bytes is reported as 17 MB
        // with 16 allowed, not as 16 with 16 allowed.
        if (!S_ISREG(info.st_mode)) reason = QString::fromUtf8("keine Datei");
        else if (info.st_size > kLargestFile) reason = QString::fromUtf8("zu groß: %1 MB, höchstens %2 MB")
                                                           .arg((info.st_size + (1 << 20) - 1) >> 20)
                                                           .arg(kLargestFile >> 20);
    }
    const int fd = reason.isEmpty() ? ::open(native.constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (reason.isEmpty() && fd < 0) reason = QString::fromStdString(SystemReason(errno));
    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor once it has taken it over. When taking
    // it over fails, the descriptor still belongs to this function and is closed here.
    if (fd >= 0 && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = GermanReason(file.errorString());
    }
    if (!reason.isEmpty())
        return Status::Failed(QString::fromUtf8("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                  .arg(ShownFileName(path), reason)
                                  .toStdString());
    Result<Measurement> r = ReadMeasurement(file.readAll().toStdString());
    if (!r)
        return Status::Failed(QString::fromUtf8("Die Datei \"%1\" ist keine lesbare Messung.\n%2")
                                  .arg(ShownFileName(path), QString::fromStdString(r.message()))
                                  .toStdString());
    return r;
}

// The file itself names its recorder, so it must be read before anything can be said about that
// recorder being busy. The result tells OpenClick whether to remember the folder.
bool MeasurementFiles::OpenMeasurement(const QString& path) {
    const Result<Measurement> read = ReadMeasurementFile(path);
    if (!read) {
        ShowError(QString::fromStdString(read.message()));
        return false;
    }
    const Measurement& m = *read;
    const RecorderKind kind = m.Header.Recorder;
    // Checked here as well as in the menu, because dropped files arrive without passing the
    // disabled entry.
    if (Of(kind).start->StateOn()) {
        ShowError(QString::fromUtf8("Der %1 zeichnet gerade auf; die Messung \"%2\" wird nicht geöffnet.")
                      .arg(QString::fromUtf8(RecorderName(kind)), path));
        return false;
    }
    Show(m);
    return true;
}

// The record takes over the file's start time and hardware, so a proposed name, a printed title or
// a later save uses those of the file. The earlier sweeps are cleared, or the next save would mix
// them into this measurement.
void MeasurementFiles::Show(const Measurement& m) {
    const MeasurementHeader& h = m.Header;
    const RecorderKind kind = h.Recorder;
    Of(kind).page.ShowMeasurement(m);
    Recorder& r = Of(kind);
    r.unsaved = false;
    r.earlier.clear();
    r.startTime = h.Start;
    r.hardware = h.Hardware;
    if (showPage) showPage(r.page.Page());
}

// The suffix picks the format, in upper or lower case: "a.SVG" is written as SVG, a name with
// another suffix or none as PNG. The scale has no effect on SVG.
bool MeasurementFiles::SaveChartImage(RecorderKind kind, const QString& path, int scale) {
    DiagramWidget& chart = *Of(kind).chart;
    const QString failure = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)
                                ? SaveSvg(path, chart, ProposedName(kind))
                                : SavePng(path, chart.Rendered({}, scale));
    if (!failure.isEmpty())
        ShowError(QString::fromUtf8("Das Bild kann nicht in \"%1\" gespeichert werden.\n%2").arg(path, failure));
    return failure.isEmpty();
}

bool MeasurementFiles::PrintChart(RecorderKind kind, QPrinter& device) {
    // Set again for each print, since the print dialog lets the user change it, and before begin,
    // so that the first page already has it.
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&device)) {
        ShowError(QString::fromUtf8("Der Drucker kann nicht benutzt werden."));
        return false;
    }
    const Recorder& r = Of(kind);
    QString title = QString::fromUtf8(RecorderName(kind));
    if (!r.startTime.empty())
        title += QStringLiteral(", ") + QDateTime::fromString(QString::fromStdString(r.startTime), Qt::ISODate)
                                            .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!r.hardware.empty()) title += QStringLiteral(", Hardware: ") + QString::fromStdString(r.hardware);
    QFont titleFont = painter.font();
    titleFont.setPointSize(12);
    painter.setFont(titleFont);
    const QRectF page = device.pageRect(QPrinter::DevicePixel);
    // Measured for the device, so the line height is in printer pixels like the page rectangle.
    const qreal line = QFontMetricsF(painter.font(), &device).lineSpacing();
    painter.drawText(QRectF(0, 0, page.width(), line), Qt::AlignLeft | Qt::AlignTop, title);
    // Four times the window's pixels: sharp on paper, and the chart as the window shows it.
    const QImage picture = r.chart->Rendered({}, 4);
    // The title takes one line and half a line stays free below it. With a line of 100 on a page
    // of 6000 by 4000, the room is 6000 by 3850, and a picture of 4000 by 2000 is fitted to 6000
    // by 3000.
    const QRectF room(0, line * 1.5, page.width(), page.height() - line * 1.5);
    QSizeF fitted = QSizeF(picture.size()).scaled(room.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(room.topLeft(), fitted), picture);
    return painter.end();
}

bool MeasurementFiles::MayClose() {
    for (auto& each : recorders) {
        Recorder& r = *each;
        // A recording that was started but holds neither samples nor earlier sweeps is passed over
        // without a question.
        if (!r.unsaved || (r.page.KeptSamples() == 0 && r.earlier.empty())) continue;
        if (showPage) showPage(r.page.Page());
        // Titled with the recorder, so that with several unsaved each question says which.
        QMessageBox ask(QMessageBox::Question, r.page.Name(),
                        QString::fromUtf8("Die Messung wurde nicht gespeichert. Speichern?"), QMessageBox::NoButton,
                        window);
        QPushButton* yes = ask.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton* no = ask.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        QPushButton* cancel = ask.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        ask.setDefaultButton(yes);
        // Escape and closing the box count as "Abbrechen", so neither can discard a recording.
        ask.setEscapeButton(cancel);
        ask.exec();
        // "Nein" goes on to the next recorder, so one refusal does not skip the questions for the
        // others. The flag stays set, and the question returns if the window is kept open after
        // all.
        if (ask.clickedButton() == no) continue;
        if (ask.clickedButton() != yes) return false;
        // SaveClick returns nothing, so the flag has to tell afterwards whether the file was
        // written.
        SaveClick(r.kind);
        if (r.unsaved) return false; // the save was cancelled or failed
    }
    return true;
}

// The files are opened in turn, so of two for the same recorder the later one stays on the page. A
// .csv file that cannot be opened has been reported by OpenMeasurement and is not among the names
// returned.
QStringList MeasurementFiles::OpenDropped(const QStringList& paths) {
    QStringList rest;
    for (const QString& p : paths) {
        if (p.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) OpenMeasurement(p);
        else rest << p;
    }
    return rest;
}

void MeasurementFiles::SaveClick(RecorderKind kind) {
    if (!SaveDialog) {
        SaveDialog = NewFileDialog(window, "MeasurementSaveDialog", QFileDialog::AcceptSave,
                                   {QString::fromUtf8("Messungen (*.csv)")});
        SaveDialog->setDefaultSuffix("csv");
    }
    // Folder and name are set before each use, because the dialog is kept: the folder may have
    // moved through another dialog, and the name follows the recorder and its start time.
    SaveDialog->setDirectory(station.dialogFolder().Start());
    SaveDialog->selectFile(ProposedName(kind) + QStringLiteral(".csv"));
    if (ExecDialog(*SaveDialog) != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
    const QString path = SaveDialog->selectedFiles().first();
    // A failed save leaves the remembered folder as it was.
    if (SaveMeasurement(kind, path)) station.dialogFolder().Remember(path);
}

void MeasurementFiles::OpenClick() {
    if (!OpenDialog) {
        OpenDialog = NewFileDialog(window, "MeasurementOpenDialog", QFileDialog::AcceptOpen,
                                   {QString::fromUtf8("Messungen (*.csv)"), QString::fromUtf8("Alle Dateien (*)")});
    }
    OpenDialog->setDirectory(station.dialogFolder().Start());
    if (ExecDialog(*OpenDialog) != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return;
    const QString path = OpenDialog->selectedFiles().first();
    if (OpenMeasurement(path)) station.dialogFolder().Remember(path);
}

void MeasurementFiles::ImageClick(RecorderKind kind) {
    if (!ImageDialog) {
        ImageDialog = NewFileDialog(window, "ImageSaveDialog", QFileDialog::AcceptSave, {kPng, kPng2, kPng4, kSvg});
        ImageDialog->setDefaultSuffix("png");
        // Keeps the suffix for names typed without one in step with the type chosen: svg for the
        // SVG filter, png for the three others.
        connect(ImageDialog, &QFileDialog::filterSelected, ImageDialog, [d = ImageDialog](const QString& f) {
            d->setDefaultSuffix(f == kSvg ? "svg" : "png");
        });
    }
    ImageDialog->setDirectory(station.dialogFolder().Start());
    ImageDialog->selectFile(ProposedName(kind));
    if (ExecDialog(*ImageDialog) != QDialog::Accepted || ImageDialog->selectedFiles().isEmpty()) return;
    const QString filter = ImageDialog->selectedNameFilter();
    QString path = ImageDialog->selectedFiles().first();
    // The dialog adds the suffix of the type it started with; the type chosen decides.
    if (filter == kSvg && !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        // With the SVG type chosen, "a.png" becomes "a.svg" and a bare "a" becomes "a.svg", while
        // "a.jpg" keeps its ending and becomes "a.jpg.svg".
        if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path.chop(4);
        path += QStringLiteral(".svg");
    }
    if (SaveChartImage(kind, path, filter == kPng4 ? 4 : filter == kPng2 ? 2 : 1)) station.dialogFolder().Remember(path);
}

void MeasurementFiles::PrintClick(RecorderKind kind) {
    // Printer and dialog are created together at the first print and kept, so the choices made in
    // the dialog are still there the next time. The printer comes first because the dialog refers
    // to it.
    if (!PrintDialog) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPageOrientation(QPageLayout::Landscape);
        PrintDialog = new QPrintDialog(printer.get(), window);
        PrintDialog->setObjectName("MeasurementPrintDialog");
    }
    if (ExecDialog(*PrintDialog) == QDialog::Accepted) PrintChart(kind, *printer);
}

} // namespace kelvara::gui

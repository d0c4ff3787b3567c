/*
 * Opens, saves and prints the program held in a shared LineList and guards its unsaved changes. A
 * load or save that succeeds sets the window title, remembers the folder and takes a snapshot of
 * the lines; IsChanged compares the list with that snapshot. Actions that replace the program from
 * the menu or by a drop first go through AskToSaveChanges, which may itself run the save dialog.
 * The dialogs are created at first use and follow the shared folder.
 */
#include "app/files/program_files.h"
#include "app/files/exec_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextOption>

#include "widgets/text.h"
#include "app/files/atomic_save.h"
#include "app/files/file_names.h"
#include "program/editor.h"
#include "program/line_list.h"
#include "program/load_program_file.h"

namespace kelvara::gui {

namespace {

const QString kTitle = QStringLiteral("Turbo Kelvara 2000");

// Copies the lines, so later edits of the list leave a snapshot taken with it untouched.
std::vector<std::string> AllLines(const LineList& lines) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Line(i));
    return out;
}

} // namespace

ProgramFiles::ProgramFiles(QWidget* w, LineList& l, std::function<void()> reset, FileDialogFolder& f)
    : QObject(w), window(w), lines(l), resetRun(std::move(reset)), folder(f) {}

// Builds the dialog on the first call and returns the same one afterwards; the window owns it.
QFileDialog* ProgramFiles::OpenDialog1() {
    if (openDialog) return openDialog;
    openDialog = new QFileDialog(window);
    openDialog->setObjectName("OpenDialog1");
    openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog->setFileMode(QFileDialog::ExistingFile);
    openDialog->setDefaultSuffix("kvp");
    openDialog->setNameFilters({"Kelvara-Programme (*.kvp)", "Wekta-Programme (*.wkt)"});
    openDialog->selectFile("*.kvp");
    openDialog->setDirectory(DialogFolder());
    return openDialog;
}

QFileDialog* ProgramFiles::SaveDialog1() {
    if (saveDialog) return saveDialog;
    saveDialog = new QFileDialog(window);
    saveDialog->setObjectName("SaveDialog1");
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setFileMode(QFileDialog::AnyFile);
    saveDialog->setDefaultSuffix("kvp");
    saveDialog->setNameFilters({"Kelvara-Programme (*.kvp)"});
    saveDialog->selectFile("Ohnename");
    saveDialog->setDirectory(DialogFolder());
    return saveDialog;
}

// The print dialog refers to the printer, so it goes first.
ProgramFiles::~ProgramFiles() { delete PrintDialog1.data(); }

QString ProgramFiles::DialogFolder() const { return folder.Start(); }

void ProgramFiles::FollowFolder(QFileDialog* dialog) const {
    const QString start = DialogFolder();
    // Moves the dialog only when its folder differs. Both sides are compared as absolute paths, so
    // a relative spelling of the same folder does not count as a change.
    if (dialog->directory().absolutePath() != QDir(start).absolutePath()) dialog->setDirectory(start);
}

void ProgramFiles::Remember(const QString& path) {
    folder.Remember(path);
    // Uses the pointers and not OpenDialog1 or SaveDialog1, which would create a dialog not needed
    // yet. One created later takes the folder then.
    for (QFileDialog* dialog : {openDialog, saveDialog})
        if (dialog) dialog->setDirectory(DialogFolder());
}

void ProgramFiles::ShowError(const QString& text) { QMessageBox::critical(window, kTitle, text); }

// The file is opened by the bytes of its name, while title and message show the readable form. The
// snapshot must be taken after the load, or the new program would count as changed. The returned
// status lets DropFiles tell a read error from other refusals.
Status ProgramFiles::LoadProgramFile(const QString& path) {
    const Status loaded = kelvara::LoadProgramFile(NativeFileName(path).toStdString(), lines, resetRun).status();
    if (loaded) {
        window->window()->setWindowTitle(kTitle + " - " + ShownFileName(path));
        Remember(path);
        MarkUnchanged();
    } else if (RefusalOf(loaded) == ProgramFileRefusal::ReadError) {
        // The window says nothing about a file that is no program, as it always did.
        ShowError(QString::fromUtf8("Die Datei \"%1\" kann nicht gelesen werden.\n%2")
                      .arg(ShownFileName(path), QString::fromLocal8Bit(loaded.reason())));
    }
    return loaded;
}

// Title, folder and snapshot change only after the write succeeded, so after a failure the edits
// still count as unsaved.
bool ProgramFiles::SaveProgramFile(const QString& path) {
    const std::string bytes = ComposeProgramFile(AllLines(lines));
    const QString failure = SaveBytesAtomically(path, QByteArray::fromStdString(bytes));
    if (!failure.isEmpty()) {
        ShowError(QString::fromUtf8("Die Datei \"%1\" kann nicht gespeichert werden.\n%2").arg(path, failure));
        return false;
    }
    window->window()->setWindowTitle(kTitle + " - " + path);
    Remember(path);
    MarkUnchanged();
    return true;
}

void ProgramFiles::MarkUnchanged() { unchanged = AllLines(lines); }

// Compares the contents, so an edit that was taken back counts as no change.
bool ProgramFiles::IsChanged() const { return AllLines(lines) != unchanged; }

// True means the caller may replace the program: nothing was changed, the save succeeded or the
// user chose "Nein". Cancelling the question or the save dialog, or a failed save, gives false.
bool ProgramFiles::AskToSaveChanges() {
    if (!IsChanged()) return true;
    QMessageBox box(QMessageBox::Question, kTitle, QString::fromUtf8("Das Programm wurde geändert. Änderungen speichern?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window);
    // Qt ships no German button texts unless its translations are installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes: return SaveWithDialog();
    case QMessageBox::No: return true;
    default: return false;
    }
}

bool ProgramFiles::PrintProgram(QPrinter& device) {
    QPainter painter;
    if (!painter.begin(&device)) {
        ShowError(QString::fromUtf8("Der Drucker kann nicht benutzt werden."));
        return false;
    }
    const QFontMetricsF metrics(painter.font(), &device);
    const qreal lineHeight = metrics.lineSpacing();
    const QRectF page = device.pageRect(QPrinter::DevicePixel);
    QTextOption layout(Qt::AlignLeft | Qt::AlignTop);
    layout.setWrapMode(QTextOption::NoWrap);

    qreal y = 0;
    bool ok = true;
    const auto printLine = [&](const QString& text) {
        // With lines of 100 on a page of 1050, ten fit, and the next, at 1000, starts a new page.
        // The test for y > 0 keeps a line taller than the page from asking for a page while the
        // current one is still empty.
        if (y > 0 && y + lineHeight > page.height()) {
            // After one failed page ok stays false, and no further page is requested.
            ok = ok && device.newPage();
            y = 0;
        }
        painter.drawText(QRectF(0, y, page.width(), lineHeight), text, layout);
        y += lineHeight;
    };
    // Leaves one blank line at the top of the first page.
    printLine(QString());
    // A nesting tab prints as a few blanks, like an indentation in a text file.
    for (int i = 0; i < lines.Count(); ++i) printLine(FromCp1252(lines.Line(i)).replace('\t', QStringLiteral("    ")));
    // end() stands first so that it runs even when a page has failed.
    ok = painter.end() && ok;
    if (!ok) ShowError(QString::fromUtf8("Der Druck ist fehlgeschlagen."));
    return ok;
}

// Asks once for the whole drop. Each file that loads replaces the one before, so the last one
// stays. A read error ends the loop, while a file refused for another reason is passed over.
void ProgramFiles::DropFiles(const QStringList& paths) {
    if (paths.isEmpty() || !AskToSaveChanges()) return;
    for (const QString& path : paths)
        if (const Status loaded = LoadProgramFile(path); !loaded && RefusalOf(loaded) == ProgramFileRefusal::ReadError)
            break;
}

// Only the first argument is tried, without a question about changes.
bool ProgramFiles::OpenCommandLineFile(const QStringList& arguments) {
    return !arguments.isEmpty() && LoadProgramFile(arguments.first()).ok();
}

void ProgramFiles::Neu1Click() {
    if (!AskToSaveChanges()) return;
    NewProgram(lines);
    // Taken after NewProgram, so that the fresh program counts as unchanged.
    MarkUnchanged();
    if (resetRun) resetRun();
}

void ProgramFiles::ffnen1Click() {
    if (!AskToSaveChanges()) return;
    FollowFolder(OpenDialog1());
    if (ExecDialog(*OpenDialog1()) != QDialog::Accepted) return;
    const QStringList chosen = OpenDialog1()->selectedFiles();
    if (!chosen.isEmpty()) (void)LoadProgramFile(chosen.first()); // reports its own failure
}

void ProgramFiles::Speichern1Click() { SaveWithDialog(); }

// Cancelling, an empty choice and a failed save all give false, which keeps AskToSaveChanges from
// letting the program go.
bool ProgramFiles::SaveWithDialog() {
    FollowFolder(SaveDialog1());
    if (ExecDialog(*SaveDialog1()) != QDialog::Accepted) return false;
    const QStringList chosen = SaveDialog1()->selectedFiles();
    return !chosen.isEmpty() && SaveProgramFile(chosen.first());
}

void ProgramFiles::Drucken1Click() {
    if (!PrintDialog1) {
        // The printer must exist before the dialog that refers to it; both are kept for later
        // prints.
        printer = std::make_unique<QPrinter>();
        PrintDialog1 = new QPrintDialog(printer.get(), window);
        PrintDialog1->setObjectName("PrintDialog1");
        printer->setCopyCount(1);
    }
    // The choices are offered, but the whole program is always printed.
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    PrintDialog1->setOption(QAbstractPrintDialog::PrintSelection, true);
    if (ExecDialog(*PrintDialog1) == QDialog::Accepted) PrintProgram(*printer);
}

} // namespace kelvara::gui

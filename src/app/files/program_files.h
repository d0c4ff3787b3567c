#pragma once
#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/station/file_dialog_folder.h"
#include "program/program_file.h"

class QFileDialog;
class QPrinter;
class QWidget;

namespace kelvara {
class LineList;
}

namespace kelvara::gui {

// "&Neu", "Öffnen ...", "Speichern ...", "Drucken", files dropped onto the window and
// the file named on the command line.
class ProgramFiles : public QObject {
    Q_OBJECT
public:
    // owner: the page that owns the dialogs; the title of its window names the loaded
    // file. resetRun: the interpreter's reset after a new or loaded program.
    ProgramFiles(QWidget* owner, LineList& lines, std::function<void()> resetRun, FileDialogFolder& folder);
    ~ProgramFiles() override;

    // Built on first use, as the print dialog: they cost start-up more than the rest of
    // the first frame together.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();
    // Created when first printing: finding the printers may take a while.
    QPointer<QPrintDialog> PrintDialog1;

    // Reads the file and, if it is a program file, replaces the program with it. A file
    // that cannot be read is reported in a message box and changes nothing.
    Status LoadProgramFile(const QString& path);
    // Writes the program to the file through a temporary file beside it, so a failed
    // save leaves the old file whole; reports a failure in a message box.
    bool SaveProgramFile(const QString& path);
    // The program as plain lines on the printer, one empty line first.
    bool PrintProgram(QPrinter& printer);
    // Loads the files in order, after the save question; a file that cannot be read stops
    // the rest.
    void DropFiles(const QStringList& paths);
    // The first argument, if any; whether it was accepted as a program file.
    bool OpenCommandLineFile(const QStringList& arguments);

    // The program as it is now counts as the one last loaded or saved: a list that
    // differs from it holds unsaved work.
    void MarkUnchanged();
    bool IsChanged() const;
    // Before the program is replaced or the window closes: asks whether a changed program
    // is to be saved ("Ja" saves it through the save dialog). False when the user cancels
    // there or in the question, or the save fails: then the action must not go on.
    bool AskToSaveChanges();

    // Where the file dialogs start: the folder of the last file opened or saved in this
    // run, else the user's documents folder, else the home folder.
    QString DialogFolder() const;

public slots:
    // "&Neu" and "Öffnen ..." ask the save question first.
    void Neu1Click();
    void ffnen1Click();
    void Speichern1Click();
    void Drucken1Click();

private:
    void ShowError(const QString& text);
    // The save dialog, then the save; whether the program was saved.
    bool SaveWithDialog();
    void Remember(const QString& path);
    // A kept dialog follows the folder remembered since it last opened.
    void FollowFolder(QFileDialog* dialog) const;

    QWidget* window;
    LineList& lines;
    std::function<void()> resetRun;
    std::unique_ptr<QPrinter> printer;
    FileDialogFolder& folder;
    std::vector<std::string> unchanged;
    QFileDialog* openDialog = nullptr;
    QFileDialog* saveDialog = nullptr;
};

} // namespace kelvara::gui

/*
 * Drives the real main window through its menu actions, tabs, drops and close button, and checks
 * how programs are saved, loaded, printed and put aside. Before each test a new temporary folder
 * and a new window are made; Open() can replace the window later and then renews the pointers into
 * it and the reset counter. An action that opens a modal dialog returns after that dialog is
 * closed, so a test first queues the answer and then starts the action. Results are read from the
 * list, the window title, the bytes on disk and the counter. Tests that change process-wide state,
 * such as the environment, file size limit or current folder, put it back themselves.
 */
#include <QPointer>
#include <QAbstractItemView>
#include <QCompleter>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QAbstractButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <tuple>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/pages/command_tabs.h"
#include "app/files/file_names.h"
#include "common/system_reason.h"
#include "app/files/file_size_signal.h"
#include "app/window/main_window.h"
#include "app/window/window_page.h"
#include "app/files/program_files.h"
#include "app/pages/program_list_delegate.h"
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
#include "gui/modal_answer.h"
#include "doubles/fake_clock.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Nine lines with CRLF ends. Together with PROGRAMM and ENDE. they make the eleven lines of an
// empty program, which take 107 bytes.
const QByteArray kHeader = "[Wekta]\r\nDatei=\r\nDatum=\r\nKlasse=\r\nInfo=\r\nDelay=0\r\nVersion=1.00\r\n"
                           "Autor=Quillmann\r\nLine=10\r\n";

// Keeps the leading blank and the tabs of each row, so comparing the result also checks the
// nesting depth.
QStringList Lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// A file that cannot be opened and an empty file both give an empty array. Comparing with a
// non-empty text therefore also fails when the file is missing.
QByteArray Slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed, and so flushed, when f goes out of scope, so the caller can load it at once.
// A failing QVERIFY leaves this function and marks the running test as failed, but the caller goes
// on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Closes the next message box and keeps its text.
void AnswerMessageBox(QString* text) {
    // The pointer is kept until the box appears, so the string must outlive the answer. If another
    // kind of window comes up it is closed, so that the waiting call returns, and the substitute
    // text makes a later check of the message fail.
    AnswerNextModal([text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (text) *text = box ? box->text() : QString("(kein Meldungsfenster)");
        if (box) box->accept();
        else w->close();
    });
}

// HOME (and with it the documents folder) in another folder for the life of the object.
struct HomeAt {
    // Both members are initialised before the constructor body runs, so they hold the old values
    // and not the redirected ones.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    explicit HomeAt(const QString& folder) {
        qputenv("HOME", QFile::encodeName(folder));
        // On Linux, Qt looks up the documents folder in the user-dirs.dirs file of the
        // configuration folder. With HOME alone redirected, an XDG_CONFIG_HOME set outside would
        // still lead to the real user's entry.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + "/.config"));
    }
    ~HomeAt() {
        qputenv("HOME", home);
        // qgetenv gives an empty array for an unset variable too, so an empty value is restored by
        // unsetting it.
        if (config.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", config);
    }
};

} // namespace

// Qt Test runs the private slots as tests; a slot named like another with _data at the end fills
// that test's table. The members above the slots are the tools they share.
class ProgramFilesTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    // Owns the window. The pointers list and files lead into it and are valid until the next
    // Open() or cleanup().
    std::unique_ptr<TForm1> form;
    QListWidget* list = nullptr;
    ProgramFiles* files = nullptr;
    std::unique_ptr<QTemporaryDir> tempDir;
    // Counts the runReset signals of the current window since the last Open(). The tests use it to
    // tell a program that was replaced (counted) from one that was refused (not counted).
    int resets = 0;

    // Builds the name and creates nothing, so it also serves for files that are meant to be
    // missing.
    QString Path(const QString& name) const { return tempDir->filePath(name); }

    // Starts the window as the program start would, with args as the command line files. The new
    // window is built before the assignment destroys the old one, so both exist for a moment. A
    // pointer a test took from the old window, such as a dialog, must be fetched again afterwards.
    void Open(QStringList args = {}) {
        form = std::make_unique<TForm1>(clock, std::move(args));
        connect(form->programPage(), &ProgramPage::runReset, this, [this] { ++resets; });
        resets = 0;
        form->show();
        list = form->findChild<QListWidget*>("ListBox1");
        files = &form->programPage()->files();
        for (auto* d : form->findChildren<QFileDialog*>()) d->setOption(QFileDialog::DontUseNativeDialog);
    }

    // Adds the command of one tab to the program. The page is made current first because the mouse
    // click needs a visible button. Pages whose result is checked below: 0 adds "Ausgang 0 = O", 1
    // "Ausgänge = OIOI", 2 "Zahl = 255", 4 "Uhr Start", 9 a Wiederhole loop and 10 a Wenn block.
    void ClickOk(int tab) {
        auto* pc2 = form->findChild<QTabWidget*>("PageControl2");
        pc2->setCurrentIndex(tab);
        QTest::mouseClick(pc2->widget(tab)->findChild<QPushButton*>(), Qt::LeftButton);
    }

    // The entry is the object name of the action and must exist, as the result of the search is
    // used directly. If the action opens a dialog, queue its answer before calling this.
    void Trigger(const char* entry) { form->findChild<QAction*>(entry)->trigger(); }

    // Chooses the file in the next file dialog and confirms it.
    void AnswerFileDialog(const QString& path, QFileDialog** seen = nullptr) {
        // ChooseFile(path) is evaluated here, while the caller's path is alive; the stored
        // function holds its own copy. seen is written before the dialog is confirmed and becomes
        // null if the window is no file dialog.
        AnswerNextModal([choose = ChooseFile(path), seen](QWidget* w) {
            if (seen) *seen = qobject_cast<QFileDialog*>(w);
            choose(w);
        });
    }

    // Answers the next save question with the button of that text, and the dialogs that
    // follow it with the answers given, in turn.
    void AnswerSaveQuestion(const QString& button, QList<std::function<void(QWidget*)>> then = {},
                            QString* asked = nullptr) {
        // Everything is captured by value, except that asked is a pointer: its string must live
        // until the question has come.
        AnswerNextModal([this, button, then, asked](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Closing an unexpected window lets the blocked action return; asked then stays empty,
            // which the caller can check. The comma with void() allows the return on one line in a
            // function without a result.
            if (!box) return w->close(), void();
            if (asked) *asked = box->text();
            QStringList buttons;
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                buttons << b->text();
                if (b->text() == button) chosen = b;
            }
            // The order of buttons in a message box depends on the platform style, so the texts
            // are sorted before they are compared. The ampersand sorts before the letters, which
            // puts "&Ja" and "&Nein" ahead of "Abbrechen".
            std::sort(buttons.begin(), buttons.end());
            QCOMPARE(buttons, (QStringList{"&Ja", "&Nein", "Abbrechen"}));
            QVERIFY(chosen);
            chosen->click();
            // Queued after the click, so that the first of these answers is meant for the dialog
            // that follows and is not spent on the question itself.
            AnswerInTurn(then);
        });
    }
    // Works through the list by recursion: each answer, once given, queues the rest. For
    // {ChooseFile(p), Reject} the save dialog gets the file name and the window after it is
    // rejected. The list is passed by value, so taking the first entry leaves the caller's list as
    // it was. An empty list ends the chain.
    static void AnswerInTurn(QList<std::function<void(QWidget*)>> answers) {
        if (answers.isEmpty()) return;
        const auto first = answers.takeFirst();
        AnswerNextModal([first, answers](QWidget* w) {
            first(w);
            AnswerInTurn(answers);
        });
    }
    // As a user does: go to the folder, type the name, confirm.
    static std::function<void(QWidget*)> ChooseFile(const QString& path) {
        // The path is copied into the function, which runs long after ChooseFile has returned.
        return [path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return w->close(), void();
            const QFileInfo file(path);
            // The folder is set before the name because the name typed below has no folder of its
            // own and is resolved against the one shown.
            dialog->setDirectory(file.absolutePath());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file.fileName());
            // accept() is protected in QFileDialog and public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own checks still run.
            static_cast<QDialog*>(dialog)->accept();
        };
    }
    // Cancels a file dialog and also dismisses a message box, so it serves as an answer to either.
    static void Reject(QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
        else w->close();
    }

    // Plays the two events of a drag from a file manager. The enter event has to be accepted
    // first, as Qt would not deliver the drop otherwise.
    void Drop(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const auto& p : paths) urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &drop);
        QVERIFY(drop.isAccepted());
        // Lets events posted by the drop run before the caller looks at the window.
        QCoreApplication::processEvents();
    }

private slots:
    // Runs before each test and each data row. Assigning a new folder also deletes the previous
    // one, whose window cleanup() has already destroyed.
    void init() {
        tempDir = std::make_unique<QTemporaryDir>();
        QVERIFY(tempDir->isValid());
        Open();
    }
    // Runs after failed tests too. Answers still waiting are dropped first, since an unused one
    // would otherwise answer a dialog of the next test.
    void cleanup() {
        CancelModalAnswers();
        form.reset();
    }

    void savingANewProgramWritesElevenLinesAndNamesTheFileInTheTitle() {
        const QString path = Path("neu.kvp");
        QVERIFY(files->SaveProgramFile(path));
        QCOMPARE(Slurp(path), kHeader + "PROGRAMM\r\nENDE.\r\n");
        // Nine header lines plus PROGRAMM and ENDE. make eleven, and the last line has its CRLF as
        // well.
        QCOMPARE(Slurp(path).count("\r\n"), 11);
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + path);
    }

    void theFileDialogsStartInTheDocumentsFolderElseAtHomeWithTheirFilters() {
        const HomeAt home(tempDir->path());
        // init() has opened its window with the real HOME. This one is built with the redirected
        // one.
        Open();
        // Start-up builds neither; the first use does.
        QVERIFY(form->findChildren<QFileDialog*>().isEmpty());
        auto* open = files->OpenDialog1();
        auto* save = files->SaveDialog1();
        QVERIFY(open && save);
        QCOMPARE(form->findChild<QFileDialog*>("OpenDialog1"), open);
        QCOMPARE(form->findChild<QFileDialog*>("SaveDialog1"), save);
        // A second call returns the dialog already built instead of another one.
        QCOMPARE(files->OpenDialog1(), open);
        // The temporary folder may be reached through a symbolic link, so both sides of the
        // comparisons are made canonical.
        const QString homeFolder = QDir(tempDir->path()).canonicalPath();
        QCOMPARE(QDir(open->directory()).canonicalPath(), homeFolder); // no documents folder yet
        QVERIFY(QDir(tempDir->path()).mkdir("Documents"));
        // A new window is needed because the dialogs of the old one have already been given their
        // folder.
        Open();
        open = files->OpenDialog1();
        save = files->SaveDialog1();
        QCOMPARE(QDir(open->directory()).canonicalPath(), homeFolder + "/Documents");
        QCOMPARE(QDir(save->directory()).canonicalPath(), homeFolder + "/Documents");
        QCOMPARE(open->defaultSuffix(), QString("kvp"));
        QCOMPARE(save->defaultSuffix(), QString("kvp"));
        QCOMPARE(open->nameFilters(), (QStringList{"Kelvara-Programme (*.kvp)", "Wekta-Programme (*.wkt)"}));
        QCOMPARE(save->nameFilters(), QStringList{"Kelvara-Programme (*.kvp)"});
        QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
        // The option is off, so the dialog itself asks before an existing file is overwritten.
        QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
    }

    // The folder each dialog shows as it opens, after a save, a drop and an opening.
    void theFileDialogsStartInTheFolderOfTheLastFileOpenedOrSaved() {
        const QString saved = QDir(tempDir->path()).canonicalPath() + "/gespeichert";
        const QString dropped = QDir(tempDir->path()).canonicalPath() + "/abgelegt";
        const QString opened = QDir(tempDir->path()).canonicalPath() + "/geoeffnet";
        for (const QString& folder : {saved, dropped, opened}) QVERIFY(QDir().mkpath(folder));
        Write(dropped + "/b.kvp", kHeader + "PROGRAMM\r\nENDE.\r\n");
        Write(opened + "/c.kvp", kHeader + "PROGRAMM\r\nENDE.\r\n");
        QString shownBy;
        // Opens the dialog of the menu entry, notes its folder and cancels it, so that looking
        // does not alter what is tested. shownBy is cleared first: if no file dialog comes, the
        // result is empty and the comparison fails. The references captured inside stay valid
        // because Trigger returns after the dialog is closed.
        const auto folderAsItOpens = [&](const char* entry) {
            shownBy.clear();
            AnswerNextModal([&](QWidget* w) {
                if (auto* dialog = qobject_cast<QFileDialog*>(w)) shownBy = QDir(dialog->directory()).canonicalPath();
                static_cast<QDialog*>(w)->reject();
            });
            Trigger(entry);
            return shownBy;
        };
        // Saved directly and not through a dialog, so the start folder must come from the file
        // saved and not from a dialog's own memory.
        QVERIFY(files->SaveProgramFile(saved + "/a.kvp"));
        QCOMPARE(folderAsItOpens("ffnen1"), saved);
        QCOMPARE(folderAsItOpens("Speichern1"), saved);
        // The program is unchanged since the save, so neither this drop nor the opening below
        // brings a save question that would need an answer.
        Drop({dropped + "/b.kvp"});
        QCOMPARE(folderAsItOpens("Speichern1"), dropped);
        AnswerFileDialog(opened + "/c.kvp");
        Trigger("ffnen1");
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + opened + "/c.kvp");
        QCOMPARE(folderAsItOpens("Speichern1"), opened);
        QCOMPARE(folderAsItOpens("ffnen1"), opened);
    }

    void theSaveDialogProposesOhnenameAndAddsTheExtension() {
        QString proposed;
        AnswerNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Read before the test types its own name over it.
            if (name) proposed = name->text();
            dialog->setDirectory(tempDir->path());
            // Typed without an extension; the file checked below is ohne.kvp.
            name->setText("ohne");
            static_cast<QDialog*>(dialog)->accept();
        });
        Trigger("Speichern1");
        QCOMPARE(proposed, QString("Ohnename"));
        QCOMPARE(Slurp(Path("ohne.kvp")), kHeader + "PROGRAMM\r\nENDE.\r\n");
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + Path("ohne.kvp"));
    }

    void aSavedProgramOpensAgainByteForByteFromLineZero() {
        // The loop has to come first: the two commands added after it land inside, in the order of
        // the clicks, one tab deeper than the loop.
        ClickOk(9);            // Wiederhole ... Bis Tastendruck
        ClickOk(2);            // Zahl = 255, inside the loop
        ClickOk(1);            // Ausgänge = OIOI
        const QStringList program = Lines(list);
        QCOMPARE(program, (QStringList{"PROGRAMM", " Wiederhole", " \tZahl = 255", " \tAusgänge = OIOI",
                                       " Bis Tastendruck", "ENDE."}));
        const QString first = Path("runde.kvp");
        AnswerFileDialog(first);
        Trigger("Speichern1");
        // The file holds "ä" as the single byte E4 and not as the two bytes of UTF-8. The escape
        // ends before "n", which is no hexadecimal digit.
        QCOMPARE(Slurp(first),
                 kHeader + "PROGRAMM\r\n Wiederhole\r\n \tZahl = 255\r\n \tAusg\xE4nge = OIOI\r\n Bis Tastendruck\r\n"
                           "ENDE.\r\n");

        // No answer is queued, because the program has just been saved and no question is due.
        Trigger("Neu1");
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        // Neither adding commands nor saving counted as a reset; beginning a new program did, and
        // the load below makes it two.
        QCOMPARE(resets, 1);
        QFileDialog* shown = nullptr;
        AnswerFileDialog(first, &shown);
        Trigger("ffnen1");
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), QString("OpenDialog1"));
        QCOMPARE(Lines(list), program);
        // A loaded program has its first line selected, while a new one has ENDE. selected, as
        // neuKeepsTheTitle checks.
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(resets, 2);
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + first);

        // Saving what was just loaded must give the same bytes again, so nothing was lost or
        // altered on the way through the list.
        const QString second = Path("zweite.kvp");
        QVERIFY(files->SaveProgramFile(second));
        QCOMPARE(Slurp(second), Slurp(first));
    }

    // Return in the file name while its completion list is open accepts the dialog; the
    // list must not stay on screen holding the keys, and the list gets the focus back.
    void aFileDialogAcceptedWithItsCompletionListOpenHandsTheKeysBack() {
        const QString path = Path("lauf.kvp");
        QVERIFY(files->SaveProgramFile(path));
        form->SetActivePage(WindowPage::Program);
        form->activateWindow();
        // A widget reports the focus only while its window is active, so the checks with
        // hasFocus() need this wait.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // Becomes null if the popup is destroyed with its completer, so the checks after the
        // dialog never touch a dead object. It also stays null if no file dialog came.
        QPointer<QAbstractItemView> popup;
        AnswerNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return w->close(), void();
            dialog->setDirectory(tempDir->path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->setFocus();
            edit->setText(path);
            QCompleter* completer = edit->completer();
            popup = completer->popup();
            completer->complete();
            popup->show(); // the list may still wait for the folder's entries
            QVERIFY(popup->isVisible());
            static_cast<QDialog*>(dialog)->accept();
        });
        Trigger("ffnen1");
        QVERIFY(popup);
        QVERIFY(!popup->isVisible());
        // The focus may come back a few events after the dialog has closed, hence the repeated
        // check.
        QTRY_VERIFY(list->hasFocus());
    }

    void neuKeepsTheTitle() {
        QVERIFY(files->SaveProgramFile(Path("a.kvp")));
        // An edit after the save makes the question come; "&Nein" then discards it. The title must
        // go on naming the saved file although the list is new.
        ClickOk(4);
        AnswerSaveQuestion("&Nein");
        Trigger("Neu1");
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        QVERIFY(list->item(1)->isSelected());
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + Path("a.kvp"));
    }

    // Each way of putting the program aside, with each answer to the question. "Ja"
    // saves through the save dialog, whose cancel or failure cancels the action too.
    void aChangedProgramIsOfferedForSavingBeforeItIsPutAside_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("save"); // after "Ja": "gesichert.kvp", "abgebrochen", "fehlgeschlagen"
        // Four actions with five answers each give twenty rows. The names stay UTF-8 char arrays
        // because addRow formats them as printf does; the column gets a QString.
        for (const char* action : {"Neu", "Öffnen", "Ablegen", "Schließen"}) {
            const QString a = QString::fromUtf8(action);
            QTest::addRow("%s, Ja", action) << a << "&Ja" << "gesichert.kvp";
            QTest::addRow("%s, Ja, Speichern abgebrochen", action) << a << "&Ja" << "abgebrochen";
            QTest::addRow("%s, Ja, Speichern fehlgeschlagen", action) << a << "&Ja" << "fehlgeschlagen";
            QTest::addRow("%s, Nein", action) << a << "&Nein" << "";
            QTest::addRow("%s, Abbrechen", action) << a << "Abbrechen" << "";
        }
    }
    void aChangedProgramIsOfferedForSavingBeforeItIsPutAside() {
        QFETCH(QString, action);
        QFETCH(QString, answer);
        QFETCH(QString, save);
        const QString other = Path("anderes.kvp");
        // This file has " Uhr Stop" while the edit below adds " Uhr Start", so the list shows at
        // the end which of the two programs is there.
        Write(other, kHeader + "PROGRAMM\r\n Uhr Stop\r\nENDE.\r\n");
        ClickOk(4);
        const QStringList changed = Lines(list);
        QList<std::function<void(QWidget*)>> then;
        if (answer == "&Ja") {
            if (save == "abgebrochen") then << Reject;
            else if (save == "fehlgeschlagen") then << ChooseFile(Path("gesichert.kvp")) << Reject; // and its error
            else then << ChooseFile(Path(save));
        }
        // True when the edit was discarded or really saved. "Abbrechen", a cancelled save dialog
        // and a failed save must each stop the action.
        const bool goesOn = answer == "&Nein" || save == "gesichert.kvp";
        // Of the four actions only opening asks for a file, after the question and a possible
        // save, so this answer goes last. A drop already carries its file.
        if (goesOn && action == QString::fromUtf8("Öffnen")) then << ChooseFile(other);
        QString asked;
        AnswerSaveQuestion(answer, then, &asked);

        // A file size limit makes the save fail, as a full disk would.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default, going over the limit raises SIGXFSZ and ends the process. Ignored, it lets
        // the write fail with EFBIG.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (save == "fehlgeschlagen") {
            rlimit small = saved;
            // Twenty bytes do not even hold the header, so no save can succeed. The soft limit
            // alone is lowered, which lets an ordinary user raise it again afterwards.
            small.rlim_cur = 20;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        if (action == "Neu") Trigger("Neu1");
        else if (action == QString::fromUtf8("Öffnen")) Trigger("ffnen1");
        else if (action == "Ablegen") Drop({other});
        else form->close();
        // Put back before the first check, since a failing check returns at once and would leave
        // the limit on for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QTRY_VERIFY(!asked.isEmpty());
        QCOMPARE(asked, QString::fromUtf8("Das Programm wurde geändert. Änderungen speichern?"));
        // Waits until the whole chain of dialogs is closed, so that the state checked below is the
        // final one.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        if (save == "gesichert.kvp") {
            QCOMPARE(Slurp(Path(save)), kHeader + "PROGRAMM\r\n Uhr Start\r\nENDE.\r\n");
        }
        // The file may exist after a successful save and in no other case; a failed write must not
        // leave a part of it behind.
        QCOMPARE(QFile::exists(Path("gesichert.kvp")), save == "gesichert.kvp");
        // The action was stopped: the edited program is still in the list, and the window stays
        // open even if closing was the action.
        if (!goesOn) {
            QCOMPARE(Lines(list), changed);
            QVERIFY(form->isVisible());
            return;
        }
        if (action == "Neu") QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        else if (action == QString::fromUtf8("Schließen")) QVERIFY(!form->isVisible());
        else QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Uhr Stop", "ENDE."}));
    }

    // Unchanged is what was last loaded, saved or begun new, whatever was done between.
    void anUnchangedProgramIsPutAsideWithoutAQuestion_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("new") << "neu";
        QTest::newRow("edited and edited back") << "zurück";
        QTest::newRow("saved after editing") << "gespeichert";
        QTest::newRow("loaded after editing") << "geladen";
    }
    void anUnchangedProgramIsPutAsideWithoutAQuestion() {
        QFETCH(QString, state);
        const QString other = Path("anderes.kvp");
        Write(other, kHeader + "PROGRAMM\r\n Uhr Stop\r\nENDE.\r\n");
        if (state != "neu") ClickOk(4);
        if (state == QString::fromUtf8("zurück")) {
            // Row 1 is the command just added. Removing it gives the text of a new program again,
            // so it is the content that decides and not whether something was edited.
            list->setCurrentRow(1);
            form->findChild<QAction*>("Lschen2")->trigger();
        } else if (state == "gespeichert") {
            QVERIFY(files->SaveProgramFile(Path("a.kvp")));
        } else if (state == "geladen") {
            // A direct load replaces the edited program without asking. The question belongs to
            // the menu entries, the drop and the closing.
            QVERIFY(files->LoadProgramFile(other).ok());
        }
        QVERIFY(!files->IsChanged());
        // A question would be the first modal box; the open dialog must come instead.
        QString first;
        AnswerNextModal([&](QWidget* w) {
            // The class name tells the two cases apart: a save question would report QMessageBox.
            first = w->metaObject()->className();
            Reject(w);
        });
        Trigger("ffnen1");
        QCOMPARE(first, QString("QFileDialog"));
        // No answer is queued from here on, so a question from the new program, the drop or the
        // closing would find none.
        Trigger("Neu1");
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        Drop({other});
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Uhr Stop", "ENDE."}));
        QVERIFY(form->close());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The run ends before the question comes, whatever is answered.
    void closingDuringARunStopsItBeforeTheQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Nein") << "&Nein";
        QTest::newRow("Abbrechen") << "Abbrechen";
    }
    void closingDuringARunStopsItBeforeTheQuestion() {
        QFETCH(QString, answer);
        ClickOk(9); // Wiederhole ... Bis Tastendruck: runs until stopped
        RunTab* run = form->runTab();
        run->RxSlider1->setValue(5);
        run->ButtonRUN->click();
        // The run has to be well under way before the window is closed; the loop does not end by
        // itself.
        QTRY_VERIFY(run->runner()->StepsRun() > 5);
        bool runningAtQuestion = true;
        QString caption;
        uint64_t stepsAtQuestion = 0;
        // The state is noted while the question is on screen, because the checks after close()
        // could not tell whether the run stopped before or after it.
        AnswerNextModal([&](QWidget* w) {
            runningAtQuestion = run->runner()->IsRunning();
            caption = run->ButtonRUN->text();
            stepsAtQuestion = run->runner()->StepsRun();
            for (QAbstractButton* b : static_cast<QMessageBox*>(w)->buttons())
                if (b->text() == answer) b->click();
        });
        // close() returns false when the window refuses to close, which is what "Abbrechen" must
        // lead to.
        const bool closed = form->close();
        QVERIFY(!runningAtQuestion);
        QCOMPARE(caption, QString("&Start"));
        QCOMPARE(closed, answer == "&Nein");
        QCOMPARE(form->isVisible(), answer != "&Nein");
        QVERIFY(run->runner()->Suspended());
        // An equal count shows that no further step was run after the question appeared.
        QCOMPARE(run->runner()->StepsRun(), stepsAtQuestion);
    }

    void loadingCutsTheFileToItsProgramOrRefusesIt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // An empty list can mark a refusal because an accepted program has at least its PROGRAMM
        // line.
        QTest::addColumn<QStringList>("lines"); // empty: refused, nothing changes
        QTest::newRow("junk before PROGRAMM")
            << "junk.kvp" << QByteArray("[Wekta]\r\nAutor=Jemand\r\n\r\nirgendein Text\r\nPROGRAMM\r\n Uhr Start\r\nENDE.\r\n")
            << QStringList{"PROGRAMM", " Uhr Start", "ENDE."};
        QTest::newRow("sibling tool's wkt")
            << "wekta.wkt" << QByteArray(kHeader + "PROGRAMM\r\n Ausgang 1 = I\r\n STEUERPORT = 1\r\nENDE.\r\n")
            << QStringList{"PROGRAMM", " Ausgang 1 = I", " STEUERPORT = 1", "ENDE."};
        QTest::newRow("no header") << "text.kvp" << QByteArray("PROGRAMM\r\n Uhr Start\r\nENDE.\r\n") << QStringList{};
        // This row and the next show that upper and lower case matter, both in "[Wekta]" and in
        // "PROGRAMM".
        QTest::newRow("header in small letters") << "klein.kvp" << QByteArray("[wekta]\r\nPROGRAMM\r\nENDE.\r\n")
                                                 << QStringList{};
        QTest::newRow("header without PROGRAMM") << "leer.kvp" << QByteArray(kHeader + "Programm\r\nENDE.\r\n")
                                                 << QStringList{};
    }

    void loadingCutsTheFileToItsProgramOrRefusesIt() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = Path(name);
        Write(path, bytes);
        // An edit before the load, so that a refusal which cleared or replaced the list would be
        // noticed.
        ClickOk(7);
        const QStringList before = Lines(list);
        const QString title = form->windowTitle();
        const bool accepted = files->LoadProgramFile(path).ok();
        QCOMPARE(accepted, !lines.isEmpty());
        // A file of the wrong form is refused without a message box, unlike one that cannot be
        // read.
        QVERIFY(!QApplication::activeModalWidget());
        if (accepted) {
            QCOMPARE(Lines(list), lines);
            QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + path);
            QCOMPARE(resets, 1);
        } else {
            QCOMPARE(Lines(list), before);
            QCOMPARE(form->windowTitle(), title);
            QCOMPARE(resets, 0);
        }
    }

    void aFileThatCannotBeReadShowsTheReasonAndChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "fehlt.kvp" << QString::fromStdString(kelvara::SystemReason(ENOENT));
        QTest::newRow("folder") << "ordner.kvp" << QString::fromStdString(kelvara::SystemReason(EISDIR));
        QTest::newRow("fifo") << "fifo.kvp" << QString("keine Datei");
        // The size is given in units of 1024 * 1024 bytes: the file is made 100 * 1024 * 1024
        // bytes long and is reported as 100 MB.
        QTest::newRow("100 MB") << "gross.kvp" << QString::fromUtf8("zu groß: 100 MB, höchstens 16 MB");
    }

    void aFileThatCannotBeReadShowsTheReasonAndChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QDir(tempDir->path()).mkdir("ordner.kvp");
        // An ordinary open for reading waits on a FIFO until a writer comes. This row would hang,
        // not just fail, if the load did not notice the kind of file.
        QCOMPARE(::mkfifo(QFile::encodeName(Path("fifo.kvp")).constData(), 0600), 0);
        // The beginning is a valid program, so the size is the one reason left to refuse this
        // file.
        Write(Path("gross.kvp"), kHeader + "PROGRAMM\r\n");
        QVERIFY(QFile::resize(Path("gross.kvp"), 100 * 1024 * 1024)); // sparse
        ClickOk(7);
        const QStringList before = Lines(list);
        QString message;
        AnswerMessageBox(&message);
        const Status loaded = files->LoadProgramFile(Path(name));
        QVERIFY(!loaded.ok() && RefusalOf(loaded) == ProgramFileRefusal::ReadError);
        QVERIFY2(message.contains(Path(name)) && message.contains(reason), qPrintable(message));
        QCOMPARE(Lines(list), before);
        // The title of a window without a file is written "TurboKelvara 2000"; with a file name it
        // becomes "Turbo Kelvara 2000 - " and the name.
        QCOMPARE(form->windowTitle(), QString("TurboKelvara 2000"));
        QCOMPARE(resets, 0);
    }

    // A line of megabytes: the list shows its beginning and "…", laid out no further;
    // the line stays whole for the run and the save.
    void aVeryLongLineIsShownCutAndKeptWhole() {
        const QByteArray body(200000, 'A');
        Write(Path("lang.kvp"), kHeader + "PROGRAMM\r\n Schreibe " + body + "\r\nENDE.\r\n");
        QVERIFY(files->LoadProgramFile(Path("lang.kvp")).ok());
        QCOMPARE(list->item(1)->text(), " Schreibe " + QString::fromLatin1(body));
        auto* delegate = dynamic_cast<ProgramListDelegate*>(list->itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem option;
        option.initFrom(list);
        // Measured while the item still holds all 200000 letters. The same width must come out
        // below for the cut text, which shows that the delegate measures no more than it displays.
        const int cut = delegate->sizeHint(option, list->model()->index(1, 0)).width();
        list->item(1)->setText(ProgramListDelegate::ShownText(list->item(1)->text()));
        // One more than the characters shown, for the "…" at the end. A short text such as "kurz"
        // comes back unchanged and without it.
        QCOMPARE(list->item(1)->text().size(), ProgramListDelegate::kShownCharacters + 1);
        QVERIFY(list->item(1)->text().endsWith(QChar(0x2026)));
        QCOMPARE(delegate->sizeHint(option, list->model()->index(1, 0)).width(), cut);
        QCOMPARE(ProgramListDelegate::ShownText("kurz"), QString("kurz"));
        list->grab(); // paints without laying out the whole line
        QVERIFY(files->SaveProgramFile(Path("lang.kvp")));
    }

    void aFailedSaveLeavesTheOldFileWholeAndTheTitleUnchanged() {
        const QString path = Path("alt.kvp");
        const QByteArray old = kHeader + "PROGRAMM\r\n Uhr Start\r\nENDE.\r\n";
        Write(path, old);
        // An empty program already takes 107 bytes, so forty more commands take it well over the
        // 200 bytes allowed below. The old file was written before the limit is set.
        for (int i = 0; i < 40; ++i) ClickOk(8);

        // A file size limit makes the write itself fail, as a full disk would.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 200;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        QString message;
        AnswerMessageBox(&message);
        const bool saved200 = files->SaveProgramFile(path);
        // Limit and signal handler are restored before the checks, which return on failure.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved200);
        QVERIFY2(message.contains(path) && message.contains(QString::fromStdString(kelvara::SystemReason(EFBIG))),
                 qPrintable(message));
        QCOMPARE(Slurp(path), old);
        // A helper file left behind by the failed write would show up in this listing.
        QCOMPARE(QDir(tempDir->path()).entryList(QDir::Files), QStringList{"alt.kvp"});
        QCOMPARE(form->windowTitle(), QString("TurboKelvara 2000"));

        // Cleared so that the check below sees the message of the second failure and not that of
        // the first.
        message.clear();
        AnswerMessageBox(&message);
        QVERIFY(!files->SaveProgramFile(Path("gibtsnicht/neu.kvp")));
        QVERIFY(!message.isEmpty());
        QCOMPARE(form->windowTitle(), QString("TurboKelvara 2000"));

        // The same save succeeds once the limit is gone, so the failures left nothing behind that
        // blocks it.
        QVERIFY(files->SaveProgramFile(path));
        QVERIFY(Slurp(path).size() > old.size());
        QCOMPARE(QDir(tempDir->path()).entryList(QDir::Files), QStringList{"alt.kvp"});
    }

    // Done in a child, since without the start's setting the signal ends the process.
    void aWriteOverTheSizeLimitFailsInsteadOfEndingTheProcess() {
        const QByteArray path = QFile::encodeName(Path("gross.kvp"));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The default is set first, because an earlier setting that ignores the signal would
            // be inherited by the child and hide a missing effect of the next call.
            std::signal(SIGXFSZ, SIG_DFL);
            IgnoreFileSizeSignal();
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 200;
            setrlimit(RLIMIT_FSIZE, &small);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const QByteArray bytes(1000, 'x');
            // Of the first 1000 bytes, 200 fit under the limit, so write returns 200. The second
            // starts at the limit and fails with EFBIG; this is the write that would raise the
            // signal.
            const ssize_t first = ::write(fd, bytes.constData(), 1000);
            const ssize_t second = ::write(fd, bytes.constData(), 1000);
            // _exit leaves the child without running the destructors and exit handlers of the test
            // program it was copied from. The result travels in the exit code.
            _exit(first == 200 && second < 0 && errno == EFBIG ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Checked first, because the exit code has a meaning only if the child ended by itself.
        QVERIFY2(!WIFSIGNALED(status), qPrintable(QString("ended by signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void droppedFilesLoadInOrderAndTheLastAcceptedStays() {
        Write(Path("eins.kvp"), kHeader + "PROGRAMM\r\n Uhr Start\r\nENDE.\r\n");
        Write(Path("zwei.wkt"), kHeader + "PROGRAMM\r\n Uhr Stop\r\nENDE.\r\n");
        Write(Path("text.txt"), "kein Programm\r\n");
        Drop({Path("eins.kvp"), Path("zwei.wkt"), Path("text.txt")});
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Uhr Stop", "ENDE."}));
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + Path("zwei.wkt"));
        // Two files were accepted, each with one reset. The text file after them was refused and
        // changed neither list nor title.
        QCOMPARE(resets, 2);
        QCOMPARE(form->PageControl1->currentIndex(), 0);
    }

    void aDroppedFileThatCannotBeReadSkipsTheRest() {
        Write(Path("gut.kvp"), kHeader + "PROGRAMM\r\n Uhr Start\r\nENDE.\r\n");
        QString message;
        AnswerMessageBox(&message);
        // The missing file comes first. Its message ends the whole drop, so the good file behind
        // it is not loaded and the new program stays.
        Drop({Path("fehlt.kvp"), Path("gut.kvp")});
        QTRY_VERIFY(!message.isEmpty());
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        QCOMPARE(resets, 0);
    }

    void aFileOnTheCommandLineOpensOnTheProgramPage() {
        Write(Path("start.kvp"), kHeader + "PROGRAMM\r\n Schreibe Zeit\r\nENDE.\r\n");
        const QString previous = QDir::currentPath();
        // Makes the relative name below lead into the temporary folder. The title later shows the
        // name as it was given and not the full path.
        QDir::setCurrent(tempDir->path());
        // Two names are given and the first one is opened.
        Open({"start.kvp", "weiteres.kvp"});
        QDir::setCurrent(previous);
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Schreibe Zeit", "ENDE."}));
        QCOMPARE(form->PageControl1->currentIndex(), 5);
        QCOMPARE(form->windowTitle(), QString("Turbo Kelvara 2000 - start.kvp"));
        QVERIFY(form->Timer1->isActive());
    }

    // A Windows-1252 name from old media: the bytes are not UTF-8, and the file opens
    // under the bytes given.
    void aCommandLineFileWhoseNameIsNotUtf8OpensUnderItsBytes() {
        const QByteArray name = QFile::encodeName(tempDir->path()) + "/\xE4lter \x81.kvp";
        {
            // fopen hands the bytes to the system unchanged, whereas a QString made by the usual
            // decoding could not carry this name.
            std::FILE* f = std::fopen(name.constData(), "wb");
            QVERIFY(f);
            const QByteArray bytes = kHeader + "PROGRAMM\r\n Uhr Start\r\nENDE.\r\n";
            QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f), size_t(bytes.size()));
            std::fclose(f);
        }
        QByteArray program("kelvara");
        QByteArray argument(name);
        // Laid out as main receives it: writable strings, the program name first and a null
        // pointer at the end, which the count of 2 leaves out.
        char* argv[] = {program.data(), argument.data(), nullptr};
        Open(CommandLineArguments(2, argv));
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", " Uhr Start", "ENDE."}));
        QCOMPARE(form->PageControl1->currentIndex(), 5);
        // The bytes that are not UTF-8 appear in the title as one character each: E4 as "ä" and 81
        // as U+0081.
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + tempDir->path() + QString::fromUtf8("/älter \u0081.kvp"));
    }

    void fileNameBytesComeBackAsTheyWereGiven_data() {
        // Every row but the first is invalid UTF-8. A plain decoding puts replacement characters
        // there, after which the original bytes cannot be recovered.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("/tmp/\xC3\xA4\xF0\x9F\x98\x80.kvp");
        QTest::newRow("Windows-1252") << QByteArray("/tmp/\xE4\x81\xFF.kvp");
        QTest::newRow("cut sequence") << QByteArray("a\xE2\x82");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80x");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    }

    void fileNameBytesComeBackAsTheyWereGiven() {
        QFETCH(QByteArray, bytes);
        const QString name = FileNameFromBytes(bytes);
        QCOMPARE(NativeFileName(name), bytes);
        // A name that is valid UTF-8 must also look the same as Qt's own decoding, so that both
        // kinds of name can be compared. The condition selects those rows by a round trip through
        // UTF-8.
        if (QString::fromUtf8(bytes).toUtf8() == bytes) QCOMPARE(name, QFile::decodeName(bytes));
    }

    void aCommandLineFileWithoutHeaderChangesNothing() {
        Write(Path("text.kvp"), "PROGRAMM\r\n Schreibe Zeit\r\nENDE.\r\n");
        Open({Path("text.kvp")});
        QCOMPARE(Lines(list), (QStringList{"PROGRAMM", "ENDE."}));
        QVERIFY(list->item(1)->isSelected());
        // The window stays on its first page; with an accepted file it opens on page 5.
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QCOMPARE(form->windowTitle(), QString("TurboKelvara 2000"));
    }

    void aProgramBuiltFromTheTabsIsThereAfterARestartWithItsFile() {
        auto& tabs = form->programPage()->commandTabs();
        // The condition has to be chosen before the click, since ClickOk(9) writes it into the Bis
        // line. The same holds for the two boxes below and ClickOk(10).
        tabs.PageControl3->setCurrentIndex(7); // Durchläufe = 10
        ClickOk(9);
        tabs.PageControl4->setCurrentIndex(2); // A-Eingang > 100
        form->findChild<QComboBox*>("CF02")->setCurrentIndex(2);
        form->findChild<QComboBox*>("ComboBox10")->setEditText("100");
        ClickOk(10);
        ClickOk(0); // Ausgang 0 = O, in the Sonst part
        const QStringList program = Lines(list);
        // After the leading blank there is one tab for each level: Wenn stands one deep in the
        // loop, and "Ausgang 0 = O" two deep between Wenn and Sonst.
        QCOMPARE(program, (QStringList{"PROGRAMM", " Wiederhole", " \tWenn A-Eingang > 100 Dann", " \t\tAusgang 0 = O",
                                       " \tSonst", " \tEndeWenn", " Bis Durchläufe = 10", "ENDE."}));
        const QString path = Path("schleife.kvp");
        AnswerFileDialog(path);
        Trigger("Speichern1");
        QVERIFY(QFile::exists(path));

        // Stands for the restart: a new window gets the saved file as its command line argument.
        Open({path});
        QCOMPARE(Lines(list), program);
        QCOMPARE(form->PageControl1->currentIndex(), 5);
        QCOMPARE(form->windowTitle(), "Turbo Kelvara 2000 - " + path);
    }

    void drucken1OffersPageRangeAndSelectionInThePrintDialog() {
        bool range = false, selection = false;
        QString name;
        // If another window comes up, name stays empty and both flags stay false, so the checks
        // fail. The dialog is rejected and nothing is printed.
        AnswerNextModal([&](QWidget* w) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(w)) {
                name = dialog->objectName();
                range = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
                selection = dialog->testOption(QAbstractPrintDialog::PrintSelection);
                dialog->reject();
            } else {
                w->close();
            }
        });
        Trigger("Drucken1");
        QCOMPARE(name, QString("PrintDialog1"));
        QVERIFY(range && selection);
    }

    void theProgramPrintsAsPlainLinesAfterAnEmptyLine() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        ClickOk(9);
        ClickOk(8);
        // Enough lines to run over one A4 page, since the checks below need the top of a second
        // one.
        for (int i = 0; i < 120; ++i) ClickOk(2);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("druck.pdf"));
        QVERIFY(files->PrintProgram(printer));

        // Words with their boxes: the text of each line, and where the pages begin.
        QProcess run;
        run.start(pdftotext, {"-bbox", Path("druck.pdf"), "-"});
        QVERIFY(run.waitForFinished(20000));
        const QString html = QString::fromUtf8(run.readAllStandardOutput());
        struct Word {
            int page;
            double top, left;
            QString text;
        };
        QList<Word> words;
        // Each page tag raises the number before the words of that page are read, so the first
        // page is 0.
        int page = -1;
        // Matches either the start of a page or a whole word. For a word, group 1 is its left
        // edge, group 2 its top and group 3 its text.
        const QRegularExpression token(
            R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
        for (auto it = token.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0).startsWith("<page")) ++page;
            else words.push_back({page, m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3)});
        }
        // Puts the words into reading order by page, height and left edge, whatever order the tool
        // wrote them in.
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return std::tie(a.page, a.top, a.left) < std::tie(b.page, b.top, b.left);
        });
        QStringList printed;
        QList<double> tops;     // of every printed line
        QList<double> firstTop; // per page, the top of its first line
        for (qsizetype i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            // Words with the same top on the same page belong to one printed line and are joined
            // with one blank.
            if (i > 0 && words[i - 1].page == w.page && words[i - 1].top == w.top) {
                printed.last() += ' ' + w.text;
                continue;
            }
            if (i == 0 || words[i - 1].page != w.page) firstTop << w.top;
            printed << w.text;
            tops << w.top;
        }
        QStringList expected;
        // The indentation is lost when the page is read back as words, so the blanks and tabs of
        // the list are reduced in the same way.
        for (const auto& l : Lines(list)) expected << l.simplified();
        QCOMPARE(printed, expected);
        QVERIFY2(firstTop.size() >= 2, qPrintable(QString::number(firstTop.size())));
        // The first page begins with one empty line, the next pages at their top.
        const double lineHeight = tops[1] - tops[0];
        QVERIFY(lineHeight > 0);
        // The first line of page 1 lies one line height below that of page 2, so the difference
        // minus that height must be about zero. Half a unit is allowed for rounding.
        QVERIFY2(qAbs(firstTop[0] - firstTop[1] - lineHeight) < 0.5,
                 qPrintable(QString("%1 %2 %3").arg(firstTop[0]).arg(firstTop[1]).arg(lineHeight)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ProgramFilesTest)
#include "program_files_test.moc"

// Every file the window and kelvara --export-png write whole, against every way a write
// fails: the file-size limit, a full file system (a tiny tmpfs; as root only), a device
// in the file's place and a folder that is not there. Each save must fail, say why in
// German (on a German desktop) and leave an old file as it was, with no temporary file.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

#include "app/files/measurement_files.h"
#include "app/files/program_files.h"
#include "app/pages/program_page.h"
#include "app/pages/yt_page.h"
#include "app/window/main_window.h"
#include "common/system_reason.h"
#include "doubles/fake_clock.h"
#include "gui/modal_answer.h"
#include "recorders/measurement_file.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

const QByteArray kOld = "ALT\r\n";

// A file that cannot be opened gives an empty array, which differs from the old content, so a lost
// old file fails the comparison too.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected text is taken from SystemReason for the error number instead of being spelled out
// in the cases.
QString Reason(int errnum) { return QString::fromStdString(SystemReason(errnum)); }

// A tmpfs of 64 KiB with no page left but the old file's: as root only.
struct FullDisk {
    QTemporaryDir dir;
    bool mounted = false;
    // An empty name mounts nothing, so the cases can build this object for every fault and ask for
    // the mount only when they need it.
    explicit FullDisk(const QString& old) {
        if (old.isEmpty() || ::geteuid() != 0) return;
        mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir.path()}) == 0;
        if (!mounted) return;
        // The old file is written before the filler, while there is still room for it.
        QFile file(Path(old));
        if (file.open(QIODevice::WriteOnly)) file.write(kOld);
        file.close();
        // 64 blocks of 4096 bytes are 256 KiB, four times the size of the file system, so dd is
        // bound to run out of space. Its exit code is therefore not looked at.
        QProcess::execute("dd", {"if=/dev/zero", "of=" + Path("filler"), "bs=4096", "count=64"});
    }
    ~FullDisk() {
        // The destructor's body runs before the members are destroyed, so the file system is
        // unmounted before the temporary folder is removed.
        if (mounted) QProcess::execute("umount", {dir.path()});
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// The size limit for the writes of this process, as ulimit -f sets it.
struct SizeLimit {
    rlimit saved{};
    void (*handler)(int);
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        small.rlim_cur = bytes;
        // The signal's default action would end the test process. Ignored, it lets the write fail
        // with EFBIG, and it has to be ignored before the limit takes hold.
        handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SizeLimit() {
        // Undone in reverse order: the limit goes first, so no write meets it with the old signal
        // handler back in place.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
};

} // namespace

class FileWriteFaultsTest : public QObject {
    Q_OBJECT

    FakeClock clock{5000};
    std::unique_ptr<TForm1> form;
    // Both folders are shared by all cases of the run, so files of earlier rows may still lie in
    // them.
    QTemporaryDir dir, runtime;

    // A sweep of the Y-t page, so that there is something to save.
    void Record() {
        YtPage* p = form->ytPage();
        p->ytswitch->setStateOn(true);
        // The loop moves the fake clock and calls the timer's handler itself, so the sweep needs
        // no real time. It ends when the handler stops the timer at the end of the sweep.
        while (p->yttimer->isActive()) {
            clock.Advance(20);
            p->yttimerTimer();
        }
    }

    // Runs the save with the next message box answered; its text.
    QString Save(const std::function<bool()>& save, bool& saved) {
        QString text;
        // Set up before the save, because a modal message box holds up the call until it is
        // closed. The text is read before the close; without a message it stays empty and the
        // caller's check for the reason fails.
        AnswerNextModal([&text](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
            w->close();
        });
        saved = save();
        if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); })) text += " (the message stayed open)";
        // The answer refers to the local text, so none may stay pending after this function
        // returns, for instance when the save showed no message.
        CancelModalAnswers();
        return text;
    }

    std::function<bool(const QString&)> Writer(const QString& which) {
        // The name's ending picks PNG or SVG.
        if (which == "png" || which == "svg")
            return [this](const QString& p) { return form->measurementFiles()->SaveChartImage(RecorderKind::Yt, p, 1); };
        if (which == "csv") return [this](const QString& p) { return form->measurementFiles()->SaveMeasurement(RecorderKind::Yt, p); };
        // Any other name, here "kvp", stands for the program file.
        return [this](const QString& p) { return form->programPage()->files().SaveProgramFile(p); };
    }

private slots:
    // Runs before every data row, so each one gets a new window with a finished sweep to save.
    void init() {
        form = std::make_unique<TForm1>(clock, QStringList{});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl1->setCurrentIndex(2);
        Record();
    }
    void cleanup() { form.reset(); }

    void aFailedSaveKeepsTheOldFileAndSaysWhy_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("fault");
        // Four writers times four faults give 16 rows, with names such as "png, size limit".
        for (const char* w : {"png", "svg", "csv", "kvp"})
            for (const char* f : {"size limit", "full disk", "device", "no folder"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(w, f))) << QString(w) << QString(f);
    }
    void aFailedSaveKeepsTheOldFileAndSaysWhy() {
        QFETCH(QString, writer);
        QFETCH(QString, fault);
        if (fault == "full disk" && ::geteuid() != 0) QSKIP("a full file system needs root to mount a tmpfs");
        FullDisk disk(fault == "full disk" ? "alt." + writer : QString());
        if (fault == "full disk" && !disk.mounted) QSKIP("mounting a tmpfs failed");
        QString path = dir.filePath("alt." + writer);
        QString reason;
        bool old = true;
        if (fault == "full disk") {
            path = disk.Path("alt." + writer);
            reason = Reason(ENOSPC);
        } else if (fault == "size limit") {
            reason = Reason(EFBIG);
        } else if (fault == "device") {
            // The device exists but is not an ordinary file. The expected reason is about that and
            // not about a full disk, so the save must turn the target down for what it is.
            path = "/dev/full";
            reason = QString::fromUtf8("keine gewöhnliche Datei");
            old = false;
        } else {
            // The folder is never created, so there is no old file to keep.
            path = dir.filePath("fehlt/neu." + writer);
            reason = Reason(ENOENT);
            old = false;
        }
        if (old && fault != "full disk") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kOld);
        }
        // Taken after the old file is written and compared after the save: an additional name
        // would be a temporary file left behind. With the missing folder both lists are empty.
        const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
        bool saved = true;
        QString message;
        {
            // The block lifts the limit as soon as the save returns, so the checks and their
            // output are not subject to it. The pointer stays empty for the other faults.
            std::unique_ptr<SizeLimit> limit;
            if (fault == "size limit") limit = std::make_unique<SizeLimit>(64);
            message = Save([&] { return Writer(writer)(path); }, saved);
        }
        QVERIFY(!saved);
        QVERIFY2(message.contains(reason), qPrintable(message + " / " + reason));
        if (old) QCOMPARE(Contents(path), kOld);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), before);
        // A save that put a finished file in the target's place by renaming would turn the device
        // into an ordinary file.
        if (fault == "device") QVERIFY(QFileInfo("/dev/full").exists() && !QFileInfo("/dev/full").isFile());
    }

    void theExportSaysWhyInOneLineAndKeepsTheOldPicture_data() {
        QTest::addColumn<QString>("fault");
        for (const char* f : {"size limit", "full disk", "device", "no folder"}) QTest::newRow(f) << QString(f);
    }
    void theExportSaysWhyInOneLineAndKeepsTheOldPicture() {
        QFETCH(QString, fault);
        if (fault == "full disk" && ::geteuid() != 0) QSKIP("a full file system needs root to mount a tmpfs");
        FullDisk disk(fault == "full disk" ? "alt.png" : QString());
        if (fault == "full disk" && !disk.mounted) QSKIP("mounting a tmpfs failed");
        const QString input = dir.filePath("yt.csv");
        // The picture's source is saved before the fault is set up and lies outside the full disk,
        // so only writing the picture can fail.
        QVERIFY(form->measurementFiles()->SaveMeasurement(RecorderKind::Yt, input));
        QString output = dir.filePath("alt.png"), reason;
        bool old = true;
        // The shell takes the program as $0, the measurement as $1 and the output, appended below,
        // as $2. With exec the program replaces the shell, so the exit code is its own.
        QStringList call{"-c", "exec \"$0\" --export-png \"$1\" \"$2\"", KELVARA_APP, input};
        if (fault == "size limit") {
            // The limit is set in the shell and passes through exec to the program, so the test
            // process itself stays unlimited.
            call[1] = "ulimit -f 1; " + call[1];
            reason = Reason(EFBIG);
        } else if (fault == "full disk") {
            output = disk.Path("alt.png");
            reason = Reason(ENOSPC);
        } else if (fault == "device") {
            output = "/dev/full";
            reason = QString::fromUtf8("keine gewöhnliche Datei");
            old = false;
        } else {
            output = dir.filePath("fehlt/neu.png");
            reason = Reason(ENOENT);
            old = false;
        }
        if (old && fault != "full disk") {
            QFile f(output);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kOld);
        }
        call << output;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path()); // Qt warns on standard error without one
        app.setProcessEnvironment(env);
        app.start("sh", call);
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitCode(), 2);
        const QString error = QString::fromUtf8(app.readAllStandardError()).trimmed();
        // The trim has removed the final line break, so one that is left means a second line. The
        // message must also name the output file.
        QVERIFY2(!error.contains('\n') && error.startsWith("kelvara: ") && error.contains(reason) &&
                     error.contains(output),
                 qPrintable(error + " / " + reason));
        if (old) QCOMPARE(Contents(output), kOld);
    }
};

QTEST_MAIN(FileWriteFaultsTest)
#include "file_write_faults_test.moc"

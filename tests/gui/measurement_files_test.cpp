#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <memory>

#include "app/pages/app_font.h"
#include "app/pages/bit_page.h"
#include "app/charts/diagram_widget.h"
#include "app/window/main_window.h"
#include "app/files/measurement_files.h"
#include "app/files/program_files.h"
#include "app/pages/program_page.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "doubles/fake_clock.h"
#include "gui/modal_answer.h"
#include "integration/box_process.h"
#include "recorders/measurement_file.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::BoxProcess;

namespace {

QStringList Entries(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    return texts;
}

QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Reads without text translation, so the \r\n line ends stay visible to the checks. A file that
// cannot be opened gives the same empty array as an empty one.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks the button of that caption in the next message box and keeps the box's text;
// then answers whatever comes next.
void AnswerMessageBox(const QString& button, QString* text, std::function<void()> then = {}, QString* title = nullptr,
                      QStringList* buttons = nullptr) {
    AnswerNextModal([button, text, then, title, buttons](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return w->close(), void();
        if (text) *text = box->text();
        if (title) *title = box->windowTitle();
        if (buttons)
            for (QAbstractButton* b : box->buttons()) *buttons << b->text();
        if (then) then();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) return b->click(), void();
        box->reject();
    });
}

void AnswerFileDialog(const QString& path, const QString& filter = {}) {
    AnswerNextModal([path, filter](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return w->close(), void();
        if (!filter.isEmpty()) dialog->selectNameFilter(filter);
        const QFileInfo file(path);
        dialog->setDirectory(file.absolutePath());
        // fileNameEdit is the object name of the line edit inside Qt's own dialog; a native dialog
        // has no such child.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file.fileName());
        // accept() is protected in QFileDialog but public in QDialog; the cast gives access, and
        // as a virtual function it still runs the file dialog's version with its handling of the
        // name.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// The window on its fake clock, with Qt's own file dialogs so that a test can fill them.
struct Window {
    // Declared before form, which is handed it on construction; members are built in this order
    // and destroyed in reverse, so the clock outlives the form.
    FakeClock clock{5000};
    TForm1 form;
    MeasurementFiles& files = *form.measurementFiles();
    // A box answers in real time: its window then takes the steady clock.
    explicit Window(Clock* steady = nullptr) : form(steady ? *steady : clock, {}) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    // Tabs count from 0: 2 is the Y-t page, 3 the XY page, 4 the bit page and 5 the program page.
    // Pending events are worked off so that the page is laid out before its chart is used.
    void ShowPage(int tab) {
        form.PageControl1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }
    // A whole sweep of the Y-t page at its time base, sampled every 20 ms.
    void RecordYt(int entry) {
        ShowPage(2);
        YtPage* p = form.ytPage();
        // The handler is called by hand after the index is set, so the time base is taken over
        // whether or not setting the index would call it.
        p->Timeyt->setCurrentIndex(entry);
        p->TimeytChange(entry);
        p->ytswitch->setStateOn(true);
        // The timer is stopped at the end of the sweep, which ends the loop. Entry 0 is one
        // second, so 1000 / 20 gives 50 samples. On the steady clock Advance does not move the
        // form's time; the loop then turns until the real second has passed.
        while (p->yttimer->isActive()) {
            clock.Advance(20);
            p->yttimerTimer();
        }
    }
    QImage Repainted(DiagramWidget* chart) {
        // repaint() paints at once, where update() would wait for the event loop, so the image
        // returned is the one just drawn.
        chart->diagram().Invalidate();
        chart->repaint();
        return chart->image();
    }
};

struct TempFolder {
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

class MeasurementFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The window's own font, as the application sets it, so that its charts have the size
    // an export without --size gives.
    void initTestCase() { SetApplicationFont(); }
    // Runs before each test function. Empty port variables mean no box, so a window falls back to
    // the simulation unless the test sets a port itself.
    void init() {
        for (int n = 1; n <= 4; ++n) ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), "", 1);
    }
    void cleanup() {
        // An answer left over from a failed test would otherwise be given to the first dialog of
        // the next one.
        CancelModalAnswers();
        QLocale::setDefault(QLocale::c());
    }

    void everyChartsMenuHasTheFourFileEntriesRightAfterItsOwn() {
        Window w;
        const QStringList added{"Messung speichern ...", "Messung öffnen ...", "Bild speichern ...", "Drucken ..."};
        // The chart tools follow after a separator (an entry without text).
        const QStringList tools{"", "Cursor", "Ansicht zurücksetzen"};
        const QStringList fits{"Anpassung ...", "Anpassung löschen", "Steigung", "Fläche"};
        QCOMPARE(Entries(w.form.ytPage()->PopupMenu2), QStringList({"Kopieren", "Kopieren als Text"}) + added + tools +
                                                            QStringList({"Auslösung ...", "Vergleichen", "Vergleich löschen"}) +
                                                            fits);
        QCOMPARE(Entries(w.form.xyPage()->xymenu), QStringList({"Kopieren als Text"}) + added + tools +
                                                       QStringList({"Vergleichen", "Vergleich löschen"}) + fits);
        QCOMPARE(Entries(w.form.bitPage()->ddmenu), QStringList({"Kopieren als Text"}) + added + tools +
                                                        QStringList({"Auslösung ..."}));
    }

    void aSweepRecordedOnTheBoxComesBackAsItWasRecorded() {
        char place[] = "/tmp/kelvara-measure-usb-XXXXXX";
        const std::string usb = ::mkdtemp(place);
        ::setenv("KELVARA_USB_DIR", usb.c_str(), 1);
        BoxProcess box("sios");
        QVERIFY(box.Started());
        // Readings of 40 and 90 on a scale where 255 is 5 V: 40 * 5 / 255 = 0.78 V and 90 * 5 /
        // 255 = 1.76 V, the row looked for in the file below.
        QVERIFY(box.Command("analog 1 40"));
        QVERIFY(box.Command("analog 2 90"));
        TempFolder t;
        SteadyClock steady;
        // The C locale gives decimal points and comma separators, the German one decimal commas
        // and semicolons; both files must open again.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
            QLocale::setDefault(locale);
            ::setenv("KELVARA_COM1", box.Link().c_str(), 1);
            const QString path = t.Path(locale.name() + ".csv");
            // The port variable has to be set before this line, because the form searches for its
            // box when Window's constructor first shows it.
            Window recorded(&steady);
            QCOMPARE(recorded.form.StatusLine(), QString("Hardware: SIOS an Com1."));
            recorded.form.ytPage()->ytchannel->setCurrentIndex(YtRecorder::ChannelAB);
            recorded.RecordYt(0);
            QVERIFY(recorded.files.Unsaved(RecorderKind::Yt));
            QVERIFY(recorded.files.SaveMeasurement(RecorderKind::Yt, path));
            QVERIFY(!recorded.files.Unsaved(RecorderKind::Yt));

            const QByteArray bytes = Contents(path);
            QVERIFY(bytes.contains("# Hardware: SIOS an Com1.\r\n"));
            QVERIFY(bytes.contains("# Zeitbasis:    1 Sekunde\r\n"));
            QVERIFY(bytes.contains(locale.decimalPoint() == "," ? "\r\n0,000;0,78;1,76\r\n" : "\r\n0.000,0.78,1.76\r\n"));

            ::setenv("KELVARA_COM1", "", 1); // opened where no box is
            Window opened;
            opened.ShowPage(4); // another page: opening goes to the recorder's
            QVERIFY(opened.files.OpenMeasurement(path));
            QCOMPARE(opened.form.PageControl1->currentWidget(), static_cast<QWidget*>(opened.form.ytPage()));
            const YtRecorder& a = recorded.form.ytPage()->recorder();
            const YtRecorder& b = opened.form.ytPage()->recorder();
            QCOMPARE(b.YtCount, a.YtCount);
            for (int i = 0; i < a.YtCount; ++i) {
                // Equality is exact although the file is rounded. Times have three decimals of a
                // second, which are whole milliseconds. Voltages have two decimals, and one step
                // of a reading is about 0.02 V: 0.78 * 255 / 5 = 39.78, which rounds back to 40.
                QCOMPARE(b.YtSamples[i].TimeMs, a.YtSamples[i].TimeMs);
                QCOMPARE(b.YtSamples[i].A, a.YtSamples[i].A);
                QCOMPARE(b.YtSamples[i].B, a.YtSamples[i].B);
            }
            QCOMPARE(opened.form.ytPage()->Timeyt->currentIndex(), 0);
            QCOMPARE(b.TextLines(PlainNumbers), a.TextLines(PlainNumbers));
            QCOMPARE(opened.Repainted(opened.form.ytPage()->YTDiagram),
                     recorded.Repainted(recorded.form.ytPage()->YTDiagram));
            QVERIFY(!opened.files.Unsaved(RecorderKind::Yt));
        }
        std::filesystem::remove_all(usb);
    }

    void dauerSavesEverySweepAsABlockAndOpensTheLast() {
        TempFolder t;
        Window w;
        w.ShowPage(2);
        YtPage* p = w.form.ytPage();
        p->TimeytChange(0);
        p->YTDauer->setChecked(true);
        p->ytswitch->setStateOn(true);
        for (int i = 0; i < 125; ++i) {
            w.clock.Advance(20);
            p->yttimerTimer();
        }
        p->ytswitch->setStateOn(false); // by hand, in the third sweep
        const QStringList third = [&] {
            QStringList lines;
            for (const auto& l : p->recorder().TextLines(PlainNumbers)) lines << QString::fromStdString(l);
            return lines;
        }();
        QVERIFY(w.files.SaveMeasurement(RecorderKind::Yt, t.Path("dauer.csv")));
        const Result<Measurement> r = ReadMeasurement(Contents(t.Path("dauer.csv")).toStdString());
        QVERIFY(r.ok());
        QCOMPARE(r->Blocks.size(), size_t(3));
        QCOMPARE(r->Blocks[0].Rows.size(), size_t(50));
        QCOMPARE(r->Blocks[1].Rows.size(), size_t(50));
        QCOMPARE(r->Blocks[2].Rows.size(), size_t(p->recorder().YtCount));
        QCOMPARE(r->Blocks[1].Rows[0].Seconds, 0.0);
        QVERIFY(Contents(t.Path("dauer.csv")).contains("\r\n\r\n# Durchlauf: 3\r\n"));

        // A new start by hand begins a new recording.
        p->YTDauer->setChecked(false);
        p->ytswitch->setStateOn(true);
        for (int i = 0; i < 10; ++i) {
            w.clock.Advance(20);
            p->yttimerTimer();
        }
        p->ytswitch->setStateOn(false);
        QVERIFY(w.files.SaveMeasurement(RecorderKind::Yt, t.Path("neu.csv")));
        QCOMPARE(ReadMeasurement(Contents(t.Path("neu.csv")).toStdString())->Blocks.size(), size_t(1));

        Window opened;
        QVERIFY(opened.files.OpenMeasurement(t.Path("dauer.csv")));
        QStringList shown;
        for (const auto& l : opened.form.ytPage()->recorder().TextLines(PlainNumbers)) shown << QString::fromStdString(l);
        QCOMPARE(shown, third);
    }

    void referencesKeptWithVergleichenAreSavedAndComeBackDimmedUnderTheSweep() {
        TempFolder t;
        const auto write = [&](const QString& name, const QByteArray& rows) {
            QFile f(t.Path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Turbo Kelvara 2000 Messung\r\n# Schreiber: TY-Schreiber\r\n# Zeitbasis:    1 Sekunde\r\n"
                    "# Kanal: A/B-Eingang\r\nt in s;U_A in V;U_B in V\r\n" + rows);
        };
        write("a.csv", "0,000;1,00;4,00\r\n0,500;2,00;3,00\r\n1,000;3,00;2,00\r\n");
        write("b.csv", "0,000;4,00;1,00\r\n0,800;0,00;5,00\r\n");
        write("c.csv", "0,000;2,50;2,50\r\n0,400;2,60;2,40\r\n0,900;2,70;2,30\r\n");
        Window w;
        QMenu* menu = w.form.ytPage()->PopupMenu2;
        for (const char* name : {"a.csv", "b.csv"}) {
            QVERIFY(w.files.OpenMeasurement(t.Path(name)));
            menu->findChild<QAction*>("VergleichenItem")->trigger();
        }
        QVERIFY(w.files.OpenMeasurement(t.Path("c.csv")));
        QVERIFY(w.files.SaveMeasurement(RecorderKind::Yt, t.Path("saved.csv")));
        const QByteArray saved = Contents(t.Path("saved.csv"));
        QCOMPARE(saved.count("# Vergleich\r\n"), 2);
        QVERIFY(saved.endsWith("# Vergleich\r\n0.000,4.00,1.00\r\n0.800,0.00,5.00\r\n")); // in the C locale

        Window opened;
        const QImage plain = opened.Repainted(opened.form.ytPage()->YTDiagram);
        QVERIFY(opened.files.OpenMeasurement(t.Path("c.csv")));
        const QImage sweepAlone = opened.Repainted(opened.form.ytPage()->YTDiagram);
        QVERIFY(opened.files.OpenMeasurement(t.Path("saved.csv")));
        const YtRecorder& a = w.form.ytPage()->recorder();
        const YtRecorder& b = opened.form.ytPage()->recorder();
        QCOMPARE(b.Refs.All().size(), size_t(2));
        for (size_t r = 0; r < 2; ++r) {
            QCOMPARE(b.Refs.All()[r].size(), a.Refs.All()[r].size());
            for (size_t i = 0; i < a.Refs.All()[r].size(); ++i) {
                QCOMPARE(b.Refs.All()[r][i].A, a.Refs.All()[r][i].A);
                QCOMPARE(b.Refs.All()[r][i].B, a.Refs.All()[r][i].B);
                QCOMPARE(b.Refs.All()[r][i].TimeMs, a.Refs.All()[r][i].TimeMs);
            }
        }
        QCOMPARE(b.TextLines(PlainNumbers), a.TextLines(PlainNumbers));
        const QImage withReferences = opened.Repainted(opened.form.ytPage()->YTDiagram);
        QCOMPARE(withReferences, w.Repainted(w.form.ytPage()->YTDiagram));
        QVERIFY(withReferences != sweepAlone);
        QVERIFY(sweepAlone != plain);

        // Without references kept, the file holds the sweep alone, as before.
        opened.form.ytPage()->PopupMenu2->findChild<QAction*>("VergleichLoeschenItem")->trigger();
        QVERIFY(opened.files.SaveMeasurement(RecorderKind::Yt, t.Path("alone.csv")));
        QVERIFY(!Contents(t.Path("alone.csv")).contains("Vergleich"));
        QCOMPARE(ReadMeasurement(Contents(t.Path("alone.csv")).toStdString())->Blocks.size(), size_t(1));
    }

    void aFileOfAnotherRecorderSwitchesToItsPageWithItsSettings() {
        TempFolder t;
        QFile f(t.Path("xy.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# Turbo Kelvara 2000 Messung\r\n# Schreiber: XY-Schreiber\r\n# Geschwindigkeit: Mittel\r\n"
                "U_A in V;U_B in V\r\n1,00;2,00\r\n7,00;3,00\r\n");
        f.close();
        Window w;
        w.ShowPage(2);
        QVERIFY(w.files.OpenMeasurement(t.Path("xy.csv")));
        XyPage* xy = w.form.xyPage();
        QCOMPARE(w.form.PageControl1->currentWidget(), static_cast<QWidget*>(xy));
        QCOMPARE(xy->xytime->currentIndex(), 2);
        QCOMPARE(xy->xytimer->interval(), 1000);
        QCOMPARE(xy->recorder().XyCount, 2);
        // 7.00 V would be 7 * 255 / 5 = 357, more than the 255 at the top of the scale, and is cut
        // to 255.
        QCOMPARE(int(xy->recorder().XyPoints[1].A), 255); // beyond the axis: the recorder's largest reading
    }

    void aBadFileIsNamedWithItsLineAndTheChartStaysAsItWas() {
        TempFolder t;
        const QString path = t.Path("kaputt.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# Turbo Kelvara 2000 Messung\r\n# Schreiber: TY-Schreiber\r\n# Zeitbasis:  10 Sekunden\r\n"
                "# Kanal: A-Eingang\r\nt in s;U_A in V\r\n0,00;1,00\r\n0,02;eins\r\n");
        f.close();
        Window w;
        w.RecordYt(0);
        const int kept = w.form.ytPage()->recorder().YtCount;
        const QImage before = w.Repainted(w.form.ytPage()->YTDiagram);
        QString text;
        AnswerMessageBox("OK", &text);
        QVERIFY(!w.files.OpenMeasurement(path));
        QVERIFY2(text.contains(path) && text.contains("Zeile 7: keine Zahl"), qPrintable(text));
        QCOMPARE(w.form.ytPage()->recorder().YtCount, kept);
        QCOMPARE(w.form.ytPage()->Timeyt->currentIndex(), 0);
        QCOMPARE(w.Repainted(w.form.ytPage()->YTDiagram), before);

        AnswerMessageBox("OK", &text);
        QVERIFY(!w.files.OpenMeasurement(t.Path("fehlt.csv")));
        QVERIFY2(text.contains("fehlt.csv"), qPrintable(text));
    }

    void aFifoOrAnOversizedFileIsRefusedBeforeAnythingIsRead() {
        TempFolder t;
        const QString fifo = t.Path("fifo.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString large = t.Path("gross.csv");
        {
            QFile f(large);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Turbo Kelvara 2000 Messung\r\n");
            QVERIFY(f.resize(100 << 20)); // sparse: costs no space
        }
        const struct {
            QString path;
            const char* reason;
        } cases[] = {{fifo, "keine Datei"}, {large, "zu groß: 100 MB, höchstens 16 MB"}};
        for (const auto& c : cases) {
            // Opening the FIFO for reading would wait for a writer for ever.
            const Result<Measurement> read = MeasurementFiles::ReadMeasurementFile(c.path);
            QVERIFY(!read);
            const QString error = QString::fromStdString(read.message());
            QVERIFY2(error.contains(c.path) && error.contains(QString::fromUtf8(c.reason)), qPrintable(error));
        }
    }

    void theMeasurementDialogsStartWhereTheLastProgramOrMeasurementWas() {
        TempFolder t;
        const QString programs = QDir(t.Path("programme")).absolutePath();
        QVERIFY(QDir().mkpath(programs));
        Window w;
        QVERIFY(w.form.programPage()->files().SaveProgramFile(programs + "/a.kvp"));
        // Opens the dialog through the menu, notes its folder and cancels it. Capturing by
        // reference works because trigger() returns after the dialog has closed, so shown still
        // exists when the answer writes to it.
        const auto folderAsItOpens = [&](QMenu* menu, const QString& entry) {
            QString shown;
            AnswerNextModal([&](QWidget* dialog) {
                if (auto* d = qobject_cast<QFileDialog*>(dialog)) shown = d->directory().absolutePath();
                static_cast<QDialog*>(dialog)->reject();
            });
            Entry(menu, entry)->trigger();
            return shown;
        };
        QCOMPARE(folderAsItOpens(w.form.ytPage()->PopupMenu2, "Messung öffnen ..."), programs);
        QCOMPARE(folderAsItOpens(w.form.xyPage()->xymenu, "Bild speichern ..."), programs);

        // A measurement saved elsewhere moves the program dialogs along.
        const QString measurements = QDir(t.Path("messungen")).absolutePath();
        QVERIFY(QDir().mkpath(measurements));
        AnswerFileDialog(measurements + "/m.csv");
        // Nothing has been recorded on this page; an empty measurement is saved as well.
        Entry(w.form.bitPage()->ddmenu, "Messung speichern ...")->trigger();
        QVERIFY(QFile::exists(measurements + "/m.csv"));
        QString shown;
        AnswerNextModal([&](QWidget* dialog) {
            if (auto* d = qobject_cast<QFileDialog*>(dialog)) shown = d->directory().absolutePath();
            static_cast<QDialog*>(dialog)->reject();
        });
        w.form.programPage()->files().ffnen1Click();
        QCOMPARE(shown, measurements);
    }

    void openingIsOffWhileASweepRuns() {
        Window w;
        w.ShowPage(2);
        QMenu* menu = w.form.ytPage()->PopupMenu2;
        QAction* open = Entry(menu, "Messung öffnen ...");
        QVERIFY(open);
        // The sweep runs on the bit page while the menu is the Y-t chart's: a sweep on one page
        // blocks opening from another as well.
        w.form.bitPage()->ddswitch->setStateOn(true);
        // The entry is switched on or off when the menu is about to open, so the signal is sent in
        // place of a real popup.
        emit menu->aboutToShow();
        QVERIFY(!open->isEnabled());
        w.form.bitPage()->ddswitch->setStateOn(false);
        emit menu->aboutToShow();
        QVERIFY(open->isEnabled());
    }

    void closingAsksAboutARecordingNotSaved() {
        TempFolder t;
        {
            Window w; // nothing recorded: no question
            QVERIFY(w.form.close());
        }
        Window w;
        w.RecordYt(0);
        QString text, title;
        QStringList buttons;
        AnswerMessageBox("Abbrechen", &text, {}, &title, &buttons);
        QVERIFY(!w.form.close());
        QCOMPARE(text, QString("Die Messung wurde nicht gespeichert. Speichern?"));
        // Which recorder, and the keys of the program's own question.
        QCOMPARE(title, QString("TY-Schreiber"));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&Ja", "&Nein", "Abbrechen"}));
        QVERIFY(w.form.isVisible());

        // "Ja" with the save dialog cancelled keeps the window too.
        bool dialogSeen = false;
        AnswerMessageBox("&Ja", nullptr, [&] {
            AnswerNextModal([&](QWidget* d) {
                dialogSeen = qobject_cast<QFileDialog*>(d) != nullptr;
                static_cast<QDialog*>(d)->reject();
            });
        });
        QVERIFY(!w.form.close());
        QVERIFY(dialogSeen);
        QVERIFY(w.files.Unsaved(RecorderKind::Yt));

        AnswerMessageBox("&Ja", nullptr, [&] { AnswerFileDialog(t.Path("gerettet.csv")); });
        QVERIFY(w.form.close());
        QVERIFY(ReadMeasurement(Contents(t.Path("gerettet.csv")).toStdString()).ok());

        Window again;
        again.RecordYt(0);
        AnswerMessageBox("&Nein", nullptr);
        QVERIFY(again.form.close());
    }

    void theProposedNameIsTheRecorderAndItsStart() {
        Window w;
        w.RecordYt(0);
        const QString name = w.files.ProposedName(RecorderKind::Yt);
        // Hours and minutes are joined by a hyphen like the date, since some platforms do not
        // allow a colon in file names.
        QVERIFY2(QRegularExpression("^TY-Schreiber \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d$").match(name).hasMatch(),
                 qPrintable(name));
        // The bit page has recorded nothing, so the rest of its name is left open; the prefix with
        // its space is 14 characters long.
        QCOMPARE(w.files.ProposedName(RecorderKind::Bit).left(14), QString("Bit-Schreiber "));
    }

    void aDroppedMeasurementOpensAndProgramsStillLoad() {
        TempFolder t;
        Window source;
        source.RecordYt(1);
        QVERIFY(source.files.SaveMeasurement(RecorderKind::Yt, t.Path("fallen.csv")));
        Window w;
        w.ShowPage(5);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(t.Path("fallen.csv"))});
        // The events carry a pointer to mime, so it has to live until both are sent. A real drag
        // offers the data first, and the drop follows once the enter event was accepted.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&w.form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w.form, &drop);
        QTRY_COMPARE(w.form.ytPage()->recorder().YtCount, source.form.ytPage()->recorder().YtCount);
        QCOMPARE(w.form.ytPage()->Timeyt->currentIndex(), 1);
    }

    void theChartPictureIsTheChartAloneAtOneTwoOrFourTimesItsSizeOrSvg() {
        TempFolder t;
        Window w;
        w.RecordYt(0);
        DiagramWidget* chart = w.form.ytPage()->YTDiagram;
        const QImage onScreen = w.Repainted(chart);
        QVERIFY(w.files.SaveChartImage(RecorderKind::Yt, t.Path("1.png"), 1));
        QCOMPARE(QImage(t.Path("1.png")).convertToFormat(onScreen.format()), onScreen);
        for (int scale : {2, 4}) {
            const QString path = t.Path(QString::number(scale) + ".png");
            QVERIFY(w.files.SaveChartImage(RecorderKind::Yt, path, scale));
            const QImage big(path);
            QCOMPARE(big.size(), onScreen.size() * scale);
            // The background's colour where the window has it, a pen's where the window draws one.
            const QColor yellow(255, 255, 0);
            int penPixels = 0;
            for (int y = 0; y < onScreen.height(); ++y)
                for (int x = 0; x < onScreen.width(); ++x)
                    if (onScreen.pixelColor(x, y) == yellow) ++penPixels;
            int bigPen = 0;
            for (int y = 0; y < big.height(); ++y)
                for (int x = 0; x < big.width(); ++x)
                    if (big.pixelColor(x, y) == yellow) ++bigPen;
            // A line of 100 yellow pixels must have at least 200 at twice the size, whether or not
            // its width grows as well; edges may blend, so no exact number is asked.
            QVERIFY2(bigPen >= penPixels * scale, qPrintable(QString("%1 of %2").arg(bigPen).arg(penPixels)));
            QCOMPARE(big.pixelColor(2, 2), onScreen.pixelColor(0, 0));
        }
        QVERIFY(w.files.SaveChartImage(RecorderKind::Yt, t.Path("b.svg")));
        const QByteArray svg = Contents(t.Path("b.svg"));
        QVERIFY(svg.contains("<svg"));
        // The axis title is found as plain text, so letters must be written as text and not as
        // outlines.
        QVERIFY(svg.contains("t in Sekunden"));
        // The window is painted as before.
        QCOMPARE(w.Repainted(chart), onScreen);
    }

    void theMenuEntriesAskForTheFileAsAUserWouldChooseIt() {
        TempFolder t;
        Window w;
        w.RecordYt(0);
        QMenu* menu = w.form.ytPage()->PopupMenu2;
        const QSize chart = w.form.ytPage()->YTDiagram->size();
        // The filter chosen carries the scale, and the name is given without an ending, so .png
        // has to be added on the way.
        AnswerFileDialog(t.Path("doppelt"), QString::fromUtf8("PNG-Bild, doppelte Größe (*.png)"));
        Entry(menu, "Bild speichern ...")->trigger();
        QCOMPARE(QImage(t.Path("doppelt.png")).size(), chart * 2);
        AnswerFileDialog(t.Path("grafik"), "SVG-Grafik (*.svg)");
        Entry(menu, "Bild speichern ...")->trigger();
        QVERIFY(Contents(t.Path("grafik.svg")).contains("<svg"));

        AnswerFileDialog(t.Path("messung"));
        Entry(menu, "Messung speichern ...")->trigger();
        QVERIFY(!w.files.Unsaved(RecorderKind::Yt));
        Window other;
        other.ShowPage(3);
        AnswerFileDialog(t.Path("messung.csv"));
        Entry(other.form.xyPage()->xymenu, "Messung öffnen ...")->trigger();
        QCOMPARE(other.form.PageControl1->currentWidget(), static_cast<QWidget*>(other.form.ytPage()));
        QCOMPARE(other.form.ytPage()->recorder().TextLines(PlainNumbers), w.form.ytPage()->recorder().TextLines(PlainNumbers));
    }

    void theChartPrintsOnOneLandscapePageUnderATitleLine() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
        if (pdftotext.isEmpty() || pdfinfo.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        TempFolder t;
        Window w;
        w.RecordYt(0);
        QPrinter printer(QPrinter::HighResolution);
        // The page is given as A4 without a direction; turning it to landscape is left to
        // PrintChart, and the page size read back at the end shows it.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(t.Path("druck.pdf"));
        QVERIFY(w.files.PrintChart(RecorderKind::Yt, printer));
        QProcess run;
        // The hyphen sends the text to standard output, and -layout keeps the arrangement of the
        // page, so the title comes out first.
        run.start(pdftotext, {"-layout", t.Path("druck.pdf"), "-"});
        QVERIFY(run.waitForFinished(20000));
        const QString text = QString::fromUtf8(run.readAllStandardOutput());
        const QString first = text.trimmed().section('\n', 0, 0);
        QVERIFY2(first.startsWith("TY-Schreiber, ") && first.contains("Hardware: Keine, Simulation"), qPrintable(text));
        run.start(pdfinfo, {t.Path("druck.pdf")});
        QVERIFY(run.waitForFinished(20000));
        const QString info = QString::fromUtf8(run.readAllStandardOutput());
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        // pdfinfo gives width x height in points; for A4 on its side the width, about 842, is
        // larger than the height, about 595.
        const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
        QVERIFY(size.hasMatch());
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
    }

    void exportPngDrawsTheSavedMeasurementAsTheWindowsChart() {
        TempFolder t;
        Window w;
        w.ShowPage(4);
        w.form.bitPage()->timedd->setCurrentIndex(0);
        w.form.bitPage()->timeddChange(0);
        w.form.bitPage()->ddswitch->setStateOn(true);
        while (w.form.bitPage()->ddtimer->isActive()) {
            w.clock.Advance(20);
            w.form.bitPage()->ddtimerTimer();
        }
        QVERIFY(w.files.SaveMeasurement(RecorderKind::Bit, t.Path("bit.csv")));
        DiagramWidget* chart = w.form.bitPage()->dddiagram;
        const QImage onScreen = w.Repainted(chart);
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The export must work without a display, so these variables, which would lead to one, are
        // taken out of the child's environment.
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        app.setProcessEnvironment(env);
        const QString size = QString("%1x%2").arg(chart->width()).arg(chart->height());
        app.start(KELVARA_APP, {"--export-png", t.Path("bit.csv"), t.Path("bit.png"), "--size", size});
        QVERIFY(app.waitForFinished(30000));
        QVERIFY2(app.exitCode() == 0, app.readAllStandardError().constData());
        QCOMPARE(QImage(t.Path("bit.png")).convertToFormat(onScreen.format()), onScreen);

        // Without a size: the chart's place in the window laid out at its starting size
        // (the window's frame, which only a shown window has, left aside).
        app.start(KELVARA_APP, {"--export-png", t.Path("bit.csv"), t.Path("first.png")});
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitCode(), 0);
        const QSize first = QImage(t.Path("first.png")).size();
        // Ten pixels more in each direction is the room left for the frame: a chart 400 wide on
        // screen may come out 400 to 410 wide.
        QVERIFY2(first.width() >= chart->width() && first.width() <= chart->width() + 10 &&
                     first.height() >= chart->height() && first.height() <= chart->height() + 10,
                 qPrintable(QString("%1x%2").arg(first.width()).arg(first.height())));

        QFile bad(t.Path("bad.csv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("t;E\r\n");
        bad.close();
        app.start(KELVARA_APP, {"--export-png", t.Path("bad.csv"), t.Path("bad.png")});
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitCode(), 2);
        const QString error = QString::fromUtf8(app.readAllStandardError());
        QVERIFY2(error.contains("bad.csv") && error.contains("Zeile 1:"), qPrintable(error));
        QVERIFY(!QFile::exists(t.Path("bad.png")));
    }

    void aSpreadsheetReadsTheCellsAsNumbers() {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty()) QSKIP("LibreOffice (soffice) is not installed");
        TempFolder t;
        struct Case {
            QLocale locale;
            QString infilter; // CSV import: separator, text quote, charset, first line, column types, language
        };
        // 44 is the comma and 59 the semicolon, matching what each locale writes. The language has
        // to match too: "0,78" is read as 0.78 under German rules but not under English ones.
        const Case cases[] = {{QLocale::c(), "CSV:44,34,76,1,,1033"},
                              {QLocale(QLocale::German, QLocale::Germany), "CSV:59,34,76,1,,1031"}};
        for (const Case& c : cases) {
            QLocale::setDefault(c.locale);
            Window w;
            w.RecordYt(0);
            const QString name = c.locale.name();
            QVERIFY(w.files.SaveMeasurement(RecorderKind::Yt, t.Path(name + ".csv")));
            QProcess office;
            office.setWorkingDirectory(t.dir.path());
            // A profile of its own in the temporary folder keeps the run apart from the user's
            // settings and from an office already running.
            const QString profile = "-env:UserInstallation=file://" + t.Path("profile");
            office.start(soffice, {profile, "--headless", "--infilter=" + c.infilter, "--convert-to", "xlsx",
                                   "--outdir", t.dir.path(), t.Path(name + ".csv")});
            QVERIFY(office.waitForFinished(120000));
            QVERIFY(QFile::exists(t.Path(name + ".xlsx")));
            // The workbook once more as flat XML, where each cell names its type.
            office.start(soffice, {profile, "--headless", "--convert-to", "fods", "--outdir", t.dir.path(),
                                   t.Path(name + ".xlsx")});
            QVERIFY(office.waitForFinished(120000));
            const QString xml = QString::fromUtf8(Contents(t.Path(name + ".fods")));
            const int floats = xml.count("office:value-type=\"float\"");
            // A sample fills three cells: time, channel A and channel B. With 50 samples at least
            // 150 cells must be numbers; a cell taken as text has another type and is not counted.
            QVERIFY2(floats >= 3 * w.form.ytPage()->recorder().YtCount, qPrintable(QString::number(floats)));
        }
    }
};

QTEST_MAIN(MeasurementFilesTest)
#include "measurement_files_test.moc"

// Experiments without a box in the window: the status bar's menu, the dialog with its
// refusals, the status line, breaches, the search, --versuch, and a Y-t recording of the
// capacitor charging while a program switches output 0.
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <cmath>

#include "app/pages/io_page.h"
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
#include "app/pages/yt_page.h"
#include "app/window/command_line.h"
#include "app/window/experiment_dialog.h"
#include "app/window/main_window.h"
#include "common/clock.h"
#include "experiments/catalogue.h"
#include "gui/german_user.h"
#include "gui/modal_answer.h"
#include "gui/search_place.h"
#include "hardware/hardware_status_text.h"
#include "usb_box_server.h"
#include "widgets/rx_switch.h"
#include "widgets/text.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::BoxProcess;
using kelvara::test::SearchPlace;

namespace {

// The status line while the rc experiment runs, compared in several tests to show that the
// experiment is still there.
const QString kRcLine = "Versuch: RC-Glied: Kondensator laden und entladen (ohne Box)";

// A separator appears as an empty text, so the comparisons cover the grouping of the menu as well
// as its words.
QStringList Entries(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    return texts;
}

// Sends the event a right click would cause, so the tests use the status bar's own way to the
// menu, including the update of its entries.
void OpenStatusBarMenu(TForm1& form) {
    const QPoint at(20, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.StatusBar1->mapToGlobal(at));
    QApplication::sendEvent(form.StatusBar1, &event);
}

// The text must match exactly; null when the menu has no such entry.
QAction* Entry(TForm1& form, const QString& text) {
    for (QAction* a : form.PopupMenu3->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Opens the dialog from the status bar's menu and hands it to `fill`, which answers it.
void ChooseInDialog(TForm1& form, std::function<void(ExperimentDialog&)> fill) {
    bool answered = false;
    // The answer is arranged before the entry is triggered, because a modal dialog can keep
    // trigger() from returning until it is closed. The callback refers to locals of this function,
    // which is why the function waits for `answered` below.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ExperimentDialog*>(modal);
        answered = true;
        if (!dialog) {
            // A wrong dialog is closed first: QFAIL only leaves the callback, and an open modal
            // window would block the rest of the test.
            modal->close();
            QFAIL("another dialog came up");
        }
        fill(*dialog);
        // A check that failed inside left it open: closed, so the test goes on to report it.
        if (dialog->isVisible()) dialog->reject();
    });
    OpenStatusBarMenu(form);
    QTRY_VERIFY(form.PopupMenu3->isVisible());
    QAction* choose = Entry(form, "Versuch ohne Box ...");
    QVERIFY(choose);
    QVERIFY(choose->isEnabled());
    choose->trigger();
    form.PopupMenu3->close();
    QTRY_VERIFY(answered);
    // Waits until no modal window is left, so the caller's checks see the main window after the
    // dialog has really gone.
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
}

// Relies on the dialog's list having the order of the catalogue: the index of the name there is
// the row chosen here. An unknown name leaves the selection as it was.
void Select(ExperimentDialog& dialog, const char* name) {
    const auto kinds = experiments::Experiments();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (std::string(kinds[i]->name) == name) dialog.VersuchListe->setCurrentRow(static_cast<int>(i));
}

// The dialog names its fields after the parameters, "param_R" for R. Null for a parameter that is
// chosen from a list, since that one is a QComboBox and is looked up separately.
QLineEdit* Field(ExperimentDialog& dialog, const char* key) {
    return dialog.findChild<QLineEdit*>(QString("param_") + key);
}

QPushButton* Button(ExperimentDialog& dialog, const QString& text) {
    for (auto* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

struct Window {
    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The search place stands before the form is created and outlasts it, and so does the
    // clock the form is given.
    SearchPlace place;
    SteadyClock clock;
    TForm1 form{clock, {}};
    Window() {
        form.show();
        exposed = QTest::qWaitForWindowExposed(&form);
    }
    bool exposed = false;
};

} // namespace

class ExperimentWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after failed tests too, where an arranged answer may still be waiting; it must not meet
    // a dialog of the next test.
    void cleanup() { CancelModalAnswers(); }

    void theStatusBarsMenuAlwaysOpensWithTheEntryForAnExperiment() {
        Window w;
        QCOMPARE(w.form.StatusLine(), QString("Hardware: Keine, Simulation"));
        OpenStatusBarMenu(w.form);
        QTRY_VERIFY(w.form.PopupMenu3->isVisible());
        QCOMPARE(Entries(w.form.PopupMenu3), (QStringList{"Versuch ohne Box ...", "Klassenansicht ..."}));
        w.form.PopupMenu3->close();
    }

    void whileASearchRunsTheEntriesAreThereButGreyed() {
        Window w;
        // An experiment is running so that the menu has both entries whose state is checked.
        w.form.StartExperiment(*experiments::ChooseExperiment("rc", {}));
        // The flag is set by hand, so the menu's state can be examined without a real search and
        // its timing.
        w.form.station().SetSearchRunning(true);
        OpenStatusBarMenu(w.form);
        QTRY_VERIFY(w.form.PopupMenu3->isVisible());
        QCOMPARE(Entries(w.form.PopupMenu3), (QStringList{"Versuch ohne Box ...", "Versuch beenden", "Klassenansicht ..."}));
        QVERIFY(!Entry(w.form, "Versuch ohne Box ...")->isEnabled());
        QVERIFY(!Entry(w.form, "Versuch beenden")->isEnabled());
        w.form.PopupMenu3->close();
        w.form.station().SetSearchRunning(false);
        // The menu is opened again because the entries get their state when it opens.
        OpenStatusBarMenu(w.form);
        QTRY_VERIFY(w.form.PopupMenu3->isVisible());
        QVERIFY(Entry(w.form, "Versuch ohne Box ...")->isEnabled());
        QVERIFY(Entry(w.form, "Versuch beenden")->isEnabled());
        w.form.PopupMenu3->close();
    }

    void choosingRcInTheDialogRecordsTheChargingCurveWhileAProgramSwitchesOutput0() {
        test::GermanUser german;
        Window w;
        ChooseInDialog(w.form, [](ExperimentDialog& d) {
            Select(d, "rc");
            QCOMPARE(d.VersuchBeschreibung->text().left(9), QString("Ausgang 0"));
            QCOMPARE(Field(d, "R")->text(), QString("10 kOhm"));
            QCOMPARE(Field(d, "C")->text(), QString::fromUtf8("100 µF"));
            Field(d, "C")->setText("20u"); // tau = 0,2 s: the whole curve in one second
            // The picture's name carries LC_ALL, so runs under different locales do not overwrite
            // each other's pictures.
            QVERIFY(d.grab().save(QDir::current().absoluteFilePath(
                QString("experiment_dialog_%1.png").arg(QString::fromLocal8Bit(qgetenv("LC_ALL"))))));
            Button(d, "OK")->click();
        });
        QCOMPARE(w.form.StatusLine(), kRcLine);
        QVERIFY(w.form.Experiment().Running());

        // One second on the TY-Schreiber, then a program that switches output 0 on.
        w.form.PageControl1->setCurrentIndex(2);
        YtPage* yt = w.form.ytPage();
        yt->Timeyt->setCurrentIndex(0);
        // Called by hand because a combo box sends no change signal when index 0 was already the
        // current one.
        yt->TimeytChange(0);
        ProgramPage* program = w.form.programPage();
        // Index 1 puts the statement behind the first line of the program, with the leading space
        // its lines have.
        program->ListBox1->insertItem(1, " Ausgang 0 = I");
        w.form.runTab()->RxSlider1->setValue(5);
        // The recording starts before the program, so the beginning of the charging is in the
        // picture.
        yt->ytswitch->setStateOn(true);
        w.form.runTab()->ButtonRUN->click();
        // The timer stops at the end of the sweep. The longer limit leaves room for a slow machine
        // beyond the macro's usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!yt->yttimer->isActive(), 10000);
        // Bit 0 is output 0, so the program has run its statement and the output is still on.
        QCOMPARE(w.form.station().device().GetDigitalOutputs() & 1, 1);

        // Each sample lies on the curve 5 V (1 - e^(-t/0,2 s)), switched on about when the
        // sweep began: its time 0 is its first tick, up to one tick after the switch.
        const auto& rec = yt->recorder();
        QVERIFY(rec.YtCount >= 40);
        // Readings run from 0 to 255 for 0 to 5 V. At t = 0.2 s the curve gives 255 * (1 - 1/e),
        // about 161; before the switching it is 0.
        auto curve = [](double t) { return t <= 0 ? 0.0 : 255.0 * (1 - std::exp(-t / 0.2)); };
        for (int i = 0; i < rec.YtCount; ++i) {
            const double t = rec.YtSamples[static_cast<size_t>(i)].TimeMs / 1000.0;
            const int a = rec.YtSamples[static_cast<size_t>(i)].A;
            // The sample may be up to 0.05 s ahead of the ideal curve or 0.25 s behind it, with 3
            // steps for rounding and noise. At t = 0.5 s that allows about 179 to 241.
            QVERIFY2(a <= curve(t + 0.05) + 3 && a >= curve(t - 0.25) - 3, qPrintable(QString("%1 s: %2").arg(t).arg(a)));
        }
        // After one second, five times tau, the curve is at about 253; a start 0.25 s late still
        // gives about 249, so 245 is reached in both cases.
        QVERIFY(rec.YtSamples[static_cast<size_t>(rec.YtCount - 1)].A >= 245);
        // A picture to look at.
        QCoreApplication::processEvents();
        const QString shot = QDir::current().absoluteFilePath(
            QString("experiment_rc_yt_%1.png").arg(QString::fromLocal8Bit(qgetenv("LC_ALL"))));
        QVERIFY(w.form.grab().save(shot));
        qInfo("screenshot: %s", qPrintable(shot));
    }

    void theDialogRefusesAValueAndSaysWhichAndWhatIsAllowed_data() {
        QTest::addColumn<QString>("experiment");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // Each row is one refusal, with the complete message: experiment, parameter, the text as
        // typed, then the reason and the allowed range.
        QTest::newRow("not a number") << "rc" << "R" << "zehn" << "Versuch rc: R=zehn: keine Zahl; erlaubt sind 100 Ohm bis 10 MOhm";
        QTest::newRow("empty") << "rc" << "C" << "" << "Versuch rc: C=: keine Zahl; erlaubt sind 1 nF bis 1 F";
        // With its prefix G this is a readable number, 4.7 thousand million, so the message gives
        // only the range and not "keine Zahl".
        QTest::newRow("too large") << "rc" << "R" << "4,7G" << "Versuch rc: R=4,7G: erlaubt sind 100 Ohm bis 10 MOhm";
        QTest::newRow("a wrong unit") << "rc" << "C" << "10 kOhm" << "Versuch rc: C=10 kOhm: keine Zahl; erlaubt sind 1 nF bis 1 F";
        // The unit is refused as a whole; dropping the letter c and reading 5 m would give a value
        // within the range and a wrong experiment.
        QTest::newRow("a prefix it does not know") << "pendel" << "L" << "5 cm" << "Versuch pendel: L=5 cm: keine Zahl; erlaubt sind 0,1 m bis 10 m";
        QTest::newRow("below") << "temperatur" << "Tu" << "-30" << QString::fromUtf8("Versuch temperatur: Tu=-30: erlaubt sind -20 °C bis 50 °C");
        // The value lies within the range and fails only because this parameter takes whole
        // numbers; 2147483647 is the largest signed 32-bit number.
        QTest::newRow("not whole") << "aufzug" << "seed" << "2,5"
                                   << "Versuch aufzug: seed=2,5: erlaubt sind ganze Zahlen von 0 bis 2147483647";
    }

    void theDialogRefusesAValueAndSaysWhichAndWhatIsAllowed() {
        QFETCH(QString, experiment);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        Window w;
        // One visit to the dialog covers both outcomes: the bad text is refused, then the former
        // text is put back and accepted.
        ChooseInDialog(w.form, [&](ExperimentDialog& d) {
            Select(d, experiment.toUtf8().constData());
            QLineEdit* field = Field(d, key.toUtf8().constData());
            QVERIFY(field);
            // The field's own default serves as the good value, so the test needs no valid text
            // for each row.
            const QString before = field->text();
            field->setText(text);
            Button(d, "OK")->click();
            QVERIFY(d.isVisible()); // refused: the dialog stays
            QCOMPARE(d.VersuchFehler->text(), refusal);
            // A refused entry must not leave a half-made choice behind for the caller to start.
            QVERIFY(!d.Chosen());
            QCOMPARE(d.focusWidget(), field); // where to put it right
            if (experiment == "temperatur") { // the most parameters, and the refusal: a picture to look at
                QCoreApplication::processEvents();
                QVERIFY(d.grab().save(QDir::current().absoluteFilePath(
                    QString("experiment_refusal_%1.png").arg(QString::fromLocal8Bit(qgetenv("LC_ALL"))))));
            }
            field->setText(before); // put right, it is taken
            Button(d, "OK")->click();
            QVERIFY(!d.isVisible());
        });
        // Checked outside the dialog: the corrected choice has really been started, and it is the
        // experiment of this row.
        QVERIFY(w.form.Experiment().Running());
        QCOMPARE(w.form.Experiment().Current()->Kind().name, experiment.toStdString());
    }

    void abbrechenLeavesEverythingAsItWas() {
        Window w;
        // A changed selection and a changed value are both thrown away by "Abbrechen", with no
        // experiment running before.
        ChooseInDialog(w.form, [](ExperimentDialog& d) {
            Select(d, "ampel");
            Field(d, "taster")->setText("5");
            Button(d, "Abbrechen")->click();
        });
        QVERIFY(!w.form.Experiment().Running());
        QCOMPARE(w.form.StatusLine(), QString("Hardware: Keine, Simulation"));
        // And with one running: it runs on, with its values.
        ChooseInDialog(w.form, [](ExperimentDialog& d) {
            Select(d, "generator");
            // Index 2 is the entry "rechteck", as the next visit to the dialog shows.
            d.findChild<QComboBox*>("param_form")->setCurrentIndex(2);
            Field(d, "f")->setText("2,5 Hz");
            Button(d, "OK")->click();
        });
        // Opened while an experiment runs, the dialog starts from that experiment and its values
        // rather than from the defaults. Selecting another one and cancelling must then change
        // nothing.
        ChooseInDialog(w.form, [](ExperimentDialog& d) {
            QCOMPARE(d.VersuchListe->currentItem()->text(), QString("Funktionsgenerator"));
            QCOMPARE(d.findChild<QComboBox*>("param_form")->currentText(), QString("rechteck"));
            QCOMPARE(Field(d, "f")->text(), QString("2,5 Hz"));
            Select(d, "rc");
            Button(d, "Abbrechen")->click();
        });
        QCOMPARE(w.form.Experiment().Current()->Kind().name, std::string("generator"));
        // The text "2,5 Hz" with its decimal comma has become the number 2.5, and the cancelled
        // dialog has not touched it.
        QCOMPARE(w.form.Experiment().Current()->GetSettings().Get("f"), 2.5);
    }

    void versuchBeendenGoesBackToThePlainSimulation() {
        Window w;
        w.form.StartExperiment(*experiments::ChooseExperiment("pendel", {}));
        QCOMPARE(w.form.StatusLine(), QString("Versuch: Fadenpendel mit Lichtschranke (ohne Box)"));
        OpenStatusBarMenu(w.form);
        QTRY_VERIFY(w.form.PopupMenu3->isVisible());
        QCOMPARE(Entries(w.form.PopupMenu3), (QStringList{"Versuch ohne Box ...", "Versuch beenden", "Klassenansicht ..."}));
        Entry(w.form, "Versuch beenden")->trigger();
        w.form.PopupMenu3->close();
        QVERIFY(!w.form.Experiment().Running());
        // The device must let go of the experiment's model too; the status line alone would not
        // show that readings still came from it.
        QCOMPARE(w.form.station().device().GetBoxModel(), nullptr);
        QCOMPARE(w.form.StatusLine(), QString("Hardware: Keine, Simulation"));
        OpenStatusBarMenu(w.form);
        QTRY_COMPARE(Entries(w.form.PopupMenu3), (QStringList{"Versuch ohne Box ...", "Klassenansicht ..."}));
        w.form.PopupMenu3->close();
    }

    void aBreachShowsAsALineInTheStatusBar() {
        Window w;
        w.form.StartExperiment(*experiments::ChooseExperiment("ampel", {}));
        w.form.PageControl1->setCurrentIndex(1);
        // Cars and walkers green, by the output switches.
        w.form.findChild<TRxSwitch*>("RxSwitch3")->setStateOn(true);
        w.form.findChild<TRxSwitch*>("RxSwitch5")->setStateOn(true);
        // The message is "Fehler bei", a time, and the rule that was broken. The time depends on
        // the run, so only the beginning and the end are compared.
        QTRY_VERIFY(w.form.StatusBar1->currentMessage().startsWith("Fehler bei "));
        QVERIFY(w.form.StatusBar1->currentMessage().endsWith(
            QString::fromUtf8(" s: Autos und Fußgänger haben gleichzeitig Grün")));
        // The breach is a temporary message of the status bar; the permanent line keeps naming the
        // experiment.
        QCOMPARE(w.form.StatusLine(), QString::fromUtf8("Versuch: Fußgängerampel mit Taster (ohne Box)"));
        w.form.EndExperiment();
        // Ending the experiment takes its message away as well, so it cannot be read as a fault of
        // the plain simulation.
        QCOMPARE(w.form.StatusBar1->currentMessage(), QString());
    }

    void hardwareIgnorierenKeepsTheExperimentAndNoReadingFallsBack() {
        Window w;
        w.form.StartExperiment(*experiments::ChooseExperiment("rc", {}));
        w.form.PageControl1->setCurrentIndex(1);
        w.form.findChild<QPushButton*>("NoHard")->click();
        QCOMPARE(w.form.StatusLine(), kRcLine);
        // The poll reads the experiment: no reading fails, the line stays.
        w.form.findChild<TRxSwitch*>("RxSwitch1")->setStateOn(true);
        // The poll's handler is called directly, five times, so the test does not depend on when
        // its timer fires.
        for (int tick = 0; tick < 5; ++tick) w.form.ioPage()->Timer1Timer();
        QCOMPARE(w.form.StatusLine(), kRcLine);
        // The reading rises with time, so the test waits for the first value above 0 instead of
        // expecting it at once.
        QTRY_VERIFY(w.form.station().device().ReadAnalogInput(1) > 0); // charging
    }

    void aSearchWithoutABoxKeepsTheExperimentAndABoxFoundEndsIt() {
        Window w;
        w.form.StartExperiment(*experiments::ChooseExperiment("rc", {}));
        // The first search meets no box and must leave the running experiment alone.
        w.form.findChild<QPushButton*>("HardFind")->click();
        QCOMPARE(w.form.StatusLine(), kRcLine);
        QVERIFY(w.form.Experiment().Running());
        BoxProcess box("sios");
        QVERIFY(box.Started());
        // The box process is linked as the first port, which the window reports as Com1, so the
        // same button finds it the second time.
        SearchPlace::SetPort(1, box.Link());
        w.form.findChild<QPushButton*>("HardFind")->click();
        QCOMPARE(w.form.StatusLine(), QString("Hardware: SIOS an Com1."));
        QVERIFY(!w.form.Experiment().Running());
        // A box and an experiment exclude each other: with the box found, the device has no model
        // left to read from.
        QCOMPARE(w.form.station().device().GetBoxModel(), nullptr);
        // Chosen while the box is there, the experiment lets the box go.
        w.form.StartExperiment(*experiments::ChooseExperiment("rc", {}));
        QCOMPARE(w.form.StatusLine(), kRcLine);
        QCOMPARE(w.form.station().device().HardwareKind, int32_t(hkNone));
    }

    void aCompuLabChosenInTheMenuEndsTheExperiment() {
        Window w;
        // The server uses the directory of the window's search place. It is declared after the
        // window, so it is destroyed first, while that directory still stands.
        box::UsbBoxServer usb(w.place.dir, 2, [](const std::string&) {});
        QVERIFY(usb.Start());
        usb.RunInBackground();
        w.form.StartExperiment(*experiments::ChooseExperiment("generator", {}));
        OpenStatusBarMenu(w.form);
        QTRY_VERIFY(w.form.PopupMenu3->isVisible());
        // The box stands at the top, set apart by a separator, the empty text in this list.
        QCOMPARE(Entries(w.form.PopupMenu3),
                 (QStringList{"CompuLAB #2", "", "Versuch ohne Box ...", "Versuch beenden", "Klassenansicht ..."}));
        Entry(w.form, "CompuLAB #2")->trigger();
        w.form.PopupMenu3->close();
        // Awaited, not compared at once, as choosing the box involves the server running in the
        // background. The leading blank is part of the expected line.
        QTRY_COMPARE(w.form.StatusLine(), QString(" CompuLAB-USB#2 gew\u00e4hlt."));
        QVERIFY(!w.form.Experiment().Running());
        QCOMPARE(w.form.station().device().GetBoxModel(), nullptr);
    }

    void startedWithAnExperimentTheWindowDoesNotSearch() {
        SearchPlace place;
        // A box is present and linked before the window exists, so a search at the start would
        // have something to find.
        BoxProcess box("sios");
        QVERIFY(box.Started());
        SearchPlace::SetPort(1, box.Link());
        SteadyClock clock;
        TForm1 form(clock, {});
        // Called before show(), because the point is what the window does when it first appears.
        form.StartWithExperiment(*experiments::ChooseExperiment("aufzug", {"fahrzeit=2"}));
        form.show();
        QCOMPARE(form.StatusLine(), QString("Versuch: Aufzug mit drei Etagen (ohne Box)"));
        QCOMPARE(form.station().device().HardwareKind, int32_t(hkNone));
        // The stronger proof: even a search that found nothing would have sent bytes to the port,
        // and none arrived.
        QVERIFY2(box.Drain().empty(), "no byte reached the box");
    }

    void theHelpDescribesEveryExperiment() {
        QFile file(":/help/hilfe.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains("<a name=\"versuche\"></a>Versuche ohne Box"));
        QVERIFY(html.contains(QString::fromUtf8("„Versuch ohne Box ...“")));
        QVERIFY(html.contains(QString::fromUtf8("„Versuch beenden“")));
        // Goes through the catalogue, so an experiment added there without a row in the help fails
        // this test. The title is stored in Windows-1252 and converted before it is compared.
        for (const auto* kind : experiments::Experiments())
            QVERIFY2(html.contains("<tr><td>" + QString(kind->name) + "</td><td>" + FromCp1252(kind->title) + "</td>"),
                     kind->name);
    }

    void theCommandLineOptionsChooseTheExperimentOrSayWhyNot_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("experiment"); // empty: none
        QTest::addColumn<QString>("refusal");    // empty: taken
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none") << QStringList{"prog.kvp"} << "" << "" << QStringList{"prog.kvp"};
        // The options are taken out together with their values; the program file stays in the
        // remaining arguments.
        QTest::newRow("rc") << QStringList{"--versuch", "rc", "--param", "R=4,7k", "prog.kvp"} << "rc" << ""
                            << QStringList{"prog.kvp"};
        // Only the first equals sign separates option and value, which leaves "C=1m" whole. The
        // parameter may come before the experiment, and RC is accepted for rc.
        QTest::newRow("with =") << QStringList{"--param=C=1m", "--versuch=RC", "-style", "fusion"} << "rc" << ""
                                << QStringList{"-style", "fusion"};
        QTest::newRow("unknown") << QStringList{"--versuch", "lc"} << ""
                                 << "unbekannter Versuch \"lc\": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug"
                                 << QStringList{};
        QTest::newRow("out of range") << QStringList{"--versuch", "generator", "--param", "f=100"} << ""
                                      << "Versuch generator: f=100: erlaubt sind 0,01 Hz bis 50 Hz" << QStringList{};
        // An option at the end without its value is refused, not ignored.
        QTest::newRow("no value") << QStringList{"--versuch"} << "" << "--versuch: der Wert fehlt" << QStringList{};
        QTest::newRow("param alone") << QStringList{"--param", "R=1k"} << "" << "--param gilt nur mit --versuch NAME"
                                     << QStringList{};
    }

    void theCommandLineOptionsChooseTheExperimentOrSayWhyNot() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, experiment);
        QFETCH(QString, refusal);
        QFETCH(QStringList, left);
        // There are three outcomes: a refusal with a message, success without an experiment, and
        // success with one. The message is empty in the last two.
        const auto chosen = ExperimentOfArguments(arguments);
        QCOMPARE(QString::fromStdString(chosen.message()), refusal);
        // A refusal holds no value, so the lines below, which look into it, must not be reached.
        if (!refusal.isEmpty()) return;
        // Without the option the result is a success that holds nothing, which is how a normal
        // start is told from a refused one.
        QCOMPARE(chosen->has_value(), !experiment.isEmpty());
        if (chosen->has_value()) QCOMPARE(QString((*chosen)->Kind().name), experiment);
        QCOMPARE(WithoutExperimentOptions(arguments), left);
    }
};

QTEST_MAIN(ExperimentWindowTest)
#include "experiment_window_test.moc"

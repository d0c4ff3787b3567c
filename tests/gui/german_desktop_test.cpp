/*
 * Checks which numbers keep a decimal point and which follow the desktop, along with the German
 * texts of Qt's file dialogs and the bytes of program files. Axis labels and chart pictures are
 * made twice in one run, under a German and under the C number locale, and must not differ.
 * Voltage panels and the program's clock must instead take the desktop's separator, so their
 * expected values depend on LC_ALL. That variable has to be set before the program starts.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "app/pages/app_font.h"
#include "app/pages/bit_page.h"
#include "app/charts/diagram_widget.h"
#include "app/window/main_window.h"
#include "app/files/program_files.h"
#include "app/pages/program_page.h"
#include "app/window/qt_translation.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "common/german_c_numbers.h"
#include "gui/modal_answer.h"
#include "doubles/fake_clock.h"
#include "doubles/recording_surface.h"
#include "program/interpreter.h"
#include "program/line_list.h"
#include "program/output_lines.h"
#include "program/program_file.h"
#include "recorders/bit_recorder.h"
#include "recorders/diagram.h"
#include "recorders/time_base.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

using namespace kelvara;
using namespace kelvara::gui;

// The same tests run on a C desktop and on a German one (LC_ALL=de_DE.UTF-8): Qt then
// sets the C library's locale to German, as it does for a German user.

namespace {

// Only this exact value counts as German; with any other LC_ALL the tests expect the decimal
// point.
bool GermanDesktop() { return qEnvironmentVariable("LC_ALL") == "de_DE.UTF-8"; }

// Runs paint with the C library writing numbers the German way, then as the C locale does.
template <typename F>
void InBothCLocales(F paint) {
    {
        // Lives only for this block, so the locale is put back before the second run. If it cannot
        // be set, QVERIFY2 leaves this helper alone: paint is not called and the calling test goes
        // on.
        const test::GermanCNumbers german;
        QVERIFY2(german.ok, "no German locale for the test");
        paint("de_DE");
    }
    // setlocale with a null pointer only asks. The answer is copied into a string because the next
    // setlocale call may overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    paint("C");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

enum class Chart { Yt, Xy, Bit };

// The texts keep their & for the keyboard shortcut, so expected values must contain it, as in
// "&Öffnen".
QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (auto* b : box->buttons()) texts << b->text();
    return texts;
}

} // namespace

class GermanDesktopTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. On the German desktop it also makes sure that both the C library
    // and Qt really are German; otherwise the tests would pass without having tried the comma.
    void initTestCase() {
        SetApplicationFont();
        QVERIFY(InstallQtGermanTranslation());
        if (GermanDesktop()) {
            QCOMPARE(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string("de_DE.UTF-8"));
            QCOMPARE(QLocale().decimalPoint(), QString(","));
        }
    }
    // Runs after each test, also a failed one, so an answer that no dialog has used cannot close a
    // dialog of the next test.
    void cleanup() { CancelModalAnswers(); }

    void everyAxisLabelIsFixedPointWithAPoint_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<int>("timeBase");
        QTest::addColumn<QStringList>("xLabels");
        QTest::addColumn<QStringList>("yLabels");
        // The blanks belong to the expected text: labels on the voltage axis are padded to four
        // characters, whole seconds to three.
        const QStringList volts{" 0.0", " 0.5", " 1.0", " 1.5", " 2.0", " 2.5", " 3.0", " 3.5", " 4.0", " 4.5", " 5.0"};
        const QStringList seconds{"  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9", " 10"};
        QTest::newRow("Y-t, 1 Sekunde") << int(Chart::Yt) << 0
                                        << QStringList{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                                       "0.6", "0.7", "0.8", "0.9", "1.0"}
                                        << volts;
        QTest::newRow("Y-t, 10 Sekunden") << int(Chart::Yt) << 3 << seconds << volts;
        // Row 15 is 2 hours, 7200 s, in ten steps of 720. Numbers of four digits outgrow the width
        // of three and stand without a blank.
        QTest::newRow("Y-t, 2 Stunden") << int(Chart::Yt) << 15
                                        << QStringList{"  0", "720", "1440", "2160", "2880", "3600",
                                                       "4320", "5040", "5760", "6480", "7200"}
                                        << volts;
        QStringList voltsX;
        for (const QString& v : volts) voltsX << v.trimmed();
        // The horizontal volts carry no padding, unlike the vertical ones. There is no time base
        // row -1, so the chart keeps the range of its own layout.
        QTest::newRow("X-Y") << int(Chart::Xy) << -1 << voltsX << volts;
        QTest::newRow("Bit, 10 Sekunden") << int(Chart::Bit) << 3 << seconds
                                          << QStringList{"   0", "   1", "   2", "   3", "   4",
                                                         "   5", "   6", "   7", "   8"};
    }

    void everyAxisLabelIsFixedPointWithAPoint() {
        QFETCH(int, chart);
        QFETCH(int, timeBase);
        QFETCH(QStringList, xLabels);
        QFETCH(QStringList, yLabels);
        InBothCLocales([&](const char* locale) {
            // Records the drawing calls instead of painting pixels, so the labels can be read back
            // as text.
            RecordingSurface surface(400, 300);
            TDiagram d;
            if (chart == int(Chart::Yt)) YtRecorder::ApplyLayout(d);
            if (chart == int(Chart::Xy)) XyRecorder::ApplyLayout(d);
            if (chart == int(Chart::Bit)) BitRecorder::ApplyLayout(d);
            // Without a row the pointer is null and the layout's own Xmax and grid stay.
            if (const TimeBase* row = TimeBaseRow(timeBase)) {
                d.SetXmax(row->XmaxSeconds());
                d.SetXdiv(row->GridStep);
            }
            d.SetCanvas(&surface);
            d.Paint();
            QStringList x, y;
            // The two axes are told apart by alignment alone: centred texts belong to the
            // horizontal axis, right-aligned ones to the vertical axis.
            for (const auto& c : surface.Of(RecordingSurface::Op::Text)) {
                if (c.halign == HAlign::Center) x << QString::fromStdString(c.text);
                if (c.halign == HAlign::Right) y << QString::fromStdString(c.text);
            }
            // removeLast() must not be called on an empty list. The caption is centred too and
            // drawn after the numbers, so it is the last entry.
            QVERIFY(!x.isEmpty());
            x.removeLast(); // the caption
            // Joined with | so that missing or extra blanks can be seen in the message.
            QVERIFY2(x == xLabels, qPrintable(QString(locale) + ": " + x.join('|')));
            QVERIFY2(y == yLabels, qPrintable(QString(locale) + ": " + y.join('|')));
        });
    }

    void theChartsArePixelIdenticalInBothLocales_data() {
        QTest::addColumn<int>("timeBase");
        QTest::newRow("1 Sekunde") << 0;
        QTest::newRow("10 Sekunden") << 3;
        QTest::newRow("2 Stunden") << 15;
    }

    void theChartsArePixelIdenticalInBothLocales() {
        QFETCH(int, timeBase);
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ytPage()->Timeyt->setCurrentIndex(timeBase);
        // The handler is called as well, because setCurrentIndex sends no signal when the index is
        // already the current one.
        form.ytPage()->TimeytChange(timeBase);
        form.bitPage()->timedd->setCurrentIndex(timeBase);
        form.bitPage()->timeddChange(timeBase);
        for (const auto& [page, name] : {std::pair{2, "YTDiagram"}, std::pair{3, "xydiagram"}, std::pair{4, "dddiagram"}}) {
            form.SetActivePage(AllPages[page]);
            // Lets the page just shown get its layout and size before its chart is painted.
            QApplication::processEvents();
            auto* chart = form.findChild<DiagramWidget*>(name);
            QVERIFY(chart);
            QImage pictures[2];
            int n = 0;
            InBothCLocales([&](const char*) {
                // Painted directly and not through a paint event, which might arrive only after
                // the locale has been put back. copy() makes a deep copy, so the second run cannot
                // change the first picture.
                chart->diagram().Paint();
                pictures[n++] = chart->image().copy();
            });
            // Notices when the helper gave up early for want of a German locale, which its own
            // QVERIFY2 cannot pass on as a return from this test.
            QCOMPARE(n, 2);
            QVERIFY(!pictures[0].isNull());
            QVERIFY2(pictures[0] == pictures[1], name);
        }
    }

    void theVoltagePanelsTakeTheSeparatorOfTheDesktop() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        XyPage* xy = form.xyPage();
        // The timer is stopped and its handler called once, so the panel shows exactly this one
        // reading.
        xy->xytimer->stop();
        xy->xytimerTimer();
        const QString separator = GermanDesktop() ? "," : ".";
        // One digit, the separator and two digits, such as 2,50 or 2.50. Unescaped, the point
        // would match any character and let a comma through.
        const QRegularExpression panel("^\\d" + QRegularExpression::escape(separator) + "\\d\\d$");
        QVERIFY2(panel.match(xy->StatusPanel[0]->text()).hasMatch(), qPrintable(xy->StatusPanel[0]->text()));
    }

    void theProgramWritesTheClockWithTheSeparatorOfTheDesktop() {
        FakeClock clock{1000};
        TForm1 form(clock, {});
        VectorLineList program({"PROGRAMM", " Uhr Start", " Schreibe Zeit", "ENDE."});
        VectorOutputLines output;
        Interpreter& interpreter = form.station().interpreter();
        // One step runs one line: the first PROGRAMM, the second Uhr Start at 1000 ms. After the
        // clock is set to 3500 the third writes the difference, 2500 ms, as 2.5 seconds.
        interpreter.ExecuteStep(output, program);
        interpreter.ExecuteStep(output, program);
        clock.Set(3500);
        interpreter.ExecuteStep(output, program);
        QCOMPARE(output.lines, std::vector<std::string>{GermanDesktop() ? "2,5" : "2.5"});
    }

    void theFileDialogsSpeakGerman_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("confirm");
        // The first column is the object name of the menu action, by which it is found below, not
        // its text.
        QTest::newRow("Öffnen ...") << "ffnen1" << "OpenDialog1" << QString::fromUtf8("&Öffnen");
        QTest::newRow("Speichern ...") << "Speichern1" << "SaveDialog1" << QString::fromUtf8("S&peichern");
    }

    void theFileDialogsSpeakGerman() {
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        QFETCH(QString, confirm);
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        ProgramFiles& programFiles = form.programPage()->files();
        auto* files = dialog == "OpenDialog1" ? programFiles.OpenDialog1() : programFiles.SaveDialog1();
        QCOMPARE(files->objectName(), dialog);
        // A native dialog has no Qt widgets, so neither its buttons nor its label could be read.
        files->setOption(QFileDialog::DontUseNativeDialog);
        QStringList buttons;
        QString lookIn;
        // Set up before the trigger, which returns only when the modal dialog is closed. The texts
        // are copied while it is open, and reject() ends it without opening or saving a file.
        AnswerNextModal([&](QWidget* w) {
            buttons = ButtonTexts(w);
            // lookInLabel is the name of the label inside Qt's own file dialog; its text shows
            // that Qt's translation is in use.
            if (auto* label = w->findChild<QLabel*>("lookInLabel")) lookIn = label->text();
            static_cast<QDialog*>(w)->reject();
        });
        form.findChild<QAction*>(entry)->trigger();
        QVERIFY2(buttons.contains(confirm), qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains("Abbrechen"), qPrintable(buttons.join('|')));
        QCOMPARE(lookIn, QString("Suchen in:"));
    }

    // The five bytes that Windows-1252 leaves undefined among them.
    void everyByteOfAProgramSurvivesLoadingAndSavingInTheWindow() {
        std::vector<std::string> lines{"PROGRAMM"};
        // Seven lines of 32 bytes each, from 0x20 to 0xFF. Control characters below 0x20 are left
        // out, as they include the line ends.
        for (int from = 0x20; from < 0x100; from += 0x20) {
            std::string line = " Schreibe ";
            for (int b = from; b < from + 0x20; ++b) line += static_cast<char>(b);
            lines.push_back(line);
        }
        lines.push_back("ENDE.");
        const std::string bytes = ComposeProgramFile(lines);
        QTemporaryDir dir;
        const QString loaded = dir.filePath("alle.kvp"), saved = dir.filePath("gespeichert.kvp");
        {
            // The block closes the file, and so writes out its buffer, before the window loads it.
            QFile f(loaded);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes.data(), qint64(bytes.size()));
        }
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        ProgramFiles& files = form.programPage()->files();
        QVERIFY(files.LoadProgramFile(loaded).ok());
        // Row 0 is PROGRAMM and rows 1 to 3 begin at 0x20, 0x40 and 0x60, so row 4 begins at 0x80.
        const QString high = form.findChild<QListWidget*>("ListBox1")->item(4)->text();
        // " Schreibe " takes ten characters, so position 10 holds byte 0x80, the euro sign. Byte
        // 0x81 is undefined in Windows-1252 and appears as U+0081, which lets it be turned back
        // into the same byte.
        QCOMPARE(high.mid(10, 2), QString::fromUtf8("\u20AC\u0081"));
        QVERIFY(files.SaveProgramFile(saved));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compares raw bytes; the file is opened without QIODevice::Text, so line ends are
        // compared unchanged as well.
        QCOMPARE(f.readAll(), QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
};

QTEST_MAIN(GermanDesktopTest)
#include "german_desktop_test.moc"

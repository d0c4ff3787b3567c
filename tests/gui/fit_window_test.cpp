/*
 * Runs curve fits on the charts of the real main window and checks them as numbers, pixels, file
 * text, exported pictures and print. A test builds its own Window, usually records a sweep by
 * moving a fake clock and calling the page's timer handler by hand, then makes a fit either
 * through the menu and dialog or directly with MakeFit. The fit then sits in the chart's FitHost,
 * from which the diagram, the saved measurement and the printer take it. Pictures are compared
 * only after a forced repaint, and a "before" picture has to be taken before the first fit or
 * cursor.
 */
#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/charts/diagram_widget.h"
#include "app/charts/fit_host.h"
#include "app/files/measurement_files.h"
#include "app/pages/bit_page.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "app/seams/user_number_format.h"
#include "analysis/fit_text.h"
#include "app/window/main_window.h"
#include "common/cp1252.h"
#include "doubles/fake_clock.h"
#include "gui/modal_answer.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Separators are left out, so the result can be compared with a plain list of texts, but its
// positions are not those of menu->actions().
QStringList Entries(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

// The window on its fake clock with one whole sweep of the Y-t page: 10 s of the
// simulation, whose input A is a sine of 40 s between 0 and 5 V.
struct Window {
    // The order of the members matters: form is built on clock, and files, yt and fits are read
    // out of form, so each must stand below what it needs.
    FakeClock clock{5000};
    TForm1 form;
    MeasurementFiles& files = *form.measurementFiles();
    YtPage* yt = form.ytPage();
    // findChild gives null when the diagram has no FitHost. The first test checks this pointer;
    // the others use it straight away.
    FitHost* fits = yt->YTDiagram->findChild<FitHost*>();
    Window() : form(clock, {}) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PageControl1->setCurrentIndex(2);
        QCoreApplication::processEvents();
    }
    // Ticks by hand until the page stops its own timer at the end of the sweep. A step is 20 ms,
    // so 10 s take about 500 ticks and samples lie 0.02 s apart, which the cursor test relies on.
    // The event loop does not run in between.
    void Record() {
        yt->ytswitch->setStateOn(true);
        while (yt->yttimer->isActive()) {
            clock.Advance(20);
            yt->yttimerTimer();
        }
    }
    // Invalidate comes first so that the diagram is drawn anew, and repaint() paints at once where
    // update() would only queue it. The image returned therefore shows the present fits and
    // cursors.
    QImage Repainted() {
        yt->YTDiagram->diagram().Invalidate();
        yt->YTDiagram->repaint();
        return yt->YTDiagram->image();
    }
};

// Counts exact matches only: a pixel blended with the background at the edge of a line is not
// counted, so limits on the result must stay well below the full length of a curve.
int PixelsOf(const QImage& image, QColor color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    return n;
}

// Turns a number written with a point into the user's notation: "2.5" becomes "2,5" where the
// separator is a comma. Needed for what is typed into the dialog as well as for what is expected
// in the file.
QString Decimal(const char* plain) {
    QString s = QString::fromUtf8(plain);
    return s.replace('.', QChar(UserNumberFormat().decimalSeparator));
}

} // namespace

class FitWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theChartMenusOfferTheFitsAfterTheChartTools() {
        Window w;
        QVERIFY(w.fits);
        const QStringList yt = Entries(w.yt->PopupMenu2);
        // mid() runs to the end of the menu, so an extra entry after the fits fails too. Were the
        // entry before them missing, indexOf would give -1 and the whole menu would be compared,
        // which also fails.
        QCOMPARE(yt.mid(yt.indexOf("Vergleich l\u00f6schen") + 1),
                 (QStringList{"Anpassung ...", "Anpassung l\u00f6schen", "Steigung", "Fl\u00e4che"}));
        const QStringList xy = Entries(w.form.xyPage()->xymenu);
        QCOMPARE(xy.mid(xy.indexOf("Vergleich l\u00f6schen") + 1),
                 (QStringList{"Anpassung ...", "Anpassung l\u00f6schen", "Steigung", "Fl\u00e4che"}));
        // The bit page's chart offers no fits, so no FitHost may hang anywhere below that page.
        QVERIFY(!w.form.bitPage()->findChild<FitHost*>());
    }

    void aFitFromTheDialogIsDrawnWithItsReadoutSavedReopenedAndExported() {
        QTemporaryDir dir;
        Window w;
        w.Record();
        // Taken before any fit, as the reference for the colour count and for the picture after
        // clearing.
        const QImage before = w.Repainted();

        w.fits->fit->trigger();
        auto* dialog = w.fits->Dialog();
        QVERIFY(dialog);
        auto* model = dialog->findChild<QComboBox*>("AnpassungModell");
        // The model is looked up by the enum value stored with the entry, so the order and wording
        // of the list may change.
        model->setCurrentIndex(model->findData(static_cast<int>(FitModelKind::Sinus)));
        QCOMPARE(dialog->findChild<QComboBox*>("AnpassungKanal")->currentText(), QString("A-Eingang"));
        // The 10 s sweep holds only a quarter of the 40 s period, too little to tell offset and
        // amplitude apart well. C is therefore held at 2.5, the middle between 0 and 5 V.
        dialog->findChild<QCheckBox*>("Fest_C")->setChecked(true);
        dialog->findChild<QLineEdit*>("Wert_C")->setText(Decimal("2.5"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!w.fits->Dialog());

        QCOMPARE(w.fits->Fits().All().size(), size_t{1});
        // Refers into the host's list of fits, so it may be read only until clearFits empties that
        // list further down.
        const FitResult& fit = w.fits->Fits().All()[0].Result;
        // Parameter 1 is the frequency: a period of 40 s gives 1/40 = 0.025 Hz. The tolerance of
        // 0.0005 lets periods from about 39.2 to 40.8 s pass.
        QVERIFY2(std::fabs(fit.Parameters[1].Value - 0.025) < 0.0005, qPrintable(QString::number(fit.Parameters[1].Value)));
        QVERIFY(std::fabs(fit.Parameters[0].Value - 2.49) < 0.05);
        QVERIFY(fit.Parameters[3].Fixed);
        QVERIFY(fit.R2 > 0.99);

        const QImage shown = w.Repainted();
        const QColor color = QColor::fromRgb(RedOf(w.fits->Fits().All()[0].Color), GreenOf(w.fits->Fits().All()[0].Color),
                                             BlueOf(w.fits->Fits().All()[0].Color));
        // The fit's colour must not occur in the chart beforehand, otherwise the count in the next
        // line would prove nothing about the curve.
        QCOMPARE(PixelsOf(before, color), 0);
        QVERIFY(PixelsOf(shown, color) > 300); // the curve across the plot and the readout's text
        // With the variable set, the picture is also kept for looking at; the outcome of the test
        // does not depend on it.
        if (const QByteArray shot = qgetenv("KELVARA_FIT_SHOT"); !shot.isEmpty()) shown.save(QString::fromLocal8Bit(shot));

        const QString path = dir.filePath("sinus.csv");
        QVERIFY(w.files.SaveMeasurement(RecorderKind::Yt, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QString("# Anpassung: sinus; Kanal A; von 0 bis ")), qPrintable(text.left(600)));
        // The fixed mark has to be in the file along with the value, written with the user's
        // decimal separator.
        QVERIFY(text.contains(QString::fromUtf8("C = %1 (fest)").arg(Decimal("2.5"))));

        // A second window, which has recorded nothing, so its chart and its fit can only come from
        // the file.
        Window opened;
        QVERIFY(opened.files.OpenMeasurement(path));
        QCOMPARE(opened.fits->Fits().All().size(), size_t{1});
        const FitResult& again = opened.fits->Fits().All()[0].Result;
        for (size_t j = 0; j < 4; ++j) QCOMPARE(again.Parameters[j].Value, fit.Parameters[j].Value);
        QCOMPARE(again.Points, fit.Points);
        // Holds pixel for pixel, so the colour and readout of the fit must survive the file too,
        // and both windows must give the diagram the same size.
        QCOMPARE(opened.Repainted(), shown);

        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The exporting process gets no platform from the test's environment and has to manage
        // with what it chooses itself.
        env.remove("QT_QPA_PLATFORM");
        app.setProcessEnvironment(env);
        // The export must have the size of the widget, since pictures of different sizes never
        // compare equal.
        const QString size = QString("%1x%2").arg(w.yt->YTDiagram->width()).arg(w.yt->YTDiagram->height());
        app.start(KELVARA_APP, {"--export-png", path, dir.filePath("sinus.png"), "--size", size});
        QVERIFY(app.waitForFinished(30000));
        QVERIFY2(app.exitCode() == 0, app.readAllStandardError().constData());
        // A loaded PNG may have another pixel format, and QImage treats different formats as
        // unequal, hence the conversion.
        QCOMPARE(QImage(dir.filePath("sinus.png")).convertToFormat(shown.format()), shown);

        // "Anpassung löschen", and a new recording, leave the chart as it was.
        w.fits->clearFits->trigger();
        QVERIFY(w.fits->Fits().Empty());
        QCOMPARE(w.Repainted(), before);
        QVERIFY(opened.fits->MakeFit('A', FitModelKind::Parabel, {}));
        opened.yt->ytswitch->setStateOn(true);
        // No clock step lies between: turning the switch on is enough to drop the fits, before the
        // first new sample.
        QVERIFY(opened.fits->Fits().Empty());
    }

    void thePrintedChartCarriesTheFit() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        QTemporaryDir dir;
        Window w;
        w.Record();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The page as pixels, and how many of them are near the fit's colour.
        const auto printed = [&](const QString& name, TColor c) {
            // Gives -1 when printing or the conversion fails, otherwise the number of near pixels.
            // At 50 dpi an A4 page is only about 413 by 585 pixels.
            printer.setOutputFileName(dir.filePath(name + ".pdf"));
            if (!w.files.PrintChart(RecorderKind::Yt, printer)) return -1;
            QProcess run;
            // -singlefile makes pdftoppm write exactly name.png, without a page number, which is
            // the name loaded below.
            run.start(pdftoppm, {"-r", "50", "-png", "-singlefile", dir.filePath(name + ".pdf"), dir.filePath(name)});
            if (!run.waitForFinished(20000)) return -1;
            const QImage page(dir.filePath(name + ".png"));
            int near = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor p = page.pixelColor(x, y);
                    // The comparison binds weaker than +, so the three differences are summed
                    // first and near grows by 0 or 1. Differences of 20, 20 and 19 give 59 and
                    // count; 60 does not. The margin takes in pixels softened by the conversion.
                    near += std::abs(p.red() - RedOf(c)) + std::abs(p.green() - GreenOf(c)) +
                                std::abs(p.blue() - BlueOf(c)) < 60;
                }
            return near;
        };
        QVERIFY(w.fits->MakeFit('A', FitModelKind::Parabel, {}));
        // Copied before ClearFits, because the second print is searched for the same colour when
        // the fit is gone.
        const TColor c = w.fits->Fits().All()[0].Color;
        const int with = printed("mit", c);
        w.fits->ClearFits();
        const int without = printed("ohne", c);
        // A failed second print would give -1, and any 100 pixels would then pass, so it is
        // checked. A failed first print needs no check: -1 is never above without + 100.
        QVERIFY2(without >= 0 && with > without + 100, qPrintable(QString("%1 %2").arg(with).arg(without)));
    }

    void theFitTakesTheSamplesBetweenTheCursors() {
        Window w;
        w.Record();
        w.yt->PopupMenu2->findChild<QAction*>("CursorItem")->trigger();
        Sweep& sweep = *w.yt->SweepOf();
        sweep.Cursors.Set(0, 2.0);
        sweep.Cursors.Set(1, 4.0);
        QVERIFY(w.fits->MakeFit('A', FitModelKind::Gerade, {}));
        const FitResult& fit = w.fits->Fits().All()[0].Result;
        // With 0.02 s between samples, the first one inside lies less than 0.02 s after the cursor
        // at 2.0, and the last one equally close before 4.0; 0.03 leaves room for rounding.
        QVERIFY(fit.From >= 2.0 && fit.From < 2.03);
        QVERIFY(fit.To <= 4.0 && fit.To > 3.97);
        // 2 s at 0.02 s are 100 intervals, hence 101 samples if both cursors hit one and 99 or 100
        // if rounding leaves an end out.
        QVERIFY(fit.Points >= 99 && fit.Points <= 101);
        // The second channel takes its own place; the first stays.
        w.yt->ytchannel->setCurrentIndex(2);
        QVERIFY(w.fits->MakeFit('B', FitModelKind::Gerade, {}));
        QCOMPARE(w.fits->Fits().All().size(), size_t{2});
        QVERIFY(w.fits->Fits().All()[0].Color != w.fits->Fits().All()[1].Color);
    }

    void aFitThatCannotBeMadeSaysWhyAndDrawsNothing() {
        Window w;
        w.Record();
        const QImage before = w.Repainted();
        w.yt->PopupMenu2->findChild<QAction*>("CursorItem")->trigger();
        w.yt->SweepOf()->Cursors.Set(0, 20.0); // beyond the sweep
        w.yt->SweepOf()->Cursors.Set(1, 30.0);
        const Status none = w.fits->MakeFit('A', FitModelKind::Aufladung, {});
        QVERIFY(!none);
        // The sweep ends at 10 s, so no sample lies between 20 and 30 s. Aufladung has 3 free
        // parameters and the fit asks for one sample more than that.
        QCOMPARE(QString::fromStdString(none.message()),
                 QString::fromUtf8("zu wenige Messpunkte: 0 für 3 freie Parameter, nötig sind 4"));
        QVERIFY(w.fits->Fits().Empty());

        // Through the dialog the reason comes in a message box.
        w.fits->fit->trigger();
        QString told;
        // Must be set up before the click, as the box is modal and needs its answer while it is
        // open. The text is read before close().
        AnswerNextModal([&told](QWidget* m) {
            if (auto* box = qobject_cast<QMessageBox*>(m)) told = box->text();
            m->close();
        });
        w.fits->Dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY2(told.startsWith("Keine Anpassung: zu wenige Messpunkte"), qPrintable(told));
        // A failed fit leaves the dialog open for another choice, so the test has to reject it
        // itself.
        QVERIFY(w.fits->Dialog());
        w.fits->Dialog()->reject();
        QTRY_VERIFY(!w.fits->Dialog());
        // Triggering the entry a second time turns the cursors off again; before was taken without
        // them.
        w.yt->PopupMenu2->findChild<QAction*>("CursorItem")->trigger();
        QCOMPARE(w.Repainted(), before);
    }

    void aLineThroughTheXyTraceReadsInVoltsOverVolts() {
        Window w;
        w.form.PageControl1->setCurrentIndex(3);
        XyPage* xy = w.form.xyPage();
        xy->xyswitch->setStateOn(true);
        // 200 steps of 100 ms are 20 s, half a period of input A, so the trace covers a good range
        // of voltages.
        for (int i = 0; i < 200; ++i) {
            w.clock.Advance(100);
            xy->xytimerTimer();
        }
        FitHost* fits = xy->xydiagram->findChild<FitHost*>();
        QVERIFY(fits);
        fits->fit->trigger();
        QVERIFY(fits->Dialog());
        auto* channel = fits->Dialog()->findChild<QComboBox*>("AnpassungKanal");
        QCOMPARE(channel->count(), 1);
        QCOMPARE(channel->currentText(), QString::fromUtf8("U2 über U1"));
        if (const QByteArray shot = qgetenv("KELVARA_FIT_DIALOG_SHOT"); !shot.isEmpty())
            fits->Dialog()->grab().save(QString::fromLocal8Bit(shot));
        fits->Dialog()->reject();
        QTRY_VERIFY(!fits->Dialog());
        QVERIFY(fits->MakeFit('B', FitModelKind::Gerade, {}));
        // Without cursors the fit takes every recorded point of the trace.
        QCOMPARE(fits->Fits().All()[0].Result.Points, xy->recorder().XyCount);
        const QString readout = QString::fromStdString(
            FitReadout(fits->Fits().All()[0].Result, {"V", "V"}, UserNumberFormat()));
        QVERIFY2(readout.contains(" V/V; b = "), qPrintable(readout));
        xy->xydiagram->diagram().Invalidate();
        xy->xydiagram->repaint();
        const TColor c = fits->Fits().All()[0].Color;
        QVERIFY(PixelsOf(xy->xydiagram->image(), QColor::fromRgb(RedOf(c), GreenOf(c), BlueOf(c))) > 100);
        if (const QByteArray shot = qgetenv("KELVARA_FIT_XY_SHOT"); !shot.isEmpty())
            xy->xydiagram->image().save(QString::fromLocal8Bit(shot));
    }

    void slopeAndAreaJoinTheCursorReadout() {
        Window w;
        w.Record();
        w.yt->PopupMenu2->findChild<QAction*>("CursorItem")->trigger();
        Sweep& sweep = *w.yt->SweepOf();
        sweep.Cursors.Set(0, 1.0);
        sweep.Cursors.Set(1, 3.0);
        // MoreReadout may be unset, so it is tested before it is called.
        QVERIFY(!sweep.MoreReadout || sweep.MoreReadout().empty()); // not chosen: as before
        w.fits->slope->setChecked(true);
        w.fits->area->setChecked(true);
        const std::vector<std::string> lines = sweep.MoreReadout();
        QCOMPARE(lines.size(), size_t{4}); // A and B, each slope and area
        QVERIFY2(lines[0].rfind("A: Steigung = ", 0) == 0, lines[0].c_str());
        // Compares the last four characters. The length is checked first, because size() - 4 is
        // unsigned and would wrap round on a shorter text.
        QVERIFY(lines[0].size() > 4 && lines[0].compare(lines[0].size() - 4, 4, " V/s") == 0);
        // These lines are Windows-1252 bytes, not UTF-8: E4 is ä and B7 the middle dot. The
        // literal is split after \xE4 because the c of "che" would otherwise be read as another
        // hex digit.
        QVERIFY2(lines[1].rfind("A: Fl\xE4" "che = ", 0) == 0 && lines[1].find(" V\xB7s") != std::string::npos,
                 lines[1].c_str());
        QVERIFY(w.fits->MakeFit('A', FitModelKind::Parabel, {}));
        if (const QByteArray shot = qgetenv("KELVARA_FIT_READOUT_SHOT"); !shot.isEmpty())
            w.Repainted().save(QString::fromLocal8Bit(shot));
    }
};

// The test class is declared in a .cpp file, so the output of moc has to be included here at the
// end.
QTEST_MAIN(FitWindowTest)
#include "fit_window_test.moc"

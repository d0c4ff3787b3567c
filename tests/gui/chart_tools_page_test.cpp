/*
 * Plays menu choices, mouse, wheel, keys and dialog input against the chart tools, and reads the
 * outcome from the recorder, the axes and the picture. The Y-t tests for cursors, zoom, scrolling
 * and readout first record a short simulated sweep on a fake clock and stop it, as the view can be
 * changed only on a stopped chart. Mouse positions are worked out from the diagram's own
 * data-to-pixel mapping or plot area, so they hold at other chart sizes. The trigger dialog blocks
 * its caller, so its answer is queued before the menu entry opens it.
 */
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <QtTest>

#include "app/pages/bit_page.h"
#include "app/charts/chart_tools_host.h"
#include "app/charts/diagram_widget.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "gui/page_alone.h"
#include "widgets/rx_switch.h"
#include "widgets/text.h"

// The chart tools as the pages host them: the menu entries, the mouse and keys over the
// chart, and the trigger dialog.

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Each separator empties the list, so only the last group is left; a menu without separators gives
// all its texts.
QStringList TextsAfterLastSeparator(const QMenu& menu) {
    QStringList texts;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) texts.clear();
        else texts << a->text();
    }
    return texts;
}

struct YtAlone : PageAlone<YtPage> {
    YtAlone() : PageAlone(5000) {}
    // One sweep of 1 s on the simulated inputs, ended by hand.
    void Sweep() {
        // The first entry is the one-second axis that the tests' positions and limits count on.
        page->Timeyt->setCurrentIndex(0);
        page->TimeytChange(0);
        page->ytswitch->setStateOn(true);
        // 60 ticks of 20 ms cover 1.2 s, more than the axis holds, and the loop ends early once
        // the sweep has stopped its timer.
        for (int i = 0; i < 60 && page->yttimer->isActive(); ++i) {
            clock.Advance(20);
            page->yttimerTimer();
        }
        page->ytswitch->setStateOn(false);
    }
    // Looks the entry up by object name, so a test does not depend on the German caption.
    QAction* Entry(const char* name) { return page->PopupMenu2->findChild<QAction*>(name); }
    TDiagram& Chart() { return page->YTDiagram->diagram(); }
    // The chart's picture once it has been painted; a null image if it never was.
    QImage Picture() {
        if (!QTest::qWaitFor([this] { return !Chart().NeedsPaint(); })) return {};
        return page->YTDiagram->image();
    }
};

// Answers the trigger dialog from inside its own event loop once it is open.
void AnswerDialog(ChartToolsHost* host, std::function<void(QWidget*)> answer, int triesLeft = 500) {
    // With host as the context the call is dropped if host is destroyed first. 500 further tries,
    // 10 ms apart, give the dialog about five seconds to open; the answer is moved on from try to
    // try, which is why the lambda is mutable.
    QTimer::singleShot(10, host, [host, answer = std::move(answer), triesLeft]() mutable {
        if (QWidget* dialog = host->TriggerDialog()) {
            // A failed QVERIFY or QCOMPARE in the answer returns only from the answer, so the
            // dialog may still be open afterwards.
            answer(dialog);
            if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject(); // a failed check must not hang
        } else if (triesLeft > 0) {
            AnswerDialog(host, std::move(answer), triesLeft - 1);
        }
    });
}

} // namespace

class ChartToolsPageTest : public QObject {
    Q_OBJECT
private slots:
    void theEntriesFollowTheOriginalOnesAfterASeparator() {
        PageAlone<YtPage> yt;
        // The fits of the Y-t and X-Y charts come last.
        const QStringList fits{"Anpassung ...", FromCp1252("Anpassung l\xF6schen"), "Steigung", FromCp1252("Fl\xE4" "che")};
        // The literals are split after some escapes because a hex escape takes every hex digit
        // that follows: without the split the c of "che" would become part of \xE4.
        QCOMPARE(TextsAfterLastSeparator(*yt.page->PopupMenu2),
                 (QStringList{"Cursor", FromCp1252("Ansicht zur\xFC" "cksetzen"), FromCp1252("Ausl\xF6sung ..."),
                              "Vergleichen", FromCp1252("Vergleich l\xF6schen")} +
                  fits));
        QCOMPARE(yt.page->PopupMenu2->actions()[0]->text(), QString("Kopieren"));
        PageAlone<BitPage> bit;
        // The digital chart offers neither comparison nor fits, and the X-Y chart below has no
        // trigger entry.
        QCOMPARE(TextsAfterLastSeparator(*bit.page->ddmenu),
                 (QStringList{"Cursor", FromCp1252("Ansicht zur\xFC" "cksetzen"), FromCp1252("Ausl\xF6sung ...")}));
        PageAlone<XyPage> xy;
        QCOMPARE(TextsAfterLastSeparator(*xy.page->xymenu),
                 (QStringList{"Cursor", FromCp1252("Ansicht zur\xFC" "cksetzen"), "Vergleichen",
                              FromCp1252("Vergleich l\xF6schen")} +
                  fits));
    }

    void cursorsAreDrawnDraggedAndMovedByKeys() {
        YtAlone w;
        w.Sweep();
        // The picture without cursors is kept for the end of the test, where switching them off
        // must give exactly this picture again.
        const QImage plain = w.Picture();
        w.Entry("CursorItem")->trigger();
        QVERIFY(w.page->recorder().Cursors.Shown());
        const QImage withCursors = w.Picture();
        QVERIFY(withCursors != plain);
        const double before = w.page->recorder().Cursors.At(1);

        // Drag the second cursor to a tenth of the time axis.
        DiagramWidget* chart = w.page->YTDiagram;
        const int y = w.Chart().PlotTop + w.Chart().PlotHeight / 2;
        // The press has to land on the cursor's own pixel column to take hold of it.
        const int from = w.Chart().DataToPixelX(before);
        const int to = w.Chart().DataToPixelX(0.1);
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(chart, QPoint(to, y));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(to, y));
        // The mouse moves in whole pixels, so the time reached is checked only to within 0.01 s.
        QVERIFY(std::abs(w.page->recorder().Cursors.At(1) - 0.1) < 0.01);

        // Right moves it by one sample of 20 ms, Shift+Left by ten back.
        chart->setFocus();
        // The keys step on from where the drag left the cursor, so that place is read back instead
        // of assuming 0.1.
        const double at = w.page->recorder().Cursors.At(1);
        QTest::keyClick(chart, Qt::Key_Right);
        QVERIFY(std::abs(w.page->recorder().Cursors.At(1) - (at + 0.02)) < 1e-9);
        QTest::keyClick(chart, Qt::Key_Left, Qt::ShiftModifier);
        // One sample forward and ten back make 0.02 - 0.20 = -0.18 s from the start.
        QVERIFY(std::abs(w.page->recorder().Cursors.At(1) - (at - 0.18)) < 1e-9);

        w.Entry("CursorItem")->trigger();
        QCOMPARE(w.Picture(), plain);
    }

    void theWheelZoomsAStoppedRecordingAndTheMenuResetsIt() {
        YtAlone w;
        w.Sweep();
        DiagramWidget* chart = w.page->YTDiagram;
        const QPoint middle(w.Chart().DataToPixelX(0.5), w.Chart().PlotTop + 10);
        // An angle delta of 120 is one notch of a common mouse wheel, turned away from the user.
        QWheelEvent in(middle, chart->mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase,
                       false);
        QApplication::sendEvent(chart, &in);
        QVERIFY(w.Chart().Xmax() - w.Chart().Xmin() < 1);
        // The zoom keeps the time under the mouse in place: with the mouse at 0.5 s, the middle of
        // the axis stays there.
        QVERIFY(std::abs((w.Chart().Xmin() + w.Chart().Xmax()) / 2 - 0.5) < 0.02);
        w.Entry("AnsichtZuruecksetzenItem")->trigger();
        QCOMPARE(w.Chart().Xmin(), 0.0);
        QCOMPARE(w.Chart().Xmax(), 1.0);

        // While a sweep runs the wheel does nothing.
        w.page->ytswitch->setStateOn(true);
        QWheelEvent again(middle, chart->mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &again);
        QCOMPARE(w.Chart().Xmax(), 1.0);
        w.page->ytswitch->setStateOn(false);
    }

    void aDragScrollsAStoppedChart() {
        YtAlone w;
        w.Sweep();
        DiagramWidget* chart = w.page->YTDiagram;
        const int y = w.Chart().PlotTop + 20;
        const int x = w.Chart().PlotLeft + w.Chart().PlotWidth / 2;
        // The cursors are off in this test, so the press takes hold of the view and not of a
        // cursor.
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(x, y));
        // Pulling the chart right by a tenth of its width brings in earlier times: 0 to 1 becomes
        // about -0.1 to 0.9. The mouse keeps its height, so the voltage axis stays as it was.
        QTest::mouseMove(chart, QPoint(x + w.Chart().PlotWidth / 10, y));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(x + w.Chart().PlotWidth / 10, y));
        QVERIFY(std::abs(w.Chart().Xmin() + 0.1) < 0.01); // a tenth of the second earlier
        QVERIFY(std::abs(w.Chart().Xmax() - 0.9) < 0.01);
        QCOMPARE(w.Chart().Ymax(), 5.0);
    }

    void theXyReadoutFollowsTheMouse() {
        PageAlone<XyPage> w(5000);
        XyRecorder& rec = w.page->recorder();
        const uint8_t a[] = {51, 153}, b[] = {51, 204};
        // 51 counts make one volt, so the two points lie at (1 V, 1 V) and (3 V, 4 V).
        for (int i = 0; i < 2; ++i) rec.XyPoints[static_cast<size_t>(i)] = {a[i], b[i], 0, 0};
        rec.XyCount = 2;
        w.page->xymenu->findChild<QAction*>("CursorItem")->trigger();
        TDiagram& chart = w.page->xydiagram->diagram();
        QTRY_VERIFY(!chart.NeedsPaint());
        QTest::mouseMove(w.page->xydiagram, QPoint(chart.DataToPixelX(2.9), chart.DataToPixelY(3.9)));
        // (2.9, 3.9) is nearest to the second point; (1.2, 0.8) below is nearest to the first.
        QTRY_COMPARE(rec.PointIndex, 1);
        QTest::mouseMove(w.page->xydiagram, QPoint(chart.DataToPixelX(1.2), chart.DataToPixelY(0.8)));
        QTRY_COMPARE(rec.PointIndex, 0);
    }

    // A drag that starts on the readout moves the box, not the view; it stays where it
    // was put and no cursor moves.
    void aDragOnTheReadoutMovesIt() {
        YtAlone w;
        w.Sweep();
        w.Entry("CursorItem")->trigger();
        // The image itself is not needed here: waiting for it makes sure that the readout has been
        // painted before its rectangle is read.
        QVERIFY(!w.Picture().isNull());
        auto& rec = w.page->recorder();
        const ReadoutBox::Rect before = rec.Readout.Drawn();
        // An empty rectangle would put the grab point on no box at all.
        QVERIFY(before.right > before.left);
        const double c0 = rec.Cursors.At(0), c1 = rec.Cursors.At(1);
        DiagramWidget* chart = w.page->YTDiagram;
        const QPoint grab((before.left + before.right) / 2, (before.top + before.bottom) / 2);
        const QPoint to = grab + QPoint(-20, -15);
        QTest::mousePress(chart, Qt::LeftButton, {}, grab);
        QTest::mouseMove(chart, to);
        QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
        QVERIFY(!w.Picture().isNull());
        QVERIFY(rec.Readout.Moved());
        // Box and mouse both move in pixels, so the shift must be exact.
        QCOMPARE(rec.Readout.Drawn().left, before.left - 20);
        QCOMPARE(rec.Readout.Drawn().top, before.top - 15);
        QCOMPARE(rec.Cursors.At(0), c0);
        QCOMPARE(rec.Cursors.At(1), c1);
        QVERIFY(!rec.View.Zoomed());
    }

    void theTriggerDialogSetsTheConditionAndRefusesAVoltageOutOfRange() {
        YtAlone w;
        bool okWasOffForTooHigh = false;
        auto* host = w.page->YTDiagram->findChild<ChartToolsHost*>();
        QVERIFY(host);
        // Must come before the trigger() below, which returns only when the dialog has closed.
        // That also keeps the locals captured by reference alive while the answer runs.
        AnswerDialog(host, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("AusloesungDialog"));
            const auto radios = dialog->findChildren<QRadioButton*>();
            QCOMPARE(radios.size(), 6);
            // Tab walks the dialog in reading order: each box after the choice it serves.
            QList<QWidget*> walked;
            // This w is a widget and hides the YtAlone outside. The focus chain is a ring that
            // also holds other widgets, so the walk is limited to 40 steps and keeps just the six
            // radio buttons and three boxes.
            QWidget* w = radios[0];
            for (int i = 0; i < 40 && walked.size() < 9; ++i, w = w->nextInFocusChain())
                if (radios.contains(static_cast<QRadioButton*>(w)) || w->objectName() == "Spannung" ||
                    w->objectName() == "Eingang" || w->objectName() == "Vorlauf")
                    if (!walked.contains(w)) walked << w;
            QCOMPARE(walked, (QList<QWidget*>{radios[0], radios[1], radios[2], dialog->findChild<QLineEdit*>("Spannung"),
                                              radios[3], radios[4], radios[5], dialog->findChild<QSpinBox*>("Eingang"),
                                              dialog->findChild<QSpinBox*>("Vorlauf")}));
            QVERIFY(radios[0]->isChecked()); // "Sofort"
            radios[1]->setChecked(true);    // "A-Eingang steigt über"
            auto* volts = dialog->findChild<QLineEdit*>("Spannung");
            QAbstractButton* ok = nullptr;
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                if (b->text() == "OK") ok = b;
            QVERIFY(ok);
            // 7.5 V lies above the 5 V range: OK must go off while the dialog stays open, and come
            // back with 2,5.
            volts->setText("7,5");
            okWasOffForTooHigh = !ok->isEnabled();
            volts->setText("2,5");
            dialog->findChild<QSpinBox*>("Vorlauf")->setValue(20);
            ok->click();
        });
        w.Entry("AusloesungItem")->trigger();
        // Also fails if the answer never ran or gave up before it reached the voltage.
        QVERIFY(okWasOffForTooHigh);
        const Trigger& t = w.page->recorder().trigger;
        QCOMPARE(int(t.kind), int(Trigger::Kind::Rises));
        QCOMPARE(t.input, 1);
        QCOMPARE(t.volts, 2.5);
        QCOMPARE(t.pretriggerPercent, 20);

        // Armed: the chart says so and nothing is kept until the condition is met.
        w.page->Timeyt->setCurrentIndex(0);
        w.page->TimeytChange(0);
        w.page->ytswitch->setStateOn(true);
        QVERIFY(w.page->recorder().Armed());
        // Time zero is the moment of the trigger, and 20 percent of the one-second axis lies
        // before it.
        QCOMPARE(w.Chart().Xmin(), -0.2);
        w.page->ytswitch->setStateOn(false);
        QCOMPARE(w.page->recorder().Count, 0);
    }
};

QTEST_MAIN(ChartToolsPageTest)
#include "chart_tools_page_test.moc"

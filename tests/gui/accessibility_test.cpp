// What a screen reader learns of the custom controls, asked the way it asks: through
// the accessible interface Qt finds for each control.
#include <QAccessible>
#include <QTabWidget>
#include <QtTest>

#include "app/charts/analog_meter.h"
#include "app/pages/app_font.h"
#include "app/pages/bit_page.h"
#include "app/charts/diagram_widget.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "doubles/fake_clock.h"
#include "gui/io_fixtures.h"
#include "gui/page_alone.h"
#include "hardware/hardware_kind.h"
#include "widgets/am_adv_led.h"
#include "widgets/counter.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;

namespace {

// Stops the whole run through qFatal when Qt has no interface for the control, so callers may use
// the result unchecked. The pointer belongs to Qt's accessibility cache and must not be deleted.
QAccessibleInterface* Face(QObject* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) qFatal("no accessible interface for %s", qPrintable(control->objectName()));
    return face;
}

// Asks the interface afresh on each call, so two calls around a click or a poll show whether the
// name followed the change.
QString NameOf(QObject* control) { return Face(control)->text(QAccessible::Name); }

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the rows
// for the slot of the same name. The tests build their own page or window, so no state carries
// over from one to the next.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetApplicationFont(); }

    // Output switch 3 turned on by a click, then one poll at a count of 171 on input A
    // (171 = 1010 1011: inputs 5 and 0 lit, 4 dark).
    void theInputOutputPagesControlsReadTheirNameAndStateAsTheyChange_data() {
        // Column names and types must match the QFETCH lines of the test below, or the fetch fails
        // at run time.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("value");
        // Object names of switches count from one and outputs from zero: RxSwitch4 is output 3.
        // The rows for switch 7 and lamp 4 expect no change, which shows that only the controls
        // concerned react.
        QTest::newRow("switch 3") << "RxSwitch4" << int(QAccessible::CheckBox) << "Ausgang 3, aus" << "Ausgang 3, an" << "an";
        QTest::newRow("switch 7") << "RxSwitch8" << int(QAccessible::CheckBox) << "Ausgang 7, aus" << "Ausgang 7, aus" << "aus";
        // Lamps are numbered against the inputs: the input is 9 minus the number in the name, so
        // AMAdvLed4 is input 5 and AMAdvLed9 is input 0.
        QTest::newRow("lamp 5") << "AMAdvLed4" << int(QAccessible::Indicator) << "Eingang 5, aus" << "Eingang 5, an" << "an";
        QTest::newRow("lamp 4") << "AMAdvLed5" << int(QAccessible::Indicator) << "Eingang 4, aus" << "Eingang 4, aus" << "aus";
        QTest::newRow("lamp 0") << "AMAdvLed9" << int(QAccessible::Indicator) << "Eingang 0, aus" << "Eingang 0, an" << "an";
        QTest::newRow("input byte") << "Counterin" << int(QAccessible::StaticText) << "Eingangsbyte, 0" << "Eingangsbyte, 171" << "171";
        // Output 3 alone is on, so the byte is 1 << 3 = 8.
        QTest::newRow("output byte") << "Counterout" << int(QAccessible::StaticText) << "Ausgangsbyte, 0" << "Ausgangsbyte, 8" << "8";
        // Full scale is 5 volts at count 255: 171 * 5 / 255 = 3.353, shown as 3,35.
        QTest::newRow("meter A") << "Anal1" << int(QAccessible::Dial) << "A-Eingang, 0,00 Volt" << "A-Eingang, 3,35 Volt" << "3,35 Volt";
    }
    void theInputOutputPagesControlsReadTheirNameAndStateAsTheyChange() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, value);
        // Stays in scope to the end of the test, because the expected voltages are written with a
        // decimal comma.
        const GermanNumbers german;
        PageAlone<IoPage> io(TimeOfInput(171));
        QWidget* w = io.page->findChild<QWidget*>(control);
        QVERIFY(w);
        QCOMPARE(int(Face(w)->role()), role);
        QCOMPARE(NameOf(w), before);
        // Every row clicks this same switch, whichever control it looks at.
        QTest::mouseClick(io.page->findChild<TRxSwitch*>("RxSwitch4"), Qt::LeftButton);
        io.page->Timer1Timer();
        QCOMPARE(NameOf(w), after);
        QCOMPARE(Face(w)->text(QAccessible::Value), value);
    }

    void aSwitchIsCheckableAndItsToggleActionSwitchesTheOutput() {
        PageAlone<IoPage> io;
        auto* sw = io.page->findChild<TRxSwitch*>("RxSwitch3");
        QAccessibleInterface* face = Face(sw);
        QVERIFY(face->state().checkable);
        QVERIFY(!face->state().checked);
        QVERIFY(face->actionInterface());
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        // Goes through the accessible action instead of a mouse click; the widget, its accessible
        // state and the device's output byte must then all agree.
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(sw->StateOn());
        QVERIFY(face->state().checked);
        // RxSwitch3 is output 2, so its bit is 1 << 2 = 4; the shortcut below uses the output's
        // number too.
        QCOMPARE(io.station.device().LastOutputByte, 4);
        QCOMPARE(NameOf(sw), QString("Ausgang 2, an"));
        QCOMPARE(face->text(QAccessible::Accelerator), QString("Alt+2"));
    }

    void theMeterReadsTheZellesScaleAndTheCountAsItsValue() {
        const GermanNumbers german;
        PageAlone<IoPage> io(TimeOfInput(171));
        io.page->Timer1Timer();
        // The kind changes after the poll and the test makes no second one, so the name must
        // rescale the count already read: 171 * 2.5 / 255 = 1.676, shown as 1,68.
        io.station.ApplyFoundKind(hkZelle);
        QCOMPARE(NameOf(io.page->Anal1), QString("A-Eingang, 1,68 Volt"));
        QAccessibleValueInterface* value = Face(io.page->Anal1)->valueInterface();
        QVERIFY(value);
        // The value interface gives the raw count from 0 to 255, not the volts in the name.
        QCOMPARE(value->currentValue().toInt(), 171);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 255);
        QVERIFY(NameOf(io.page->Anal2).startsWith("B-Eingang, "));
    }

    void eachChartReadsItsRecorderAndHowManyValuesItKeeps() {
        PageAlone<YtPage> yt(5000);
        QCOMPARE(int(Face(yt.page->YTDiagram)->role()), int(QAccessible::Chart));
        QCOMPARE(NameOf(yt.page->YTDiagram), QString("TY-Schreiber, 0 Messwerte"));
        yt.page->ytswitch->setStateOn(true);
        // The bound on i ends the loop even if nothing is recorded; the comparison after it then
        // fails instead of the test hanging.
        for (int i = 0; i < 498 && yt.page->recorder().YtCount < 498; ++i) {
            yt.clock.Advance(20);
            yt.page->yttimerTimer();
        }
        QCOMPARE(yt.page->recorder().YtCount, 498);
        QCOMPARE(NameOf(yt.page->YTDiagram), QString("TY-Schreiber, 498 Messwerte"));

        PageAlone<XyPage> xy;
        QCOMPARE(NameOf(xy.page->xydiagram), QString("XY-Schreiber, 0 Messwerte"));
        PageAlone<BitPage> bit;
        QCOMPARE(NameOf(bit.page->dddiagram), QString("Bit-Schreiber, 0 Messwerte"));
        bit.page->ddswitch->setStateOn(true);
        bit.clock.Advance(20);
        bit.page->ddtimerTimer();
        QCOMPARE(bit.page->recorder().BitCount, 1);
        // One value takes the singular "Messwert", while 0 and 498 take the plural.
        QCOMPARE(NameOf(bit.page->dddiagram), QString("Bit-Schreiber, 1 Messwert"));
    }

    void theWindowsTabRowAnnouncesEveryPageCaptionAndTheOneShown() {
        FakeClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* row = qobject_cast<MultiLineTabs*>(form.centralWidget());
        QVERIFY(row);
        QAccessibleInterface* face = Face(row);
        QCOMPARE(int(face->role()), int(QAccessible::PageTabList));
        const QStringList captions{"Kelvara", "Ein-/Ausgänge", "TY-Schreiber", "XY-Schreiber", "Bit-Schreiber", "Programm"};
        // The row may have further children, but the tabs must come first, in page order, because
        // the loop uses one index for tabs and captions.
        QVERIFY(face->childCount() >= captions.size());
        // Two different pages, so the row's name and the selected state are seen to move with the
        // choice.
        for (int shown : {0, 3}) {
            form.PageControl1->setCurrentIndex(shown);
            QCOMPARE(face->text(QAccessible::Name), captions[shown]);
            for (int i = 0; i < captions.size(); ++i) {
                QAccessibleInterface* tab = face->child(i);
                QVERIFY(tab);
                QCOMPARE(int(tab->role()), int(QAccessible::PageTab));
                QCOMPARE(tab->text(QAccessible::Name), captions[i]);
                QCOMPARE(bool(tab->state().selected), i == shown);
                // Child and index must lead back to each other, and the parent must be the very
                // same interface object.
                QCOMPARE(face->indexOfChild(tab), i);
                QCOMPARE(tab->parent(), face);
                // Where the row draws the tab, so a reader's focus ring lands on it.
                QCOMPARE(tab->rect(), QRect(row->mapToGlobal(row->TabRect(i).topLeft()), row->TabRect(i).size()));
            }
        }
    }
};

// Supplies main with the application object the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

// The search in the real window: the status line, the Zelle's scales and the status
// bar's menu, against kelvara-box on a pseudo-terminal and CompuLABs on the USB stand-in.
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "app/charts/analog_meter.h"
#include "app/charts/diagram_widget.h"
#include "app/pages/run_tab.h"
#include "app/window/main_window.h"
#include "common/clock.h"
#include "integration/box_process.h"
#include "gui/search_place.h"
#include "usb_box_server.h"
#include "widgets/rx_switch.h"

#include <sys/stat.h>

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::box::UsbBoxServer;
using kelvara::test::Answerer;
using kelvara::test::BoxProcess;
using kelvara::test::SearchPlace;
using kelvara::test::SiosAndCamface;

namespace {

QStringList Entries(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    return texts;
}

// The CompuLABs on USB: the entries before the class view's, which ends the menu.
QStringList UsbEntries(QMenu* menu) {
    QStringList texts = Entries(menu);
    if (texts.value(texts.size() - 1) != "Klassenansicht ...") return {"(no class view entry)"};
    // The boxes come first, up to the separator; the menu's own entries follow it.
    const auto actions = menu->actions();
    qsizetype separator = 0;
    while (separator < actions.size() && !actions[separator]->isSeparator()) ++separator;
    if (separator == actions.size()) return {"(no separator)"};
    if (texts.value(separator + 1) != "Versuch ohne Box ...") return {"(no experiment entry)"};
    return texts.mid(0, separator);
}

// A right click on the status bar, as the user makes it.
void OpenStatusBarMenu(TForm1& form) {
    const QPoint at(20, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.StatusBar1->mapToGlobal(at));
    QApplication::sendEvent(form.StatusBar1, &event);
}

// The scale is one text with semicolons between the marks, such as "0;1;2;3;4;5" for 5 V.
QString MeterScale(TForm1& form, const char* name) {
    return QString::fromStdString(form.findChild<AnalogMeter*>(name)->Anal().Scale());
}

} // namespace

class HardwareStatusTest : public QObject {
    Q_OBJECT
private slots:
    void withoutAnyDeviceTheWindowShowsSimulationAndFiveVoltScales() {
        SearchPlace place;
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        QCOMPARE(MeterScale(form, "Anal1"), QString("0;1;2;3;4;5"));
        QCOMPARE(form.station().voltageScale().CountsPerVolt, 51.0);
        // No CompuLAB on USB: the menu holds its own entries alone, the experiment's and
        // the class view's.
        OpenStatusBarMenu(form);
        QTRY_VERIFY(form.PopupMenu3->isVisible());
        QCOMPARE(Entries(form.PopupMenu3), (QStringList{"Versuch ohne Box ...", "Klassenansicht ..."}));
        form.PopupMenu3->close();
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // A box served in a folder that others may write to could be anyone's.
    void aUsbFolderOthersMayWriteToIsNotUsedAndTheStatusLineSaysWhy() {
        SearchPlace place;
        UsbBoxServer usb(place.dir, 0, nullptr);
        QVERIFY(usb.Start());
        usb.RunInBackground();
        // Opened to everyone after the server has started and before the form searches, so a box
        // is being served but the folder's mode rules it out.
        QCOMPARE(::chmod(place.dir.c_str(), 0777), 0);
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QCOMPARE(form.StatusLine(), QString::fromUtf8("Hardware: Keine, Simulation – USB-Ordner ") +
                                        QString::fromStdString(place.dir) +
                                        QString::fromUtf8(" ist für andere beschreibbar: nicht benutzt"));
        QCOMPARE(::chmod(place.dir.c_str(), 0700), 0);
        // The refusal is not remembered: with mode 0700 a new search takes the same box.
        form.HardFindClick();
        QCOMPARE(form.StatusLine(), QString("Hardware: CompuLab USB#0"));
    }

    void aZelleOnCom1SwitchesTheScalesToTwoAndAHalfVoltsForTheRestOfTheRun() {
        SearchPlace place;
        // Held by pointer so that the test can end the box in the middle, as if unplugged.
        auto box = std::make_unique<BoxProcess>("zelle");
        QVERIFY(box->Started());
        place.SetPort(1, box->Link());
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QCOMPARE(form.StatusLine(), QString("Hardware: Zelle an Com1."));
        for (const char* meter : {"Anal1", "Anal2"}) QCOMPARE(MeterScale(form, meter), QString("0;0,5;1;1,5;2;2,5"));
        // The counts still reach 255; only their meaning changes, which at 2.5 V gives 255 / 2.5 =
        // 102 counts per volt. A count of 204 is 2 V here and 4 V on the other scale.
        QCOMPARE(form.findChild<AnalogMeter*>("Anal1")->Anal().Max(), 255);
        QCOMPARE(form.findChild<DiagramWidget*>("YTDiagram")->diagram().Ymax(), 2.5);
        auto* xy = form.findChild<DiagramWidget*>("xydiagram");
        QVERIFY(xy);
        QCOMPARE(xy->diagram().Ymax(), 2.5);
        QCOMPARE(xy->diagram().Xmax(), 2.5);
        QCOMPARE(form.station().voltageScale().CountsPerVolt, 102.0);

        box.reset(); // unplugged
        form.findChild<QPushButton*>("HardFind")->click();
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        // Losing the box does not bring back the 5 V scales: the simulation goes on with those of
        // the Zelle.
        QCOMPARE(MeterScale(form, "Anal2"), QString("0;0,5;1;1,5;2;2,5"));
        QCOMPARE(form.findChild<DiagramWidget*>("YTDiagram")->diagram().Ymax(), 2.5);
        QCOMPARE(form.station().voltageScale().CountsPerVolt, 102.0);
    }

    void searchingAfterIgnoringTheHardwareFindsItAgainAndSendsItTheSwitches() {
        SearchPlace place;
        BoxProcess box("sios");
        QVERIFY(box.Started());
        SearchPlace::SetPort(2, box.Link());
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QCOMPARE(form.StatusLine(), QString("Hardware: SIOS an Com2."));
        QVERIFY(!box.LinesUntil("outputs 0").empty());

        form.findChild<QPushButton*>("NoHard")->click();
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        // Switch 4 is bit 3 of the output byte, 1 << 3 = 8, the value the box must receive below.
        form.findChild<TRxSwitch*>("RxSwitch4")->setStateOn(true); // only remembered: no box
        form.findChild<QPushButton*>("HardFind")->click();
        QCOMPARE(form.StatusLine(), QString("Hardware: SIOS an Com2."));
        // Taken with all outputs off, then given the byte of the switches.
        const auto lines = box.LinesUntil("outputs 8");
        QVERIFY(!lines.empty());
        // The "outputs 0" has to be among the lines up to "outputs 8", which shows that the
        // outputs were cleared before the box got the switches.
        QVERIFY(std::find(lines.begin(), lines.end(), "outputs 0") != lines.end());
        QCOMPARE(form.station().device().GetDigitalOutputs(), 8);
    }

    void withCtrlHeldTheSearchAsksAndNoPassesABoxOver() {
        SearchPlace place;
        SiosAndCamface boxes;
        QVERIFY(boxes.Started());
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.StatusLine(), QString("Hardware: SIOS an Com1."));

        // Made before the click, because the search asks in message boxes that block until
        // answered. The No makes it go on from COM1 to COM2, the Yes ends it there.
        Answerer answers({QMessageBox::No, QMessageBox::Yes});
        // Ctrl is held across the click, as the whole search runs inside click().
        QTest::keyPress(&form, Qt::Key_Control, Qt::ControlModifier);
        form.findChild<QPushButton*>("HardFind")->click();
        QTest::keyRelease(&form, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(answers.asked, (QStringList{"SIOS an COM1: Übernehmen?", "CAMFACE an COM2: Übernehmen?"}));
        QCOMPARE(form.StatusLine(), QString("Hardware: Camface an Com2."));
        QCOMPARE(form.station().device().ActiveComPort(), 2);
    }

    void usbBoxesOneAndThreeAreListedAndOneIsChosenFromTheMenu() {
        SearchPlace place;
        UsbBoxServer one(place.dir, 1, [](const std::string&) {});
        UsbBoxServer three(place.dir, 3, [](const std::string&) {});
        QVERIFY(one.Start() && three.Start());
        one.RunInBackground();
        three.RunInBackground();
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QCOMPARE(form.StatusLine(), QString("Hardware: CompuLab USB#1"));

        OpenStatusBarMenu(form);
        QTRY_VERIFY(form.PopupMenu3->isVisible());
        QCOMPARE(UsbEntries(form.PopupMenu3), (QStringList{"CompuLAB #1", "CompuLAB #3"}));
        QAction* entry = form.PopupMenu3->actions().at(1);
        QTest::mouseClick(form.PopupMenu3, Qt::LeftButton, {}, form.PopupMenu3->actionGeometry(entry).center());
        QTRY_COMPARE(form.StatusLine(), QString(" CompuLAB-USB#3 gewählt."));
        QCOMPARE(form.station().device().HardwareKind, int32_t(hkCompuLabUsb));
        QCOMPARE(QString::fromStdString(form.station().device().UsbDevicePath), QString("\\\\.\\CompuLABusb_3"));

        // Rebuilt on every opening: box 3 gone, box 1 alone is left; choosing a box
        // that went away in between says so.
        three.Unplug();
        OpenStatusBarMenu(form);
        QTRY_COMPARE(UsbEntries(form.PopupMenu3), QStringList{"CompuLAB #1"});
        one.Unplug();
        // What the status line says when the choice is done (the next poll then finds the
        // device gone, as it always did).
        QString told;
        connect(&form.station(), &Station::usbChoiceFinished, &form, [&] { told = form.StatusLine(); });
        form.PopupMenu3->actions().at(0)->trigger();
        // The set-up request runs off the main thread, the controls that reach the box
        // disabled meanwhile, as during a search.
        QVERIFY(form.station().SearchRunning());
        QVERIFY(!form.runTab()->ButtonRUN->isEnabled());
        QTRY_COMPARE(told, QString(" Kein CompuLAB-USB: Simulation"));
        QVERIFY(!form.station().SearchRunning());
        QVERIFY(form.runTab()->ButtonRUN->isEnabled());
        QCOMPARE(QString::fromStdString(form.station().device().UsbDevicePath), QString("\\\\.\\CompuLABusb_1"));
        form.PopupMenu3->close();
    }
};

QTEST_MAIN(HardwareStatusTest)
#include "hardware_status_test.moc"

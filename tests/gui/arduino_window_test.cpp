// The window with the Arduino firmware on its simulated chip (kelvara-avr-box) on COM1:
// the search finds it as a SIOS, and the input/output page shows its ADC pins, its
// buttons and drives its output pins.
#include <QApplication>
#include <QtTest>

#include <cstdlib>
#include <memory>

#include "app/charts/analog_meter.h"
#include "app/pages/io_page.h"
#include "app/window/main_window.h"
#include "common/clock.h"
#include "gui/search_place.h"
#include "integration/box_process.h"
#include "widgets/counter.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::BoxProcess;
using kelvara::test::SearchPlace;

class ArduinoWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theSearchFindsTheBoardAndTheInputOutputPageShowsIt() {
        SearchPlace place;
        BoxProcess board(BoxProcess::Program{{KELVARA_AVR_BOX_EXECUTABLE, "--firmware", KELVARA_FIRMWARE_ELF_UNO}});
        QVERIFY(board.Started());
        QVERIFY(board.Command("analog 1 171"));
        QVERIFY(board.Command("analog 2 60"));
        QVERIFY(board.Command("inputs 165"));
        place.SetPort(1, board.Link());
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.StatusLine(), QString("Hardware: SIOS an Com1."), 10000);

        form.PageControl1->setCurrentIndex(1);
        IoPage* page = form.ioPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->Counterin->Value(), QString("165"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(page->Anal1->Anal().Value() - 171) <= 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(page->Anal2->Anal().Value() - 60) <= 1, 3000);
        // "171  =  3,35 V" on a German desktop, with a point elsewhere.
        const QString band = QString::fromStdString(page->Anal1->Anal().BandText());
        QVERIFY2(band.startsWith(QString::number(page->Anal1->Anal().Value()) + "  =  3") && band.endsWith(" V"),
                 qPrintable(band));

        // Output 7 is the board's pin D13 (the LED "L").
        TRxSwitch* seven = nullptr;
        for (auto* s : page->findChildren<TRxSwitch*>())
            if (Tag(s) == 128) seven = s;
        QVERIFY(seven);
        QTest::mouseClick(seven, Qt::LeftButton);
        QVERIFY(!board.LinesUntil("outputs 128").empty());
    }
};

QTEST_MAIN(ArduinoWindowTest)
#include "arduino_window_test.moc"

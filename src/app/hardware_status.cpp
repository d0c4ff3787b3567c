// The hardware search as the window shows it: the status line, the Zelle's scales and
// the status bar's menu of CompuLABs on USB. Methods of TForm1 kept apart from the frame.
#include "app/hardware_status.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/analog_meter.h"
#include "app/diagram_widget.h"
#include "app/io_page.h"
#include "app/main_window.h"
#include "app/text.h"
#include "hardware/detect.h"
#include "hardware/hardware_status_text.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

constexpr char kZelleMeterScale[] = "0;0,5;1;1,5;2;2,5";
constexpr double kZelleFullScaleVolts = 2.5;
constexpr double kZelleCountsPerVolt = 102.0;
constexpr int kLastMenuDeviceNumber = 100;

// Controls are found by name, so a page the window does not have yet is simply passed.
template <typename Control>
Control* Find(TForm1& form, const char* name) {
    return form.findChild<Control*>(name);
}

} // namespace

void SwitchToZelleScales(TForm1& form) {
    for (const char* name : {"Anal1", "Anal2"})
        if (auto* meter = Find<AnalogMeter>(form, name)) meter->Anal().SetScale(kZelleMeterScale);
    if (auto* yt = Find<DiagramWidget>(form, "YTDiagram")) yt->diagram().SetYmax(kZelleFullScaleVolts);
    if (auto* xy = Find<DiagramWidget>(form, "xydiagram")) {
        xy->diagram().SetYmax(kZelleFullScaleVolts);
        xy->diagram().SetXmax(kZelleFullScaleVolts);
    }
    form.voltageScale().CountsPerVolt = kZelleCountsPerVolt;
}

void TForm1::ShowHardwareStatus() {
    // Blocks the window until the search ends; with Ctrl held it asks about each find.
    const int32_t kind = DetectHardware(dev);
    if (kind == hkZelle) SwitchToZelleScales(*this);
    SetStatusLine(
        FromCp1252(SearchStatusLine(HardwareStatusText(kind, dev.ActiveComPort(), UsbDeviceNumberText(dev)), dev)));
}

void TForm1::HardFindClick() {
    SetStatusLine(FromCp1252(SearchingStatusText()));
    // The search holds the event loop; paint the line now so the user sees it meanwhile.
    statusText->repaint();
    ShowHardwareStatus();
    io->RxSwitch1Off();
}

void TForm1::CreatePopupMenu3() {
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TForm1::PopupMenu3Popup);
    StatusBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StatusBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(StatusBar1->mapToGlobal(at)); });
}

void TForm1::PopupMenu3Popup() {
    for (QAction* entry : PopupMenu3->actions()) {
        PopupMenu3->removeAction(entry);
        entry->deleteLater(); // the menu may still be delivering this entry's click
    }
    for (int number = 0; number <= kLastMenuDeviceNumber; ++number) {
        if (!UsbDeviceExists(dev, number)) continue;
        QAction* entry = PopupMenu3->addAction(FromCp1252(UsbMenuEntryText(number)));
        SetTag(entry, number);
        connect(entry, &QAction::triggered, this, [this, entry] { MyPopupHandler(entry); });
    }
}

void TForm1::MyPopupHandler(QAction* entry) {
    const int number = Tag(entry);
    if (SelectUsbDevice(dev, number)) SetStatusLine(FromCp1252(UsbChosenStatusText(number)));
    else SetStatusLine(FromCp1252(UsbNotChosenStatusText()));
}

} // namespace kelvara::gui

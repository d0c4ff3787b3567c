// The hardware search as the window shows it: the status line, the found kind's scales
// and the status bar's menu of CompuLABs on USB. Methods of TForm1 kept apart from the frame.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/io_page.h"
#include "app/main_window.h"
#include "widgets/text.h"
#include "hardware/box_kinds.h"
#include "hardware/detect.h"
#include "hardware/hardware_status_text.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

constexpr int kLastMenuDeviceNumber = 100;

} // namespace

void TForm1::ShowHardwareStatus() {
    // Blocks the window until the search ends; with Ctrl held it asks about each find.
    Device& dev = st.device();
    st.SetSearchRunning(true);
    const int32_t kind = DetectHardware(dev);
    st.SetSearchRunning(false);
    st.ApplyFoundKind(kind);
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
    StatusBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StatusBar1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu3Popup();
        // An empty menu would be invisible yet grab the mouse and eat the next click.
        if (!PopupMenu3->actions().isEmpty()) PopupMenu3->popup(StatusBar1->mapToGlobal(at));
    });
}

void TForm1::PopupMenu3Popup() {
    for (QAction* entry : PopupMenu3->actions()) {
        PopupMenu3->removeAction(entry);
        entry->deleteLater(); // the menu may still be delivering this entry's click
    }
    for (int number = 0; number <= kLastMenuDeviceNumber; ++number) {
        if (!UsbDeviceExists(st.device(), number)) continue;
        QAction* entry = PopupMenu3->addAction(FromCp1252(UsbMenuEntryText(number)));
        SetTag(entry, number);
        connect(entry, &QAction::triggered, this, [this, entry] { MyPopupHandler(entry); });
    }
}

void TForm1::MyPopupHandler(QAction* entry) {
    const int number = Tag(entry);
    if (SelectUsbDevice(st.device(), number)) SetStatusLine(FromCp1252(UsbChosenStatusText(number)));
    else SetStatusLine(FromCp1252(UsbNotChosenStatusText()));
}

} // namespace kelvara::gui

// The hardware search as the window shows it: the status line, the found kind's scales
// and the status bar's menu of CompuLABs on USB. Methods of TForm1 kept apart from the frame.
#include <QAction>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/charts/recorder_page.h"
#include "app/pages/io_page.h"
#include "app/pages/run_tab.h"
#include "app/window/main_window.h"
#include "widgets/text.h"
#include "hardware/box_kinds.h"
#include "hardware/detect.h"
#include "hardware/hardware_status_text.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

namespace kelvara::gui {

namespace {

constexpr int kLastMenuDeviceNumber = 100;

} // namespace

void TForm1::ShowHardwareStatus() {
    // With Ctrl held the search asks about each find. The application's search runs off
    // the main thread and reports through searchFinished; the other one blocks.
    if (st.SearchRunning()) return;
    if (searchAfterFirstFrame) {
        SetStatusLine(FromCp1252(SearchingStatusText()));
        st.StartSearch();
    } else {
        st.Search();
    }
}

void TForm1::ShowFoundHardware(int32_t kind) {
    Device& dev = st.device();
    st.ApplyFoundKind(kind);
    SetStatusLine(
        FromCp1252(SearchStatusLine(HardwareStatusText(kind, dev.ActiveComPort(), UsbDeviceNumberText(dev)), dev)));
    if (sendSwitchesAfterSearch) {
        sendSwitchesAfterSearch = false;
        io->RxSwitch1Off();
    }
}

void TForm1::HardFindClick() {
    if (st.SearchRunning()) return;
    SetStatusLine(FromCp1252(SearchingStatusText()));
    // A blocking search holds the event loop; paint the line now so the user sees it meanwhile.
    statusText->repaint();
    sendSwitchesAfterSearch = true;
    ShowHardwareStatus();
}

void TForm1::EnableHardwareControls(bool on) {
    io->SetHardwareControlsEnabled(on);
    for (RecorderPage* page : recorderPages) page->StartSwitch()->setEnabled(on);
    run->ButtonRUN->setEnabled(on);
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
    if (st.SearchRunning()) return; // the USB driver is the search's
    for (int number = 0; number <= kLastMenuDeviceNumber; ++number) {
        if (!UsbDeviceExists(st.device(), number)) continue;
        QAction* entry = PopupMenu3->addAction(FromCp1252(UsbMenuEntryText(number)));
        SetTag(entry, number);
        connect(entry, &QAction::triggered, this, [this, entry] { MyPopupHandler(entry); });
    }
}

void TForm1::MyPopupHandler(QAction* entry) {
    if (st.SearchRunning()) return;
    const int number = Tag(entry);
    if (SelectUsbDevice(st.device(), number)) SetStatusLine(FromCp1252(UsbChosenStatusText(number)));
    else SetStatusLine(FromCp1252(UsbNotChosenStatusText()));
}

} // namespace kelvara::gui

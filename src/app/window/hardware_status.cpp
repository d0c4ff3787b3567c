// The hardware search as the window shows it: the status line, the found kind's scales
// and the status bar's menu of CompuLABs on USB. Methods of TForm1 kept apart from the frame.
#include <QAction>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "app/charts/recorder_page.h"
#include "app/pages/io_page.h"
#include "app/pages/run_tab.h"
#include "app/window/experiment_dialog.h"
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
    // A box found ends the experiment; none found leaves it running.
    if (experiment.EndIfBoxFound()) StatusBar1->clearMessage();
    st.ApplyFoundKind(kind);
    const std::string found = experiment.Running() ? HardwareStatusText(dev)
                                                   : HardwareStatusText(kind, dev.ActiveComPort(), UsbDeviceNumberText(dev));
    SetStatusLine(FromCp1252(SearchStatusLine(found, dev)));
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

namespace {

// How long a breach stays in the status bar over the status line.
constexpr int kBreachShownMs = 15000;

} // namespace

void TForm1::StartWithExperiment(const experiments::Settings& settings) {
    searchAtStart = false;
    StartExperiment(settings);
}

void TForm1::StartExperiment(const experiments::Settings& settings) {
    if (st.SearchRunning()) return; // the device is the search's
    // Without a box: one that is connected is let go, as "Hardware ignorieren" does.
    st.device().CloseHardware();
    StatusBar1->clearMessage();
    experiment.Start(settings, st.voltageScale().CountsPerVolt, [this](const std::string& line) {
        // Told during a device operation; shown once it is done.
        const QString text = FromCp1252(line);
        QMetaObject::invokeMethod(this, [this, text] { StatusBar1->showMessage(text, kBreachShownMs); },
                                  Qt::QueuedConnection);
    });
    SetStatusLine(FromCp1252(HardwareStatusText(st.device())));
}

void TForm1::EndExperimentForBox() {
    if (!experiment.Running()) return;
    experiment.End();
    StatusBar1->clearMessage();
}

void TForm1::EndExperiment() {
    if (!experiment.Running()) return;
    experiment.End();
    StatusBar1->clearMessage();
    SetStatusLine(FromCp1252(HardwareStatusText(st.device())));
}

void TForm1::ExperimentEntryClick() {
    const experiments::Experiment* running = experiment.Current();
    ExperimentDialog dialog(running ? &running->GetSettings() : nullptr, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
    StartExperiment(*dialog.Chosen());
}

void TForm1::PopupMenu3Popup() {
    for (QAction* entry : PopupMenu3->actions()) {
        PopupMenu3->removeAction(entry);
        entry->deleteLater(); // the menu may still be delivering this entry's click
    }
    const bool searching = st.SearchRunning(); // the USB driver is the search's
    for (int number = 0; number <= kLastMenuDeviceNumber && !searching; ++number) {
        if (!UsbDeviceExists(st.device(), number)) continue;
        QAction* entry = PopupMenu3->addAction(FromCp1252(UsbMenuEntryText(number)));
        SetTag(entry, number);
        connect(entry, &QAction::triggered, this, [this, entry] { MyPopupHandler(entry); });
    }
    // After the boxes, entries of their own: the menu now always opens. First an
    // experiment instead of a box, and back; last the class view.
    if (!PopupMenu3->actions().isEmpty()) PopupMenu3->addSeparator();
    QAction* choose = PopupMenu3->addAction("Versuch ohne Box ...");
    choose->setObjectName("VersuchOhneBox");
    choose->setEnabled(!searching);
    // Queued: the dialog opens once the menu has closed.
    connect(choose, &QAction::triggered, this, [this] { QTimer::singleShot(0, this, &TForm1::ExperimentEntryClick); });
    if (experiment.Running()) {
        QAction* end = PopupMenu3->addAction("Versuch beenden");
        end->setObjectName("VersuchBeenden");
        end->setEnabled(!searching);
        connect(end, &QAction::triggered, this, &TForm1::EndExperiment);
    }
    QAction* view = PopupMenu3->addAction(QString::fromUtf8("Klassenansicht ..."));
    view->setObjectName("Klassenansicht");
    connect(view, &QAction::triggered, this, &TForm1::ClassViewClick);
}

void TForm1::MyPopupHandler(QAction* entry) {
    if (st.SearchRunning()) return;
    st.StartUsbChoice(Tag(entry));
}

} // namespace kelvara::gui

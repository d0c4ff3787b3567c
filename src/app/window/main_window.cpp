#include "app/window/main_window.h"

#include <algorithm>
#include <functional>

#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QDesktopServices>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/charts/recorder_page.h"
#include "app/pages/about_page.h"
#include "app/pages/bit_page.h"
#include "app/window/help_window.h"
#include "app/pages/io_page.h"
#include "app/files/measurement_files.h"
#include "app/files/program_files.h"
#include "app/pages/program_page.h"
#include "app/seams/qt_user_prompt.h"
#include "app/pages/run_tab.h"
#include "app/window/window_zoom.h"
#include "widgets/text.h"
#include "app/pages/xy_page.h"
#include "app/pages/yt_page.h"
#include "app/window/class_view_dialog.h"
#include "app/window/class_view_host.h"
#include "classview/status_text.h"
#include "app/window/window_shortcuts.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/qt_surface.h"
#include "widgets/rx_label.h"
#include "hardware/detect.h"
#include "hardware/hardware_status_text.h"

namespace kelvara::gui {

TForm1::TForm1(Clock& clock, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), args(std::move(arguments)), st(clock) {
    setObjectName("Form1");
    setWindowTitle("TurboKelvara 2000");
    resize(443, 342);
    st.device().SetUserPrompt(*new QtUserPrompt(this)); // the search asks through it while Ctrl is held
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    face.setColor(QPalette::Button, ToQColor(clBtnFace));
    setPalette(face);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The tabs wrap into rows as the width needs, so that no page hides behind arrows.
    setCentralWidget(new MultiLineTabs(PageControl1, this));
    InstallHelp(*this, *PageControl1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->setFixedHeight(19);
    statusText = new QLabel(StatusBar1);
    statusText->setObjectName("StatusText");
    StatusBar1->addWidget(statusText, 1);
    setStatusBar(StatusBar1);
    CreatePopupMenu3();

    about = new AboutPage(this);
    about->setObjectName("TabSheet1");
    PageControl1->addTab(about, "Kelvara");
    connect(about->RxLabel2, &TRxLabel::clicked, this, &TForm1::RxLabel2Click);

    io = new IoPage(st);
    io->setObjectName("TabSheet2");
    PageControl1->addTab(io, "Ein-/Ausgänge");

    // The recorders, each a page of its own; from here on the window knows them as a list.
    AddRecorderPage(*(yt = new YtPage(st)), "TabSheet3");
    AddRecorderPage(*(xy = new XyPage(st)), "TabSheet4");
    AddRecorderPage(*(bit = new BitPage(st)), "TabSheet5");

    program = new ProgramPage(st);
    program->setObjectName("TabSheet6");
    PageControl1->addTab(program, "Programm");
    run = new RunTab(st, *program);
    zoom = new WindowZoom(*this);
    measurements = new MeasurementFiles(
        this, st, recorderPages, [this](QWidget* page) { PageControl1->setCurrentWidget(page); },
        [this] { return statusLine; });
    classViewHost = new ClassViewHost(st, *io, *measurements, {MirrorOf(*yt), MirrorOf(*xy), MirrorOf(*bit)}, this);
    connect(classViewHost, &ClassViewHost::viewersChanged, this, [this] { SetStatusLine(statusLine); });

    // The poll sets the recorders' start switches too, after its own.
    QList<TRxSwitch*> starts;
    for (RecorderPage* page : recorderPages) starts << page->StartSwitch();
    io->AddPolledSwitches(starts);
    connect(io, &IoPage::HardFindClicked, this, &TForm1::HardFindClick);
    // With an experiment the line names it: it is what answers now.
    connect(&st, &Station::hardwareLost, this, [this] {
        for (RecorderPage* page : recorderPages) page->MarkBoxLost();
        SetStatusLine(FromCp1252(HardwareStatusText(st.device())));
    });
    connect(&st, &Station::searchFinished, this, &TForm1::ShowFoundHardware);
    connect(&st, &Station::usbChoiceFinished, this, [this](int number, bool chosen) {
        if (chosen) EndExperimentForBox();
        SetStatusLine(FromCp1252(chosen ? UsbChosenStatusText(number) : UsbNotChosenStatusText()));
    });
    connect(&st, &Station::searchRunningChanged, this, [this](bool running) { EnableHardwareControls(!running); });
    connect(&st, &Station::searchProgress, this,
            [this](const QString& place) { SetStatusLine(FromCp1252(SearchingStatusText(place.toStdString()))); });

    // The style draws the tab pane lighter than the window; the pages are clBtnFace.
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->widget(i)->setAutoFillBackground(true);
    PageControl1->setCurrentIndex(TabIndex(WindowPage::Kelvara));
    // Only a user's choice of tab reaches PageControl1Change; code uses SetActivePage.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, io, &IoPage::Timer1Timer);

    FormCreate();
    AddWindowShortcuts(*this);
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
    // 1.-7. The recorders' defaults and sample buffers, set up by their pages.
    // 8. The runner, suspended until "&Start".
    run->CreateRunner();
    // 9. Files dropped from the desktop; the program page loads them.
    setAcceptDrops(true);
    // The input/output poll runs from creation until the user first changes the page.
    Timer1->start();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown) {
        shown = true;
        PlaceAtCentre();
        FormShow();
    }
}

namespace {

// Runs a call once the window has been exposed and painted for the first time.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWindow* window, std::function<void()> then) : QObject(window), call(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (call && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            // The expose is painted right after the filter; the call waits for the next turn.
            QTimer::singleShot(0, parent(), std::move(call));
            call = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> call;
};

} // namespace

void TForm1::closeEvent(QCloseEvent* event) {
    // Nothing is lost by closing: first the program (stopped if it runs), then each
    // recorder's unsaved measurement.
    if (Runner* runner = run->runner()) runner->Stop();
    if (program->files().AskToSaveChanges() && measurements->MayClose()) {
        classViewHost->Stop(); // ends every connection
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::ClassViewClick() {
    if (!classViewWindow) classViewWindow = new ClassViewDialog(*classViewHost, this);
    classViewWindow->show();
    classViewWindow->raise();
}

void TForm1::FormShow() {
    // 1. Search for the hardware and show what was found. A silent port costs a quarter
    //    of a second per probe, so the application shows its window first, saying that
    //    it searches, and searches right after the first frame, off the main thread.
    if (!searchAtStart) {
        // Started with an experiment: it plays the box, and "Harware suchen." looks for one.
        SetStatusLine(FromCp1252(HardwareStatusText(st.device())));
    } else if (!searchAfterFirstFrame) {
        ShowHardwareStatus();
    } else {
        SetStatusLine(QString::fromStdString(SearchingStatusText()));
        EnableHardwareControls(false); // until the search has ended
        if (QWindow* window = windowHandle()) new AfterFirstFrame(window, [this] { ShowHardwareStatus(); });
        else QTimer::singleShot(0, this, &TForm1::ShowHardwareStatus);
    }
    // 2. The program page: a new program.
    program->SetUpNewProgram();
    // 3. A program file named on the command line; a measurement goes to its recorder's
    //    page as "Messung öffnen" takes it.
    if (!args.isEmpty() && measurements->OpenDropped(args.mid(0, 1)).isEmpty()) return;
    if (program->files().OpenCommandLineFile(args)) SetActivePage(WindowPage::Program);
}

void TForm1::FormDestroy() {
    // 1. Suspend the runner before anything it uses goes away: no program step may run
    //    while the window goes.
    run->FormDestroy();
    // 2.-4. The recorders' sample buffers go with their pages.
}

void TForm1::PlaceAtCentre() {
    // 443 x 342 is the outer size, frame included, where the window manager has told us it.
    constexpr QSize outer(443, 342);
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // A zoomed window larger than the screen keeps its title bar on it.
        move(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
             std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    // Loading may raise a message box; the file manager's drag must end first.
    QTimer::singleShot(0, this, [this, paths] { program->files().DropFiles(measurements->OpenDropped(paths)); });
}

void TForm1::AddRecorderPage(RecorderPage& page, const char* objectName) {
    page.Page()->setObjectName(objectName);
    PageControl1->addTab(page.Page(), page.Name());
    recorderPages.push_back(&page);
}

void TForm1::SetActivePage(WindowPage page) {
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(TabIndex(page));
}

QString TForm1::StatusLine() const { return statusText->text(); }

void TForm1::SetStatusLine(const QString& text) {
    statusLine = text;
    if (classViewHost && classViewHost->Running())
        statusText->setText(text + QString::fromStdString(ClassViewStatusSuffix(classViewHost->Viewers())));
    else
        statusText->setText(text);
}

// ShowHardwareStatus, HardFindClick and the status bar's menu: hardware_status.cpp.

void TForm1::RxLabel2Click() { QDesktopServices::openUrl(QUrl(KELVARA_WEB_ADDRESS)); }

void TForm1::PageControl1Change(int index) {
    if (index == TabIndex(WindowPage::InputsOutputs)) Timer1->start();
    else Timer1->stop();
}

} // namespace kelvara::gui

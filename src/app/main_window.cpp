/*
 * Builds the main window and ties its pages to one device. The constructor makes the status bar,
 * the tabs and the polling timer; the first show event then searches for the hardware and sets up
 * a new program. After that the user's choice of tab decides whether Timer1 polls the inputs
 * through IoPage.
 */
#include "app/main_window.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/about_page.h"
#include "app/io_page.h"
#include "app/program_page.h"
#include "app/qt_user_prompt.h"
#include "app/text.h"
#include "hardware/detect.h"

namespace kelvara::gui {

TForm1::TForm1(Clock& clock, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), clk(clock), args(std::move(arguments)), dev(clock) {
    setObjectName("Form1");
    setWindowTitle("TurboKelvara 2000");
    resize(443, 342);
    dev.SetUserPrompt(*new QtUserPrompt(this)); // the search asks through it while Ctrl is held

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(PageControl1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->setFixedHeight(19);
    statusText = new QLabel(StatusBar1);
    statusText->setObjectName("StatusText");
    StatusBar1->addWidget(statusText, 1);
    setStatusBar(StatusBar1);

    about = new AboutPage(this);
    about->setObjectName("TabSheet1");
    PageControl1->addTab(about, "Kelvara");

    io = new IoPage(*this);
    io->setObjectName("TabSheet2");
    PageControl1->addTab(io, "Ein-/Ausgänge");

    // The order of the addTab calls fixes the indexes: Kelvara is 0, Ein-/Ausgänge 1, these three
    // 2 to 4 and Programm 5. PageControl1Change relies on the 1.
    const char* placeholders[][2] = {
        {"TabSheet3", "TY-Schreiber"},
        {"TabSheet4", "XY-Schreiber"},
        {"TabSheet5", "Bit-Schreiber"},
    };
    for (const auto& p : placeholders) {
        auto* page = new QWidget;
        page->setObjectName(p[0]);
        PageControl1->addTab(page, p[1]);
    }
    program = new ProgramPage(*this);
    program->setObjectName("TabSheet6");
    PageControl1->addTab(program, "Programm");

    PageControl1->setCurrentIndex(0);
    // Only a user's choice of tab reaches PageControl1Change; code uses SetActivePage.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setTimerType(Qt::PreciseTimer);
    // In milliseconds: up to 100 polls a second while the timer runs.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, io, &IoPage::Timer1Timer);

    FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
    Timer1->start();
}

// Qt sends a show event each time the window reappears, so the flag keeps the search and the new
// program to the first one. It is set before FormShow, so a show event arriving during the search
// cannot start a second.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown) {
        shown = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    // 1. Search for the hardware and show what was found.
    ShowHardwareStatus();
    // 2. The program page: a new program.
    program->SetUpNewProgram();
}

void TForm1::FormDestroy() {}

void TForm1::SetActivePage(int index) {
    // Holds back the tab widget's signals until the method returns. PageControl1Change therefore
    // does not run, and Timer1 stays as it was, running or stopped.
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(index);
}

QString TForm1::StatusLine() const { return statusText->text(); }

void TForm1::SetStatusLine(const QString& text) { statusText->setText(text); }

// A failed read in IoPage::Timer1Timer ends here too, so this can run without any click.
void TForm1::NoHardClick() {
    dev.CloseHardware();
    SetStatusLine("Hardware: Keine, Simulation");
}

void TForm1::ShowHardwareStatus() {
    DetectHardware(dev);
    SetStatusLine("Hardware: Keine, Simulation");
}

void TForm1::PageControl1Change(int index) {
    // Only the input page needs the polling: going from tab 1 to tab 2 stops it, going back starts
    // it again.
    if (index == 1) Timer1->start();
    else Timer1->stop();
}

} // namespace kelvara::gui

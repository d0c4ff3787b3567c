#pragma once
#include <QMainWindow>
#include <QStringList>
#include <vector>

#include "app/station/station.h"
#include "app/window/window_page.h"
#include "experiments/device_experiment.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace kelvara::gui {

class AboutPage;
class IoPage;
class MeasurementFiles;
class ProgramPage;
class YtPage;
class XyPage;
class BitPage;
class ClassViewDialog;
class ClassViewHost;
class RecorderPage;
class RunTab;
class WindowZoom;

// The main window. Assembles the pages around the station they share, and drives the
// status line and the hardware search.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The clock is the one all device timing uses; tests pass a fake one.
    TForm1(Clock& clock, QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    Station& station() { return st; }
    const QStringList& arguments() const { return args; }

    // The application searches for the hardware once the window is on the screen, so that
    // it starts at once, and searches off the main thread, so that the window keeps
    // painting; tests keep the search inside show() and inside the button's click.
    void SetSearchAfterFirstFrame(bool on) { searchAfterFirstFrame = on; }

    // Shows a page without raising PageControl1Change, as setting the page from code does.
    void SetActivePage(WindowPage page);

    QString StatusLine() const;
    // The one writer of the status line; while the class view runs, it adds the viewers.
    void SetStatusLine(const QString& text);

    QTabWidget* PageControl1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu3 = nullptr; // the status bar's menu: CompuLABs on USB, experiments

    // An experiment without a box in place of the plain simulation, as chosen in the
    // status bar's menu or with --versuch: the box it plays is the one found.
    // StartWithExperiment before show(): the window starts with it and does not search.
    void StartWithExperiment(const experiments::Settings& settings);
    void StartExperiment(const experiments::Settings& settings);
    void EndExperiment();
    const experiments::DeviceExperiment& Experiment() const { return experiment; }

    IoPage* ioPage() const { return io; }
    ProgramPage* programPage() const { return program; }
    YtPage* ytPage() const { return yt; }
    XyPage* xyPage() const { return xy; }
    BitPage* bitPage() const { return bit; }
    RunTab* runTab() const { return run; }
    // The recorder pages in the order of their tabs.
    const std::vector<RecorderPage*>& RecorderPages() const { return recorderPages; }
    WindowZoom& windowZoom() { return *zoom; }
    MeasurementFiles* measurementFiles() const { return measurements; }
    ClassViewHost& classView() { return *classViewHost; }
    // "Klassenansicht ..." of the status bar's menu.
    void ClassViewClick();
    ClassViewDialog* classViewDialog() const { return classViewWindow; }

public slots:
    void ShowHardwareStatus();
    void PageControl1Change(int index);
    // "Harware suchen.": search again and send the switches' byte to what was found.
    void HardFindClick();
    // The status bar's menu: rebuilt from the USB devices present each time it opens.
    void PopupMenu3Popup();
    void MyPopupHandler(QAction* entry);
    // "Versuch ohne Box ...": the dialog, and the experiment it takes.
    void ExperimentEntryClick();
    // The version label: opens the maker's web page in the default browser.
    void RxLabel2Click();

protected:
    void showEvent(QShowEvent* event) override;
    // A running program stops first; a changed program, then each unsaved recording, is
    // offered for saving, and "Abbrechen" keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped from the file manager load as program files (ProgramFiles::DropFiles).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void PlaceAtCentre();
    void CreatePopupMenu3();
    void ShowFoundHardware(int32_t kind);
    // A CompuLAB chosen in the menu takes the experiment's place.
    void EndExperimentForBox();
    void EnableHardwareControls(bool on);
    void AddRecorderPage(RecorderPage& page, const char* objectName);

    QStringList args;
    Station st;
    experiments::DeviceExperiment experiment{st.device()};
    bool searchAtStart = true;
    QLabel* statusText = nullptr;
    QString statusLine; // the line as written, without the class view's viewers
    AboutPage* about = nullptr;
    IoPage* io = nullptr;
    ProgramPage* program = nullptr;
    YtPage* yt = nullptr;
    XyPage* xy = nullptr;
    BitPage* bit = nullptr;
    RunTab* run = nullptr;
    std::vector<RecorderPage*> recorderPages;
    WindowZoom* zoom = nullptr;
    MeasurementFiles* measurements = nullptr;
    ClassViewHost* classViewHost = nullptr;
    ClassViewDialog* classViewWindow = nullptr;
    bool shown = false;
    bool searchAfterFirstFrame = false;
    bool sendSwitchesAfterSearch = false; // "Harware suchen." gives the found box the switches
};

} // namespace kelvara::gui

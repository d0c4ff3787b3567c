#pragma once
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "hardware/device.h"
#include "common/clock.h"
#include "program/interpreter.h"
#include "recorders/voltage_scale.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace kelvara::gui {

class AboutPage;
class IoPage;
class ProgramPage;
class YtPage;
class XyPage;
class BitPage;
class QtKeyState;
class RunTab;
class WindowZoom;

// The main window. Owns every page and the state that lives as long as the window:
// the device, the voltage scale and the pages' own state.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The clock is the one all device timing uses; tests pass a fake one.
    TForm1(Clock& clock, QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    Device& device() { return dev; }
    VoltageScale& voltageScale() { return scale; }
    Clock& clock() { return clk; }
    const QStringList& arguments() const { return args; }

    // The application searches for the hardware once the window is on the screen, so that
    // it starts at once; tests keep the search inside show().
    void SetSearchAfterFirstFrame(bool on) { searchAfterFirstFrame = on; }

    // Shows a page without raising PageControl1Change, as setting the page from code does.
    void SetActivePage(int index);

    QString StatusLine() const;
    void SetStatusLine(const QString& text);

    QTabWidget* PageControl1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu3 = nullptr; // the status bar's menu of CompuLABs on USB

    IoPage* ioPage() const { return io; }
    ProgramPage* programPage() const { return program; }
    YtPage* ytPage() const { return yt; }
    XyPage* xyPage() const { return xy; }
    BitPage* bitPage() const { return bit; }
    RunTab* runTab() const { return run; }
    Interpreter& interpreter() { return *interp; }
    WindowZoom& windowZoom() { return *zoom; }

public slots:
    // "Hardware ignorieren", and the fallback of every poller whose read fails.
    void NoHardClick();
    void ShowHardwareStatus();
    void PageControl1Change(int index);
    // "Harware suchen.": search again and send the switches' byte to what was found.
    void HardFindClick();
    // The status bar's menu: rebuilt from the USB devices present each time it opens.
    void PopupMenu3Popup();
    void MyPopupHandler(QAction* entry);
    // The version label: opens the maker's web page in the default browser.
    void RxLabel2Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Files dropped from the file manager load as program files (ProgramFiles::DropFiles).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void PlaceAtCentre();
    void CreatePopupMenu3();

    Clock& clk;
    QStringList args;
    Device dev;
    VoltageScale scale;
    QLabel* statusText = nullptr;
    AboutPage* about = nullptr;
    IoPage* io = nullptr;
    ProgramPage* program = nullptr;
    YtPage* yt = nullptr;
    XyPage* xy = nullptr;
    BitPage* bit = nullptr;
    std::unique_ptr<QtKeyState> keys;
    std::unique_ptr<Interpreter> interp;
    RunTab* run = nullptr;
    WindowZoom* zoom = nullptr;
    bool shown = false;
    bool searchAfterFirstFrame = false;
};

} // namespace kelvara::gui

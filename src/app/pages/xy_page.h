#pragma once
#include <QWidget>
#include <memory>

#include "app/charts/recorder_adapters.h"
#include "app/charts/recorder_page.h"
#include "recorders/xy_recorder.h"

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace kelvara::gui {

class DiagramWidget;
class TColorComboBox;
class Station;
class TRxSwitch;

// Page "XY-Schreiber": input B against input A. Its timer runs from creation on every
// page and is never stopped; the controls mirror their choices into the recorder.
class XyPage : public QWidget, public RecorderPage {
    Q_OBJECT
public:
    explicit XyPage(Station& station);
    ~XyPage() override;

    XyRecorder& recorder() { return *rec; }

    RecorderKind Kind() const override { return RecorderKind::Xy; }
    QWidget* Page() override { return this; }
    DiagramWidget* Chart() const override { return xydiagram; }
    QMenu* ChartMenu() const override { return xymenu; }
    TRxSwitch* StartSwitch() const override { return xyswitch; }
    int KeptSamples() const override;
    Measurement KeptMeasurement() const override;
    std::vector<MeasurementBlock> ReferenceMeasurements() const override;
    void ShowMeasurement(const Measurement& m) override;

    DiagramWidget* xydiagram = nullptr;
    QWidget* StatusBar2 = nullptr;
    QLabel* StatusPanel[2] = {nullptr, nullptr};
    QComboBox* xytime = nullptr;
    QProgressBar* xygauge = nullptr;
    TRxSwitch* xyswitch = nullptr;
    TColorComboBox* colorxy = nullptr;
    QComboBox* xycolorsel = nullptr;
    QPlainTextEdit* xymemo = nullptr;
    QTimer* xytimer = nullptr;
    QMenu* xymenu = nullptr;

public slots:
    void xytimerTimer();
    void xytimeChange(int entry);
    void xyswitchOn();
    void xycolorselChange(int entry);
    void colorxyChange();
    void KopierenalsText2Click();

private:
    Station& station;
    std::unique_ptr<QtRecorderTimer> timerAdapter;
    std::unique_ptr<QtRecorderSwitch> switchAdapter;
    std::unique_ptr<XyRecorder> rec;
};

} // namespace kelvara::gui

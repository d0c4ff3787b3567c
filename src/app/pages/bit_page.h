#pragma once
#include <QWidget>
#include <memory>

#include "app/charts/recorder_adapters.h"
#include "app/charts/recorder_page.h"
#include "recorders/bit_recorder.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QTimer;

namespace kelvara::gui {

class DiagramWidget;
class TColorComboBox;
class Station;
class TRxSwitch;

// Page "Bit-Schreiber": the eight digital inputs as square waves over the chosen time
// base. The controls mirror their choices into the recorder, whose handlers do the work.
class BitPage : public QWidget, public RecorderPage {
    Q_OBJECT
public:
    explicit BitPage(Station& station);
    ~BitPage() override;

    BitRecorder& recorder() { return *rec; }

    RecorderKind Kind() const override { return RecorderKind::Bit; }
    QWidget* Page() override { return this; }
    DiagramWidget* Chart() const override { return dddiagram; }
    QMenu* ChartMenu() const override { return ddmenu; }
    TRxSwitch* StartSwitch() const override { return ddswitch; }
    int KeptSamples() const override;
    Measurement KeptMeasurement() const override;
    void ShowMeasurement(const Measurement& m) override;
    Sweep* SweepOf() override { return rec.get(); }

    DiagramWidget* dddiagram = nullptr;
    TRxSwitch* ddswitch = nullptr;
    QComboBox* timedd = nullptr;
    QCheckBox* bitdauer = nullptr;
    TColorComboBox* colordd = nullptr;
    QComboBox* ddcolorsel = nullptr;
    QPlainTextEdit* ddmemo = nullptr;
    QTimer* ddtimer = nullptr;
    QMenu* ddmenu = nullptr;

public slots:
    void ddswitchOff();
    void ddtimerTimer();
    void timeddChange(int entry);
    void ddcolorselChange(int entry);
    void colorddChange();
    void MenuItem1Click();

private:
    Station& station;
    std::unique_ptr<QtRecorderTimer> timerAdapter;
    std::unique_ptr<QtRecorderSwitch> switchAdapter;
    std::unique_ptr<BitRecorder> rec;
};

} // namespace kelvara::gui

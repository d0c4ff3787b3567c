#pragma once
#include <QWidget>
#include <memory>

#include "app/charts/recorder_adapters.h"
#include "app/charts/recorder_page.h"
#include "recorders/yt_recorder.h"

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

// Page "TY-Schreiber": the Y-t recorder of the analog inputs. The controls mirror their
// choices into the recorder, whose handlers do the work.
class YtPage : public QWidget, public RecorderPage {
    Q_OBJECT
public:
    explicit YtPage(Station& station);
    ~YtPage() override;

    YtRecorder& recorder() { return *rec; }

    RecorderKind Kind() const override { return RecorderKind::Yt; }
    QWidget* Page() override { return this; }
    DiagramWidget* Chart() const override { return YTDiagram; }
    QMenu* ChartMenu() const override { return PopupMenu2; }
    TRxSwitch* StartSwitch() const override { return ytswitch; }
    int KeptSamples() const override;
    Measurement KeptMeasurement() const override;
    std::vector<MeasurementBlock> ReferenceMeasurements() const override;
    void ShowMeasurement(const Measurement& m) override;
    Sweep* SweepOf() override { return rec.get(); }

    DiagramWidget* YTDiagram = nullptr;
    TRxSwitch* ytswitch = nullptr;
    QComboBox* Timeyt = nullptr;
    QComboBox* ytchannel = nullptr;
    QCheckBox* YTDauer = nullptr;
    TColorComboBox* Coloryt = nullptr;
    QComboBox* ytcolorsel = nullptr;
    QPlainTextEdit* ytmemo = nullptr;
    QTimer* yttimer = nullptr;
    QMenu* PopupMenu2 = nullptr;

public slots:
    void ytswitchOff();
    void yttimerTimer();
    void TimeytChange(int entry);
    void ytchannelChange(int entry);
    void ytcolorselChange(int entry);
    void ColorytChange();
    void Kopieren1Click();
    void KopierenalsText1Click();

private:
    Station& station;
    std::unique_ptr<QtRecorderTimer> timerAdapter;
    std::unique_ptr<QtRecorderSwitch> switchAdapter;
    std::unique_ptr<YtRecorder> rec;
};

} // namespace kelvara::gui

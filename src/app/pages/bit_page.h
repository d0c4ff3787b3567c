#pragma once
#include "app/charts/recorder_page_of.h"
#include "recorders/bit_recorder.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace kelvara::gui {

class TColorComboBox;

// Page "Bit-Schreiber": the eight digital inputs as square waves over the chosen time
// base. The controls mirror their choices into the recorder, whose handlers do the work.
class BitPage : public RecorderPageOf<BitRecorder> {
    Q_OBJECT
public:
    explicit BitPage(Station& station);
    ~BitPage() override;

    RecorderKind Kind() const override { return RecorderKind::Bit; }
    int KeptSamples() const override;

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
    void ShowSettings(const MeasurementHeader& h) override;
};

} // namespace kelvara::gui

#pragma once
#include "app/charts/recorder_page_of.h"
#include "recorders/xy_recorder.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace kelvara::gui {

class TColorComboBox;

// Page "XY-Schreiber": input B against input A. Its timer runs from creation on every
// page and is never stopped; the controls mirror their choices into the recorder.
class XyPage : public RecorderPageOf<XyRecorder> {
    Q_OBJECT
public:
    explicit XyPage(Station& station);
    ~XyPage() override;

    RecorderKind Kind() const override { return RecorderKind::Xy; }
    int KeptSamples() const override;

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
    void ShowSettings(const MeasurementHeader& h) override;
};

} // namespace kelvara::gui

#pragma once
#include "app/charts/recorder_page_of.h"
#include "recorders/yt_recorder.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace kelvara::gui {

class TColorComboBox;

// Page "TY-Schreiber": the Y-t recorder of the analog inputs. The controls mirror their
// choices into the recorder, whose handlers do the work.
class YtPage : public RecorderPageOf<YtRecorder> {
    Q_OBJECT
public:
    explicit YtPage(Station& station);
    ~YtPage() override;

    RecorderKind Kind() const override { return RecorderKind::Yt; }
    int KeptSamples() const override;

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
    void ShowSettings(const MeasurementHeader& h) override;
};

} // namespace kelvara::gui

#pragma once
#include <QWidget>
#include <memory>

#include "app/charts/recorder_adapters.h"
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
class BitPage : public QWidget {
    Q_OBJECT
public:
    explicit BitPage(Station& station);
    ~BitPage() override;

    BitRecorder& recorder() { return *rec; }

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

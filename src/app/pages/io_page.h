#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace kelvara::gui {

class AnalogMeter;
class TAMAdvLed;
class TCounter;
class Station;
class TRxSwitch;

// Page "Ein-/Ausgänge": the live inputs and the output switches. Controls sit at fixed
// positions, as on the classic page.
class IoPage : public QWidget {
    Q_OBJECT
public:
    explicit IoPage(Station& station);

    // Switches of other pages the poll sets from the output byte along with its own (the
    // recorders' start switches, Tag 0, so always off), in the order given.
    void AddPolledSwitches(const QList<TRxSwitch*>& others);
    // The output switches and both buttons, which reach the box; off while a search runs.
    void SetHardwareControlsEnabled(bool on);

    AnalogMeter* Anal1 = nullptr;
    AnalogMeter* Anal2 = nullptr;
    TCounter* Counterin = nullptr;
    TCounter* Counterout = nullptr;
    QPushButton* NoHard = nullptr;
    QPushButton* HardFind = nullptr;

signals:
    // "Harware suchen.": the search is the window's, which owns the status line.
    void HardFindClicked();

public slots:
    void Timer1Timer();
    // Both events of every output switch; sends the byte of the switches that are on.
    void RxSwitch1Off();

private:
    QFrame* MeterPanel(const char* name, int x, const char* label, const char* labelName, AnalogMeter*& meter,
                       const char* meterName, const char* caption);
    // The band under the meter: the count and its voltage on the station's scale.
    void ShowBandVolts(AnalogMeter& meter);
    QFrame* BitPanel(const char* name, const char* wellName, int x, TCounter*& counter, const char* counterName);

    // The polled switches and lamps with their Tags, registered as they are made: looking
    // up each Tag on every tick took most of the idle window's processor time.
    template <typename T>
    struct Tagged {
        QPointer<T> control;
        int tag;
    };

    Station& station;
    QList<Tagged<TRxSwitch>> switches;
    QList<Tagged<TRxSwitch>> own; // the page's eight, without the recorders'
    QList<Tagged<TAMAdvLed>> lamps;
};

} // namespace kelvara::gui

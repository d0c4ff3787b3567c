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
class TForm1;
class TRxSwitch;

// Page "Ein-/Ausgänge": the live inputs and the output switches. Controls sit at fixed
// positions, as on the classic page.
class IoPage : public QWidget {
    Q_OBJECT
public:
    explicit IoPage(TForm1& form);

    AnalogMeter* Anal1 = nullptr;
    AnalogMeter* Anal2 = nullptr;
    TCounter* Counterin = nullptr;
    TCounter* Counterout = nullptr;
    QPushButton* NoHard = nullptr;
    QPushButton* HardFind = nullptr;

public slots:
    void Timer1Timer();
    // Both events of every output switch; sends the byte of the switches that are on.
    void RxSwitch1Off();

private:
    QFrame* MeterPanel(const char* name, int x, const char* label, const char* labelName, AnalogMeter*& meter,
                       const char* meterName, const char* caption);
    QFrame* BitPanel(const char* name, const char* wellName, int x, TCounter*& counter, const char* counterName);

    // The window's toggle switches and lamps in component order with their Tags, gathered
    // once: walking the whole window and looking up each Tag on every tick took most of
    // the idle window's processor time. The controls and their Tags are all made with the
    // window; a control gone since makes a new walk.
    template <typename T>
    struct Tagged {
        QPointer<T> control;
        int tag;
    };
    QList<Tagged<TRxSwitch>> Switches();
    QList<Tagged<TAMAdvLed>> Lamps();

    TForm1& form;
    QList<Tagged<TRxSwitch>> switches;
    QList<Tagged<TAMAdvLed>> lamps;
};

} // namespace kelvara::gui

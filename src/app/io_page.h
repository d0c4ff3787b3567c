#pragma once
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

    TForm1& form;
};

} // namespace kelvara::gui

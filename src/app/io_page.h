#pragma once
#include <QWidget>

namespace kelvara::gui {

class TForm1;

// Page "Ein-/Ausgänge": the live inputs and the output switches.
class IoPage : public QWidget {
    Q_OBJECT
public:
    explicit IoPage(TForm1& form);

public slots:
    void Timer1Timer();

private:
    TForm1& form;
};

} // namespace kelvara::gui

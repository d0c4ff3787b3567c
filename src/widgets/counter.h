#pragma once
#include <QString>
#include <QWidget>

namespace kelvara::gui {

// Counter of seven-segment LED digits showing the text given to Value, right-aligned in
// NumDigits places; unlit places and segments glow faintly.
class TCounter : public QWidget {
    Q_OBJECT
public:
    enum TCounterType { ctLed };

    explicit TCounter(QWidget* parent = nullptr);

    QString Value() const { return text; }
    void setValue(const QString& value);

    int NumDigits() const { return digits; }
    void setNumDigits(int n);

    TCounterType Type() const { return ctLed; }

    // Bit i of the result is segment a..g (i = 0..6) of a digit; blank and unknown
    // characters light nothing, "-" lights the middle bar.
    static int Segments(QChar c);

    QSize sizeHint() const override { return {18 * digits, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text = "0";
    int digits = 3;
};

} // namespace kelvara::gui

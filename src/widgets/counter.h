#pragma once
#include <QHash>
#include <QImage>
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
    QRectF Cell(int i) const;
    const QImage& CellImage(int i, int lit);

    QString text = "0";
    int digits = 3;
    QHash<int, QImage> cellImages; // by place << 7 | lit segments
    QSize cellCacheSize;
    qreal cellCacheDpr = 0;
    int cellCacheDigits = 0;
};

} // namespace kelvara::gui

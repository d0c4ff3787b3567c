#pragma once
#include <QColor>
#include <QWidget>

namespace kelvara::gui {

// Round lamp: shows its lit colour while LedOn, else its dark colour.
class TAMAdvLed : public QWidget {
    Q_OBJECT
public:
    explicit TAMAdvLed(QWidget* parent = nullptr);

    bool LedOn() const { return lit; }
    void setLedOn(bool on);

    QColor LitColor() const { return litColor; }
    QColor DarkColor() const { return darkColor; }
    void setLitColor(const QColor& c);
    void setDarkColor(const QColor& c);

    QSize sizeHint() const override { return {13, 13}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit = false;
    QColor litColor{Qt::yellow};
    QColor darkColor{Qt::black};
};

} // namespace kelvara::gui

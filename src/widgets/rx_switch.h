#pragma once
#include <QWidget>

namespace kelvara::gui {

// Toggle switch with a caption. Raises on() or off() whenever its state changes, also
// when the state is set from code; setting the state it already has raises nothing.
// The digit after "&" in the caption is its keyboard accelerator.
class TRxSwitch : public QWidget {
    Q_OBJECT
public:
    enum class TextPosition { Above, Right };

    explicit TRxSwitch(const QString& caption, QWidget* parent = nullptr,
                       TextPosition position = TextPosition::Above);

    bool StateOn() const { return state; }
    void setStateOn(bool on);

    QString caption() const { return text; }
    QSize sizeHint() const override;

signals:
    void on();
    void off();
    void stateChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect SwitchRect() const;

    QString text;
    TextPosition textPosition;
    bool state = false;
    int shortcutId = 0;
};

} // namespace kelvara::gui

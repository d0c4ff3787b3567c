#pragma once
#include <QPixmap>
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

    // The two pictures of the switch, lever up for on and down for off (lever to the
    // right and left with the caption on the right), painted by code; size is logical,
    // the pixmap has as many device pixels as the pixel ratio asks.
    static QPixmap Picture(bool on, QSize size, TextPosition position, qreal devicePixelRatio = 1);

signals:
    void on();
    void off();
    void stateChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect SwitchRect() const;
    void MakePictures(QSize size);

    QString text;
    TextPosition textPosition;
    QPixmap onPicture, offPicture;
    bool state = false;
    int shortcutId = 0;
};

} // namespace kelvara::gui

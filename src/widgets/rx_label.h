#pragma once
#include <QColor>
#include <QWidget>

namespace kelvara::gui {

// Label with a shadow drawn below and to the right of its text. The caption may hold
// several lines ("\r\n" or "\n"); "&&" shows as one "&". Raises clicked() on a click,
// and, once given a focus policy, on Space or Return while it has the focus.
class TRxLabel : public QWidget {
    Q_OBJECT
public:
    explicit TRxLabel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text; }
    void setCaption(const QString& caption);
    // The caption as it shows: line breaks as "\n", doubled ampersands single.
    QString ShownText() const;

    void setAlignment(Qt::Alignment a);
    Qt::Alignment Alignment() const { return align; }
    void setTextColor(const QColor& c);
    QColor TextColor() const { return color; }
    void setShadowColor(const QColor& c);
    QColor ShadowColor() const { return shadowColor; }
    // 0 draws no shadow.
    void setShadowSize(int size);
    int ShadowSize() const { return shadowSize; }
    // Draws nothing behind the text, so the parent shows through.
    void setTransparent(bool t);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    QColor color{Qt::black};
    QColor shadowColor{128, 128, 128};
    int shadowSize = 1;
    bool transparent = false;
};

} // namespace kelvara::gui

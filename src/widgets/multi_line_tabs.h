#pragma once
#include <QVector>
#include <QWidget>

class QTabWidget;

namespace kelvara::gui {

// Holds a tab widget and shows its tabs in as many rows as the width needs, the row of
// the current page next to the page, as the classic multi-line page control does. The
// tab widget keeps its pages and its signals; only its own one-row tab bar is hidden.
class MultiLineTabs : public QWidget {
    Q_OBJECT
public:
    explicit MultiLineTabs(QTabWidget* tabs, QWidget* parent = nullptr);
    ~MultiLineTabs() override;

    // Where tab i is drawn, in this widget's coordinates.
    QRect TabRect(int index) const;
    int RowCount() const { return static_cast<int>(rows.size()); }
    QTabWidget* Tabs() const { return tabs; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    int TabHeight() const;
    int TabWidth(int index) const;

    QTabWidget* tabs;
    QVector<QVector<int>> rows; // tab indices, top row first
    QVector<QRect> rects;
    int stripHeight = 0;
    int laidOutCount = -1;
};

} // namespace kelvara::gui

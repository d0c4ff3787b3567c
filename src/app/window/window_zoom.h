#pragma once
#include <QObject>
#include <array>

class QScreen;
class QWidget;

namespace kelvara::gui {

// Zooms the whole window for the projector: Ctrl+Plus, Ctrl+Minus, Ctrl+0 and Ctrl with
// the mouse wheel. The zoom is the scale of the screens the window is on, so every
// layout number stays as it is, in logical pixels, and Qt draws each of them as a square
// of device pixels, text at the finer resolution; the desktop's own scale is multiplied
// in. The zoom a user chooses is remembered for the next start.
class WindowZoom : public QObject {
public:
    static constexpr std::array<int, 6> Steps{100, 125, 150, 200, 250, 300};

    // The step next to percent in direction (+1 larger, -1 smaller), kept to the steps;
    // a percent between steps goes to the next one in that direction.
    static int Step(int percent, int direction);

    // The window gets the zoom's shortcuts; its Ctrl+wheel turns zoom it too.
    explicit WindowZoom(QWidget& window);
    ~WindowZoom() override;

    int Percent() const { return percent; }
    // Applies a zoom to the application's screens and keeps the windows at their logical
    // size; a percent that is not a step counts as 100.
    void Apply(int percent);

    // Whether the window at a zoom fits the free area of the screen it is on.
    bool Fits(int percent) const;
    // The largest step up to percent whose window fits its screen; 100 at least.
    int Fitting(int percent) const;
    // The remembered zoom, lowered to what fits this screen; what is remembered stays.
    void ApplyRemembered();

    // What the user chose: applied and remembered. A larger step that would not fit the
    // screen is not taken, and the status line says so.
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();

    // The remembered zoom, 100 when none was saved or what was saved is not a step.
    static int Remembered();
    static void Remember(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose(int percent);
    void ScreenAdded(QScreen* screen);

    QWidget& window;
    int percent = 100;
    int wheelDelta = 0;
};

} // namespace kelvara::gui

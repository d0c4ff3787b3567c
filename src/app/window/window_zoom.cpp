#include "app/window/window_zoom.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QHash>
#include <QKeySequence>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QMainWindow>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

// Qt offers no public way to change the scale of a screen while windows are open; the
// scale set by QT_SCALE_FACTOR at the start is the same machinery.
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

namespace kelvara::gui {

namespace {

// The scale QT_SCALE_FACTOR puts on top of every screen's own.
qreal GlobalScale() {
    bool ok = false;
    const qreal f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && f > 0 ? f : 1.0;
}

// The desktop's own scale of a screen, taken before the zoom first changes it, by name,
// as Qt keeps the factors, so that a screen plugged in again finds its scale.
qreal DesktopScale(QScreen* screen) {
    static QHash<QString, qreal> scales;
    const auto it = scales.constFind(screen->name());
    if (it != scales.cend()) return *it;
    return *scales.insert(screen->name(), QHighDpiScaling::factor(screen) / GlobalScale());
}

void SetScreenScale(QScreen* screen, qreal zoom) { QHighDpiScaling::setScreenFactor(screen, DesktopScale(screen) * zoom); }

// A window's place in native pixels moved, where it can be, so that the grown window
// stays on its screen, frame included.
QRect OnScreen(const QWindow& window, QRect place) {
    const QScreen* screen = window.screen();
    if (!screen || !screen->handle()) return place;
    const QRect area = screen->handle()->availableGeometry();
    const QMargins frame = window.handle()->frameMargins();
    QRect outer = place.marginsAdded(frame);
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    return outer.marginsRemoved(frame);
}

void SetScale(qreal zoom) {
    // The windows on the screen keep their logical size: what they measured before the
    // scale changed, now in the new device pixels.
    struct Kept {
        QWidget* widget;
        QSize size;
    };
    std::vector<Kept> kept;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->handle()) kept.push_back({w, w->size()});
    for (QScreen* s : QGuiApplication::screens()) SetScreenScale(s, zoom);
    for (const Kept& k : kept) {
        QWindow* window = k.widget->windowHandle();
        QPlatformWindow* native = window->handle();
        native->setGeometry(OnScreen(*window, QRect(native->geometry().topLeft(), QHighDpi::toNativePixels(k.size, window))));
        // The same logical size would keep the old buffer; everything is drawn anew, each
        // control on its own, as those that paint their whole face are not repainted with
        // the window.
        if (QBackingStore* store = k.widget->backingStore()) store->resize(k.size);
        k.widget->update();
        for (QWidget* child : k.widget->findChildren<QWidget*>()) child->update();
    }
}

bool IsStep(int percent) {
    return std::find(WindowZoom::Steps.begin(), WindowZoom::Steps.end(), percent) != WindowZoom::Steps.end();
}

QSettings UserSettings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "kelvara", "kelvara"); }

constexpr char zoomKey[] = "Zoom";

// Long enough to be read from the back of the classroom.
constexpr int skippedShownMs = 4000;

} // namespace

int WindowZoom::Step(int percent, int direction) {
    if (direction > 0) {
        const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
        return next == Steps.end() ? Steps.back() : *next;
    }
    const auto below = std::lower_bound(Steps.begin(), Steps.end(), percent);
    return below == Steps.begin() ? Steps.front() : *(below - 1);
}

WindowZoom::WindowZoom(QWidget& zoomed) : QObject(&zoomed), window(zoomed) {
    const auto add = [this](QList<QKeySequence> keys, void (WindowZoom::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        window.addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    // Ctrl+= is the plus key without Shift on keyboards where plus needs it.
    add({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &WindowZoom::ZoomIn);
    add({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &WindowZoom::ZoomOut);
    add({QKeySequence(Qt::CTRL | Qt::Key_0)}, &WindowZoom::ZoomReset);
    // The wheel turns over whatever control is under the mouse, and some zoom their own
    // text with Ctrl; the whole window zooms instead.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::screenAdded, this, &WindowZoom::ScreenAdded);
}

WindowZoom::~WindowZoom() {
    // The scale belongs to this window; the application's next window starts unzoomed.
    if (percent != 100)
        for (QScreen* s : QGuiApplication::screens()) SetScreenScale(s, 1.0);
}

void WindowZoom::Apply(int to) {
    if (!IsStep(to)) to = 100;
    if (to == percent) return;
    percent = to;
    SetScale(percent / 100.0);
}

void WindowZoom::ScreenAdded(QScreen* screen) {
    if (percent != 100) SetScreenScale(screen, percent / 100.0);
}

void WindowZoom::Choose(int to) {
    Apply(to);
    Remember(percent);
}

bool WindowZoom::Fits(int to) const {
    QScreen* screen = window.screen();
    if (!screen || !screen->handle()) return true;
    const QRect area = screen->handle()->availableGeometry();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QSize outer = window.size().grownBy(frame);
    // Logical pixels stay as they are; the screen's factor holds the present zoom.
    const qreal scale = QHighDpiScaling::factor(screen) * to / percent;
    return std::ceil(outer.width() * scale) <= area.width() && std::ceil(outer.height() * scale) <= area.height();
}

int WindowZoom::Fitting(int to) const {
    int best = Steps.front();
    for (int step : Steps)
        if (step <= to && Fits(step)) best = step;
    return best;
}

void WindowZoom::ApplyRemembered() { Apply(Fitting(WindowZoom::Remembered())); }

void WindowZoom::ZoomIn() {
    const int next = Step(percent, +1);
    if (next != percent && !Fits(next)) {
        if (auto* main = qobject_cast<QMainWindow*>(&window))
            main->statusBar()->showMessage(QString("Zoom %1 % passt nicht auf diesen Bildschirm").arg(next), skippedShownMs);
        return;
    }
    Choose(next);
}
void WindowZoom::ZoomOut() { Choose(Step(percent, -1)); }
void WindowZoom::ZoomReset() { Choose(100); }

int WindowZoom::Remembered() {
    bool ok = false;
    const int saved = UserSettings().value(zoomKey).toInt(&ok);
    return ok && IsStep(saved) ? saved : 100;
}

void WindowZoom::Remember(int p) { UserSettings().setValue(zoomKey, p); }

bool WindowZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier) || static_cast<QWidget*>(watched)->window() != &window) return false;
    // Fine-grained wheels and touchpads send parts of a notch; a step takes a whole one.
    wheelDelta += wheel->angleDelta().y();
    while (wheelDelta >= QWheelEvent::DefaultDeltasPerStep) {
        wheelDelta -= QWheelEvent::DefaultDeltasPerStep;
        ZoomIn();
    }
    while (wheelDelta <= -QWheelEvent::DefaultDeltasPerStep) {
        wheelDelta += QWheelEvent::DefaultDeltasPerStep;
        ZoomOut();
    }
    return true;
}

} // namespace kelvara::gui

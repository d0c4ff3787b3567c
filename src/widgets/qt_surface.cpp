#include "widgets/qt_surface.h"

#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "widgets/text.h"

namespace kelvara::gui {

namespace {

// A text laid out once: the meters and charts draw the same labels on every paint, and
// laying a text out shapes it anew each time.
struct PreparedText {
    QStaticText glyphs;
    int width, height, ascent;
};

const PreparedText& Prepared(const QFont& font, QSizeF scale, const QString& text) {
    // Glyphs are placed for the resolution they are drawn at.
    using Key = std::pair<QFont, std::pair<qreal, qreal>>;
    thread_local QHash<Key, QHash<QString, PreparedText>> cache;
    // Hashing a font costs more than the rest of a look-up; a paint keeps one font long.
    thread_local Key lastKey;
    thread_local QHash<QString, PreparedText>* lastTexts = nullptr;
    const Key key{font, {scale.width(), scale.height()}};
    if (!lastTexts || !(lastKey == key)) {
        lastTexts = &cache[key];
        lastKey = key;
    }
    QHash<QString, PreparedText>& texts = *lastTexts;
    if (const auto it = texts.constFind(text); it != texts.cend()) return *it;
    if (texts.size() > 4096) texts.clear();
    QStaticText glyphs(text);
    glyphs.setTextFormat(Qt::PlainText);
    glyphs.prepare(QTransform::fromScale(scale.width(), scale.height()), font);
    const QFontMetrics fm(font);
    return *texts.insert(text, {glyphs, fm.horizontalAdvance(text), fm.height(), fm.ascent()});
}

QRect BoxOf(const PreparedText& prepared, int x, int y, HAlign halign, VAlign valign) {
    const int w = prepared.width;
    const int h = prepared.height;
    int left = x;
    if (halign == HAlign::Center) left = x - w / 2;
    else if (halign == HAlign::Right) left = x - w;
    int top = y;
    if (valign == VAlign::Baseline) top = y - prepared.ascent;
    else if (valign == VAlign::Bottom) top = y - h;
    return QRect(left, top, w, h);
}

} // namespace

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

TColor FromQColor(const QColor& c) {
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

QSize RetainedSize(QSize logical, qreal devicePixelRatio) {
    const QSize size = logical.expandedTo(QSize(1, 1));
    if (devicePixelRatio == 1) return size;
    return {static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
            static_cast<int>(std::ceil(size.height() * devicePixelRatio))};
}

QImage RetainedImage(QSize logical, qreal devicePixelRatio, QImage::Format format) {
    QImage image(RetainedSize(logical, devicePixelRatio), format);
    if (devicePixelRatio != 1) image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

namespace {

// The logical size an image of RetainedImage covers: its device size rounded up there.
QSize LogicalSize(const QImage& image) {
    const qreal dpr = image.devicePixelRatio();
    if (dpr == 1) return image.size();
    const auto logical = [dpr](int device) { return static_cast<int>(std::floor(device / dpr + 1e-6)); };
    return {logical(image.width()), logical(image.height())};
}

} // namespace

QtSurface::QtSurface(QImage& image)
    : dpr(image.devicePixelRatio()), logical(LogicalSize(image)), painter(&image) {
    // At a ratio that is no whole number the device pixels overhang the logical size a
    // little; stretched by that bit, the core's picture covers all of them.
    if (dpr != 1)
        painter.setWorldTransform(QTransform::fromScale(image.width() / (logical.width() * dpr),
                                                        image.height() / (logical.height() * dpr)));
    scale = QSizeF(painter.deviceTransform().m11(), painter.deviceTransform().m22());
    Prepare();
}

QtSurface::QtSurface(QPaintDevice& device, QSize size, qreal unit)
    : dpr(1), logical(size), painter(&device), unitLines(true) {
    painter.scale(unit, unit);
    scale = QSizeF(painter.deviceTransform().m11(), painter.deviceTransform().m22());
    Prepare();
}

void QtSurface::Prepare() {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    font = QFont();
    font.setPointSize(8);
    font.setStyleStrategy(QFont::PreferDefault);
    painter.setFont(font);
    ApplyPen();
}

QtSurface::~QtSurface() = default;

int QtSurface::Width() const { return logical.width(); }
int QtSurface::Height() const { return logical.height(); }

void QtSurface::ApplyPen() {
    QPen p(pen);
    p.setWidth(penWidth <= 1 ? (unitLines ? 1 : 0) : penWidth); // 0: cosmetic 1-pixel pen
    p.setCapStyle(unitLines && penWidth <= 1 ? Qt::SquareCap : Qt::FlatCap);
    painter.setPen(p);
    painter.setCompositionMode(mode == PenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                    : QPainter::CompositionMode_SourceOver);
}

void QtSurface::SetPenColor(TColor c) { pen = ToQColor(c); ApplyPen(); }
void QtSurface::SetPenWidth(int w) { penWidth = w; ApplyPen(); }
void QtSurface::SetPenMode(PenMode m) { mode = m; ApplyPen(); }
void QtSurface::SetBrushColor(TColor c) { brush = ToQColor(c); }
void QtSurface::SetFontColor(TColor c) { fontColor = ToQColor(c); }

void QtSurface::SetFont(const std::string& face, int pointSize) {
    font = face.empty() ? QFont() : QFont(FromCp1252(face));
    font.setPointSize(pointSize);
    painter.setFont(font);
}

void QtSurface::SetTextAlign(HAlign h, VAlign v) { halign = h; valign = v; }
void QtSurface::SetTextOpaque(bool o) { opaque = o; }

void QtSurface::FillRect(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    const auto saved = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), brush);
    painter.setCompositionMode(saved);
}

void QtSurface::FillRectTranslucent(int x1, int y1, int x2, int y2, int opacity) {
    if (x2 <= x1 || y2 <= y1) return;
    QColor c = brush;
    c.setAlpha(std::clamp(opacity, 0, 100) * 255 / 100);
    const auto saved = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), c);
    painter.setCompositionMode(saved);
}

void QtSurface::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    FillRect(x1, y1, x2, y2);
    if (dpr == 1) {
        painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
        return;
    }
    // A cosmetic pen is one device pixel wide; the outline is one logical pixel.
    const int w = x2 - x1, h = y2 - y1;
    painter.fillRect(QRect(x1, y1, w, 1), pen);
    if (h > 1) painter.fillRect(QRect(x1, y2 - 1, w, 1), pen);
    if (h > 2) {
        painter.fillRect(QRect(x1, y1 + 1, 1, h - 2), pen);
        if (w > 1) painter.fillRect(QRect(x2 - 1, y1 + 1, 1, h - 2), pen);
    }
}

namespace {

// The pixels of a canvas line from its start, its end pixel left out, limited to those
// inside width x height. Step i along the major axis moves the minor axis by A*i/major
// rounded half up, which is what the step-by-step Bresenham walk gives; the closed form
// lets a line whose ends lie far outside the picture cost no more than its visible part.
std::vector<QPoint> BresenhamPixels(int x1, int y1, int x2, int y2, int width, int height) {
    std::vector<QPoint> pixels;
    const int64_t dx = std::abs(int64_t{x2} - x1);
    const int64_t dy = std::abs(int64_t{y2} - y1);
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy;
    const int64_t minor = xMajor ? dy : dx;
    if (major == 0) return pixels;
    const int64_t majorStart = xMajor ? x1 : y1;
    const int64_t minorStart = xMajor ? y1 : x1;
    const int majorStep = (xMajor ? x2 > x1 : y2 > y1) ? 1 : -1;
    const int minorStep = (xMajor ? y2 > y1 : x2 > x1) ? 1 : -1;
    const int64_t majorSize = xMajor ? width : height;
    const int64_t minorSize = xMajor ? height : width;
    // Steps whose major coordinate lies in [0, majorSize).
    int64_t first = majorStep > 0 ? -majorStart : majorStart - (majorSize - 1);
    int64_t last = majorStep > 0 ? majorSize - 1 - majorStart : majorStart;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, major - 1);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t p = minor * i;
        const int64_t offset = p / major + (2 * (p % major) >= major ? 1 : 0);
        const int64_t m = minorStart + minorStep * offset;
        if (m < 0 || m >= minorSize) continue;
        const int64_t c = majorStart + majorStep * i;
        pixels.push_back(xMajor ? QPoint(static_cast<int>(c), static_cast<int>(m))
                                : QPoint(static_cast<int>(m), static_cast<int>(c)));
    }
    return pixels;
}

} // namespace

void QtSurface::Line(int x1, int y1, int x2, int y2) {
    if (penWidth > 1) {
        painter.drawLine(x1, y1, x2, y2);
        return;
    }
    if (unitLines) {
        // Through the pixels' centres, so that it covers the pixels the window sets.
        painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
        return;
    }
    if (unitLines) {
        // Through the pixels' centres, so that it covers the pixels the window sets.
        painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
        return;
    }
    // Qt's own thin lines move or drop pixels of steep and diagonal lines, so the core's
    // markers would lose their tips; the pixels are set one by one through the painter,
    // so the pen mode applies to each exactly once.
    if ((x1 == x2) != (y1 == y2)) {
        // Grid lines: the same pixels as a one-pixel-wide rectangle, which fills much faster.
        // Kept to the picture, so that ends far outside it cannot overflow the rectangle.
        const auto clamp = [](int64_t v, int size) { return static_cast<int>(std::clamp<int64_t>(v, 0, size)); };
        const int64_t left = x1 <= x2 ? x1 : int64_t{x2} + 1;
        const int64_t top = y1 <= y2 ? y1 : int64_t{y2} + 1;
        const int64_t right = (x1 <= x2 ? x2 : int64_t{x1} + 1) + (x1 == x2); // exclusive
        const int64_t bottom = (y1 <= y2 ? y2 : int64_t{y1} + 1) + (y1 == y2);
        const int l = clamp(left, logical.width()), t = clamp(top, logical.height());
        const int r = clamp(right, logical.width()), b = clamp(bottom, logical.height());
        if (r > l && b > t) painter.fillRect(QRect(l, t, r - l, b - t), pen);
        return;
    }
    FillPixels(BresenhamPixels(x1, y1, x2, y2, logical.width(), logical.height()));
}

void QtSurface::FillPixels(const std::vector<QPoint>& pixels) {
    if (pixels.empty()) return;
    if (dpr == 1) {
        painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
        return;
    }
    // A point of the cosmetic pen is one device pixel; a logical pixel is a square of them,
    // and squares next to each other share no device pixel, so the pen mode applies once.
    std::vector<QRect> squares;
    squares.reserve(pixels.size());
    for (const QPoint& p : pixels) squares.emplace_back(p, QSize(1, 1));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen);
    painter.drawRects(squares.data(), static_cast<int>(squares.size()));
    painter.restore();
}

void QtSurface::SetClip(int left, int top, int right, int bottom) {
    clip = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & QRect(QPoint(0, 0), logical);
    painter.setClipRect(clip);
}

void QtSurface::ClearClip() {
    clip = QRect();
    painter.setClipping(false);
}

QRect QtSurface::TextBounds(int x, int y, const std::string& text) const { return TextBox(x, y, FromCp1252(text)); }

QRect QtSurface::TextBox(int x, int y, const QString& text) const {
    return BoxOf(Prepared(font, scale, text), x, y, halign, valign);
}

void QtSurface::Text(int x, int y, const std::string& text) { DrawText(x, y, FromCp1252(text)); }

void QtSurface::TextUtf8(int x, int y, const std::string& utf8) { DrawText(x, y, QString::fromStdString(utf8)); }

void QtSurface::DrawText(int x, int y, const QString& t) {
    const PreparedText& prepared = Prepared(font, scale, t);
    const QRect box = BoxOf(prepared, x, y, halign, valign);
    const auto saved = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (opaque) painter.fillRect(box, brush);
    painter.setPen(fontColor);
    painter.drawStaticText(box.topLeft(), prepared.glyphs);
    painter.setCompositionMode(saved);
    ApplyPen();
}

void QtSurface::VerticalText(int x, int y, const std::string& text) {
    if (text.empty()) return;
    const QString t = FromCp1252(text);
    QFont upright = font;
    upright.setBold(false);
    upright.setItalic(false);
    const QFontMetrics fm(upright);
    const int w = fm.horizontalAdvance(t);
    const int h = fm.height();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(upright);
    painter.setPen(fontColor);
    painter.translate(x, y);
    painter.rotate(-90); // reads bottom to top
    // In the turned frame the text runs along +x; the alignment refers to that frame.
    int left = 0;
    if (halign == HAlign::Center) left = -w / 2;
    else if (halign == HAlign::Right) left = -w;
    int top = 0;
    if (valign == VAlign::Baseline) top = -fm.ascent();
    else if (valign == VAlign::Bottom) top = -h;
    painter.drawText(QRect(left, top, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t);
    painter.restore();
    painter.setFont(font);
    ApplyPen();
}

int QtSurface::TextWidth(const std::string& text) { return QFontMetrics(font).horizontalAdvance(FromCp1252(text)); }

int QtSurface::TextHeight(const std::string&) { return QFontMetrics(font).height(); }

int QtSurface::TextWidthUtf8(const std::string& utf8) {
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(utf8));
}

} // namespace kelvara::gui

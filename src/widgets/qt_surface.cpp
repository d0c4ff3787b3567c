#include "widgets/qt_surface.h"

#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/text.h"

namespace kelvara::gui {

namespace {

// A text laid out once: the meters and charts draw the same labels on every paint, and
// laying a text out shapes it anew each time.
struct PreparedText {
    QStaticText glyphs;
    int width, height, ascent;
};

const PreparedText& Prepared(const QFont& font, const QString& text) {
    thread_local QHash<QFont, QHash<QString, PreparedText>> cache;
    QHash<QString, PreparedText>& texts = cache[font];
    if (const auto it = texts.constFind(text); it != texts.cend()) return *it;
    if (texts.size() > 4096) texts.clear();
    QStaticText glyphs(text);
    glyphs.setTextFormat(Qt::PlainText);
    glyphs.prepare(QTransform(), font);
    const QFontMetrics fm(font);
    return *texts.insert(text, {glyphs, fm.horizontalAdvance(text), fm.height(), fm.ascent()});
}

} // namespace

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

TColor FromQColor(const QColor& c) {
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

QtSurface::QtSurface(QImage& image) : img(image), painter(&image) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    font = QFont();
    font.setPointSize(8);
    font.setStyleStrategy(QFont::PreferDefault);
    painter.setFont(font);
    ApplyPen();
}

QtSurface::~QtSurface() = default;

int QtSurface::Width() const { return img.width(); }
int QtSurface::Height() const { return img.height(); }

void QtSurface::ApplyPen() {
    QPen p(pen);
    p.setWidth(penWidth <= 1 ? 0 : penWidth); // cosmetic 1-pixel pen
    p.setCapStyle(Qt::FlatCap);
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

void QtSurface::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    FillRect(x1, y1, x2, y2);
    painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtSurface::Line(int x1, int y1, int x2, int y2) {
    // A cosmetic pen with a flat cap leaves the end pixel unset, as the canvas line does;
    // that also keeps a line drawn twice with the exclusive-or pen fully erased.
    painter.drawLine(x1, y1, x2, y2);
}

QRect QtSurface::TextBox(int x, int y, const QString& text) const {
    const PreparedText& prepared = Prepared(font, text);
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

void QtSurface::Text(int x, int y, const std::string& text) {
    const QString t = FromCp1252(text);
    const QRect box = TextBox(x, y, t);
    const auto saved = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (opaque) painter.fillRect(box, brush);
    painter.setPen(fontColor);
    painter.drawStaticText(box.topLeft(), Prepared(font, t).glyphs);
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

} // namespace kelvara::gui

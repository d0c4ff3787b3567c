#include "widgets/multi_line_tabs.h"

#include "widgets/accessible_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace kelvara::gui {

namespace {
constexpr int margin = 2; // left and right of the strip
// Six pixels either side of a caption, as the classic tab control has them; the style's
// wider spacing would put the six pages of the window into two rows.
constexpr int captionPadding = 2 * 6;
} // namespace

MultiLineTabs::MultiLineTabs(QTabWidget* t, QWidget* parent) : QWidget(parent), tabs(t) {
    tabs->setParent(this);
    tabs->tabBar()->hide();
    // The hidden bar took the focus and the arrow keys; the tab widget gets them instead.
    tabs->setFocusProxy(nullptr);
    tabs->setFocusPolicy(Qt::TabFocus);
    tabs->installEventFilter(this);
    InstallAccessibleControls();
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        Relayout();
        update();
        AnnounceAccessibleChange(this, false);
    });
}

// The pages go after this object's own members; their removal must not reach Relayout.
MultiLineTabs::~MultiLineTabs() {
    disconnect(tabs, nullptr, this, nullptr);
    tabs->removeEventFilter(this);
}

int MultiLineTabs::TabHeight() const { return fontMetrics().height() + 7; }

int MultiLineTabs::TabWidth(int index) const {
    return fontMetrics().horizontalAdvance(tabs->tabText(index)) + captionPadding;
}

void MultiLineTabs::Relayout() {
    const int available = std::max(1, width() - 2 * margin);
    rows.clear();
    QVector<int> row;
    int used = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        const int w = TabWidth(i);
        if (!row.isEmpty() && used + w > available) {
            rows.push_back(row);
            row.clear();
            used = 0;
        }
        row.push_back(i);
        used += w;
    }
    if (!row.isEmpty()) rows.push_back(row);

    // The row of the current page moves next to the page; the rows keep their cycle.
    const int current = tabs->currentIndex();
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows[r].contains(current)) continue;
        const int shift = static_cast<int>(rows.size()) - 1 - r;
        QVector<QVector<int>> turned(rows.size());
        for (int k = 0; k < rows.size(); ++k) turned[(k + shift) % rows.size()] = rows[k];
        rows = turned;
        break;
    }

    const int h = TabHeight();
    rects = QVector<QRect>(tabs->count());
    for (int r = 0; r < rows.size(); ++r) {
        int natural = 0;
        for (int i : rows[r]) natural += TabWidth(i);
        // With more than one row every row is stretched to the full width.
        const int extra = rows.size() > 1 ? available - natural : 0;
        int x = margin;
        for (int k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            const int share = extra * (k + 1) / rows[r].size() - extra * k / rows[r].size();
            const int w = TabWidth(i) + share;
            rects[i] = QRect(x, r * h + 2, w, h);
            x += w;
        }
    }
    laidOutCount = tabs->count();
    const int newHeight = static_cast<int>(rows.size()) * h + 2;
    if (newHeight != stripHeight) {
        stripHeight = newHeight;
        updateGeometry();
    }
    tabs->setGeometry(0, stripHeight, width(), height() - stripHeight);
}

QRect MultiLineTabs::TabRect(int index) const {
    if (index < 0 || index >= rects.size()) return {};
    return rects[index];
}

QSize MultiLineTabs::minimumSizeHint() const {
    // The tab widget's own hint counts its hidden bar; what is needed is the largest
    // page in the pane's frame, below the rows.
    QSize page(0, 0);
    for (int i = 0; i < tabs->count(); ++i) page = page.expandedTo(tabs->widget(i)->minimumSizeHint());
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    // Until a layout has given this widget its width, the rows laid out at the default
    // width of a fresh widget say nothing; counting them would make the window grow.
    const bool sized = testAttribute(Qt::WA_Resized) && stripHeight > 0;
    return page + QSize(frame, frame + (sized ? stripHeight : TabHeight() + 2));
}

QSize MultiLineTabs::sizeHint() const { return minimumSizeHint().expandedTo(QSize(200, 100)); }

void MultiLineTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

bool MultiLineTabs::event(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange || e->type() == QEvent::LayoutRequest)
        Relayout();
    return QWidget::event(e);
}

bool MultiLineTabs::eventFilter(QObject* watched, QEvent* e) {
    if (watched != tabs) return QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const int step = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0 && key->modifiers() == Qt::NoModifier) {
            for (int i = tabs->currentIndex() + step; i >= 0 && i < tabs->count(); i += step) {
                if (!tabs->isTabEnabled(i)) continue;
                tabs->setCurrentIndex(i);
                break;
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void MultiLineTabs::paintEvent(QPaintEvent* event) {
    if (laidOutCount != tabs->count()) Relayout();
    QStylePainter p(this);
    const int current = tabs->currentIndex();
    for (int r = 0; r < rows.size(); ++r) {
        for (int k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            // The pages' own repaints reach this widget too; the tabs are not part of them.
            if (!event->region().intersects(rects[i])) continue;
            QStyleOptionTab opt;
            opt.initFrom(this);
            opt.shape = QTabBar::RoundedNorth;
            opt.rect = rects[i];
            opt.text = tabs->tabText(i);
            opt.row = r;
            const int n = static_cast<int>(rows[r].size());
            opt.position = n == 1   ? QStyleOptionTab::OnlyOneTab
                           : k == 0 ? QStyleOptionTab::Beginning
                           : k == n - 1 ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
            opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
            if (i == current) opt.state |= QStyle::State_Selected;
            if (i == current && tabs->hasFocus()) opt.state |= QStyle::State_HasFocus;
            if (!tabs->isTabEnabled(i)) opt.state &= ~QStyle::State_Enabled;
            // The style's label would keep its own wider padding and cut the caption: the
            // caption is centred in the tab instead, shifted as the style shifts its label.
            p.drawControl(QStyle::CE_TabBarTabShape, opt);
            QRect caption = opt.rect;
            if (i != current)
                caption.translate(style()->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, &opt, this),
                                  style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &opt, this));
            p.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, opt.palette,
                           opt.state & QStyle::State_Enabled, opt.text, QPalette::WindowText);
            if (opt.state & QStyle::State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = opt.rect.adjusted(3, 3, -3, -2);
                p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
            }
        }
    }
}

void MultiLineTabs::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(event->position().toPoint()) && tabs->isTabEnabled(i)) {
            tabs->setCurrentIndex(i);
            tabs->setFocus(Qt::MouseFocusReason); // as a clicked tab bar takes it
            return;
        }
    }
}

} // namespace kelvara::gui

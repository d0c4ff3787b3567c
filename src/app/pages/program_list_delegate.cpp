/*
 * Draws and sizes the rows of the program list. Painting takes two passes: the style draws the
 * item without its text, then the text goes on top with the delegate's own tab stops. Both paint
 * and sizeHint shorten the line first, so neither lays out a very long one in full.
 */
#include "app/pages/program_list_delegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include "app/seams/list_box_lines.h"

namespace kelvara::gui {

qreal ProgramListDelegate::TabStopDistance(const QFont& font) {
    return QFontMetricsF(font).averageCharWidth();
}

QString ProgramListDelegate::ShownText(const QString& line) {
    // A line of 1000 characters comes back whole; one of 1001 becomes its first 1000 plus the
    // ellipsis.
    if (line.size() <= kShownCharacters) return line;
    return line.left(kShownCharacters) + QChar(0x2026); // "…"
}

void ProgramListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text = ShownText(opt.text);
    // Sets or clears the flag, so the view's own selection does not show through while the lines
    // hold theirs.
    if (held && held->Holding()) opt.state.setFlag(QStyle::State_Selected, held->HeldSelected(index.row()));
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Asked for while opt still has its text, since a style may lay the item out by it. The text
    // is cleared only then, or the style would draw it a second time with its own tab stops.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(TabStopDistance(opt.font));
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    painter->setClipRect(textRect);
    painter->drawText(QRectF(textRect), text, layout);
    painter->restore();
}

QSize ProgramListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text = ShownText(opt.text);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    size.setHeight(kItemHeight);
    return size;
}

} // namespace kelvara::gui

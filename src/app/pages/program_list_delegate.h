#pragma once
#include <QStyledItemDelegate>

namespace kelvara::gui {

// Draws the program lines of ListBox1 with tab stops every four dialog units, so a
// line's nesting tabs show as a narrow indentation, and items 16 pixels high.
class ProgramListDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kItemHeight = 16;

    // Four dialog units: one average character of the list's font.
    static qreal TabStopDistance(const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kelvara::gui

#pragma once
#include <QStyledItemDelegate>

namespace kelvara::gui {

class ListBoxLines;

// Draws the program lines of ListBox1 with tab stops every four dialog units, so a
// line's nesting tabs show as a narrow indentation, and items 16 pixels high.
class ProgramListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kItemHeight = 16;
    // More than the list ever shows of a line. A longer line is laid out and drawn only to
    // here and ends in "…" (laying out a line of megabytes costs hundreds of megabytes);
    // the line itself stays whole in the list, the file and the run.
    static constexpr int kShownCharacters = 1000;
    static QString ShownText(const QString& line);

    // Four dialog units: one average character of the list's font.
    static qreal TabStopDistance(const QFont& font);

    // While these lines hold their selection (a run), rows show as selected as they say.
    void SetLines(const ListBoxLines* lines) { held = lines; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ListBoxLines* held = nullptr;
};

} // namespace kelvara::gui

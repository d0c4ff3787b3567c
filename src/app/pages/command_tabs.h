#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "program/editor.h"

class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kelvara::gui {

// The command tabs of PageControl2 ("Ausgang" to "Wenn") with the condition tabs
// PageControl3 and PageControl4. They go in front of whatever the tab control already
// holds, so the run tab stays last. The value boxes are direct children of their tab
// page, marked with Tag 1 and 2.
class CommandTabs {
public:
    explicit CommandTabs(QTabWidget* pageControl2);

    QTabWidget* PageControl2 = nullptr;
    QTabWidget* PageControl3 = nullptr; // conditions of "Wiederhole"
    QTabWidget* PageControl4 = nullptr; // conditions of "Wenn"

    // The "&OK" button of every command tab, all bound to Button1Click.
    const QList<QPushButton*>& OkButtons() const { return okButtons; }

    // Which tab a page of PageControl2, or a condition tab of PageControl3 or
    // PageControl4, is; nothing for any other page (the run tab).
    std::optional<CommandTab> TabOf(const QWidget* page) const;
    std::optional<ConditionTab> ConditionOf(const QWidget* tab) const;

    // Every fixed-list box and CF1002 on their first item.
    void SetFixedListsToFirstItem();

    // The page's own value boxes with a Tag above 0, by Tag.
    static QList<QComboBox*> ValueBoxes(const QWidget* page);
    // The text of the page's box with this Tag, as Windows-1252; empty without such a box.
    static std::string FieldText(const QWidget* page, int tag);
    // A word recalled from a line: a fixed list selects the item equal to it in any case
    // (none when there is none), an editable box shows it as it is.
    static void ShowWord(QComboBox* box, const std::string& word);

    // Caption and number of value boxes of every tab of PageControl2, run tab included.
    std::vector<CommandTabFields> TabFields() const;

private:
    QList<QPushButton*> okButtons;
    QList<QComboBox*> fixedLists;
    QComboBox* cf1002 = nullptr;
    QHash<const QWidget*, CommandTab> pageIds;
    QHash<const QWidget*, ConditionTab> conditionIds;
};

} // namespace kelvara::gui

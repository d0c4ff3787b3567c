/*
 * Describes self-drawn controls to screen readers through Qt's accessibility interfaces. Once
 * InstallAccessibleControls has registered ControlFactory, Qt hands it an object and gets the
 * matching interface for a switch, lamp, counter or tab row. The first three speak their value
 * along with their name, while the tab row creates an interface for a tab when it is first asked
 * for. The interfaces read the widgets live, so AnnounceAccessibleChange has to be called after a
 * change for a reader to hear of it.
 */
#include "widgets/accessible_controls.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QTabWidget>

#include "widgets/am_adv_led.h"
#include "widgets/counter.h"
#include "widgets/multi_line_tabs.h"
#include "widgets/rx_switch.h"

namespace kelvara::gui {

namespace {

QString OnOff(bool on) { return on ? QStringLiteral("an") : QStringLiteral("aus"); }

// The name a page gave the control, else the fallback (the caption without its "&").
QString BaseName(const QWidget* w, QString fallback) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    // The parameter is a copy, so it can be edited in place: "&Start" comes back as "Start".
    return fallback.remove('&');
}

// Reads "<name>, <value>" as a whole, so that a reader that speaks only the name still
// says what matters.
class NamedValue : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString name = Name();
            // "Lampe" and "an" give "Lampe, an"; without a name the value stands alone, with no
            // stray comma.
            return name.isEmpty() ? Value() : name + QStringLiteral(", ") + Value();
        }
        case QAccessible::Value: return Value();
        default: return QAccessibleWidget::text(t);
        }
    }

protected:
    virtual QString Name() const = 0;
    virtual QString Value() const = 0;
};

class AccessibleSwitch final : public NamedValue {
public:
    explicit AccessibleSwitch(TRxSwitch* w) : NamedValue(w, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override {
        // The mnemonic needs the caption with its "&" still in it, unlike the spoken name:
        // "&Start" yields Alt+S where the platform uses mnemonics.
        if (t == QAccessible::Accelerator) return QKeySequence::mnemonic(Switch()->caption()).toString();
        return NamedValue::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = NamedValue::state();
        s.checkable = true;
        s.checked = Switch()->StateOn();
        return s;
    }
    QStringList actionNames() const override { return QStringList{toggleAction()} + NamedValue::actionNames(); }
    void doAction(const QString& action) override {
        // Press is accepted as well, although this class lists only toggle itself; both flip the
        // present state.
        if (action == toggleAction() || action == pressAction()) Switch()->setStateOn(!Switch()->StateOn());
        else NamedValue::doAction(action);
    }

protected:
    QString Name() const override { return BaseName(Switch(), Switch()->caption()); }
    QString Value() const override { return OnOff(Switch()->StateOn()); }

private:
    // The cast needs no check because the constructor takes nothing but a TRxSwitch.
    TRxSwitch* Switch() const { return static_cast<TRxSwitch*>(widget()); }
};

class AccessibleLamp final : public NamedValue {
public:
    explicit AccessibleLamp(TAMAdvLed* w) : NamedValue(w, QAccessible::Indicator) {}

protected:
    // There is no caption to fall back on, so a lamp the page left unnamed is read as just "an" or
    // "aus".
    QString Name() const override { return BaseName(widget(), {}); }
    QString Value() const override { return OnOff(static_cast<TAMAdvLed*>(widget())->LedOn()); }
};

class AccessibleCounter final : public NamedValue {
public:
    explicit AccessibleCounter(TCounter* w) : NamedValue(w, QAccessible::StaticText) {}

protected:
    QString Name() const override { return BaseName(widget(), {}); }
    // Blanks at either end of the display text are dropped so that they don't end up in the spoken
    // name.
    QString Value() const override { return static_cast<TCounter*>(widget())->Value().trimmed(); }
};

// One tab of a tab row: no widget of its own, drawn by the row.
class AccessibleTab final : public QAccessibleInterface {
public:
    AccessibleTab(MultiLineTabs* row, int index) : row(row), index(index) {}

    // An interface can outlive both its row and its tab. The QPointer turns null when the row is
    // destroyed, and index 3 becomes invalid once only three tabs are left; the other methods test
    // this before they ask the row about the tab.
    bool isValid() const override { return row && index < row->Tabs()->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return row ? row->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(row); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return QString(row->Tabs()->tabText(index)).remove('&');
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = row->Tabs()->currentIndex() == index;
        s.invisible = !row->isVisible();
        s.disabled = !row->Tabs()->isTabEnabled(index);
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = row->TabRect(index);
        // Accessibility expects screen coordinates while TabRect is relative to the row, so the
        // corner is mapped and the size kept.
        return QRect(row->mapToGlobal(r.topLeft()), r.size());
    }

private:
    QPointer<MultiLineTabs> row;
    int index;
};

class AccessibleTabRow final : public QAccessibleWidget {
public:
    explicit AccessibleTabRow(MultiLineTabs* w) : QAccessibleWidget(w, QAccessible::PageTabList) {}
    ~AccessibleTabRow() override {
        // The tab interfaces belong to Qt's registry, and as they have no QObject whose end would
        // remove them, the row has to delete them by id.
        for (QAccessible::Id id : std::as_const(tabIds)) QAccessible::deleteAccessibleInterface(id);
    }

    // The tabs first, then the row's own child widgets (the tab widget with its page).
    int childCount() const override { return Row()->Tabs()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        const int tabs = Row()->Tabs()->count();
        if (i < 0) return nullptr;
        // With four tabs, children 0 to 3 are tabs and child 4 is the base class's child 0;
        // indexOfChild adds the same offset back.
        if (i >= tabs) return QAccessibleWidget::child(i - tabs);
        // A tab asked for again must yield the same interface, or a reader would take it for a new
        // element and indexOfChild would not recognise it.
        if (const auto found = tabIds.constFind(i); found != tabIds.cend())
            return QAccessible::accessibleInterface(*found);
        auto* tab = new AccessibleTab(Row(), i);
        tabIds.insert(i, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        // Tabs get into the map only through child(), so an interface not found here is looked up
        // among the row's own child widgets.
        for (auto it = tabIds.cbegin(); it != tabIds.cend(); ++it)
            if (QAccessible::accessibleInterface(*it) == c) return it.key();
        const int own = QAccessibleWidget::indexOfChild(c);
        return own < 0 ? -1 : own + Row()->Tabs()->count();
    }
    QString text(QAccessible::Text t) const override {
        // A row the page left unnamed goes by the caption of its current tab; with no current tab
        // the name is empty.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const int current = Row()->Tabs()->currentIndex();
            return current < 0 ? QString() : QString(Row()->Tabs()->tabText(current)).remove('&');
        }
        return QAccessibleWidget::text(t);
    }

private:
    MultiLineTabs* Row() const { return static_cast<MultiLineTabs*>(widget()); }
    // It is mutable because the const child() fills it on demand. An entry stays when its tab is
    // removed, and its interface then reports itself invalid.
    mutable QHash<int, QAccessible::Id> tabIds;
};

QAccessibleInterface* ControlFactory(const QString&, QObject* object) {
    if (auto* w = qobject_cast<TRxSwitch*>(object)) return new AccessibleSwitch(w);
    if (auto* w = qobject_cast<TAMAdvLed*>(object)) return new AccessibleLamp(w);
    if (auto* w = qobject_cast<TCounter*>(object)) return new AccessibleCounter(w);
    if (auto* w = qobject_cast<MultiLineTabs*>(object)) return new AccessibleTabRow(w);
    // Returning nullptr lets Qt go on to its other factories, so ordinary widgets keep their
    // standard interfaces.
    return nullptr;
}

} // namespace

void InstallAccessibleControls() {
    // A static local is initialised once, so repeated calls don't register the factory again. The
    // comma expression supplies the bool, as installFactory returns nothing.
    static const bool installed = (QAccessible::installFactory(ControlFactory), true);
    (void)installed;
}

void AnnounceAccessibleChange(QWidget* control, bool checkedChanged) {
    // Without an assistive tool listening, the events need not be built at all.
    if (!QAccessible::isActive()) return;
    if (checkedChanged) {
        QAccessible::State changed;
        // The state in this event marks which flags changed, not their new values, so checked is
        // set even when the switch goes off.
        changed.checked = true;
        QAccessibleStateChangeEvent state(control, changed);
        QAccessible::updateAccessibility(&state);
    }
    // The spoken name contains the value, so going from "Lampe, aus" to "Lampe, an" is a change of
    // name too.
    QAccessibleEvent name(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control)) {
        // The value is read from the control at this moment, so the control must already hold its
        // new state when this function is called.
        QAccessibleValueChangeEvent value(control, face->text(QAccessible::Value));
        QAccessible::updateAccessibility(&value);
    }
}

} // namespace kelvara::gui

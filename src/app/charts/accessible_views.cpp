/*
 * Answers Qt's accessibility queries for the two chart widgets with a name, a value text and, for
 * the meter, a numeric range. Qt calls the installed factory with an object and gets back an
 * interface chosen by the object's type, or null. The interfaces hold no copies: the names, counts
 * and readings are fetched from the widget at each query.
 */
#include "app/charts/accessible_views.h"

#include <QAccessibleWidget>

#include "app/charts/analog_meter.h"
#include "app/charts/diagram_widget.h"
#include "widgets/text.h"

namespace kelvara::gui {

namespace {

class AccessibleMeter final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleMeter(AnalogMeter* w) : QAccessibleWidget(w, QAccessible::Dial) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The result is a void pointer, so it must already point at the value-interface base; with
        // two bases that address can differ from this.
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return Name() + QStringLiteral(", ") + Reading();
        case QAccessible::Value: return Reading();
        default: return QAccessibleWidget::text(t);
        }
    }

    // The raw count the needle points to; the meter is read-only.
    QVariant currentValue() const override { return Meter().Value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Meter().Max(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast holds because the constructor takes nothing but an AnalogMeter.
    const TAnal& Meter() const { return static_cast<AnalogMeter*>(widget())->Anal(); }
    QString Name() const {
        const QString given = widget()->accessibleName();
        return given.isEmpty() ? FromCp1252(Meter().Caption()) : given;
    }
    // Volts where the band shows them, else the count alone.
    QString Reading() const {
        // An empty text means no volts: a count of 171 then reads "171".
        const std::string volts = Meter().VoltText();
        return volts.empty() ? QString::number(Meter().Value()) : FromCp1252(volts) + QStringLiteral(" Volt");
    }
};

class AccessibleChart final : public QAccessibleWidget {
public:
    explicit AccessibleChart(DiagramWidget* w) : QAccessibleWidget(w, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? Count() : name + QStringLiteral(", ") + Count();
        }
        case QAccessible::Value: return Count();
        default: return QAccessibleWidget::text(t);
        }
    }

private:
    QString Count() const {
        // Without a counter set, ValueCount gives 0, which reads "0 Messwerte".
        const int n = static_cast<DiagramWidget*>(widget())->ValueCount();
        return n == 1 ? QStringLiteral("1 Messwert") : QStringLiteral("%1 Messwerte").arg(n);
    }
};

QAccessibleInterface* ViewFactory(const QString&, QObject* object) {
    if (auto* w = qobject_cast<AnalogMeter*>(object)) return new AccessibleMeter(w);
    if (auto* w = qobject_cast<DiagramWidget*>(object)) return new AccessibleChart(w);
    // Null tells Qt that this factory has no interface for the object.
    return nullptr;
}

} // namespace

void InstallAccessibleViews() {
    // The static's initializer runs once, at the first call; the comma expression turns the void
    // call into a bool.
    static const bool installed = (QAccessible::installFactory(ViewFactory), true);
    (void)installed;
}

} // namespace kelvara::gui

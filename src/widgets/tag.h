#pragma once
#include <QObject>
#include <QVariant>

namespace kelvara::gui {

// The general-purpose integer of a control: bit values of switches and lamps, and the
// field number of the command tabs' value boxes.
inline int Tag(const QObject* o) { return o->property("Tag").toInt(); }
inline void SetTag(QObject* o, int tag) { o->setProperty("Tag", tag); }

} // namespace kelvara::gui

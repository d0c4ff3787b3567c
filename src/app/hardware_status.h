#pragma once

namespace kelvara::gui {

class TForm1;

// The window's voltage scales for a Zelle box, whose 255 counts are 2.5 V: the meters'
// labels, the charts' maxima and the recorders' counts per volt, in that order. A
// one-way switch: nothing sets them back.
void SwitchToZelleScales(TForm1& form);

} // namespace kelvara::gui

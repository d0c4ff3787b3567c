/*
 * Fixes the exact German texts of the status line for each kind of box, for the choice of a USB
 * device and for the search. They are compared character by character, including leading blanks
 * and full stops.
 */
#include <gtest/gtest.h>

#include "hardware/hardware_kind.h"
#include "hardware/hardware_status_text.h"

using namespace kelvara;

namespace {

TEST(HardwareStatusText, OneLinePerKind) {
    struct Case {
        int32_t kind;
        int port;
        const char* usb;
        const char* text;
    };
    // Port and USB number are both filled in, so a text using the wrong one shows: the USB kind
    // with port 4 must print #0. Code 2 belongs to no kind and reads like no box.
    const Case cases[] = {
        {hkCompuLabCom, 1, "1", "Hardware: CompuLab an Com1."},
        {hkSios, 2, "1", "Hardware: SIOS an Com2."},
        {hkZelle, 1, "1", "Hardware: Zelle an Com1."},
        {hkRsBox, 3, "1", "Hardware: Vermutlich RS-Box an Com3."},
        {hkCamface, 4, "1", "Hardware: Camface an Com4."},
        {hkCControl, 2, "1", "Hardware: C-Control an Com2."},
        {hkCompuLabUsb, 4, "0", "Hardware: CompuLab USB#0"},
        {hkCompuLabUsb, 0, "254", "Hardware: CompuLab USB#254"},
        {hkNone, 4, "254", "Hardware: Keine, Simulation"},
        {2, 1, "1", "Hardware: Keine, Simulation"},
    };
    for (const auto& c : cases) EXPECT_EQ(HardwareStatusText(c.kind, c.port, c.usb), c.text) << c.kind;
}

TEST(HardwareStatusText, TheDeviceChoiceTextsBeginWithABlank) {
    // The umlaut is the single Latin-1 byte E4, not the two bytes of UTF-8.
    EXPECT_EQ(UsbChosenStatusText(3), " CompuLAB-USB#3 gew\xE4hlt.");
    EXPECT_EQ(UsbNotChosenStatusText(), " Kein CompuLAB-USB: Simulation");
    EXPECT_EQ(UsbMenuEntryText(100), "CompuLAB #100");
    EXPECT_EQ(SearchingStatusText(), "Hardware wird gesucht .....");
    EXPECT_EQ(SimulationStatusText(), "Hardware: Keine, Simulation");
}

TEST(HardwareStatusText, TheSearchingLineNamesThePlaceAfterABlank) {
    // Without a place, as in the test above, the line ends at the dots with no blank after them.
    EXPECT_EQ(SearchingStatusText("COM3"), "Hardware wird gesucht ..... COM3");
    EXPECT_EQ(SearchingStatusText("USB"), "Hardware wird gesucht ..... USB");
}

} // namespace

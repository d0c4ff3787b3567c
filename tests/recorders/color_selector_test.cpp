/*
 * Checks how colours chosen by element index reach the chart or a pen, against a diagram that
 * draws on a recording surface. A changed grid or text colour paints at once, while a changed
 * point colour only leaves a painting pending. A pen colour is stored in every case, but asks for
 * a redraw only while the timer is off.
 */
#include <gtest/gtest.h>

#include "doubles/recording_surface.h"
#include "recorders/color_selector.h"
#include "recorders/diagram.h"
#include "recorders/recorder_timer.h"

using namespace kelvara;
using Target = ColorSelector::Target;

namespace {

struct Timer final : RecorderTimer {
    bool on = false;
    void Enable() override { on = true; }
    void Disable() override { on = false; }
    bool Enabled() const override { return on; }
    void SetInterval(int) override {}
};

// The element list of the X-Y recorder, which has the point colour besides a pen.
struct ColorSelectorFixture : ::testing::Test {
    RecordingSurface surface;
    TDiagram diagram;
    Timer timer;
    // The selector gets the address of this member, so the tests read it to see what Change wrote.
    TColor pen = clYellow;
    ColorSelector sel{diagram, timer,
                      {{"Hintergrund", Target::Background},
                       {"Punkt", Target::Point},
                       {"Stift", Target::Pen, &pen},
                       {"Gitter", Target::Grid},
                       {"Schrift", Target::Text}}};
    int painted = 0;

    void SetUp() override {
        diagram.SetCanvas(&surface);
        diagram.OnPainted = [this](TDiagram&) { ++painted; };
        // This first painting leaves nothing pending, which the NeedsPaint checks rely on; the
        // count then restarts at 0.
        diagram.Paint();
        painted = 0;
    }
};

} // namespace

TEST_F(ColorSelectorFixture, ShowsTheColourEachElementHasNow) {
    diagram.SetColorPoint(clAqua);
    EXPECT_EQ(sel.Shown(0), clWindow);
    EXPECT_EQ(sel.Shown(1), clAqua);
    EXPECT_EQ(sel.Shown(2), clYellow);
    EXPECT_EQ(sel.Shown(3), clGray);
    EXPECT_EQ(sel.Shown(4), clBlack);
    EXPECT_EQ(sel.Shown(5), clBlack); // no such element
}

TEST_F(ColorSelectorFixture, ChartColoursRepaintAtOnceOnlyWhenTheyChange) {
    // Gray is the grid colour already, so no painting may follow.
    sel.Change(3, clGray);
    EXPECT_EQ(painted, 0);
    sel.Change(3, clSilver);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(diagram.ColorGrid(), clSilver);
    sel.Change(4, clRed);
    EXPECT_EQ(diagram.ColorText(), clRed);
    EXPECT_EQ(painted, 2);
}

TEST_F(ColorSelectorFixture, ThePointColourInvalidatesSoTheCursorIsDrawnAnew) {
    sel.Change(1, clRed);
    EXPECT_EQ(diagram.ColorPoint(), clRed);
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(diagram.NeedsPaint());
}

TEST_F(ColorSelectorFixture, APenColourRedrawsOnlyWhileTheRecorderIsStopped) {
    timer.on = true;
    sel.Change(2, clLime);
    EXPECT_EQ(pen, clLime);
    EXPECT_FALSE(diagram.NeedsPaint());
    timer.on = false;
    sel.Change(2, clBlue);
    EXPECT_EQ(pen, clBlue);
    EXPECT_TRUE(diagram.NeedsPaint());
    sel.Change(7, clRed); // no such element: nothing happens
    EXPECT_EQ(pen, clBlue);
}

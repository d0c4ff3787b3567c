#pragma once
#include "app/pages/program_page.h"
#include "app/pages/run_tab.h"
#include "app/station/station.h"
#include "doubles/fake_clock.h"

namespace kelvara::gui {

// The program page with its RUN tab on a station, without the window, assembled and set
// up as the window does.
class ProgramAlone {
public:
    explicit ProgramAlone(FakeClock& clock) : st(clock), page(st), run(new RunTab(st, page)) {
        run->CreateRunner();
        page.SetUpNewProgram();
        page.show();
    }
    // The runner goes before the program list it steps through.
    ~ProgramAlone() { run->FormDestroy(); }

    Station& station() { return st; }
    ProgramPage* programPage() { return &page; }
    RunTab* runTab() { return run; }

private:
    Station st;
    ProgramPage page;
    RunTab* run;
};

} // namespace kelvara::gui

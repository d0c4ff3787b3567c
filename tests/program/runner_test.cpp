#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "hardware/scripted_serial_port.h"
#include "hardware/serial_definition.h"
#include "interpreter_fixture.h"
#include "program/runner.h"
#include "program/step_hand_over.h"

using namespace kelvara;
using kelvara::test::InterpreterRig;
using kelvara::test::Program;
using kelvara::test::ScriptedSerialPortOpener;

namespace {

// Keeps what it was last shown, and how often it was told.
struct FakeDisplay final : RunDisplay {
    void ShowRunning(bool on) override {
        running = on;
        ++shown;
    }
    bool running = false;
    // Counts calls rather than changes, so a Start or Stop that should do nothing can be told from
    // one that shows the same state again.
    int shown = 0;
};

struct FakeMenu final : PopupMenu {
    void SetAutoPopup(bool on) override { autoPopup = on; }
    bool autoPopup = true;
};

// Holds each handed-over step until the test lets it run, so that a click can come in
// between the hand-over and the step, as it can in the window.
class HeldHandOver final : public StepHandOver {
public:
    // Called on the runner's thread; blocks until the test has run the step or Cancel is called.
    // Only a pointer to the caller's function is kept, which is valid as long as the caller waits
    // here.
    bool HandOver(const std::function<void()>& step) override {
        std::unique_lock lock(mutex);
        if (cancelled) return false;
        held = &step;
        changed.notify_all();
        changed.wait(lock, [&] { return held == nullptr || cancelled; });
        return !cancelled;
    }
    // Wakes a waiting HandOver, which then returns false; without this the runner's thread could
    // not be ended while its step is held. The flag is not taken back, so later hand-overs are
    // refused at once.
    void Cancel() override {
        std::lock_guard lock(mutex);
        cancelled = true;
        changed.notify_all();
    }
    bool WaitForStep() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return held != nullptr; });
    }
    // Call this only after WaitForStep returned true, as it needs a held step. The mutex is free
    // while the step runs, so the step could call Cancel without blocking itself, and held is
    // cleared only afterwards, which is what lets HandOver return.
    void RunHeldStep() {
        std::unique_lock lock(mutex);
        const auto* step = held;
        lock.unlock();
        (*step)();
        lock.lock();
        held = nullptr;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* held = nullptr;
    bool cancelled = false;
};

struct RunnerRig {
    explicit RunnerRig(std::vector<std::string> lines, StepHandOver* handOver = nullptr)
        : program(std::move(lines)),
          runner(program.output, program.list, display, menu, program.interpreter, handOver ? *handOver : queue) {
        runner.RxSlider1Change(5);
        runner.BatchMs = 0; // one step per hand-over, so that a test can hold and count them
    }
    // Runs handed-over steps on this thread until the runner suspends itself.
    void RunUntilSuspended(int maxSteps = 100000) {
        for (int i = 0; i < maxSteps && !runner.Suspended(); ++i) queue.RunPending(20);
    }

    // Members are destroyed in reverse order, so runner, declared last, goes before the list,
    // display, menu and queue it was given. A hand-over passed in from outside has to be declared
    // before the rig for the same reason.
    InterpreterRig program;
    FakeDisplay display;
    FakeMenu menu;
    StepQueue queue;
    Runner runner;
};

TEST(Runner, StartOnANewProgramRunsTwoStepsAndEnds) {
    RunnerRig rig({"PROGRAMM", "ENDE."});
    EXPECT_TRUE(rig.runner.Suspended());
    rig.runner.ButtonRUNClick();
    EXPECT_TRUE(rig.display.running);
    EXPECT_TRUE(rig.runner.IsRunning());
    EXPECT_FALSE(rig.menu.autoPopup);
    EXPECT_TRUE(rig.program.list.IsSelected(0));
    rig.RunUntilSuspended();
    EXPECT_EQ(rig.runner.StepsRun(), 2u);
    EXPECT_FALSE(rig.display.running);
    EXPECT_FALSE(rig.runner.IsRunning());
    EXPECT_TRUE(rig.menu.autoPopup);
    EXPECT_EQ(rig.program.interpreter.CurrentLine, 0);
    EXPECT_FALSE(rig.queue.RunPending(50)); // nothing is handed over once it ended
}

TEST(Runner, AStepHandedOverBeforeStopDoesNotRunAndTheNextStartRunsFromLineZero) {
    HeldHandOver held;
    RunnerRig rig(Program({"Wiederhole", "\tZahl + 1", "Bis Zahl = 0"}), &held);
    rig.runner.ButtonRUNClick();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(held.WaitForStep());
        held.RunHeldStep();
    }
    ASSERT_TRUE(held.WaitForStep());
    // This thread has to run the sixth step itself later on, so Stop must not wait for that step
    // to finish.
    rig.runner.ButtonRUNClick(); // Stop, with the sixth step already handed over
    EXPECT_FALSE(rig.display.running);
    EXPECT_FALSE(rig.runner.IsRunning());
    EXPECT_TRUE(rig.menu.autoPopup);
    // The step is still called, but it has to notice the Stop and do nothing: the count stays at
    // 5.
    held.RunHeldStep();
    EXPECT_EQ(rig.runner.StepsRun(), 5u);
    const int zahl = rig.program.interpreter.Zahl;

    rig.runner.ButtonRUNClick(); // Start again
    ASSERT_TRUE(held.WaitForStep());
    held.RunHeldStep();
    EXPECT_EQ(rig.runner.StepsRun(), 6u);
    EXPECT_EQ(rig.program.interpreter.CurrentLine, 1); // line 0 ran: a fresh start
    EXPECT_EQ(rig.program.interpreter.Zahl, 0);
    // Proves that the first run had changed Zahl, without which the 0 after the new start would
    // say nothing.
    EXPECT_NE(zahl, 0);
}

TEST(Runner, StopAndStartStayBalanced) {
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}));
    for (int round = 0; round < 20; ++round) {
        rig.runner.ButtonRUNClick();
        EXPECT_FALSE(rig.runner.Suspended());
        // The result is not checked: the step taken here may be one from before the last Stop,
        // which is dropped.
        rig.queue.RunPending(1000);
        rig.runner.ButtonRUNClick();
        EXPECT_TRUE(rig.runner.Suspended());
    }
    // A step handed over before a Stop is dropped; the next one runs.
    const uint64_t before = rig.runner.StepsRun();
    rig.runner.ButtonRUNClick();
    for (int i = 0; i < 3 && rig.runner.StepsRun() == before; ++i) rig.queue.RunPending(1000);
    EXPECT_GT(rig.runner.StepsRun(), before);
}

TEST(Runner, StartAndStopDoNothingWhenTheRunIsAlreadyInThatState) {
    RunnerRig rig(Program({"Wiederhole", "\tZahl + 1", "Bis Zahl = 0"}));
    rig.runner.Stop();
    EXPECT_EQ(rig.display.shown, 0);
    EXPECT_TRUE(rig.runner.Suspended());

    rig.runner.Start();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.queue.RunPending(1000));
    const int line = rig.program.interpreter.CurrentLine;
    rig.runner.Start(); // neither a restart nor a new selection
    EXPECT_NE(line, 0);
    EXPECT_EQ(rig.program.interpreter.CurrentLine, line);
    EXPECT_FALSE(rig.program.list.IsSelected(0));
    EXPECT_TRUE(rig.runner.IsRunning());
    EXPECT_FALSE(rig.runner.Suspended());
    EXPECT_EQ(rig.display.shown, 1);

    rig.runner.Stop();
    rig.runner.Stop();
    EXPECT_EQ(rig.display.shown, 2);
    EXPECT_FALSE(rig.display.running);
    EXPECT_FALSE(rig.runner.IsRunning());
    EXPECT_TRUE(rig.runner.Suspended());
    EXPECT_TRUE(rig.menu.autoPopup);
}

TEST(Runner, AFullLoopStackEndsTheRunLikeTheProgramsEnd) {
    RunnerRig rig(Program(std::vector<std::string>(102, "Wiederhole")));
    rig.runner.Start();
    rig.RunUntilSuspended();
    EXPECT_EQ(rig.runner.StepsRun(), 103u);
    EXPECT_FALSE(rig.runner.IsRunning());
    EXPECT_FALSE(rig.display.running);
    EXPECT_TRUE(rig.menu.autoPopup);
    EXPECT_EQ(rig.program.interpreter.CurrentLine, 0);
}

TEST(Runner, TellsWhyTheLastRunEndedAndOnWhichLine) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        StepResult end;
        int line;
    } cases[] = {
        {"loops too deep", Program(std::vector<std::string>(102, "Wiederhole")), StepResult::NestingFull, 102},
        {"blocks too deep", Program(std::vector<std::string>(102, "Wenn Zahl = 0 Dann")), StepResult::NestingFull, 102},
        {"the program's end", Program({"Zahl = 1"}), StepResult::Ended, 2},
    };
    for (const auto& c : cases) {
        RunnerRig rig(c.lines);
        EXPECT_EQ(rig.runner.LastEnd(), StepResult::Continue) << c.name;
        rig.runner.Start();
        rig.RunUntilSuspended();
        EXPECT_EQ(rig.runner.LastEnd(), c.end) << c.name;
        EXPECT_EQ(rig.runner.LastEndLine(), c.line) << c.name;
        rig.runner.Start(); // a new run has not ended yet
        EXPECT_EQ(rig.runner.LastEnd(), StepResult::Continue) << c.name;
        rig.runner.Stop();
    }
    EXPECT_EQ(NestingMessage(102), "Programm abgebrochen: zu tief geschachtelt in Zeile 103");
}

TEST(Runner, TheSliderSetsThePauseFromItsTable) {
    // Indexed by slider position, in milliseconds: 0 is the slowest with 500, and 5 has no pause.
    const int32_t expect[] = {500, 100, 50, 20, 10, 0};
    RunnerRig rig({"PROGRAMM", "ENDE."});
    for (int v = 0; v <= 5; ++v) {
        rig.runner.RxSlider1Change(v);
        EXPECT_EQ(rig.runner.StepDelayMs.load(), expect[v]);
    }
}

TEST(Runner, PausesAtLeastTheStepDelayBetweenSteps) {
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}));
    rig.runner.RxSlider1Change(3); // 20 ms
    rig.runner.ButtonRUNClick();
    // The first step is taken before the time is read, so the five that follow are measured with
    // one pause each: 100 ms nominal, of which 90 are demanded.
    ASSERT_TRUE(rig.queue.RunPending(1000));
    const auto first = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(rig.queue.RunPending(1000));
    // The pause counts whole milliseconds and may begin just before this thread reads
    // the time, so each one shows as a little under 20 ms here.
    EXPECT_GE(std::chrono::steady_clock::now() - first, std::chrono::milliseconds(5 * 18));
    rig.runner.ButtonRUNClick();
}

TEST(Runner, TheCheckBoxSwitchesMarking) {
    RunnerRig rig({"PROGRAMM", "ENDE."});
    rig.runner.CheckBox2Click(false);
    EXPECT_FALSE(rig.program.interpreter.MarkLines);
    rig.runner.CheckBox2Click(true);
    EXPECT_TRUE(rig.program.interpreter.MarkLines);
}

// A program list whose reads fail until told otherwise, as a broken adapter would.
class FailingLineList final : public LineList {
public:
    explicit FailingLineList(std::vector<std::string> lines) : inner(std::move(lines)) {}
    int Count() const override { return inner.Count(); }
    // Reading a line is the only call that fails, so a start can still set the selection and the
    // error comes up inside a step.
    std::string Line(int index) const override {
        if (failing) throw std::runtime_error("list gone");
        return inner.Line(index);
    }
    void Insert(int index, const std::string& text) override { inner.Insert(index, text); }
    void Delete(int index) override { inner.Delete(index); }
    void Clear() override { inner.Clear(); }
    int CurrentLine() const override { return inner.CurrentLine(); }
    void SetCurrentLine(int index) override { inner.SetCurrentLine(index); }
    bool IsSelected(int index) const override { return inner.IsSelected(index); }
    void SetSelected(int index, bool on) override { inner.SetSelected(index, on); }
    void ClearSelection() override { inner.ClearSelection(); }
    bool failing = true;

private:
    VectorLineList inner;
};

TEST(Runner, AFailingStepEndsTheRunInOrderAndStartStillWorks) {
    InterpreterRig program({});
    FailingLineList list(Program({"Zahl = 1"}));
    FakeDisplay display;
    FakeMenu menu;
    StepQueue queue;
    Runner runner(program.output, list, display, menu, program.interpreter, queue);
    runner.RxSlider1Change(5);
    runner.ButtonRUNClick();
    // The read throws inside this step, but the exception does not come out of RunPending; the run
    // is ended instead.
    ASSERT_TRUE(queue.RunPending(1000));
    EXPECT_TRUE(runner.Suspended());
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(display.running);
    list.failing = false;
    runner.ButtonRUNClick();
    for (int i = 0; i < 10 && !runner.Suspended(); ++i) queue.RunPending(1000);
    EXPECT_EQ(program.interpreter.Zahl, 1);
    // The failed step counts as one, and the second run adds three for PROGRAMM, the assignment
    // and ENDE.
    EXPECT_EQ(runner.StepsRun(), 4u);
}

TEST(Runner, EndsItsThreadWhileAStepWaitsForTheMainThread) {
    // The queue and the program outlive the runner, so that what follows its end shows.
    InterpreterRig program(Program({"Wiederhole", "\tZahl + 1", "Bis Zahl = 0"}));
    FakeDisplay display;
    FakeMenu menu;
    StepQueue queue;
    auto runner = std::make_unique<Runner>(program.output, program.list, display, menu, program.interpreter, queue);
    runner->RxSlider1Change(5);
    runner->BatchMs = 0;
    runner->ButtonRUNClick();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.RunPending(10000)); // the next step is being handed over now
    const int counted = program.interpreter.Zahl;
    EXPECT_GT(counted, 0);
    runner.reset(); // returns with the step still waiting: the test would hang otherwise
    EXPECT_FALSE(queue.RunPending(10000)); // nothing is handed over any more, at once
    EXPECT_EQ(program.interpreter.Zahl, counted);
}

TEST(Runner, EndsItsThreadDuringALongPause) {
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}));
    rig.runner.RxSlider1Change(0);
    // Set directly, as the slider gives 500 ms at most. If Shutdown did not wake the pause, the
    // test would take about a minute.
    rig.runner.StepDelayMs = 60000;
    rig.runner.ButtonRUNClick();
    ASSERT_TRUE(rig.queue.RunPending(1000));
    rig.runner.Shutdown();
    EXPECT_FALSE(rig.queue.RunPending(10));
}

// Counts the hand-overs of the queue it passes them to.
class CountingQueue final : public StepHandOver {
public:
    bool HandOver(const std::function<void()>& step) override {
        ++handOvers;
        return queue.HandOver(step);
    }
    void Cancel() override { queue.Cancel(); }
    StepQueue queue;
    std::atomic<int> handOvers{0};
};

// A program that reads and writes a scripted SIOS on every pass and writes its lines.
struct SiosRun {
    FakeClock clock{0, 1}; // the box's 2 ms waits end by reading the clock
    ScriptedSerialPortOpener ports{&clock};
    Device device{clock};
    TableKeyState keys;
    VectorLineList list{InterpreterRig::ToCp1252(
        Program({"Wiederhole", "\tZahl + 1", "\tAusgang 3 = T", "\tSchreibe Zahl A-Eingang Eingänge",
                 "Bis Zahl = 40"}))};
    VectorOutputLines output;
    Interpreter interpreter{device, clock, keys, PlainNumbers};
    FakeDisplay display;
    FakeMenu menu;

    SiosRun() {
        // Each SiosRun gets the same replies, so a difference between two runs comes from the way
        // of running. The values go 0, 37, 74 up to 222 and then 3; as 37 is odd, all 256 bytes
        // come up before the row repeats.
        for (int i = 0; i < 20000; ++i) ports.Port("COM1").replies.push_back((i * 37) % 256);
        // The scripted opener has to be in place first, or OpenSerialPort would not go through it.
        device.SetSerialPortOpener(&ports);
        device.OpenSerialPort(SerialDefinitionForPort(kSerialTemplate19200, 1));
        device.HardwareKind = hkSios;
    }
    const std::vector<int>& Sent() { return ports.Port("COM1").sent; }
};

enum class Way { OneStepPerHandOver, Batched, WholeRunInOneHandOver, OnThisThread };

struct WayCase {
    const char* name;
    Way way;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

// Runs the program to its end the given way; returns the number of hand-overs.
int RunTheWay(SiosRun& r, Way way, int turbo) {
    if (way == Way::OnThisThread) {
        Runner runner(r.output, r.list, r.display, r.menu, r.interpreter);
        runner.RxSlider1Change(turbo);
        runner.Start();
        EXPECT_TRUE(runner.RunHere([] {}, std::nullopt));
        return 0;
    }
    CountingQueue counting;
    Runner runner(r.output, r.list, r.display, r.menu, r.interpreter, counting);
    runner.RxSlider1Change(turbo);
    // With 0 each step gets its own hand-over, with 2 a hand-over covers a short slice of steps,
    // and 60000 is far longer than the program needs, so the whole run fits into one.
    runner.BatchMs = way == Way::OneStepPerHandOver ? 0 : way == Way::Batched ? 2 : 60000;
    runner.Start();
    while (runner.IsRunning()) counting.queue.RunPending(1000);
    runner.Shutdown();
    return counting.handOvers;
}

class RunnerWays : public ::testing::TestWithParam<WayCase> {};

TEST_P(RunnerWays, ShowTheSameLinesAndSendTheBoxTheSameBytesAsOneStepPerHandOver) {
    SiosRun reference;
    const int steps = RunTheWay(reference, Way::OneStepPerHandOver, 5);
    ASSERT_EQ(reference.output.lines.size(), 40u);
    ASSERT_GE(reference.Sent().size(), 40u * 4);

    SiosRun r;
    RunTheWay(r, GetParam().way, 5);
    EXPECT_EQ(r.output.lines, reference.output.lines);
    EXPECT_EQ(r.Sent(), reference.Sent());
    EXPECT_EQ(r.ports.Port("COM1").reads, reference.ports.Port("COM1").reads);
    EXPECT_EQ(r.device.HardwareKind, hkSios);
    EXPECT_FALSE(r.display.running);
    EXPECT_TRUE(r.menu.autoPopup);
    EXPECT_EQ(r.interpreter.CurrentLine, 0);
    EXPECT_EQ(r.interpreter.Zahl, reference.interpreter.Zahl);
    // Three lines of the body and the Bis line make at least four steps a pass, so 40 passes give
    // 160, and the lines outside the loop come on top.
    EXPECT_GT(steps, 40 * 4);
}

INSTANTIATE_TEST_SUITE_P(Ways, RunnerWays,
                         ::testing::Values(WayCase{"Batched", Way::Batched},
                                           WayCase{"WholeRunInOneHandOver", Way::WholeRunInOneHandOver},
                                           WayCase{"OnThisThread", Way::OnThisThread}),
                         [](const auto& info) { return std::string(info.param.name); });

// A "Warte" at full speed on the real clock: the steps that only find the wait still
// running are slept through, and the line after it still runs once the wait is over.
TEST_P(RunnerWays, WithoutAPauseAWaitIsSleptThroughNotSpunThrough) {
    SteadyClock clock;
    Device device{clock};
    TableKeyState keys;
    VectorLineList list{InterpreterRig::ToCp1252(Program({"Warte 0,5 Sekunden", "Schreibe danach"}))};
    VectorOutputLines output;
    Interpreter interpreter{device, clock, keys, PlainNumbers};
    FakeDisplay display;
    FakeMenu menu;
    CountingQueue counting;
    const bool here = GetParam().way == Way::OnThisThread;
    std::optional<Runner> runner;
    if (here) runner.emplace(output, list, display, menu, interpreter);
    else runner.emplace(output, list, display, menu, interpreter, counting);
    runner->RxSlider1Change(5);
    runner->BatchMs = GetParam().way == Way::Batched ? 2 : 60000;
    const uint32_t started = clock.NowMs();
    runner->Start();
    if (here) EXPECT_TRUE(runner->RunHere([] {}, std::nullopt));
    else
        while (runner->IsRunning()) counting.queue.RunPending(1000);
    const uint32_t took = clock.NowMs() - started;
    runner->Shutdown();
    EXPECT_EQ(output.lines, std::vector<std::string>{"DANACH"});
    EXPECT_GE(took, 500u);
    // Spinning runs hundreds of thousands of steps in half a second; sleeping, a few
    // per slice and those of the last millisecond.
    EXPECT_LT(runner->StepsRun(), 5000u);
}

TEST(Runner, WithoutAPauseOneHandOverRunsManyStepsAndWithAPauseOneEach) {
    SiosRun fast;
    const int fastHandOvers = RunTheWay(fast, Way::WholeRunInOneHandOver, 5);
    EXPECT_EQ(fastHandOvers, 1);

    // The batch time is still 60000, but position 4 means a pause of 10 ms, and with a pause each
    // step gets a hand-over of its own; the count then equals that of the one-step way.
    SiosRun paced;
    const int pacedHandOvers = RunTheWay(paced, Way::WholeRunInOneHandOver, 4);
    EXPECT_EQ(paced.output.lines, fast.output.lines);
    SiosRun reference;
    EXPECT_EQ(pacedHandOvers, RunTheWay(reference, Way::OneStepPerHandOver, 5));
}

TEST(Runner, AStopBeforeABatchRunsEndsTheRunAtTheStepBoundary) {
    HeldHandOver held;
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}), &held);
    rig.runner.BatchMs = 60000;
    rig.runner.ButtonRUNClick();
    ASSERT_TRUE(held.WaitForStep());
    rig.runner.ButtonRUNClick(); // Stop, with the batch already handed over
    held.RunHeldStep();
    // The batch has to look for a Stop before its first step as well; this program never ends by
    // itself, so otherwise it would go on for the full minute.
    EXPECT_EQ(rig.runner.StepsRun(), 0u);
    EXPECT_FALSE(rig.runner.IsRunning());
    rig.runner.Shutdown();
}

TEST(Runner, RunHereStopsAtTheEndTimeAndLeavesTheRunAsItIs) {
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}));
    // The rig's own runner is never started here, so this second one has the list and the
    // interpreter to itself.
    Runner runner(rig.program.output, rig.program.list, rig.display, rig.menu, rig.program.interpreter);
    runner.RxSlider1Change(5);
    int between = 0;
    runner.Start();
    // Zahl stays 0, so the loop has no end and only the end time can make RunHere return; false
    // tells that the run is still going.
    EXPECT_FALSE(runner.RunHere([&] { ++between; }, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
    EXPECT_TRUE(runner.IsRunning());
    EXPECT_GT(between, 0);
    EXPECT_GT(runner.StepsRun(), 0u);

    // At a pause the host hears of every step.
    runner.RxSlider1Change(4);
    const uint64_t before = runner.StepsRun();
    between = 0;
    EXPECT_FALSE(runner.RunHere([&] { ++between; }, std::chrono::steady_clock::now() + std::chrono::milliseconds(35)));
    // At full speed one callback may cover many steps, so above only more than zero is asked; with
    // 10 ms between steps it has to match the step count exactly.
    EXPECT_EQ(static_cast<uint64_t>(between), runner.StepsRun() - before);
}

// Reading the clock costs as much as a quick step: at full speed it is read every so
// many steps, and a step that comes after slow ones still has the host's input looked at.
TEST(Runner, RunHereReadsTheClockEverySoManyStepsAtFullSpeed) {
    RunnerRig rig(Program({"Wiederhole", "\tZahl + 1", "Bis Durchläufe = 30000"}));
    Runner runner(rig.program.output, rig.program.list, rig.display, rig.menu, rig.program.interpreter);
    runner.RxSlider1Change(5);
    uint64_t reads = 0;
    runner.RunHereNow = [&reads] {
        ++reads;
        return std::chrono::steady_clock::now();
    };
    runner.Start();
    EXPECT_TRUE(runner.RunHere([] {}, std::nullopt));
    EXPECT_GT(runner.StepsRun(), 60000u);
    EXPECT_LT(reads, runner.StepsRun() / 16);

    // Steps of two milliseconds each (a box on the line): every step is followed by a
    // look at the input.
    auto slow = std::chrono::steady_clock::now();
    uint64_t slowReads = 0, between = 0;
    runner.RunHereNow = [&] {
        ++slowReads;
        return slow += std::chrono::milliseconds(2);
    };
    const uint64_t before = runner.StepsRun();
    runner.Start();
    EXPECT_TRUE(runner.RunHere([&] { ++between; }, std::nullopt));
    EXPECT_EQ(between, runner.StepsRun() - before - 1); // none after the last step
    EXPECT_EQ(slowReads, between + 1);
}

} // namespace

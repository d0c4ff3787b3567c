#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "interpreter_fixture.h"
#include "program/runner.h"
#include "program/step_hand_over.h"

using namespace kelvara;
using kelvara::test::InterpreterRig;
using kelvara::test::Program;

namespace {

// Keeps what it was last shown, and how often it was told.
struct FakeDisplay final : RunDisplay {
    void ShowRunning(bool on) override {
        running = on;
        ++shown;
    }
    bool running = false;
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
    bool HandOver(const std::function<void()>& step) override {
        std::unique_lock lock(mutex);
        if (cancelled) return false;
        held = &step;
        changed.notify_all();
        changed.wait(lock, [&] { return held == nullptr || cancelled; });
        return !cancelled;
    }
    void Cancel() override {
        std::lock_guard lock(mutex);
        cancelled = true;
        changed.notify_all();
    }
    bool WaitForStep() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return held != nullptr; });
    }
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
    }
    // Runs handed-over steps on this thread until the runner suspends itself.
    void RunUntilSuspended(int maxSteps = 100000) {
        for (int i = 0; i < maxSteps && !runner.Suspended(); ++i) queue.RunPending(20);
    }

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
    rig.runner.ButtonRUNClick(); // Stop, with the sixth step already handed over
    EXPECT_FALSE(rig.display.running);
    EXPECT_FALSE(rig.runner.IsRunning());
    EXPECT_TRUE(rig.menu.autoPopup);
    held.RunHeldStep();
    EXPECT_EQ(rig.runner.StepsRun(), 5u);
    const int zahl = rig.program.interpreter.Zahl;

    rig.runner.ButtonRUNClick(); // Start again
    ASSERT_TRUE(held.WaitForStep());
    held.RunHeldStep();
    EXPECT_EQ(rig.runner.StepsRun(), 6u);
    EXPECT_EQ(rig.program.interpreter.CurrentLine, 1); // line 0 ran: a fresh start
    EXPECT_EQ(rig.program.interpreter.Zahl, 0);
    EXPECT_NE(zahl, 0);
}

TEST(Runner, StopAndStartStayBalanced) {
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}));
    for (int round = 0; round < 20; ++round) {
        rig.runner.ButtonRUNClick();
        EXPECT_FALSE(rig.runner.Suspended());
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

TEST(Runner, TheSliderSetsThePauseFromItsTable) {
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
    ASSERT_TRUE(queue.RunPending(1000));
    EXPECT_TRUE(runner.Suspended());
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(display.running);
    list.failing = false;
    runner.ButtonRUNClick();
    for (int i = 0; i < 10 && !runner.Suspended(); ++i) queue.RunPending(1000);
    EXPECT_EQ(program.interpreter.Zahl, 1);
    EXPECT_EQ(runner.StepsRun(), 4u);
}

TEST(Runner, EndsItsThreadWhileAStepWaitsForTheMainThread) {
    auto rig = std::make_unique<RunnerRig>(Program({"Wiederhole", "Bis Zahl = 1"}));
    rig->runner.ButtonRUNClick();
    rig->queue.RunPending(1000); // the next step is being handed over now
    rig.reset();                 // must return, and no step runs any more
    SUCCEED();
}

TEST(Runner, EndsItsThreadDuringALongPause) {
    RunnerRig rig(Program({"Wiederhole", "Bis Zahl = 1"}));
    rig.runner.RxSlider1Change(0);
    rig.runner.StepDelayMs = 60000;
    rig.runner.ButtonRUNClick();
    ASSERT_TRUE(rig.queue.RunPending(1000));
    rig.runner.Shutdown();
    EXPECT_FALSE(rig.queue.RunPending(10));
}

} // namespace

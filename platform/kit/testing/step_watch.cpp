#include "kit/testing/step_watch.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kit/foundation/run_loop.h"

namespace kit::testing {
namespace {

// The main thread's alone: steps on other threads are not a person's.
struct Watch {
    StepWatch::Report report;
    int depth = 0;
    ThreadTime outside;
    long steps = 0;
};

// Never destroyed: a step may end while statics are torn down.
Watch& current() {
    static Watch* const watch = new Watch;
    return *watch;
}

bool onMainThread() {
    return RunLoop::main().isMainThread();
}

void printSummary() {
    if (current().steps > 0) std::printf("Turns: %s\n", StepWatch::summary().c_str());
}

}  // namespace

void StepWatch::watch(Report report) {
    Watch& watch = current();
    const bool first = !watch.report;
    watch.report = std::move(report);
    if (!first) return;
    RunLoop::main().taskWatch_ = [](RunLoop::Task& task) {
        const Step step([] {
            return std::string(
                "a task the main loop ran (an input event, a reply, a timer or a delayed call)");
        });
        task();
    };
    std::atexit(printSummary);
}

bool StepWatch::watching() {
    return static_cast<bool>(current().report);
}

std::string StepWatch::summary() {
    return std::to_string(current().steps) +
           " steps; the most in one turn: " + MainLoopTurn::describe(MainLoopTurn::most());
}

void StepWatch::addOutside(const ThreadTime& spent) {
    if (onMainThread()) current().outside += spent;
}

StepWatch::Step::Step(std::string what) : what_(std::move(what)) {
    Watch& watch = current();
    if (!watch.report || !onMainThread()) return;
    outermost_ = watch.depth++ == 0;
    // What is not the client's (outside) is left out as it comes.
    if (outermost_) start_ = threadTime() - watch.outside;
}

StepWatch::Step::Step(std::function<std::string()> describe) : Step(std::string()) {
    describe_ = std::move(describe);
}

const std::string& StepWatch::Step::name() {
    if (describe_) what_ = std::exchange(describe_, nullptr)();
    return what_;
}

StepWatch::Step::~Step() {
    Watch& watch = current();
    if (!watch.report || !onMainThread() || watch.depth == 0) return;
    --watch.depth;
    if (!outermost_) return;
    ++watch.steps;
    // Its working time as the application's build would take it: the
    // sanitizer's build runs the same work ten or more times slower.
    const ThreadTime spent = threadTime() - watch.outside - start_;
    const double held = spent.working / kInstrumentedSlowdown + spent.waiting;
    if (held <= kHangSeconds) return;
    char account[160];
    std::snprintf(account, sizeof(account),
                  ": the main loop was held %.1f s (%.1f s working, %.1f s waiting), past the %.0f s "
                  "no turn reaches without a hang",
                  held, spent.working, spent.waiting, kHangSeconds);
    watch.report(name() + account);
}

}  // namespace kit::testing

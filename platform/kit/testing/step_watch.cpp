#include "kit/testing/step_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "kit/foundation/bundle.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/aside.h"
#include "kit/testing/wait_sampler.h"
#include "kit/ui/font_book.h"

namespace kit::testing {
namespace {

// The main thread's alone: steps on other threads are not a person's.
struct Watch {
    StepWatch::Report report;
    int depth = 0;
    ThreadTime outside;
    StepWatch::Tally tally;
    std::unique_ptr<WaitSampler> sampler;
};

// Never destroyed: a step may end while statics are torn down.
Watch& current() {
    static Watch* const watch = new Watch;
    return *watch;
}

bool onMainThread() {
    return RunLoop::main().isMainThread();
}

long stepMilliseconds(double seconds) {
    return std::lround(seconds * 1000);
}

// A phone keeps its system fonts in memory, and its bundle sits on flash of
// its own; here both are files on a disk the machine's other programs may keep
// busy, and a step that read one first waited for them: the launch of a
// program's first test, 206 ms in reads, with the other processors building.
// Read once before the first step is judged, they are in the page cache.
void readIntoMemory(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator each(folder, error), end; !error && each != end;
         each.increment(error)) {
        if (!each->is_regular_file(error)) continue;
        std::ifstream file(each->path(), std::ios::binary);
        char block[1 << 16];
        while (file.read(block, sizeof(block)) || file.gcount() > 0) {
        }
    }
}

void printTally() {
    const StepWatch::Tally tally = StepWatch::tally();
    if (tally.steps > 0) std::printf("Turns: %s\n", StepWatch::summary(tally).c_str());
}

}  // namespace

void StepWatch::watch(Report report) {
    Watch& watch = current();
    const bool first = !watch.report;
    watch.report = std::move(report);
    if (!first) return;
    readIntoMemory(FontBook::fontsDirectory());
    readIntoMemory(Bundle::main().resourcePath());
    watch.sampler = std::make_unique<WaitSampler>();
    RunLoop::main().taskWatch_ = [](RunLoop::Task& task) {
        const Step step([] {
            return std::string(
                "a task the main loop ran (an input event, a reply, a timer or a delayed call)");
        });
        task();
    };
    std::atexit(printTally);
}

bool StepWatch::watching() {
    return static_cast<bool>(current().report);
}

StepWatch::Tally StepWatch::tally() {
    return current().tally;
}

std::string StepWatch::summary(const Tally& tally) {
    char stretch[32];
    std::snprintf(stretch, sizeof(stretch), "%.2f", tally.largestStretch);
    return std::to_string(tally.steps) + " steps timed, the slowest " +
           std::to_string(std::lround(tally.slowestMs)) + " ms (" + tally.slowest + "); " +
           std::to_string(tally.overBeforeStretch) + " over " +
           std::to_string(stepMilliseconds(kTurnBoundSeconds)) +
           " ms before the machine's stretch, the largest stretch " + stretch;
}

void StepWatch::Tally::add(const TurnJudgement& turn, const std::function<std::string()>& name) {
    ++steps;
    if (turn.beforeStretch > kTurnBoundSeconds) {
        ++overBeforeStretch;
        largestStretch = std::max(largestStretch, turn.stretch);
    }
    if (turn.seconds * 1000 > slowestMs) {
        slowestMs = turn.seconds * 1000;
        slowest = name();
    }
}

void StepWatch::addOutside(const ThreadTime& spent) {
    if (onMainThread()) current().outside += spent;
}

StepWatch::Step::Step(std::string what) : what_(std::move(what)) {
    open();
}

StepWatch::Step::Step(std::function<std::string()> describe) : describe_(std::move(describe)) {
    open();
}

void StepWatch::Step::open() {
    Watch& watch = current();
    if (!watch.report || !onMainThread()) return;
    outermost_ = watch.depth++ == 0;
    if (!outermost_) return;
    outsideBefore_ = watch.outside;
    asideBefore_ = Aside::waitSeconds();
    watch.sampler->start();
    start_ = threadTime();
}

std::optional<TurnJudgement> StepWatch::Step::close() {
    if (ended_) return std::nullopt;
    ended_ = true;
    Watch& watch = current();
    if (!watch.report || !onMainThread() || watch.depth == 0) return std::nullopt;
    --watch.depth;
    if (!outermost_) return std::nullopt;
    ThreadTime spent = threadTime() - start_ - (watch.outside - outsideBefore_);
    watch.sampler->stop();
    const double aside = Aside::waitSeconds() - asideBefore_;
    // Waiting is what the thread spent neither on a processor nor queued for
    // one. On a virtual machine whose host runs other machines, a processor
    // taken away by the host is neither, yet the thread was never blocked:
    // three suites side by side on an 8-processor machine saw 208 to 432 ms
    // of such "waiting" in steps where the sampler found the thread blocked
    // for none of it. Only what the sampler saw blocked counts; the rest is
    // the machine's.
    // Of that, waiting in a futex is waiting for another of the program's
    // threads (a lock it holds, work it finishes), and that thread's work is
    // slowed by a busy machine and by the sanitizer as the main thread's own
    // is: on two busy processors, a lock held a moment by a thread that then
    // waited for a processor held a served client's tap 290 ms. It is judged
    // as work.
    // The waits for work run aside are futex waits the sampler saw, and are
    // left out of `spent` already.
    // A wait outside any system call is the kernel paging the program's own
    // memory back in: three suites side by side, their builds filling the
    // page cache, held a reply's task 357 ms so, reading the client's code
    // from the disk again. The program does not page itself: the machine's.
    double unseen = 0;
    double onThreads = 0;
    double pagedIn = 0;
    if (const auto blocked = watch.sampler->blocked()) {
        const double seen = std::max(0.0, blocked->seconds - aside);
        if (spent.waiting > seen) {
            unseen = spent.waiting - seen;
            spent.waiting = seen;
        }
        pagedIn = std::min(spent.waiting, blocked->pagingSeconds);
        spent.waiting -= pagedIn;
        const double waited = seen - pagedIn;
        const double futex = std::max(0.0, blocked->futexSeconds - aside);
        if (waited > 0) onThreads = spent.waiting * std::min(1.0, futex / waited);
    }
    spent.waiting -= onThreads;
    spent.working += onThreads;
    TurnJudgement turn = judgeTurn(spent);
    watch.tally.add(turn, [this] { return name(); });
    if (!turn.kept) {
        const std::string waits = watch.sampler->described();
        if (!waits.empty()) turn.account += "; the main thread waited: " + waits;
        // A part of the waiting set apart, said as "(and|of which N ms …)".
        const auto setApart = [&turn](double seconds, const char* lead, const char* what) {
            if (seconds >= 0.001)
                turn.account += std::string(" (") + lead + " " + std::to_string(stepMilliseconds(seconds)) +
                                " ms " + what + ")";
        };
        setApart(unseen, "and", "neither working nor seen blocked: the machine's, not counted");
        setApart(pagedIn, "and",
                 "waiting for the program's memory to be paged in: the machine's, not counted");
        setApart(onThreads, "of which", "waiting for the program's other threads, judged as their work");
        setApart(aside, "of which",
                 "for work run aside, which the application does beside it and is not counted");
    }
    return turn;
}

const std::string& StepWatch::Step::name() {
    if (describe_) what_ = std::exchange(describe_, nullptr)();
    return what_;
}

std::optional<TurnJudgement> StepWatch::Step::end() {
    return close();
}

StepWatch::Step::~Step() {
    const auto turn = close();
    if (!turn || turn->kept) return;
    const Watch& watch = current();
    if (watch.report) watch.report(name() + ": " + turn->account);
}

}  // namespace kit::testing

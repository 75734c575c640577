#include "kit/testing/reference_work.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "kit/foundation/json.h"
#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace kit::testing {
namespace {

double referenceWorkOnce();

// What the reference work takes on a quiet machine, in this build and with
// this code, never written down: any change to what the work uses (text
// shaping, layout) moves it. Under CTest the suite's first test measures it,
// alone on the machine's processors, and names its file in
// MW_TURN_REFERENCE; a program run by hand measures it itself, once. A file
// named but unreadable stops the judgment, naming it.
double idleReferenceSeconds() {
    static const double seconds = [] {
        const char* named = std::getenv(kTurnReferenceVariable);
        if (named == nullptr || *named == '\0') return quietReferenceWorkSeconds();
        std::ifstream file(named);
        double measured = 0;
        if (!(file >> measured) || !(measured > 0)) {
            std::fprintf(stderr, "the reference work's quiet time cannot be read from %s (%s)\n", named,
                         kTurnReferenceVariable);
            std::abort();
        }
        return measured;
    }();
    return seconds;
}

double referenceWorkOnce() {
    // The sanitizer build does a tenth, as its sweeps do.
    constexpr int kRows = 3000 / kInstrumentedSlowdown;
    const double start = threadSeconds();
    Json rows = Json::array();
    for (int row = 0; row < kRows; ++row) {
        rows.push_back({{"id", 100000 + row},
                        {"title", "标的" + std::to_string(row) + " 个人经营贷款"},
                        {"amount", 12345.67 * row},
                        {"rate", 0.0875},
                        {"state", nullptr},
                        {"tags", {"新手", "推荐"}}});
    }
    const Json read = parseJson(Json{{"error", -1}, {"list", rows}}.dump());
    const auto table = make<View>();
    for (const auto& row : read["list"]) {
        // A cell of a few labels per row, as a list screen makes them.
        const auto cell = make<View>(Rect{{0, 0}, {320, 60}});
        for (const char* field : {"title", "amount", "rate", "tags"}) {
            auto label = make<Label>();
            label->setText(describe(Value(row[field])));
            label->setFrame({{0, 0}, label->sizeThatFits({300, 0})});
            cell->addSubview(label);
        }
        // Every field rendered once more, as a row's log line is.
        describe(Value(row));
        table->addSubview(cell);
    }
    table->layoutIfNeeded();
    return threadSeconds() - start;
}

// How much slower processor work runs now than on this machine when quiet,
// with three quarters more room: work that touches more memory than the
// reference (a 3,000-row list laid out) loses more to neighbours sharing the
// caches, and was seen to run eight times slower while the reference ran 2.4
// times. Never less than 1, and never more than 4: however slow the reference
// ran, a turn that worked a second of a quiet machine's time still fails, and
// on a quiet machine (a stretch near 1.8) half a second does.
double machineStretch() {
    constexpr double kRoom = 1.75;
    constexpr double kMostStretch = 4;
    return std::clamp(kRoom * referenceWorkSeconds() / idleReferenceSeconds(), 1.0, kMostStretch);
}

long milliseconds(double seconds) {
    return std::lround(seconds * 1000);
}

}  // namespace

double referenceWorkSeconds() {
    // A first run in a process loads the fonts, and one after other work finds
    // the caches full of that work's data: either runs several times slower
    // than the machine does now. The middle of three leaves out a run that
    // another program's burst slowed, or one it happened to miss.
    referenceWorkOnce();
    std::array<double, 3> runs{};
    for (double& run : runs) run = referenceWorkOnce();
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

double referenceWorkRun() {
    return referenceWorkOnce();
}

double quietReferenceWorkSeconds() {
    // A first run loads the fonts and warms the caches; of the runs after it
    // the fastest, which no other program's burst slowed.
    constexpr int kRuns = 15;
    referenceWorkOnce();
    double fastest = referenceWorkOnce();
    for (int run = 1; run < kRuns; ++run) fastest = std::min(fastest, referenceWorkOnce());
    return fastest;
}

TurnJudgement judgeTurn(const ThreadTime& spent) {
    const double working = std::max(0.0, spent.working);
    const double waiting = std::max(0.0, spent.waiting);
    // Only the working time is stretched. The waits other programs add (for
    // a processor) are out of `waiting` already; what is left is the code's
    // own: a sleep, a lock, a file, a worker. The reference is timed only for
    // a turn over the bound.
    double seconds = working / kInstrumentedSlowdown + waiting;
    const double beforeStretch = seconds;
    double stretch = 1;
    if (seconds > kTurnBoundSeconds) {
        stretch = machineStretch();
        seconds = working / (kInstrumentedSlowdown * stretch) + waiting;
    }
    TurnJudgement turn;
    turn.beforeStretch = beforeStretch;
    turn.stretch = stretch;
    turn.kept = seconds <= kTurnBoundSeconds;
    turn.seconds = seconds;
    turn.account = kTurnHeldWords + std::to_string(milliseconds(working + waiting)) +
                   " ms: " + std::to_string(milliseconds(working)) + " ms working, " +
                   std::to_string(milliseconds(waiting)) + " ms waiting; " +
                   std::to_string(milliseconds(seconds)) + " ms as an idle machine would take it" +
                   (kInstrumented ? " without the sanitizer" : "") + " (bound " +
                   std::to_string(milliseconds(kTurnBoundSeconds)) + " ms)";
    return turn;
}

}  // namespace kit::testing

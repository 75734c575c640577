/*
 * Keeps count of the work done in each turn of the main loop and of the largest amounts seen.
 * Constructing a MainLoopTurn raises a shared depth and destroying it lowers it; the outermost one
 * clears the current counts at its start and folds them into the maxima at its end. In between,
 * count() adds to the current turn. The shared state has no lock, so the counts are to be read on
 * the main thread.
 */
#include "kit/foundation/main_loop_turn.h"

#include <algorithm>
#include <utility>

#include "kit/foundation/run_loop.h"

namespace kit {
namespace {

// The main thread's alone: a turn on any other thread is nothing.
struct Turns {
    int depth = 0;
    MainLoopTurn::Counts current{};
    MainLoopTurn::Counts most{};
    std::size_t ended = 0;
};

// Never destroyed: a turn may end while statics are torn down.
Turns& turnState() {
    static Turns* const state = new Turns;
    return *state;
}

bool onMainThread() {
    return RunLoop::main().isMainThread();
}

}  // namespace

MainLoopTurn::MainLoopTurn() {
    if (!onMainThread()) return;
    Turns& state = turnState();
    outermost_ = state.depth++ == 0;
    if (outermost_) state.current = {};
}

MainLoopTurn::~MainLoopTurn() {
    if (!onMainThread()) return;
    Turns& state = turnState();
    // Depth must not go below zero, or the next turn would not see itself as the outermost.
    if (state.depth > 0) --state.depth;
    if (!outermost_) return;
    // Each kind has its own maximum, so the result may mix turns: counts of 5 and 0, then 2 and 9,
    // give 5 and 9.
    for (std::size_t kind = 0; kind < state.most.size(); ++kind)
        state.most[kind] = std::max(state.most[kind], state.current[kind]);
    ++state.ended;
}

int MainLoopTurn::leave() {
    if (!onMainThread()) return 0;
    // Returns the old depth for enter() to restore; at depth zero, count() ignores work.
    return std::exchange(turnState().depth, 0);
}

void MainLoopTurn::enter(int depth) {
    if (onMainThread()) turnState().depth = depth;
}

bool MainLoopTurn::inTurn() {
    return onMainThread() && turnState().depth > 0;
}

void MainLoopTurn::count(Work work, std::size_t amount) {
    if (!inTurn()) return;
    turnState().current[static_cast<std::size_t>(work)] += amount;
}

MainLoopTurn::Counts MainLoopTurn::current() {
    // Still holds the last turn's counts after it ends, until another outermost turn starts.
    return turnState().current;
}

MainLoopTurn::Counts MainLoopTurn::most() {
    return turnState().most;
}

std::size_t MainLoopTurn::turns() {
    return turnState().ended;
}

std::string MainLoopTurn::describe(const Counts& counts) {
    std::string text;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        if (!text.empty()) text += ", ";
        text += std::to_string(counts[kind]) + " " + name(static_cast<Work>(kind));
    }
    return text;
}

const char* MainLoopTurn::name(Work work) {
    switch (work) {
        case Work::CharactersMeasured:
            return "characters measured";
        case Work::JsonBytesParsed:
            return "bytes of JSON parsed";
        case Work::CellsMade:
            return "cells made";
        case Work::StateBytesSent:
            return "bytes of state sent";
        case Work::kCount:
            break;
    }
    return "";
}

}  // namespace kit

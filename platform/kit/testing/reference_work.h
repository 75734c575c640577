#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kit/testing/thread_clock.h"

namespace kit::testing {

// A fixed piece of work of the kind a screen does on a reply (a list reply
// written, read back and rendered; a view per row, its text measured), in the
// calling thread's processor time: the middle of three runs after one that is
// not timed. Processor time leaves out the time other programs run, but not
// what they cost a thread that shares its core and caches with them: a busy
// machine runs the same work up to twice as slow. This work slows down with it.
double referenceWorkSeconds();
// One run of the work, its seconds: a turn of list work as a screen takes it.
double referenceWorkRun();
// The same work's time on a quiet machine: the fastest of many runs after a
// first that is not timed. What the bound's stretch compares against.
double quietReferenceWorkSeconds();
// Names the file the suite's first test wrote quietReferenceWorkSeconds() to.
inline constexpr const char* kTurnReferenceVariable = "MW_TURN_REFERENCE";

// How every account of a turn begins: the test main tells a test that failed
// on the bound alone by it (tests/support/test_main.cpp).
inline constexpr const char* kTurnHeldWords = "the main loop was held ";

// A main-loop turn that held the main thread for `spent`, judged against
// kTurnBoundSeconds.
struct TurnJudgement {
    bool kept = true;
    // The turn as an idle machine would have taken it in the application's
    // build: its waiting as it was, its working time shrunk by the sanitizer's
    // slowdown and by how much slower the reference work runs now than on a
    // quiet machine (quietReferenceWorkSeconds).
    double seconds = 0;
    // The same before the machine's stretch, and the stretch applied (1 when
    // the turn kept within the bound without it).
    double beforeStretch = 0;
    double stretch = 1;
    // "the main loop was held ... ms: ... ms working, ... ms waiting; ..."
    std::string account;
};
TurnJudgement judgeTurn(const ThreadTime& spent);

// Whether the main thread kept within the bound since `start` (a threadTime()
// reading); a failure tells how long it was held. Inline, so that programs
// that take the testing library without GoogleTest (the front end) link.
inline ::testing::AssertionResult keptWithinTurnBound(const ThreadTime& start) {
    const TurnJudgement turn = judgeTurn(threadTime() - start);
    return (turn.kept ? ::testing::AssertionSuccess() : ::testing::AssertionFailure()) << turn.account;
}

}  // namespace kit::testing

#pragma once

#include <functional>
#include <string>
#include <utility>

#include "kit/foundation/main_loop_turn.h"
#include "kit/testing/not_the_clients.h"
#include "kit/testing/thread_clock.h"

namespace kit::testing {

// Every step a test takes as a person would is a main-loop turn the person
// waits through (MainLoopTurn): a driver's touch, typing, drag or stroke; each
// task the main loop runs under the manual clock (a reply's arrival, a timer,
// a delayed call); a launch or a return from the background. What such a turn
// may do is ruled by what it calls (kit::BlockingCall) and by the work it
// counts (MainLoopTurn::Work), never by how long it took: a busy machine
// changes neither.
//
// What stays timed is a hang: once the test programs turn the watch on
// (TestCase does), a step that holds the main thread past kHangSeconds is
// reported as a failure naming it. No machine takes that long over a turn
// without a fault (an endless loop, a wait that is never answered), however
// busy it is. Steps nest (a touch whose action drains the loop): only the
// outermost is judged.
class StepWatch {
  public:
    using Report = std::function<void(const std::string& failure)>;

    // The most a step may hold the main thread, its working time counted as
    // an uninstrumented build would take it.
    static constexpr double kHangSeconds = 10;

    // From now on steps are judged and failures go to `report`. Again: the
    // report is replaced.
    static void watch(Report report);
    static bool watching();

    class Step {
      public:
        // `what` names the step in a failure ("a tap on UIButton '登 录'").
        explicit Step(std::string what);
        // A step whose name is made only when it fails.
        explicit Step(std::function<std::string()> describe);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

        const std::string& name();

      private:
        const MainLoopTurn turn_;
        std::string what_;
        std::function<std::string()> describe_;
        bool outermost_ = false;
        ThreadTime start_;
    };

    // Work inside a step that is not the client's (a stand-in server making
    // its reply): no turn's, and left out of the step's time.
    template <class Work>
    static auto outside(Work&& work) {
        struct Count {
            ThreadTime start = threadTime();
            ~Count() { addOutside(threadTime() - start); }
        } count;
        return NotTheClients::run(std::forward<Work>(work));
    }

    // The steps watched so far in this process: "2345 steps; the most in one
    // turn: 5120 characters measured, …".
    static std::string summary();

  private:
    static void addOutside(const ThreadTime& spent);
};

// What `run` did as one turn of the main loop, by count: deterministic on any
// machine, so a test can hold a screen's work to what it shows (the cells of
// the rows in sight, not of every row) and check that it grows no faster than
// its input.
template <class Run>
MainLoopTurn::Counts workOf(std::string what, Run&& run) {
    const StepWatch::Step step(std::move(what));
    std::forward<Run>(run)();
    return MainLoopTurn::current();
}

}  // namespace kit::testing

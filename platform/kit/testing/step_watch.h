#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/foundation/main_loop_turn.h"
#include "kit/testing/not_the_clients.h"
#include "kit/testing/reference_work.h"
#include "kit/testing/thread_clock.h"

namespace kit::testing {

// Every step a test takes as a person would is a main-loop turn the person
// waits through: a driver's touch, typing, drag or stroke; each task the main
// loop runs under the manual clock (a reply's arrival, a timer, a delayed
// call); a launch or a return from the background. Once the test programs
// turn the watch on (TestCase does), each such step on the main thread is
// judged against the turn bound (judgeTurn) when it ends, and one past it is
// reported as a test failure naming the step, how long it held the loop and
// where the main thread waited. Steps nest (a touch whose action drains the
// loop): only the outermost is judged, since it is what the person waited
// through.
class StepWatch {
  public:
    using Report = std::function<void(const std::string& failure)>;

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

        // Ends the step now and hands its judgement to the caller, who then
        // reports it; nothing when the step is nested or nothing is watched.
        std::optional<TurnJudgement> end();
        const std::string& name();

      private:
        void open();
        std::optional<TurnJudgement> close();

        // A step a person takes is a turn of the main loop (MainLoopTurn).
        const MainLoopTurn turn_;
        std::string what_;
        std::function<std::string()> describe_;
        bool outermost_ = false;
        bool ended_ = false;
        ThreadTime start_;
        ThreadTime outsideBefore_;
        double asideBefore_ = 0;
    };

    // Work inside a step that is not the client's (a stand-in server making
    // its reply), left out of the step's time.
    template <class Work>
    static auto outside(Work&& work) {
        struct Count {
            ThreadTime start = threadTime();
            ~Count() { addOutside(threadTime() - start); }
        } count;
        return NotTheClients::run(std::forward<Work>(work));
    }

    // The steps judged so far in this process.
    struct Tally {
        long steps = 0;
        // Past the bound before the machine's stretch was applied, and the
        // largest stretch applied to any of them.
        long overBeforeStretch = 0;
        double largestStretch = 1;
        double slowestMs = 0;
        std::string slowest;

        // Counts a judged step; `name` is asked only when it is the slowest.
        void add(const TurnJudgement& turn, const std::function<std::string()>& name);
    };
    static Tally tally();
    // "2345 steps timed, the slowest 43 ms (…); 2 over 200 ms before the
    // machine's stretch, the largest stretch 1.4".
    static std::string summary(const Tally& tally);

  private:
    static void addOutside(const ThreadTime& spent);
};

}  // namespace kit::testing

#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/testing/reference_work.h"
#include "kit/testing/step_watch.h"
#include "kit/testing/thread_clock.h"

#if KIT_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace frontend::testing {

// The sanitizer build's sweeps give a tenth of the rows and characters:
// undefined behaviour and memory faults show at any size.
inline constexpr int kScale = kit::testing::kInstrumentedSlowdown;

// What a sweep is doing now, for a crash or an address-sanitizer stop to
// name: such an end takes the process, and the test's own report with it.
// (The undefined-behaviour sanitizer names the file and line itself.)
class SweepPlace {
  public:
    static void set(const std::string& place) {
        const std::size_t length = std::min(place.size(), sizeof(buffer()) - 2);
        place.copy(buffer(), length);
        buffer()[length] = '\n';
        buffer()[length + 1] = '\0';
        installOnce();
    }
    static void clear() { buffer()[0] = '\0'; }

  private:
    static char (&buffer())[512] {
        static char text[512] = "";
        return text;
    }
    static void tell() {
        const char* text = buffer();
        if (text[0] == '\0') return;
        constexpr char kLead[] = "\nThe sweep was at: ";
        [[maybe_unused]] auto ignored = ::write(2, kLead, sizeof(kLead) - 1);
        std::size_t length = 0;
        while (text[length] != '\0') ++length;
        ignored = ::write(2, text, length);
    }
    static void onSignal(int signal) {
        tell();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    static void installOnce() {
        static const bool installed = [] {
#if KIT_ADDRESS_SANITIZER
            // The sanitizer reports the faults itself, a stack overflow too,
            // on a stack of its own, and then calls back.
            std::signal(SIGABRT, onSignal);
            __sanitizer_set_death_callback(tell);
#else
            // A stack of its own, so that the place is told when the sweep's
            // own stack has overflowed (deep recursion).
            static std::vector<char> ownStack(256 * 1024);
            stack_t alternate{};
            alternate.ss_sp = ownStack.data();
            alternate.ss_size = ownStack.size();
            ::sigaltstack(&alternate, nullptr);
            struct sigaction action {};
            action.sa_handler = onSignal;
            action.sa_flags = SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) ::sigaction(signal, &action, nullptr);
#endif
            return true;
        }();
        (void)installed;
    }
};

// The bound on the time one step of a sweep holds the main loop: a driver's
// tap, typing or pull and the main loop's turns it sets off until the clock
// has moved past them. A turn past it is a stall the user would see; the step
// fails with where it happened, how long it held the loop and where the main
// thread waited. Under the manual clock all of a step's work runs on the main
// thread, so the time is the main thread's working and waiting (see
// kit::testing::ThreadTime and judgeTurn). The step is one of the watch's
// (kit::testing::StepWatch): the driver's steps and the loop's tasks inside it
// are judged as part of it, not each alone.
class TurnBound {
  public:
    // Answers whether the step kept within the bound.
    template <class Step>
    bool step(const std::string& where, Step&& run) {
        SweepPlace::set(where);
        const kit::testing::ThreadTime start = kit::testing::threadTime();
        const kit::testing::ThreadTime outsideBefore = outside_;
        kit::testing::StepWatch::Step watched(where);
        std::forward<Step>(run)();
        // The watch judges it, saying where the thread waited, unless it is
        // off or the step lies inside another.
        auto turn = watched.end();
        if (!turn)
            turn = kit::testing::judgeTurn(kit::testing::threadTime() - start - (outside_ - outsideBefore));
        tally_.add(*turn, [&] { return where + "; " + turn->account; });
        if (turn->kept) return true;
        ADD_FAILURE() << where << ": " << turn->account;
        return false;
    }

    // Work a step does that is not the client's (the stand-in server making
    // a reply), left out of the step's time.
    template <class Work>
    auto outside(Work&& work) {
        struct Count {
            kit::testing::ThreadTime start;
            kit::testing::ThreadTime& total;
            ~Count() { total += kit::testing::threadTime() - start; }
        };
        return kit::testing::StepWatch::outside([&] {
            const Count count{kit::testing::threadTime(), outside_};
            return std::forward<Work>(work)();
        });
    }

    // "1915 steps timed, the slowest 92 ms (…); 0 over 200 ms before the
    // machine's stretch, the largest stretch 1.00"
    std::string summary() const { return kit::testing::StepWatch::summary(tally_); }

  private:
    kit::testing::ThreadTime outside_;
    kit::testing::StepWatch::Tally tally_;
};

}  // namespace frontend::testing

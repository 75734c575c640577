#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/main_loop_turn.h"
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

// One step of a sweep (a driver's tap, typing or pull and the main loop's
// turns it sets off until the clock has moved past them) is one turn of the
// main loop (kit::MainLoopTurn, through the step watch, which also names a
// hang). What it may do is held by count, whatever the machine: the cells it
// makes, the characters it measures. The counts of the step that did most of
// each are kept for the summary and for the sweeps' own checks.
class TurnBound {
  public:
    using Work = kit::MainLoopTurn::Work;

    // Answers whether the step kept within the limits set (none by default).
    template <class Step>
    bool step(const std::string& where, Step&& run) {
        SweepPlace::set(where);
        const kit::MainLoopTurn::Counts counts = kit::testing::workOf(where, std::forward<Step>(run));
        ++steps_;
        bool kept = true;
        for (std::size_t kind = 0; kind < counts.size(); ++kind) {
            if (counts[kind] > most_[kind]) {
                most_[kind] = counts[kind];
                mostAt_[kind] = where;
            }
            std::size_t limit = limits_[kind];
            for (const Allowance& allowance : allowances_)
                if (static_cast<std::size_t>(allowance.work) == kind &&
                    where.starts_with(allowance.screen + ","))
                    limit = allowance.most;
            if (limit != 0 && counts[kind] > limit) {
                ADD_FAILURE() << where << ": " << counts[kind] << " "
                              << kit::MainLoopTurn::name(static_cast<Work>(kind)) << " in one turn, past "
                              << limit;
                kept = false;
            }
        }
        return kept;
    }

    // Holds each later step to at most `most` of `work`.
    void limit(Work work, std::size_t most) { limits_[static_cast<std::size_t>(work)] = most; }
    // The limits of a sweep whose longest text is `longest` bytes: cells for
    // the rows in sight, not for every row of a reply; each character
    // measured once or twice by each of the labels that show it (a sweep
    // that puts its text in every text of a reply fills ten labels of a
    // screen), not once per line or per character before it; the state
    // whatever the text, each label carrying only what it can draw on the
    // screen (and a page's HTML its first 64 KiB); replies parsed aside, the
    // main loop parsing only a screen's own small texts.
    void holdTo(std::size_t longest) {
        limit(Work::CellsMade, kMostCellsInSight);
        limit(Work::CharactersMeasured, 16 * longest + 4096);
        limit(Work::JsonBytesParsed, 64 * 1024);
        limit(Work::StateBytesSent, kMostStateBytes);
    }
    // A screen whose steps (named "<screen>, …") may do up to `most` of
    // `work`: a list its screen shows whole, every row at once.
    void allowOn(const std::string& screen, Work work, std::size_t most) {
        allowances_.push_back({screen, work, most});
    }
    // The most rows any screen shows at once, with room for a reload that
    // makes those it brings into sight again.
    static constexpr std::size_t kMostCellsInSight = 64;
    // The most of a screen's state one turn sends, whatever its texts hold.
    static constexpr std::size_t kMostStateBytes = 256 * 1024;
    std::size_t most(Work work) const { return most_[static_cast<std::size_t>(work)]; }

    // Work a step does that is not the client's (the stand-in server making
    // a reply): no turn's.
    template <class Work>
    auto outside(Work&& work) {
        return kit::testing::StepWatch::outside(std::forward<Work>(work));
    }

    // "1915 steps; the most in one: 20480 characters measured (where), …"
    std::string summary() const {
        std::string text = std::to_string(steps_) + " steps; the most in one:";
        for (std::size_t kind = 0; kind < most_.size(); ++kind) {
            text += std::string(kind == 0 ? " " : ", ") + std::to_string(most_[kind]) + " " +
                    kit::MainLoopTurn::name(static_cast<Work>(kind));
            if (most_[kind] > 0) text += " (" + mostAt_[kind] + ")";
        }
        return text;
    }

  private:
    struct Allowance {
        std::string screen;
        Work work;
        std::size_t most;
    };
    std::vector<Allowance> allowances_;
    long steps_ = 0;
    kit::MainLoopTurn::Counts limits_{};
    kit::MainLoopTurn::Counts most_{};
    std::array<std::string, std::tuple_size_v<kit::MainLoopTurn::Counts>> mostAt_;
};

}  // namespace frontend::testing

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "gallery_reach.h"
#include "kit/foundation/clock.h"
#include "kit/net/error.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace slow_server_clock_test {
namespace {

using kit::testing::SentRequest;

// The stand-in server's clock answers after the client's time-out, as a slow
// or unreachable server's does: every signature's ask for it times out.
class SlowServerClockTest : public testing::StandInGalleryTest {
  protected:
    SlowServerClockTest() {
        transport->setSynchronousResponder([this](const SentRequest& sent) -> std::optional<kit::HttpResult> {
            if (!sweeping) {
                return kit::testing::ScriptedTransport::reply(200, "application/json",
                                                              R"({"time": "2026-12-14 09:30:00"})");
            }
            ++clockAsks;
            if (sent.onMainThread) ++clockAsksOnTheMainLoop;
            return kit::HttpResult::failure(kit::Error::timedOut());
        });
    }

    // Runs one step that lets the clock run `allowed` seconds: false when the
    // clock ran further, which is a main-loop turn that waited.
    static bool heldWithin(double allowed, const std::function<void()>& step) {
        const double before = kit::Clock::current().now();
        step();
        return kit::Clock::current().now() - before <= allowed + 1e-9;
    }

    // The screen opened with its loads answered; the fixture's own log-in
    // (which signs on the test's thread) is not part of the sweep.
    bool openSlowly(const std::string& name, bool& opened) {
        sweeping = false;
        logIn();
        sweeping = true;
        return heldWithin(1, [&] {
            answering = true;
            opened = gallery.open(name).value("ok", false);
            advance(1);
            answering = false;
        });
    }
    // The screen opened (and filled in as a user sends it when `filled`);
    // false when it did not open or the demo values took the user on.
    bool openSlowly(const std::string& name, bool filled, const std::string& where) {
        bool opened = false;
        if (!openSlowly(name, opened)) ADD_FAILURE() << where << ": opening waited for the clock";
        if (!opened) {
            ADD_FAILURE() << where << ": the screen does not open";
            return false;
        }
        if (!filled) return true;
        const auto shown = screen();
        if (!heldWithin(kFillSeconds, [&] {
                answering = true;
                if (const std::string refused = fillAsAUserSends(); !refused.empty())
                    reach.note(name, refused);
                answering = false;
            })) {
            ADD_FAILURE() << where << ": filling the form in waited for the clock";
        }
        return screen() == shown;
    }

    // A step of the user's with the server answering, the clock let run `allowed` seconds.
    void step(const std::string& where, double allowed, const std::function<void()>& run) {
        ++steps;
        const bool held = heldWithin(allowed, [&] {
            answering = true;
            run();
            answering = false;
        });
        if (!held) ADD_FAILURE() << where << " waited for the clock";
    }

    // One screen: opened, pulled down, paged, and its first rows and
    // controls tapped, each on the screen as it was opened (with its form
    // filled in first when `filled`); what a tap raises is answered.
    void sweep(const GalleryEntry& entry, bool filled) {
        constexpr std::size_t kFirstControls = 10;
        constexpr std::size_t kFilledFormControls = 20;
        const std::size_t controls = filled ? kFilledFormControls : kFirstControls;
        const std::string where = entry.name + (filled ? ", filled in" : "");
        const std::size_t before = transport->count();
        const int asksBefore = clockAsks;
        // A request whose ask for the clock failed may never reach the transport.
        const auto counted = [&] {
            if (transport->count() > before || clockAsks > asksBefore) reach.reached(entry.name);
            sent += transport->count() - before;
            close();
        };
        ++steps;
        if (!openSlowly(entry.name, filled, where)) return counted();
        for (const auto& list : lists()) {
            if (kit::RefreshHeader::of(*list)) {
                step(where + ": a pull-down", 1, [&] {
                    swept(tapper.pullToRefresh(list));
                    advance(1);
                });
            }
            if (kit::LoadMoreFooter::of(*list)) {
                step(where + ": a pull-up", 1, [&] {
                    swept(tapper.loadMore(list));
                    advance(1);
                });
            }
        }
        const std::size_t count = firstTaps(controls).size();
        for (std::size_t index = 0; index < count; ++index) {
            const auto shown = screen();
            const auto now = firstTaps(controls);
            if (index >= now.size()) break;
            step(where + ": a tap on " + now[index].what, 0.5, [&] {
                swept(now[index].tap());
                advance(0.5);
            });
            step(where + ": an answer to what a tap raised", 1.5, [&] { answerRaised([](int) {}); });
            if (screen() != shown && index + 1 < count) {
                close();
                ++steps;
                if (!openSlowly(entry.name, filled, where)) break;
            }
        }
        counted();
    }

    bool sweeping = false;
    int clockAsks = 0;
    int clockAsksOnTheMainLoop = 0;
    int steps = 0;
    std::size_t sent = 0;
    testing::ReachCheck reach{testing::kSends, "request"};
};

// Every gallery screen opened, pulled, its first rows and controls tapped
// and what they raise answered (a screen that sends nothing so, again with
// its form filled in and its gesture pad drawn on), while the server's clock
// is slower than the time-out: no step holds the main loop longer than the
// test lets the clock run, the clock is never asked on the main loop, every
// request that went out asked it, and every screen the reach table says
// sends sent.
TEST_F(SlowServerClockTest, NoMainLoopTurnWaitsForTheServersClock) {
    for (const auto& entry : gallery.entries()) {
        sweep(entry, false);
        if (!reach.hasReached(entry.name)) sweep(entry, true);
    }
    sweeping = false;
    const std::string reached = reach.check(gallery);
    std::cout << "A slow server clock: " << reached << ", " << sent << " requests, the clock asked "
              << clockAsks << " times, " << clockAsksOnTheMainLoop << " of them on the main loop, " << steps
              << " steps; " << refusedTouchesSummary() << std::endl;
    EXPECT_EQ(clockAsksOnTheMainLoop, 0);
    // Each request asked the clock first (the uploads, which are not signed, aside).
    EXPECT_GE(static_cast<std::size_t>(clockAsks), sent * 9 / 10);
}

}  // namespace
}  // namespace slow_server_clock_test
}  // namespace frontend

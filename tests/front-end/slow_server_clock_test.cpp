#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "kit/foundation/clock.h"
#include "kit/net/error.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace slow_server_clock_test {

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

    bool sweeping = false;
    int clockAsks = 0;
    int clockAsksOnTheMainLoop = 0;
};

// Every gallery screen opened, its first controls tapped and what they raise
// answered, while the server's clock is slower than the time-out: no step
// holds the main loop longer than the test lets the clock run, the clock is
// never asked on the main loop, and every request that went out asked it.
TEST_F(SlowServerClockTest, NoMainLoopTurnWaitsForTheServersClock) {
    constexpr std::size_t kControls = 10;
    int screens = 0;
    int screensThatSent = 0;
    int steps = 0;
    std::size_t sent = 0;
    for (const auto& entry : gallery.entries()) {
        const std::size_t before = transport->count();
        bool opened = false;
        ++steps;
        if (!openSlowly(entry.name, opened)) ADD_FAILURE() << entry.name << ": opening waited for the clock";
        if (!opened) {
            ADD_FAILURE() << entry.name << " does not open";
            close();
            continue;
        }
        ++screens;
        for (const auto& control : pressableControls(kControls)) {
            if (!control->isVisibleInTree()) continue;
            ++steps;
            const bool held = heldWithin(0.5, [&] {
                answering = true;
                swept(tapper.tap(control));
                advance(0.5);
                answering = false;
            });
            if (!held) ADD_FAILURE() << entry.name << ": a tap waited for the clock";
            ++steps;
            if (!heldWithin(1.5, [&] { answerRaised([](int) {}); })) {
                ADD_FAILURE() << entry.name << ": an answer to what a tap raised waited for the clock";
            }
            if (screen() == nullptr) break;
        }
        if (transport->count() > before) ++screensThatSent;
        sent += transport->count() - before;
        close();
    }
    sweeping = false;
    std::cout << "A slow server clock: " << screens << " screens, " << steps << " steps, " << screensThatSent
              << " screens sent " << sent << " requests, the clock asked " << clockAsks << " times, "
              << clockAsksOnTheMainLoop << " of them on the main loop; " << refusedTouchesSummary()
              << std::endl;
    EXPECT_EQ(clockAsksOnTheMainLoop, 0);
    EXPECT_EQ(screens, static_cast<int>(gallery.entries().size()));
    // Each request asked the clock first (the uploads, which are not signed, aside).
    EXPECT_GE(static_cast<std::size_t>(clockAsks), sent * 9 / 10);
    // 135 screens send on opening or on their first taps; far fewer means the
    // sweep lost its way.
    EXPECT_GE(screensThatSent, 130);
}

}  // namespace slow_server_clock_test
}  // namespace frontend

/*
 * Exercises kit's animation calls on a simulated clock: a change block takes effect inside the
 * call, while its completion is queued and runs only when the test moves time or drains the run
 * loop. The fixture supplies one view, and the tests tell changes from completions by checking
 * before and after each step.
 */
#include "kit/ui/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/view.h"

namespace animation_test {
namespace {

class AnimationTest : public kit::testing::TestCase {
  protected:
    // The switch belongs to kit as a whole rather than to the view, so it is put back here; left
    // off, it would let later animations complete without their duration.
    void TearDown() override { kit::setAnimationsEnabled(true); }
    std::shared_ptr<kit::View> view = kit::make<kit::View>(kit::Rect(0, 0, 100, 100));
};

TEST_F(AnimationTest, TheFinalStateIsAtOnceAndTheCompletionAfterTheDuration) {
    std::vector<bool> completions;
    kit::animate(
        0.3, [&] { view->alpha = 0; }, [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(view->alpha, 0);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(kit::pendingAnimationCount(), 1);

    advance(0.29);
    EXPECT_TRUE(completions.empty());
    advance(0.01);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(kit::pendingAnimationCount(), 0);
}

TEST_F(AnimationTest, ADelayAddsToTheDurationButNotToTheChanges) {
    bool done = false;
    kit::animate(
        0.25, 0.5, kit::AnimationOptions::CurveEaseOut, [&] { view->setFrame(kit::Rect(10, 10, 50, 50)); },
        [&](bool) { done = true; });
    EXPECT_EQ(view->frame(), kit::Rect(10, 10, 50, 50));
    // The completion is due at 0.25 + 0.5 = 0.75, so 0.7 is past either value alone yet still too
    // early.
    advance(0.7);
    EXPECT_FALSE(done);
    advance(0.05);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, WithoutAnimationTheCompletionStillWaitsForTheRunLoop) {
    struct Case {
        bool enabled;
        double duration;
    };
    for (const Case c : {Case{false, 1.0}, Case{true, 0.0}}) {
        kit::setAnimationsEnabled(c.enabled);
        bool done = false;
        kit::animate(
            c.duration, [&] { view->hidden = true; }, [&](bool finished) { done = finished; });
        EXPECT_TRUE(view->hidden);
        EXPECT_FALSE(done);
        drain();
        EXPECT_TRUE(done);
    }
    bool ran = false;
    kit::setAnimationsEnabled(true);
    // The change block may be null. Draining without advancing the clock is enough to complete
    // this, so the duration of 5 is not waited for.
    kit::performWithoutAnimation([&] { kit::animate(5, nullptr, [&](bool) { ran = true; }); });
    EXPECT_TRUE(kit::areAnimationsEnabled());
    drain();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace animation_test

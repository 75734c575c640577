#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kit/ui/animation.h"
#include "kit/ui/view_controller.h"

namespace child_swap_expectations {

// A screen's child swap that no control sends: the change it asks for
// (`duration`, `options`, no animation block), currentVC following the screen
// that shows once it has finished, and a swap from a controller that is not
// its child never finishing. `advance` moves the test's clock.
template <class Screen>
void expectChildSwapFollowsTheOutcome(const std::shared_ptr<Screen>& screen, double duration,
                                      kit::AnimationOptions options,
                                      const std::function<void(double)>& advance) {
    auto before = kit::make<kit::ViewController>();
    auto after = kit::make<kit::ViewController>();
    screen->addChildViewController(before);
    screen->view()->addSubview(before->view());

    screen->replaceController(before, after);
    const auto& asked = screen->lastChildTransition();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->duration, duration);
    EXPECT_EQ(asked->options, options);
    EXPECT_FALSE(asked->hasAnimations);
    EXPECT_EQ(after->parentViewController(), screen);
    EXPECT_EQ(screen->currentVC, nullptr);
    advance(duration);
    EXPECT_EQ(screen->currentVC, after);
    EXPECT_EQ(before->parentViewController(), nullptr);
    EXPECT_EQ(after->view()->superview(), screen->view());

    // From a controller that is not its child the swap does not finish.
    auto stranger = kit::make<kit::ViewController>();
    auto next = kit::make<kit::ViewController>();
    screen->replaceController(stranger, next);
    EXPECT_EQ(screen->currentVC, stranger);
    EXPECT_EQ(next->parentViewController(), screen);
}

}  // namespace child_swap_expectations

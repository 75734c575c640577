/*
 * Replaces one child controller with another inside a parent. The new child is added before the
 * transition starts, and the completion then either finishes the hand-over or reports the old
 * screen as the one showing.
 */
#include "screen/child_swap.h"

#include <utility>

#include "kit/ui/animation.h"

namespace mw {

void swapChildController(const std::shared_ptr<kit::ViewController>& parent,
                         const std::shared_ptr<kit::ViewController>& oldController,
                         const std::shared_ptr<kit::ViewController>& newController, double duration,
                         kit::AnimationOptions options,
                         std::function<void(const std::shared_ptr<kit::ViewController>&)> settled) {
    parent->addChildViewController(newController);
    // The completion holds both children strongly but the parent weakly, so a running transition
    // does not itself keep the parent alive.
    const std::weak_ptr<kit::ViewController> weak = parent;
    parent->transition(oldController, newController, duration, options, nullptr,
                       [weak, oldController, newController, settled = std::move(settled)](bool finished) {
                           auto owner = weak.lock();
                           if (!owner) return;
                           if (!finished) {
                               settled(oldController);
                               return;
                           }
                           newController->didMoveToParentViewController(owner.get());
                           if (oldController) {
                               // The leaving child is told of its null parent before the removal,
                               // whereas the arriving one is told after it was added.
                               oldController->willMoveToParentViewController(nullptr);
                               oldController->removeFromParentViewController();
                           }
                           settled(newController);
                       });
}

}  // namespace mw

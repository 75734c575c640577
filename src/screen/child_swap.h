#pragma once

#include <functional>
#include <memory>

#include "kit/ui/animation.h"
#include "kit/ui/view_controller.h"

namespace mw {

// Swaps two child screens of `parent` over `duration`, looking as `options`
// say: `newController` becomes a child at once; when the change finishes it
// is told it moved in and `oldController` (if any) leaves. `settled` then
// hears which screen shows: the new one, or the old one when the change did
// not finish. Nothing is told once `parent` is gone.
void swapChildController(const std::shared_ptr<kit::ViewController>& parent,
                         const std::shared_ptr<kit::ViewController>& oldController,
                         const std::shared_ptr<kit::ViewController>& newController, double duration,
                         kit::AnimationOptions options,
                         std::function<void(const std::shared_ptr<kit::ViewController>&)> settled);

}  // namespace mw

/*
 * Tracks whether a HUD is showing and drives its delayed hides and stepwise progress routines from
 * the main run loop. Each effective show or hide raises a generation number, and every scheduled
 * step carries the number it was started with, so a step left from an earlier showing recognises
 * itself as stale. A routine reschedules itself one step at a time and ends by calling the
 * ordinary hide(), which clears its state, detaches the HUD if asked and runs the completion
 * block.
 */
#include "kit/widgets/progress_hud.h"

#include <utility>

#include "kit/foundation/run_loop.h"

namespace kit {

namespace {
// Separate keys let hide() cancel a pending step without touching a delayed hide.
const char* const kHudHideKey = "ProgressHUD.hide";
const char* const kStepKey = "ProgressHUD.step";

const char* animationName(ProgressHUDAnimation animation) {
    switch (animation) {
        case ProgressHUDAnimation::Fade:
            return "fade";
        case ProgressHUDAnimation::Zoom:
            return "zoom";
        case ProgressHUDAnimation::ZoomOut:
            return "zoomOut";
        case ProgressHUDAnimation::ZoomIn:
            return "zoomIn";
    }
    return "fade";
}
}  // namespace

const char* toString(ProgressHUDMode mode) {
    switch (mode) {
        case ProgressHUDMode::Indeterminate:
            return "indeterminate";
        case ProgressHUDMode::Determinate:
            return "determinate";
        case ProgressHUDMode::DeterminateHorizontalBar:
            return "horizontalBar";
        case ProgressHUDMode::AnnularDeterminate:
            return "annular";
        case ProgressHUDMode::CustomView:
            return "customView";
        case ProgressHUDMode::Text:
            return "text";
    }
    // Reached only by a value outside the listed modes, such as one cast from an integer.
    return "indeterminate";
}

ProgressHUD::~ProgressHUD() {
    // Delayed calls are registered under this raw pointer, so they are cancelled before the
    // address can belong to another object.
    RunLoop::main().cancelPrevious(this);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
    auto hud = make<ProgressHUD>(view ? view->bounds() : Rect());
    hud->removeFromSuperViewOnHide = true;
    if (view) view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const View& view) {
    const auto& children = view.subviews();
    // Walks backwards because later subviews lie in front of earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it)) return hud;
    }
    return nullptr;
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
    if (customView_ == view) return;
    // A view that has since moved to another parent is left where it is.
    if (customView_ && customView_->superview().get() == this) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) addSubview(customView_);
}

void ProgressHUD::show(bool animated) {
    ++generation_;
    shown_ = true;
    hidden = false;
    alpha = 1.0;
    lastShowAnimated_ = animated;
}

void ProgressHUD::hide(bool animated) {
    // Stops a second hide from running the completion block again for the same showing.
    if (!shown_) return;
    ++generation_;
    shown_ = false;
    executing_ = false;
    step_ = nullptr;
    lastHideAnimated_ = animated;
    alpha = 0.0;
    RunLoop::main().cancelPrevious(this, kStepKey);
    auto self = sharedAs<ProgressHUD>();  // the superview may hold the last reference
    if (removeFromSuperViewOnHide) removeFromSuperview();
    // Runs last, when the HUD is already hidden and detached, so the block may show it again.
    // Calling a copy lets the block replace completionBlock while it runs.
    if (auto completion = completionBlock) completion();
}

void ProgressHUD::hide(bool animated, double delay) {
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    // The weak pointer keeps a waiting hide from extending the HUD's life.
    RunLoop::main().performAfter(this, kHudHideKey, delay, [weak, animated] {
        if (auto hud = weak.lock()) hud->hide(animated);
    });
}

void ProgressHUD::showWhileExecuting(std::function<bool()> step, double interval, bool animated) {
    show(animated);
    step_ = std::move(step);
    stepInterval_ = interval;
    executing_ = true;
    // Must be read after show(), which raises the number. If show() makes it 4, the steps carry 4;
    // a hide makes it 5, and a step still carrying 4 returns without running.
    const auto generation = generation_;
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    RunLoop::main().performAfter(this, kStepKey, 0, [weak, generation] {
        if (auto hud = weak.lock()) hud->runStep(generation);
    });
}

void ProgressHUD::runStep(std::uint64_t generation) {
    if (generation != generation_ || !executing_ || !step_) return;
    const bool more = step_();
    if (generation != generation_ || !executing_) return;  // the step hid the HUD itself
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    // With an interval of 0.5 and a third step that answers false, steps run at 0, 0.5 and 1.0
    // seconds and the HUD hides at 1.5.
    if (more) {
        RunLoop::main().performAfter(this, kStepKey, stepInterval_, [weak, generation] {
            if (auto hud = weak.lock()) hud->runStep(generation);
        });
        return;
    }
    // The routine's last pause, then the HUD hides as the routine returns.
    RunLoop::main().performAfter(this, kStepKey, stepInterval_, [weak, generation] {
        auto hud = weak.lock();
        // The HUD may have been hidden or shown anew during the last pause; this hide must not end
        // that newer showing.
        if (!hud || generation != hud->generation_) return;
        hud->executing_ = false;
        hud->step_ = nullptr;
        hud->hide(hud->lastShowAnimated_);
    });
}

void ProgressHUD::describeExtra(Json& out) const {
    out["mode"] = toString(mode);
    out["shown"] = shown_;
    if (!labelText.empty()) out["label"] = labelText;
    if (!detailsLabelText.empty()) out["details"] = detailsLabelText;
    out["animation"] = animationName(animationType);
    if (mode == ProgressHUDMode::Determinate || mode == ProgressHUDMode::DeterminateHorizontalBar ||
        mode == ProgressHUDMode::AnnularDeterminate) {
        out["progress"] = progress;
    }
}

}  // namespace kit

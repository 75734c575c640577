#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/view.h"

namespace kit {

// What the HUD shows above its label; the numbers are the ones screens pass.
enum class ProgressHUDMode {
    Indeterminate = 0,             // spinning activity indicator
    Determinate = 1,               // round progress indicator
    DeterminateHorizontalBar = 2,  // horizontal progress bar
    AnnularDeterminate = 3,        // ring-shaped progress indicator
    CustomView = 4,                // the custom view (usually an image view)
    Text = 5,                      // the label alone
};

enum class ProgressHUDAnimation { Fade, Zoom, ZoomOut, ZoomIn };

// A progress HUD laid over a view (a screen's view or the window), covering its
// bounds. While its userInteractionEnabled is on (the default) it takes the
// touches meant for what lies beneath, which the test driver respects.
//
// Nothing is drawn and nothing fades: show() and hide() take effect at once and
// keep the animated flag as a record. Delayed hides and progress routines run
// on the main run loop, so tests reach them by advancing the clock.
class ProgressHUD : public View {
  public:
    ProgressHUD() = default;
    explicit ProgressHUD(const Rect& frame) : View(frame) {}
    ~ProgressHUD() override;

    std::string className() const override { return "ProgressHUD"; }

    // A new HUD over `view` (its bounds), removed from it when hidden, shown.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
    // The front-most HUD directly inside `view`, if any.
    static std::shared_ptr<ProgressHUD> HUDForView(const View& view);

    ProgressHUDMode mode = ProgressHUDMode::Indeterminate;
    std::string labelText;
    std::string detailsLabelText;
    ProgressHUDAnimation animationType = ProgressHUDAnimation::Fade;
    // 0...1, for the determinate modes.
    double progress = 0;
    bool removeFromSuperViewOnHide = false;
    // Runs once each time the HUD goes from shown to hidden.
    std::function<void()> completionBlock;

    // The view shown in CustomView mode; it becomes the HUD's subview.
    void setCustomView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& customView() const { return customView_; }

    void show(bool animated);
    // Hiding a HUD that is not shown does nothing.
    void hide(bool animated);
    // Hides after `delay` seconds on the run loop; a later call replaces it.
    void hide(bool animated, double delay);

    // Shows the HUD and runs `step` on the main run loop: at once, then every
    // `interval` seconds for as long as it answers true; one interval after its
    // last step the HUD hides (animated as it was shown). This is how a
    // progress routine runs here instead of on a thread of its own: each step
    // is one turn of the routine's loop, so a test sees every value in order.
    // The routine stops early when the HUD is hidden or goes away.
    void showWhileExecuting(std::function<bool()> step, double interval, bool animated);

    bool isShown() const { return shown_; }
    bool isExecuting() const { return executing_; }
    // The animated flags of the last show() and hide().
    bool lastShowAnimated() const { return lastShowAnimated_; }
    bool lastHideAnimated() const { return lastHideAnimated_; }

    // Whether the HUD keeps touches from reaching what lies beneath it now.
    bool blocksTouches() const { return shown_ && userInteractionEnabled && isVisibleInTree(); }

    void describeExtra(Json& out) const override;

  private:
    void runStep(std::uint64_t generation);
    bool shown_ = false;
    bool executing_ = false;
    bool lastShowAnimated_ = false;
    bool lastHideAnimated_ = false;
    // Bumped by each show/hide so that a routine or a delayed hide meant for
    // an earlier showing does nothing.
    std::uint64_t generation_ = 0;
    std::function<bool()> step_;
    double stepInterval_ = 0;
    std::shared_ptr<View> customView_;
};

const char* toString(ProgressHUDMode mode);

}  // namespace kit

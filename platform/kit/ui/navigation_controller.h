#pragma once

#include <memory>
#include <vector>

#include "kit/ui/navigation_bar.h"
#include "kit/ui/view_controller.h"

namespace kit {

class NavigationController;

class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& /*nav*/, ViewController& /*controller*/,
                                        bool /*animated*/) {}
    virtual void didShowViewController(NavigationController& /*nav*/, ViewController& /*controller*/,
                                       bool /*animated*/) {}
};

// A stack of screens under a navigation bar. The top screen's view fills the
// container below the bar (or under it, for screens whose layout extends under
// a translucent bar). Push, pop, pop-to-root, pop-to and setViewControllers
// change the stack at once and run the appearance callbacks of the old and new
// top screens while the container is on screen; animated changes end on the
// run loop. Popping the root does nothing.
//
// A screen under the bar that adjusts its scroll view insets gets them grown
// by what the bars cover: at the top the status and navigation bars, at the
// bottom a tab bar its view reaches under. The adjusted scroll view is the
// screen's view itself or, failing that, its first subview; each layout
// replaces the amount the last one added.
//
// The system back button goes through the back-button hook: the top screen's
// navigationShouldPopOnBackButton() decides whether it is popped.
//
// Subclasses with their own init() call NavigationController::init() first.
class NavigationController : public ViewController {
  public:
    NavigationController() = default;
    explicit NavigationController(std::shared_ptr<ViewController> root) : pendingRoot_(std::move(root)) {}
    ~NavigationController() override;

    void init();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const;
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const;
    // The controller the user sees: what the container presents, else the top.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The popped controller; null when the root is the only one.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(
        const std::shared_ptr<ViewController>& controller, bool animated);

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return bar_->hidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The system back button was pressed (the bar calls it; so may a test).
    // Asks the top screen's hook and pops on yes; on no the screen stays and
    // the bar's items are shown fully again. Returns whether it popped.
    bool navigationBarBackPressed();

    std::weak_ptr<NavigationControllerDelegate> delegate;
    // Whether the last change of the stack was animated.
    bool lastOperationAnimated() const { return lastAnimated_; }
    // Whether a change is still animating.
    bool isTransitioning() const { return pending_ != nullptr; }

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    void layoutChildViews() override;

  private:
    struct Transition;
    void installPendingRoot();
    void finishPending();
    // Moves the stack to `next`, showing its top with callbacks when it changed.
    void changeStack(std::vector<std::shared_ptr<ViewController>> next, bool animated);
    void syncBar();
    Rect contentFrameFor(const ViewController& controller) const;
    // Whether the controller's view extends under the shown bar.
    bool extendsUnderBar(const ViewController& controller) const;
    // Insets the scroll view of a screen whose view lies under the bars by
    // what they cover (automaticallyAdjustsScrollViewInsets).
    void adjustScrollViewInsets(const ViewController& controller) const;

    std::shared_ptr<ViewController> pendingRoot_;
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_ = make<NavigationBar>();
    std::shared_ptr<Transition> pending_;
    bool lastAnimated_ = false;
};

}  // namespace kit

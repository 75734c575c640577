#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/animation.h"
#include "kit/ui/view.h"

namespace kit {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };
enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, CurrentContext, OverFullScreen };
enum class StatusBarStyle { Default, LightContent };

// Which edges a controller's view extends under (flags).
enum RectEdge : unsigned {
    RectEdgeNone = 0,
    RectEdgeTop = 1u << 0,
    RectEdgeLeft = 1u << 1,
    RectEdgeBottom = 1u << 2,
    RectEdgeRight = 1u << 3,
    RectEdgeAll = RectEdgeTop | RectEdgeLeft | RectEdgeBottom | RectEdgeRight,
};

// Where a controller stands in its appearance cycle.
enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

// A screen: owns one root view, loaded on first access (loadView, then
// viewDidLoad), and hears the appearance callbacks whenever its view goes on
// or off screen: push, pop, present, dismiss, tab switch, child transitions,
// a window's root change. Callbacks fire in the platform's order: the
// will-disappear of the old screen, the will-appear of the new one, and the
// two did-... callbacks once the transition is over. Animated transitions end
// transitionDuration seconds later on the run loop (tests advance the clock);
// transitions without animation end at once.
//
// Containers (navigation, tab bar, side menu, any controller with children)
// forward the callbacks to the children that show (appearanceChildren()).
//
// Made with kit::make<T>(); subclasses that define their own init() call
// their base's init() first.
class ViewController : public Object {
  public:
    static constexpr double transitionDuration = 0.35;

    ViewController() = default;
    ~ViewController() override;

    // The root view, loaded on first access.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view when loaded, without loading it.
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    // Installs the root view (what loadView overrides do).
    void setView(std::shared_ptr<View> view);

    // Loading and appearance hooks; overrides call the inherited one first.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Around each layout pass of the root view (see View::layoutIfNeeded).
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // Drives the appearance callbacks of this controller and of the children
    // that show. Containers call these; a begin without a matching state
    // change (appearing twice) is ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return appearance_; }
    // Appeared, or on its way there.
    bool isAppearing() const {
        return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
    }

    // Title: setting it retitles the navigation item and tab bar item too.
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);

    std::shared_ptr<NavigationItem> navigationItem();
    std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);

    bool hidesBottomBarWhenPushed = false;
    // Lets a navigation container inset this screen's scroll view by the bars
    // lying over it (see NavigationController).
    bool automaticallyAdjustsScrollViewInsets = true;
    unsigned edgesForExtendedLayout = RectEdgeAll;
    bool extendedLayoutIncludesOpaqueBars = false;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }

    // The back-button hook: the navigation container asks the top screen before
    // a system back press pops it; answering false keeps the screen.
    virtual bool navigationShouldPopOnBackButton() { return true; }

    // Containers above this controller (nearest first), all weak links.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Presentation. A presentation belongs to the top-most container of the
    // controller asked (its root ancestor): presenting from a controller whose
    // root ancestor already presents does nothing; dismiss sent to a presented
    // controller (or to a child of a presented container) dismisses it, and
    // sent to a presenter dismisses what it presents (with everything that
    // presents in turn). The presented view covers the window; the presenter's
    // view leaves it when the transition ends and comes back on dismiss.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = nullptr);
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    // Whether the presentation that shows this controller was animated.
    bool presentedAnimated() const;

    // Child controllers. addChildViewController calls willMoveToParentViewController
    // on the child; removeFromParentViewController calls didMoveToParentViewController(nullptr).
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // Swaps two children's views: `to` takes the place of `from` in from's
    // superview; appearance callbacks go to both when this controller shows.
    // The completion reports whether the transition finished.
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    double duration, std::function<void(bool)> completion = nullptr);
    // The same with the look of the change and an animation block, which runs
    // at once (nothing is drawn); both are only recorded.
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    double duration, AnimationOptions options, std::function<void()> animations,
                    std::function<void(bool)> completion);

    // What the last child transition of this controller was asked for,
    // recorded when it is asked, whether it runs or not.
    struct ChildTransition {
        double duration = 0;
        AnimationOptions options = AnimationOptions::None;
        bool hasAnimations = false;
    };
    const std::optional<ChildTransition>& lastChildTransition() const { return lastChildTransition_; }

    // The children that receive forwarded appearance callbacks: by default the
    // children whose views are in this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;

    // The top-most container above this controller (itself when it has no parent).
    std::shared_ptr<ViewController> rootAncestor();
    // The controller at the end of the presentation chain starting here.
    std::shared_ptr<ViewController> topPresentedController();

    // Lays out the views of the children that show, putting them into this
    // controller's view (and so loading them) when they are not there yet.
    // Called when the controller's view was placed or resized and before it
    // appears; containers override it.
    virtual void layoutChildViews() {}

    // ---- Leaving
    // Whether a disappearance is this controller leaving for good rather than
    // being covered (a push or a present over it). Both hold from the
    // will-disappear callback until the transition ends.
    // Popped off (or dropped from) the stack of its navigation container.
    bool isMovingFromParentViewController() const;
    // Going away with a dismissal: the presented controller, any controller
    // inside it, and those it presents in turn.
    bool isBeingDismissed() const;

  private:
    struct Presentation;
    // Runs `finish` (the end of a present or dismiss) now, or after the
    // transition when animated; until then it is this controller's pending one.
    void startPresentation(bool animated, std::function<void()> finish);
    void finishPresentation();
    void finishDismissal();
    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;

    // Presentation links, kept on the root ancestor.
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool presentedAnimated_ = false;
    // A present or dismiss whose animation has not ended yet.
    std::shared_ptr<Presentation> pending_;
    // Set on the dismissed chain while its dismissal runs.
    bool beingDismissed_ = false;
    std::optional<ChildTransition> lastChildTransition_;
};

}  // namespace kit

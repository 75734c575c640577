/*
 * Keeps a screen's view, its place among parent and child controllers, and the chain of screens
 * presented over one another. Present and dismiss first climb to the root ancestor, since the
 * links and the pending ending live there, then arrange views in the window and begin the
 * appearance changes. The closing half goes into a finish closure, run at once without animation
 * or from a run loop timer with it. A new present or dismiss forces a pending ending to run first,
 * so it starts from settled links and views. Begin and end of an appearance change must come in
 * pairs, and both pass from parent to showing children.
 */
#include "kit/ui/view_controller.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/tab_bar_item.h"
#include "kit/ui/window.h"

namespace kit {

// A present or dismiss whose animation is running: finishing it early (when
// another one starts) runs the same ending the timer would have run.
struct ViewController::Presentation {
    // Written by runTransition when it schedules the timer; stays 0 when the ending runs at once.
    RunLoop::CallId call = 0;
    std::function<void()> finish;
};

namespace {
// Without animation, finish has already run when this returns and callOut is untouched. With it,
// callOut receives the id that can cancel the timer.
void runTransition(bool animated, double duration, std::function<void()> finish,
                   const std::shared_ptr<void>& owner, RunLoop::CallId* callOut) {
    if (!animated || duration <= 0) {
        finish();
        return;
    }
    std::weak_ptr<void> weak = owner;
    *callOut = RunLoop::main().dispatchAfter(duration, [weak, finish = std::move(finish)] {
        // The timer itself keeps only a weak link to the owner, and finish is dropped if the owner
        // is gone by then.
        if (weak.lock()) finish();
    });
}
}  // namespace

ViewController::~ViewController() = default;

// The flag stops recursion: a loadView that calls view() gets the current pointer, possibly null,
// instead of loading again. If an override installs nothing, a plain screen-sized view takes its
// place, so viewDidLoad finds a view installed.
std::shared_ptr<View> ViewController::view() {
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(make<View>(Application::shared().mainScreenBounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    view_ = std::move(view);
    if (view_) view_->viewDelegate = weak_from_this();
}

void ViewController::loadView() {
    setView(make<View>(Application::shared().mainScreenBounds()));
}

// Repeated calls in the same direction return early, but a reversal midway is accepted:
// Disappearing can go straight to Appearing. The state changes before the hook runs, so a hook
// that reads appearance() sees the new one.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (isAppearing()) return;
        // Forces loading, so viewDidLoad comes before viewWillAppear.
        view();
        // A container puts the child that shows into its view first.
        layoutChildViews();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The list is a fresh copy, so a hook that adds or removes children does not disturb this
    // loop.
    for (const auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

// Completes whichever direction was begun, with the animated flag saved at that time. In a settled
// state it returns without reaching the children, so an extra call has no effect.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (const auto& child : appearanceChildren()) child->endAppearanceTransition();
}

// Updates only items that exist already; one created later copies title_ at that moment.
void ViewController::setTitle(const std::string& title) {
    title_ = title;
    if (navigationItem_) navigationItem_->setTitle(title);
    if (tabBarItem_) tabBarItem_->title = title;
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = make<NavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = make<TabBarItem>();
        tabBarItem_->title = title_;
    }
    return tabBarItem_;
}

// After a null item, the next tabBarItem() call builds a new one from the title.
void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
    if (auto tabs = tabBarController()) tabs->tabBar()->reloadItems();
}

// The search starts at the parent, so a navigation controller asked for its own gets the one
// around it, or null.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(parent)) return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent)) return tabs;
    }
    return nullptr;
}

// Climbs parent links only, not presentation links: a presented controller is its own root.
std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto current = sharedAs<ViewController>();
    while (auto parent = current->parentViewController()) current = parent;
    return current;
}

// Starts at the root ancestor. If A presents B and B presents C, asking A, B or a child of either
// gives C.
std::shared_ptr<ViewController> ViewController::topPresentedController() {
    auto current = rootAncestor();
    while (current->presented_) current = current->presented_;
    return current;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    auto self = const_cast<ViewController*>(this)->rootAncestor();
    return self->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto self = const_cast<ViewController*>(this)->rootAncestor();
    return self->presenting_.lock();
}

bool ViewController::presentedAnimated() const {
    return const_cast<ViewController*>(this)->rootAncestor()->presentedAnimated_;
}

// The slot is emptied and the timer cancelled before the ending runs. A completion that presents
// again therefore finds nothing pending, and the same ending cannot run twice.
void ViewController::finishPresentation() {
    if (!pending_) return;
    auto pending = std::move(pending_);
    pending_.reset();
    RunLoop::main().cancel(pending->call);
    pending->finish();
}

void ViewController::startPresentation(bool animated, std::function<void()> finish) {
    auto self = sharedAs<ViewController>();
    auto pending = std::make_shared<Presentation>();
    pending->finish = std::move(finish);
    pending_ = pending;
    runTransition(
        animated, transitionDuration,
        [self, pending] {
            // Cleared before finish, so a completion can store its own pending presentation; the
            // comparison leaves a different one alone.
            if (self->pending_ == pending) self->pending_.reset();
            pending->finish();
        },
        pending, &pending->call);
    if (!animated && pending_ == pending) pending_.reset();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    auto host = rootAncestor();
    // Must come before the checks below. With a dismissal begun at 0 s and a present asked at 0.1
    // s, the dismissal ends here and clears presented_, so the new present is not refused.
    host->finishPresentation();
    if (controller && !ScreenLock::shared().admitsPresentation(*this, *controller)) return;
    // Refuses null, the host itself, a child of a container, a controller already presented, and a
    // host that already presents. A refused call returns without running the completion.
    if (!controller || controller == host || controller->parentViewController() ||
        !controller->presenting_.expired() || host->presented_) {
        return;
    }
    // Linked before the view loads, so viewDidLoad can already ask for the presenting controller.
    host->presented_ = controller;
    controller->presenting_ = host;
    controller->presentedAnimated_ = animated;

    auto presentedView = controller->view();
    // Reads view_ directly so as not to load the host's view. Without a window, the links are
    // still made but no view is placed.
    Window* window = host->view_ ? host->view_->window() : nullptr;
    if (window) {
        presentedView->setFrame(window->bounds());
        window->addSubview(presentedView);
        controller->layoutChildViews();
    }
    // Remembered for the ending, so the end calls are made only if the begin calls were.
    const bool onScreen = host->isAppearing();
    if (onScreen) {
        host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Kept by the host until it finishes: it holds the host weakly, so a
    // presentation still running when the host's last owner lets go frees it.
    std::weak_ptr<ViewController> weakHost = host;
    auto finish = [weakHost, controller, onScreen, completion = std::move(completion)] {
        auto host = weakHost.lock();
        if (!host) return;
        // The presenter leaves the window once it is covered.
        if (host->view_ && controller->view_ && controller->view_->window() != nullptr &&
            host->view_->window() == controller->view_->window()) {
            host->view_->removeFromSuperview();
        }
        if (onScreen) {
            host->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (completion) completion();
    };
    host->startPresentation(animated, std::move(finish));
}

// With A presenting B and B presenting C, a call on A removes B and C, while a call on B or C
// removes only C.
void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto host = rootAncestor();
    host->finishPresentation();
    std::shared_ptr<ViewController> presenter = host->presented_ ? host : host->presenting_.lock();
    if (!presenter) return;
    presenter->finishPresentation();
    // Read after the pending ending has run: when that was the dismissal of this same controller,
    // nothing is left and the call returns without its completion.
    auto target = presenter->presented_;
    if (!target) return;
    if (!ScreenLock::shared().admitsDismissal(*this, *target)) return;
    // A present or dismiss still running further up the chain ends first:
    // this dismissal starts from the screen that shows, and that screen, not
    // one already leaving, hands the appearance back to the presenter.
    for (auto current = target; current; current = current->presented_) current->finishPresentation();
    auto top = presenter->topPresentedController();
    // Everything from the presented controller up the chain goes.
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto current = target; current; current = current->presented_) chain.push_back(current);

    Window* window = nullptr;
    for (const auto& controller : chain) {
        if (controller->view_ && controller->view_->window()) window = controller->view_->window();
    }
    // The presenter's view normally goes back beneath the target's. In a chain A, B, C dismissed
    // from A, B's view left the window when C covered it, so A's view is simply added to the
    // window.
    if (window && presenter->view_ && presenter->view_->superview() == nullptr) {
        presenter->view_->setFrame(window->bounds());
        if (target->view_ && target->view_->superview().get() == window) {
            window->insertSubviewBelow(presenter->view_, target->view_.get());
        } else {
            window->addSubview(presenter->view_);
        }
        presenter->layoutChildViews();
    }
    const bool onScreen = top->isAppearing();
    // Set before the appearance calls, so viewWillDisappear can see isBeingDismissed() as true.
    for (const auto& controller : chain) controller->beingDismissed_ = true;
    if (onScreen) {
        // Only the top screen disappears; controllers between it and the presenter were covered
        // earlier and get no second callback.
        top->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> weakPresenter = presenter;
    auto finish = [weakPresenter, chain, top, onScreen, completion = std::move(completion)] {
        // Lowered before the end calls, so viewDidDisappear already sees isBeingDismissed() as
        // false.
        for (const auto& controller : chain) controller->beingDismissed_ = false;
        auto presenter = weakPresenter.lock();
        if (!presenter) return;
        for (const auto& controller : chain) {
            if (controller->view_) controller->view_->removeFromSuperview();
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->presented_.reset();
            (*it)->presenting_.reset();
        }
        // Checked so that only the link to this chain is dropped.
        if (presenter->presented_ == chain.front()) presenter->presented_.reset();
        if (onScreen) {
            top->endAppearanceTransition();
            presenter->endAppearanceTransition();
        }
        if (completion) completion();
    };
    presenter->startPresentation(animated, std::move(finish));
}

bool ViewController::isMovingFromParentViewController() const {
    // A pop takes the controller off the stack at once; the container lets go
    // of it as its child only when the transition ends.
    auto navigation = std::dynamic_pointer_cast<NavigationController>(parentViewController());
    // Only the direct parent counts: a child inside a popped container gets false here, whereas
    // isBeingDismissed climbs through the parents.
    if (!navigation) return false;
    const auto& stack = navigation->viewControllers();
    return std::none_of(
        stack.begin(), stack.end(),
        [this](const std::shared_ptr<ViewController>& controller) { return controller.get() == this; });
}

// The flag is set only on the controllers of the dismissed chain, so those nested in them find it
// by climbing.
bool ViewController::isBeingDismissed() const {
    if (beingDismissed_) return true;
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (parent->beingDismissed_) return true;
    }
    return false;
}

// Moving from another parent takes the child off the old list without calling
// didMoveToParentViewController. The child's view is not inserted here.
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    if (child->parentViewController().get() == this) return;
    // Runs while the child is still linked to its old parent.
    child->willMoveToParentViewController(this);
    if (auto old = child->parentViewController()) std::erase(old->children_, child);
    children_.push_back(child);
    child->parent_ = weakAs<ViewController>();
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    // Keeps this object alive: the parent's list may hold the last owner, and the callback below
    // still needs it.
    auto self = sharedAs<ViewController>();
    std::erase(parent->children_, self);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::transition(const std::shared_ptr<ViewController>& from,
                                const std::shared_ptr<ViewController>& to, double duration,
                                std::function<void(bool)> completion) {
    transition(from, to, duration, AnimationOptions::None, nullptr, std::move(completion));
}

void ViewController::transition(const std::shared_ptr<ViewController>& from,
                                const std::shared_ptr<ViewController>& to, double duration,
                                AnimationOptions options, std::function<void()> animations,
                                std::function<void(bool)> completion) {
    lastChildTransition_ = ChildTransition{duration, options, animations != nullptr};
    // Both must already be children of this controller; otherwise the completion gets false at
    // once and no view moves.
    if (!from || !to || from == to || from->parentViewController().get() != this ||
        to->parentViewController().get() != this) {
        if (completion) completion(false);
        return;
    }
    auto fromView = from->view();
    auto toView = to->view();
    // If from's view is in no superview, no view is inserted, yet the callbacks and the ending
    // still follow.
    if (auto container = fromView->superview()) {
        toView->setFrame(fromView->frame());
        container->insertSubviewAbove(toView, fromView.get());
    }
    const bool animated = duration > 0;
    const bool onScreen = isAppearing();
    if (onScreen) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    if (animations) animations();
    auto finish = [from, to, onScreen, completion = std::move(completion)] {
        if (from->view_) from->view_->removeFromSuperview();
        if (onScreen) {
            from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        if (completion) completion(true);
    };
    // The id is not kept, so nothing here can end this transition early. The timer holds the
    // container weakly: if it goes first, the ending and the completion do not run.
    RunLoop::CallId ignored = 0;
    runTransition(animated, duration, std::move(finish), sharedAs<ViewController>(), &ignored);
}

// Tests against this controller's own view, not the window, so children still get their end
// callback after that view has left the window. Nothing is loaded here; unloaded children are left
// out.
std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
    std::vector<std::shared_ptr<ViewController>> showing;
    if (!view_) return showing;
    for (const auto& child : children_) {
        if (child->view_ && child->view_->isDescendantOf(view_.get())) showing.push_back(child);
    }
    return showing;
}

}  // namespace kit

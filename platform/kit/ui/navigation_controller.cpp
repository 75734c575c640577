/*
 * Keeps the stack of screens and routes each change of it through changeStack(). The calls that
 * change the stack first install a root left by the constructor, ask the screen lock and compute
 * the wanted stack. changeStack() then works out who joins and leaves, updates the bar, places the
 * new top's view and starts the appearance callbacks. The closing half of a change is a closure,
 * run at once or, when animated, from a run loop timer kept in pending_. Frames and scroll insets
 * derive from the bar's frame, so the bar is laid out before the screen.
 */
#include "kit/ui/navigation_controller.h"

#include <algorithm>

#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/tab_bar_controller.h"

namespace kit {

// An animated change waiting for its end: the run loop call to cancel if it must end early, and
// the closing work to run once either way.
struct NavigationController::Transition {
    RunLoop::CallId call = 0;
    std::function<void()> finish;
};

namespace {
bool contains(const std::vector<std::shared_ptr<ViewController>>& list,
              const std::shared_ptr<ViewController>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
}  // namespace

NavigationController::~NavigationController() = default;

void NavigationController::init() {
    installPendingRoot();
}

// Does the setup the constructor leaves undone, and may be called any number of times: the handler
// is installed only if the bar has none, and the root moves to the stack once.
void NavigationController::installPendingRoot() {
    if (!bar_->onBackPressed) {
        // The controller owns the bar and the bar owns this handler, so a strong reference here
        // would be a cycle that keeps both alive.
        std::weak_ptr<NavigationController> weak = weakAs<NavigationController>();
        bar_->onBackPressed = [weak] {
            if (auto nav = weak.lock()) nav->navigationBarBackPressed();
        };
    }
    if (!pendingRoot_) return;
    // The member is emptied before changeStack() runs, because callbacks from there may call
    // viewControllers() and come back here; they must find no root left to install.
    auto root = std::move(pendingRoot_);
    pendingRoot_.reset();
    changeStack({root}, false);
}

const std::vector<std::shared_ptr<ViewController>>& NavigationController::viewControllers() const {
    const_cast<NavigationController*>(this)->installPendingRoot();
    return stack_;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& stack = viewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    installPendingRoot();
    if (!ScreenLock::shared().admitsChange(*this)) return;
    std::vector<std::shared_ptr<ViewController>> unique;
    for (auto& controller : controllers) {
        // Nulls and repeats are dropped and the first occurrence keeps its place: [A, null, B, A]
        // becomes [A, B]. An empty result is accepted and empties the stack.
        if (!controller || contains(unique, controller)) continue;
        // A controller that belongs to another container cannot join this stack.
        auto parent = controller->parentViewController();
        if (parent && parent.get() != this) continue;
        unique.push_back(std::move(controller));
    }
    changeStack(std::move(unique), animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    installPendingRoot();
    // A popped screen keeps this container as its parent until its transition finishes. Ending
    // that first lets the same screen be pushed again; otherwise the parent check below would
    // refuse it.
    finishPending();
    if (!ScreenLock::shared().admitsChange(*this)) return;
    if (!controller || controller.get() == this || controller->parentViewController() ||
        contains(stack_, controller)) {
        return;
    }
    auto next = stack_;
    next.push_back(controller);
    changeStack(std::move(next), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    installPendingRoot();
    // Finishing runs callbacks that may change the stack themselves, so stack_ is read only after
    // this.
    finishPending();
    if (!ScreenLock::shared().admitsChange(*this)) return nullptr;
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto next = stack_;
    next.pop_back();
    changeStack(std::move(next), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    installPendingRoot();
    finishPending();
    if (!ScreenLock::shared().admitsChange(*this)) return {};
    if (stack_.size() < 2) return {};
    // Bottom first and without the root: from [A, B, C] this returns [B, C] and leaves [A].
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
    changeStack({stack_.front()}, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    installPendingRoot();
    finishPending();
    if (!ScreenLock::shared().admitsChange(*this)) return {};
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // A controller that is not in the stack, or is already on top, leaves nothing to pop. With [A,
    // B, C, D] and B as the target, popped is [C, D] and next is [A, B].
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    std::vector<std::shared_ptr<ViewController>> next(stack_.begin(), it + 1);
    changeStack(std::move(next), animated);
    return popped;
}

void NavigationController::finishPending() {
    if (!pending_) return;
    // pending_ is cleared before the closing work runs, so a callback that changes the stack again
    // does not finish the same transition twice.
    auto pending = std::move(pending_);
    pending_.reset();
    RunLoop::main().cancel(pending->call);
    pending->finish();
}

void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> next, bool animated) {
    // Does nothing after a push or pop, which have already finished the last change, but
    // setViewControllers() relies on it.
    finishPending();
    lastAnimated_ = animated;
    auto self = sharedAs<NavigationController>();
    auto oldTop = stack_.empty() ? nullptr : stack_.back();
    std::vector<std::shared_ptr<ViewController>> removed;
    std::vector<std::shared_ptr<ViewController>> added;
    // Going from [A, B, C] to [A, D] removes B and C and adds D. A is in both lists and gets no
    // parent callbacks.
    for (const auto& controller : stack_) {
        if (!contains(next, controller)) removed.push_back(controller);
    }
    for (const auto& controller : next) {
        if (!contains(stack_, controller)) added.push_back(controller);
    }
    for (const auto& controller : added) addChildViewController(controller);
    stack_ = std::move(next);
    auto newTop = stack_.empty() ? nullptr : stack_.back();
    syncBar();

    // Changing only screens below the top, as from [A, B, C] to [A, C], runs no appearance
    // callbacks and finishes at once even if animated was asked for. The delegate is still told,
    // with the flag as passed.
    const bool topChanged = oldTop != newTop;
    const bool onScreen = isAppearing();
    const bool runAnimated = animated && onScreen && topChanged;
    // The old top's view stays in place until the closing work removes it. Without a loaded
    // container view this step is skipped, and layoutChildViews() places the top later.
    if (topChanged && newTop && isViewLoaded()) {
        auto view = newTop->view();
        view->setFrame(contentFrameFor(*newTop));
        viewIfLoaded()->insertSubviewBelow(view, bar_.get());
        adjustScrollViewInsets(*newTop);
        newTop->layoutChildViews();
    }
    if (newTop) {
        if (auto listener = delegate.lock()) listener->willShowViewController(*this, *newTop, animated);
    }
    if (topChanged && onScreen) {
        if (oldTop) oldTop->beginAppearanceTransition(false, runAnimated);
        if (newTop) newTop->beginAppearanceTransition(true, runAnimated);
    }
    if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();

    // The transition is kept by this controller until it finishes, so it holds
    // the controller weakly: one still running when the last owner lets go
    // must not keep the controller (and all it shows) alive.
    std::weak_ptr<NavigationController> weakSelf = self;
    auto finish = [weakSelf, oldTop, newTop, removed, added, topChanged, onScreen, animated] {
        auto self = weakSelf.lock();
        if (!self) return;
        // Callbacks may have moved the old view elsewhere in the meantime, so it is taken out only
        // if it still sits directly in this container.
        if (topChanged && oldTop && oldTop->isViewLoaded() && self->isViewLoaded() &&
            oldTop->viewIfLoaded()->superview() == self->viewIfLoaded()) {
            oldTop->viewIfLoaded()->removeFromSuperview();
        }
        for (const auto& controller : removed) {
            // The same care for parents: a controller that no longer belongs to this container is
            // left alone.
            if (controller->parentViewController() == self) controller->removeFromParentViewController();
        }
        for (const auto& controller : added) controller->didMoveToParentViewController(self.get());
        if (topChanged && onScreen) {
            if (oldTop) oldTop->endAppearanceTransition();
            if (newTop) newTop->endAppearanceTransition();
        }
        if (newTop) {
            if (auto listener = self->delegate.lock())
                listener->didShowViewController(*self, *newTop, animated);
        }
    };
    if (!runAnimated) {
        finish();
        return;
    }
    auto pending = std::make_shared<Transition>();
    pending->finish = std::move(finish);
    pending_ = pending;
    std::weak_ptr<Transition> weak = pending;
    pending->call = RunLoop::main().dispatchAfter(transitionDuration, [self, weak] {
        auto strong = weak.lock();
        if (!strong || self->pending_ != strong) return;
        // Cleared first, so that callbacks run by finish() see no transition in progress and can
        // start a new change.
        self->pending_.reset();
        strong->finish();
    });
}

// Hands the bar one item per screen in stack order, bottom first, since the bar shows the last one
// and takes the back title from the one below.
void NavigationController::syncBar() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    items.reserve(stack_.size());
    for (const auto& controller : stack_) items.push_back(controller->navigationItem());
    bar_->setItems(std::move(items));
}

// With a bar ending at 64 in a container 568 high, a screen below it gets y 64 and height 504; one
// that extends under it, or has a hidden bar, gets y 0 and all 568. The height is never negative.
Rect NavigationController::contentFrameFor(const ViewController& controller) const {
    const Rect bounds = isViewLoaded() ? viewIfLoaded()->bounds() : Application::shared().mainScreenBounds();
    const double top = bar_->hidden || extendsUnderBar(controller) ? 0 : bar_->frame().maxY();
    return Rect(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
}

bool NavigationController::extendsUnderBar(const ViewController& controller) const {
    // An opaque bar needs the screen's extra consent through extendedLayoutIncludesOpaqueBars; a
    // translucent one needs just the top edge flag.
    return !bar_->hidden && (controller.edgesForExtendedLayout & RectEdgeTop) != 0 &&
           (bar_->translucent || controller.extendedLayoutIncludesOpaqueBars);
}

void NavigationController::adjustScrollViewInsets(const ViewController& controller) const {
    if (!controller.automaticallyAdjustsScrollViewInsets || !controller.isViewLoaded()) return;
    const auto& view = controller.viewIfLoaded();
    auto scrollView = std::dynamic_pointer_cast<ScrollView>(view);
    if (!scrollView && !view->subviews().empty()) {
        scrollView = std::dynamic_pointer_cast<ScrollView>(view->subviews().front());
    }
    if (!scrollView) return;

    // Both amounts are worked out afresh, and passed on even when no bar covers the view, so that
    // an earlier inset does not linger.
    EdgeInsets bars;
    if (extendsUnderBar(controller)) bars.top = std::max(0.0, bar_->frame().maxY() - view->frame().y());
    // A translucent tab bar lets the container (and so the screen) reach under it.
    auto tabs = tabBarController();
    if (tabs && tabs->isViewLoaded() && (controller.edgesForExtendedLayout & RectEdgeBottom) != 0) {
        const auto& tabBar = tabs->tabBar();
        const auto& tabsRoot = tabs->viewIfLoaded();
        if (!tabBar->hidden && view->isDescendantOf(tabsRoot.get())) {
            // The view's frame is in this container's coordinates and the tab bar's in the tab
            // container's, so it is converted before comparing. A view ending at 568 over a tab
            // bar starting at 519 gets a bottom inset of 49.
            const Rect frame = viewIfLoaded()->convertRect(view->frame(), tabsRoot.get());
            bars.bottom = std::max(0.0, frame.maxY() - tabBar->frame().y());
        }
    }
    scrollView->setBarInsets(bars);
}

// Takes effect at once, as the animated flag is ignored. The new layout is needed because the
// content frame and the insets both depend on whether the bar is hidden.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    if (bar_->hidden == hidden) return;
    bar_->hidden = hidden;
    layoutChildViews();
}

bool NavigationController::navigationBarBackPressed() {
    installPendingRoot();
    // The bar ignores its back button while a change is animating.
    if (pending_ || stack_.size() < 2) return false;
    // This copy keeps the screen alive while its hook runs, even if the hook changes the stack.
    // Only this path asks the hook; popViewController() called directly does not.
    auto top = stack_.back();
    if (!top->navigationShouldPopOnBackButton()) {
        // The press faded the bar's items; they come back in full.
        for (const auto& view : bar_->subviews()) view->alpha = 1.0;
        return false;
    }
    popViewController(true);
    return true;
}

void NavigationController::loadView() {
    installPendingRoot();
    auto root = make<View>(Application::shared().mainScreenBounds());
    setView(root);
    bar_->setFrame(Rect(0, Application::statusBarHeight, root->frame().width(), NavigationBar::barHeight));
    root->addSubview(bar_);
    // The top screen's view loads when the container lays out or appears.
}

// Only the top screen takes part when the container itself appears or disappears; the covered ones
// are left out.
std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    auto top = topViewController();
    if (!top) return {};
    return {top};
}

void NavigationController::layoutChildViews() {
    if (!isViewLoaded()) return;
    auto root = viewIfLoaded();
    const Rect bounds = root->bounds();
    // Only the width follows the container; y stays where loadView() put it, below the status bar.
    // This comes first because contentFrameFor() reads the bar's frame.
    bar_->setFrame(Rect(0, bar_->frame().y(), bounds.width(), NavigationBar::barHeight));
    bar_->layoutSubviews();
    if (auto top = topViewController()) {
        auto view = top->view();
        view->setFrame(contentFrameFor(*top));
        if (view->superview() != root) root->insertSubviewBelow(view, bar_.get());
        // Runs after the view is inserted, since the tab bar inset is computed only for a view
        // already inside the tab container.
        adjustScrollViewInsets(*top);
        top->layoutChildViews();
    }
}

}  // namespace kit

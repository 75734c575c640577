/*
 * Runs a container that shows one child controller at a time together with a tab bar. A tap
 * travels from the bar's onSelect to userSelectedTab, which asks the delegate and then goes
 * through setSelectedIndex, while code may call setSelectedIndex directly. A change of tab goes on
 * to showSelected, which swaps the child views, and to updateTabBarVisibility, which lays out
 * again when the bar's hidden state flips. On screen, the appearance calls of the leaving and the
 * arriving child begin before the views are swapped and end after it.
 */
#include "kit/ui/tab_bar_controller.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"

namespace kit {

TabBarController::TabBarController() : tabBar_(make<TabBar>()) {}

TabBarController::~TabBarController() = default;

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    // The bar is wired on the first call here because a weak handle to this object cannot be had
    // in the constructor, before a shared_ptr owns it. The lambda holds the controller weakly: the
    // controller owns the bar, so a strong handle would make a cycle.
    if (!tabBar_->onSelect) {
        std::weak_ptr<TabBarController> weak = weakAs<TabBarController>();
        tabBar_->onSelect = [weak](int index) {
            if (auto tabs = weak.lock()) tabs->userSelectedTab(index);
        };
    }
    // Null entries, repeats and controllers that already belong to another parent are left out, so
    // the entries of tabs_ are distinct children of this container.
    std::vector<std::shared_ptr<ViewController>> unique;
    for (auto& controller : controllers) {
        if (!controller || std::find(unique.begin(), unique.end(), controller) != unique.end()) continue;
        auto parent = controller->parentViewController();
        if (parent && parent.get() != this) continue;
        unique.push_back(std::move(controller));
    }
    auto oldSelected = selectedViewController();
    const bool onScreen = isAppearing();

    // With B selected in A, B, C, a new list C, B keeps B, now at index 1. If B is gone, index 1
    // is kept when the new list is long enough, so C, D selects D, and a list of just C falls back
    // to index 0.
    int nextIndex = -1;
    for (std::size_t i = 0; i < unique.size(); ++i) {
        if (unique[i] == oldSelected) nextIndex = static_cast<int>(i);
    }
    if (nextIndex < 0 && !unique.empty()) {
        nextIndex = selected_ >= 0 && selected_ < static_cast<int>(unique.size()) ? selected_ : 0;
    }
    auto newSelected = nextIndex >= 0 ? unique[static_cast<std::size_t>(nextIndex)] : nullptr;
    const bool changed = oldSelected != newSelected;

    if (changed && onScreen && oldSelected) oldSelected->beginAppearanceTransition(false, false);
    // Controllers that left are told first, then lose their view, then their parent. The superview
    // test spares a view that has since been placed elsewhere.
    for (const auto& old : tabs_) {
        if (std::find(unique.begin(), unique.end(), old) != unique.end()) continue;
        old->willMoveToParentViewController(nullptr);
        if (old->isViewLoaded() && isViewLoaded() && old->viewIfLoaded()->superview() == viewIfLoaded()) {
            old->viewIfLoaded()->removeFromSuperview();
        }
        old->removeFromParentViewController();
    }
    for (const auto& controller : unique) {
        if (controller->parentViewController().get() != this) {
            addChildViewController(controller);
            controller->didMoveToParentViewController(this);
        }
    }
    tabs_ = std::move(unique);
    selected_ = nextIndex;

    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& controller : tabs_) items.push_back(controller->tabBarItem());
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedItem(newSelected ? newSelected->tabBarItem() : nullptr);

    if (changed && onScreen && newSelected) newSelected->beginAppearanceTransition(true, false);
    showSelected();
    if (changed && onScreen) {
        if (oldSelected) oldSelected->endAppearanceTransition();
        if (newSelected) newSelected->endAppearanceTransition();
    }
    updateTabBarVisibility();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(tabs_.size())) return nullptr;
    return tabs_[static_cast<std::size_t>(selected_)];
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selected_) return;
    // A refusal by the screen lock comes before any state change or appearance call, so it leaves
    // the old tab fully in place.
    if (!ScreenLock::shared().admitsChange(*this)) return;
    auto oldSelected = selectedViewController();
    auto newSelected = tabs_[static_cast<std::size_t>(index)];
    const bool onScreen = isAppearing();
    if (onScreen && oldSelected) oldSelected->beginAppearanceTransition(false, false);
    if (onScreen) newSelected->beginAppearanceTransition(true, false);
    selected_ = index;
    tabBar_->setSelectedItem(newSelected->tabBarItem());
    showSelected();
    if (onScreen) {
        if (oldSelected) oldSelected->endAppearanceTransition();
        newSelected->endAppearanceTransition();
    }
    updateTabBarVisibility();
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(static_cast<int>(it - tabs_.begin()));
}

void TabBarController::userSelectedTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    auto controller = tabs_[static_cast<std::size_t>(index)];
    if (auto listener = delegate.lock()) {
        if (!listener->shouldSelectViewController(*this, *controller)) return;
    }
    if (index == selected_) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(controller))
            nav->popToRootViewController(true);
    } else {
        setSelectedIndex(index);
    }
    // Also reached after a tap on the tab already selected. The delegate is locked again because
    // the calls above may have released or replaced it.
    if (auto listener = delegate.lock()) listener->didSelectViewController(*this, *controller);
}

void TabBarController::updateTabBarVisibility() {
    // As on the phone: the bar stays hidden while any screen pushed above the
    // tab's root asked for it when it was pushed.
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        // The root at index 0 does not count; the check for an empty stack keeps begin() from
        // being advanced past the end.
        hide = std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                           [](const auto& controller) { return controller->hidesBottomBarWhenPushed; });
    }
    if (tabBar_->hidden == hide) return;
    tabBar_->hidden = hide;
    layoutChildViews();
}

Rect TabBarController::childFrame() const {
    const Rect bounds = isViewLoaded() ? viewIfLoaded()->bounds() : Application::shared().mainScreenBounds();
    double height = bounds.height();
    // A translucent bar lets the child run beneath it; an opaque one takes its 49 points, so
    // bounds 568 high leave 519.
    if (!tabBar_->hidden && !tabBar_->translucent) height -= TabBar::barHeight;
    return Rect(0, 0, bounds.width(), std::max(0.0, height));
}

void TabBarController::showSelected() {
    if (!isViewLoaded()) return;
    auto root = viewIfLoaded();
    auto selected = selectedViewController();
    for (const auto& controller : tabs_) {
        if (controller == selected) continue;
        // isViewLoaded is asked first, so that a tab whose view was not needed yet is not made to
        // load it here.
        if (controller->isViewLoaded() && controller->viewIfLoaded()->superview() == root) {
            controller->viewIfLoaded()->removeFromSuperview();
        }
    }
    if (!selected) return;
    auto view = selected->view();
    view->setFrame(childFrame());
    if (view->superview() != root) root->insertSubviewBelow(view, tabBar_.get());
    selected->layoutChildViews();
}

void TabBarController::loadView() {
    auto root = make<View>(Application::shared().mainScreenBounds());
    setView(root);
    tabBar_->setFrame(
        Rect(0, root->frame().height() - TabBar::barHeight, root->frame().width(), TabBar::barHeight));
    root->addSubview(tabBar_);
    // The selected tab's view loads when the container lays out or appears.
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
    auto selected = selectedViewController();
    if (!selected) return {};
    return {selected};
}

void TabBarController::layoutChildViews() {
    if (!isViewLoaded()) return;
    const Rect bounds = viewIfLoaded()->bounds();
    tabBar_->setFrame(Rect(0, bounds.height() - TabBar::barHeight, bounds.width(), TabBar::barHeight));
    tabBar_->layoutSubviews();
    showSelected();
}

}  // namespace kit

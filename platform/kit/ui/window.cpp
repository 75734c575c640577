/*
 * Ties a controller tree to the application's windows and keeps appearance callbacks in step with
 * what is on screen. A window starts hidden; setHidden and makeKeyWindow register it with the
 * application, and setHidden tells the top controller that it appears or disappears. Changing the
 * root of a visible window runs the outgoing and incoming transitions around the view swap, while
 * a hidden one swaps views without those callbacks.
 */
#include "kit/ui/window.h"

#include "kit/ui/application.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/view_controller.h"

namespace kit {

Window::Window() : Window(Application::shared().mainScreenBounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    // setHidden ignores a call that changes nothing, so starting hidden is what lets the first
    // showing run its appearance callbacks.
    hidden = true;
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    // A new root would take the lock's screen away with the old one: that
    // is the lock's own to end, by releasing it first.
    if (rootViewController_ && ScreenLock::shared().isInChain(*rootViewController_)) return;
    auto old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    const bool visible = !hidden;
    // The old root and whatever it presents leave the window.
    std::vector<std::shared_ptr<ViewController>> leaving;
    if (old) {
        // If root A presents B and B presents C, this collects A, B, C, and C becomes oldTop, the
        // one told that it disappears.
        for (auto current = old; current; current = current->presentedViewController()) {
            leaving.push_back(current);
        }
    }
    std::shared_ptr<ViewController> oldTop = leaving.empty() ? nullptr : leaving.back();
    // Gets the new view before the old top hears anything, so work done on loading it comes ahead
    // of both transitions.
    if (rootViewController_) rootViewController_->view();
    if (visible && oldTop) oldTop->beginAppearanceTransition(false, false);
    if (rootViewController_) {
        auto rootView = rootViewController_->view();
        rootView->setFrame(bounds());
        addSubview(rootView);
        rootViewController_->layoutChildViews();
        if (visible) rootViewController_->beginAppearanceTransition(true, false);
    }
    for (const auto& controller : leaving) {
        const auto& view = controller->viewIfLoaded();
        // A presented controller may have no view yet, or one placed elsewhere; only views
        // directly in this window are taken out.
        if (view && view->superview().get() == this) view->removeFromSuperview();
    }
    if (visible && oldTop) oldTop->endAppearanceTransition();
    if (visible && rootViewController_) rootViewController_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
}

void Window::makeKeyWindow() {
    auto self = sharedAs<Window>();
    Application::shared().registerWindow(self);
    Application::shared().setKeyWindow(self);
}

bool Window::isKeyWindow() const {
    return Application::shared().keyWindow().get() == this;
}

void Window::setHidden(bool hide) {
    if (hide == hidden) return;
    hidden = hide;
    Application::shared().registerWindow(sharedAs<Window>());
    auto top = topViewController();
    if (!top) return;
    top->beginAppearanceTransition(!hide, false);
    top->endAppearanceTransition();
}

std::shared_ptr<ViewController> Window::topViewController() const {
    return rootViewController_ ? rootViewController_->topPresentedController() : nullptr;
}

void Window::describeExtra(Json& out) const {
    if (windowLevel != 0) out["windowLevel"] = windowLevel;
    if (isKeyWindow()) out["key"] = true;
}

}  // namespace kit

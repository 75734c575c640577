/*
 * Keeps a content and a menu controller as children of one container and shows the menu over the
 * content at one edge. Showing and hiding follow one pattern: end any running slide, flip
 * menuVisible_, tell the delegate, begin the appearance change, and leave the rest to a closure
 * handed to startSlide(). That closure runs at most once, from the run loop timer or earlier from
 * finishSlide(), whichever comes first. The menu's view gets its final frame at once, so a slide
 * here is a span of time, not a series of frames.
 */
#include "kit/widgets/side_menu_controller.h"

#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/screen_lock.h"

namespace kit {

namespace {

// What the menu lays over the content while it shows: a finger beside the
// menu meets it instead of the content, so that tap only closes the menu.
class SideMenuCover : public View {
  public:
    using View::View;
    std::string className() const override { return "SideMenuCover"; }
};

}  // namespace

// A slide of the menu in or out whose animation has not ended: starting
// another one ends it first, as the timer would have.
struct SideMenuController::Slide {
    RunLoop::CallId call = 0;
    std::function<void()> finish;
};

SideMenuController::SideMenuController(std::shared_ptr<ViewController> content,
                                       std::shared_ptr<ViewController> menu)
    : content_(std::move(content)), menu_(std::move(menu)) {}

SideMenuController::~SideMenuController() {
    // The closure of a slide still running is dropped, not run: a completion passed to
    // hideMenuViewController() is not called once the container is gone.
    if (slide_) RunLoop::main().cancel(slide_->call);
}

// Must run after construction: inside the constructor no shared_ptr owns the container yet, so
// weak_from_this() would still be empty.
void SideMenuController::init() {
    if (content_) addChildViewController(content_);
    if (menu_) addChildViewController(menu_);
}

// The search starts at the controller itself, so a container passed in is its own answer. A
// controller that no shared_ptr owns gives null.
std::shared_ptr<SideMenuController> SideMenuController::containing(const ViewController& controller) {
    auto current = std::const_pointer_cast<ViewController>(
        std::static_pointer_cast<const ViewController>(controller.weak_from_this().lock()));
    while (current) {
        if (auto container = std::dynamic_pointer_cast<SideMenuController>(current)) return container;
        // The presenter is asked only where there is no parent, so a presented screen's own
        // parents come before the screen that presented it.
        if (auto parent = current->parentViewController()) {
            current = parent;
        } else {
            current = current->presentingViewController();
        }
    }
    return nullptr;
}

void SideMenuController::loadView() {
    setView(make<View>(Application::shared().mainScreenBounds()));
}

void SideMenuController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (content_) {
        auto contentView = content_->view();
        contentView->setFrame(view()->bounds());
        view()->addSubview(contentView);
        content_->layoutChildViews();
    }
    pan_ = make<PanGestureRecognizer>();
    // The container owns its view and the view's recognisers, so a strong pointer in their actions
    // would keep the container alive in a cycle.
    std::weak_ptr<SideMenuController> weak = sharedAs<SideMenuController>();
    pan_->addAction([weak](GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (auto* pan = dynamic_cast<PanGestureRecognizer*>(&recognizer); self && pan) {
            self->panGestureRecognized(*pan);
        }
    });
    // Picks up a setPanGestureEnabled() call made before there was a recogniser to pass it to.
    pan_->enabled = panGestureEnabled_;
    view()->addGestureRecognizer(pan_);

    // Made here but not added to the view; presentMenuViewController() does that each time the
    // menu shows.
    cover_ = make<SideMenuCover>(view()->bounds());
    auto closeTap = make<TapGestureRecognizer>();
    closeTap->addAction([weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->hideMenuViewController();
    });
    cover_->addGestureRecognizer(closeTap);
}

// Asks isViewLoaded() before view(), so that layout does not load a child's view early. The
// superview check leaves out a menu that is not showing.
void SideMenuController::layoutChildViews() {
    if (!isViewLoaded()) return;
    if (cover_) cover_->setFrame(viewIfLoaded()->bounds());
    if (content_ && content_->isViewLoaded() && content_->view()->superview() == viewIfLoaded()) {
        content_->view()->setFrame(viewIfLoaded()->bounds());
        content_->layoutChildViews();
    }
    if (menu_ && menu_->isViewLoaded() && menu_->view()->superview() == viewIfLoaded()) {
        menu_->view()->setFrame(menuFrame());
        menu_->layoutChildViews();
    }
}

Rect SideMenuController::menuFrame() const {
    const Rect bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : Application::shared().mainScreenBounds();
    Size size = menuViewSize;
    // The default applies when neither dimension is positive. In a container of 375 by 667 it
    // gives 325 by 667, at x = 0 on the left or x = 375 - 325 = 50 on the right.
    if (size.width <= 0 && size.height <= 0) size = {bounds.width() - 50, bounds.height()};
    const double x = direction == SideMenuDirection::Left ? 0 : bounds.width() - size.width;
    return Rect(x, 0, size.width, size.height);
}

void SideMenuController::setPanGestureEnabled(bool enabled) {
    panGestureEnabled_ = enabled;
    if (pan_) pan_->enabled = enabled;
}

void SideMenuController::setContentViewController(std::shared_ptr<ViewController> content) {
    if (!content || content == content_) return;
    if (!ScreenLock::shared().admitsChange(*this)) return;
    auto old = std::move(content_);
    content_ = content;
    addChildViewController(content);
    // With no view yet, swapping the children is enough: viewDidLoad() will add whichever content
    // is set by then.
    if (!isViewLoaded()) {
        if (old && old->parentViewController().get() == this) old->removeFromParentViewController();
        return;
    }
    auto container = viewIfLoaded();
    if (old && old->isViewLoaded() && old->view()->superview() == container &&
        old->parentViewController().get() == this) {
        // The new content takes the old one's place, under the menu if it shows.
        std::weak_ptr<ViewController> leaving = old;
        transition(old, content, 0, [leaving](bool) {
            if (auto controller = leaving.lock()) controller->removeFromParentViewController();
        });
    } else {
        if (old && old->parentViewController().get() == this) old->removeFromParentViewController();
        auto contentView = content->view();
        // Index 0 keeps the content beneath the cover and the menu if they are already in the
        // container.
        container->insertSubview(contentView, 0);
        // No transition runs on this path, so the new content's appearance callbacks are sent by
        // hand, and only if the container itself is on screen.
        if (isAppearing()) {
            content->beginAppearanceTransition(true, false);
            content->endAppearanceTransition();
        }
    }
    content->view()->setFrame(container->bounds());
    content->layoutChildViews();
}

// Callers run finishSlide() first: slide_ is overwritten here, and the closure of a slide replaced
// that way would not run.
void SideMenuController::startSlide(std::function<void()> finish) {
    auto slide = std::make_shared<Slide>();
    slide->finish = std::move(finish);
    slide_ = slide;
    std::weak_ptr<SideMenuController> weak = sharedAs<SideMenuController>();
    slide->call = RunLoop::main().dispatchAfter(animationDuration, [weak, slide] {
        auto self = weak.lock();
        // The identity check makes a timer that belongs to an earlier slide do nothing.
        if (!self || self->slide_ != slide) return;
        // Cleared before the closure runs, because the closure may call out to code that starts
        // another slide, and clearing afterwards would wipe that one.
        self->slide_.reset();
        slide->finish();
    });
}

void SideMenuController::finishSlide() {
    if (!slide_) return;
    // Taking the slide out of slide_ before running its closure means a nested call to
    // finishSlide() finds nothing and cannot run it twice.
    auto slide = std::move(slide_);
    slide_.reset();
    RunLoop::main().cancel(slide->call);
    slide->finish();
}

void SideMenuController::setMenuViewController(std::shared_ptr<ViewController> menu) {
    if (!menu || menu == menu_) return;
    // Ends the slide while menu_ is still the old menu, so its closing callbacks are done before
    // the swap. After a hide cut short this way the old view is already out of the container, and
    // the old menu is just removed below.
    finishSlide();
    auto old = std::move(menu_);
    menu_ = menu;
    addChildViewController(menu);
    auto container = viewIfLoaded();
    if (container && old && old->isViewLoaded() && old->view()->superview() == container &&
        old->parentViewController().get() == this) {
        std::weak_ptr<ViewController> leaving = old;
        transition(old, menu, 0, [leaving](bool) {
            if (auto controller = leaving.lock()) controller->removeFromParentViewController();
        });
        menu->view()->setFrame(menuFrame());
        menu->layoutChildViews();
    } else if (old && old->parentViewController().get() == this) {
        old->removeFromParentViewController();
    }
}

void SideMenuController::presentMenuViewController() {
    // Comes before the visibility check, because the closure of a hide still running would
    // otherwise take away the views added below.
    finishSlide();
    if (menuVisible_ || !menu_) return;
    if (!ScreenLock::shared().admitsChange(*this)) return;
    // Set before the delegate is told, so a delegate that asks to show the menu again returns
    // early.
    menuVisible_ = true;
    if (auto listener = delegate.lock()) listener->willShowMenuViewController(*this, *menu_);
    // view() may load the view, and viewDidLoad() creates cover_, so this line has to precede its
    // use. The cover is then added before the menu's view, which puts the menu on top.
    auto container = view();
    cover_->setFrame(container->bounds());
    container->addSubview(cover_);
    auto menuView = menu_->view();
    menuView->setFrame(menuFrame());
    container->addSubview(menuView);
    menu_->layoutChildViews();
    // Captured by the closure so that the begin and end calls stay paired even if the container
    // leaves the screen during the slide.
    const bool onScreen = isAppearing();
    if (onScreen) menu_->beginAppearanceTransition(true, true);

    std::weak_ptr<SideMenuController> weak = sharedAs<SideMenuController>();
    std::weak_ptr<ViewController> menu = menu_;
    startSlide([weak, menu, onScreen] {
        auto controller = menu.lock();
        if (!controller) return;
        if (onScreen) controller->endAppearanceTransition();
        auto self = weak.lock();
        if (auto listener = self ? self->delegate.lock() : nullptr) {
            listener->didShowMenuViewController(*self, *controller);
        }
    });
}

void SideMenuController::hideMenuViewController(std::function<void()> completion) {
    finishSlide();
    // With nothing to hide the completion runs at once, before this call returns. So a second hide
    // during a slide runs the first completion through finishSlide() and then its own.
    if (!menuVisible_ || !menu_) {
        if (completion) completion();
        return;
    }
    menuVisible_ = false;
    if (auto listener = delegate.lock()) listener->willHideMenuViewController(*this, *menu_);
    const bool onScreen = menu_->isAppearing();
    if (onScreen) menu_->beginAppearanceTransition(false, true);

    std::weak_ptr<SideMenuController> weak = sharedAs<SideMenuController>();
    std::weak_ptr<ViewController> menu = menu_;
    startSlide([weak, menu, onScreen, completion = std::move(completion)] {
        // Until the menu has gone, a tap beside it still goes no further.
        if (auto self = weak.lock()) self->cover_->removeFromSuperview();
        if (auto controller = menu.lock()) {
            if (controller->isViewLoaded()) controller->viewIfLoaded()->removeFromSuperview();
            if (onScreen) controller->endAppearanceTransition();
            auto self = weak.lock();
            if (auto listener = self ? self->delegate.lock() : nullptr) {
                listener->didHideMenuViewController(*self, *controller);
            }
        }
        // Comes after the views are removed and the delegate is told, and runs even if the menu
        // controller no longer exists.
        if (completion) completion();
    });
}

void SideMenuController::panGestureRecognized(PanGestureRecognizer& recognizer) {
    if (!panGestureEnabled_) return;
    if (recognizer.state() != GestureRecognizerState::Ended) return;
    const double dx = recognizer.translationInView(viewIfLoaded().get()).x;
    // Makes positive mean opening on both sides: with the menu on the right, a release at dx = -80
    // gives 80 and opens it. Zero does nothing, and closing does not ask panToOpen.
    const double towardsMenu = direction == SideMenuDirection::Left ? dx : -dx;
    if (towardsMenu > 0) {
        if (menuSide().panToOpen) presentMenuViewController();
    } else if (towardsMenu < 0) {
        hideMenuViewController();
    }
}

}  // namespace kit

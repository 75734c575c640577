#include "kit/ui/screen_lock.h"

#include <utility>

#include "kit/foundation/notification_center.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"

namespace kit {

namespace {

// Whether a window shows the controller: its top-most container is a
// window's root or presented in the chain from one.
bool onAWindow(const ViewController& controller) {
    auto root = const_cast<ViewController&>(controller).rootAncestor();
    while (auto presenter = root->presentingViewController()) root = presenter->rootAncestor();
    for (const auto& window : Application::shared().windows()) {
        if (window && window->rootViewController() == root) return true;
    }
    return false;
}

// The controller whose view holds `view`, if any.
std::shared_ptr<ViewController> screenOf(const View& view) {
    for (const View* current = &view; current != nullptr;) {
        if (auto controller = std::dynamic_pointer_cast<ViewController>(current->viewDelegate.lock())) {
            return controller;
        }
        const auto parent = current->superview();
        current = parent.get();
    }
    return nullptr;
}

// Whether a weak link was ever set, gone since or not.
template <class T>
bool everSet(const std::weak_ptr<T>& link) {
    const std::weak_ptr<T> none;
    return link.owner_before(none) || none.owner_before(link);
}

// Whether an alert or sheet speaks for a screen a window still shows: its
// owner when it has one, else its speaker when that is a screen or a view
// of one. One that speaks for no screen (the application's own) does; one
// whose owner or delegate is gone does not.
bool speaksForAShownScreen(const std::weak_ptr<ViewController>& ownerLink,
                           const std::shared_ptr<Object>& speaker, bool speakerGone) {
    if (speakerGone || (everSet(ownerLink) && ownerLink.expired())) return false;
    std::shared_ptr<ViewController> screen = ownerLink.lock();
    if (!screen) screen = std::dynamic_pointer_cast<ViewController>(speaker);
    if (!screen) {
        const auto view = std::dynamic_pointer_cast<View>(speaker);
        if (!view) return true;
        screen = screenOf(*view);
    }
    return screen && onAWindow(*screen);
}

}  // namespace

ScreenLock& ScreenLock::shared() {
    static ScreenLock* lock = new ScreenLock();
    return *lock;
}

void ScreenLock::engage(std::shared_ptr<ViewController> screen, std::string owner) {
    if (screen_ || !screen) return;
    screen_ = std::move(screen);
    owner_ = std::move(owner);
    forfeited_ = false;
    // What was up for the session goes under the lock untouched: taking it
    // down by one of its buttons would answer it (and its "cancel" slot may
    // be the one that acts).
    for (const auto& alert : AlertView::visibleAlerts()) {
        if (!admits(*alert)) alert->holdUnderLock();
    }
    for (const auto& sheet : ActionSheet::visibleSheets()) {
        if (!admits(*sheet)) sheet->holdUnderLock();
    }
    // The keyboard goes with the screen it typed for.
    if (const auto responder = View::currentFirstResponder(); responder && !admits(*responder)) {
        responder->resignFirstResponder();
    }
}

void ScreenLock::forfeit() {
    if (screen_) forfeited_ = true;
}

bool ScreenLock::releaseToOwner(const ViewController& asker) {
    if (!screen_) return true;
    if (!admits(asker)) return false;
    end(!forfeited_);
    return true;
}

bool ScreenLock::releaseTo(const ViewController& asker, const std::string& who) {
    if (!screen_) return true;
    if (!admits(asker)) return false;
    end(!forfeited_ && !owner_.empty() && who == owner_);
    return true;
}

void ScreenLock::end(bool forOwner) {
    screen_.reset();
    owner_.clear();
    forfeited_ = false;
    auto held = std::exchange(held_, {});
    if (!forOwner) {
        // Nothing of the session reaches whoever comes in instead: no
        // question of its is answered for it, and nothing it waited for goes
        // on.
        AlertView::dropHeld();
        ActionSheet::dropHeld();
        for (auto& work : held) {
            if (work.dropped) work.dropped();
        }
        NotificationCenter::defaultCenter().post(kEndedForAnotherNotification);
        return;
    }
    // One whose screen went meanwhile would answer for a screen nobody sees
    // any more.
    AlertView::putBackHeld([](const AlertView& alert) {
        return speaksForAShownScreen(alert.owner, std::dynamic_pointer_cast<Object>(alert.delegate.lock()),
                                     everSet(alert.delegate) && alert.delegate.expired());
    });
    ActionSheet::putBackHeld([](const ActionSheet& sheet) {
        const auto delegate = std::dynamic_pointer_cast<Object>(sheet.delegate.lock());
        return speaksForAShownScreen(sheet.owner, delegate ? delegate : sheet.shownInView(),
                                     everSet(sheet.delegate) && sheet.delegate.expired());
    });
    for (auto& work : held) {
        if (work.resume) work.resume();
    }
    NotificationCenter::defaultCenter().post(kReleasedNotification);
}

bool ScreenLock::covers(const Object& speaker) const {
    if (!screen_) return false;
    if (const auto* controller = dynamic_cast<const ViewController*>(&speaker)) return !admits(*controller);
    if (const auto* view = dynamic_cast<const View*>(&speaker)) return !admits(*view);
    return false;
}

void ScreenLock::holdForOwner(std::function<void()> resume, std::function<void()> dropped) {
    if (!screen_) {
        if (resume) resume();
        return;
    }
    held_.push_back({std::move(resume), std::move(dropped)});
}

bool ScreenLock::admits(const ViewController& controller) const {
    if (!screen_) return true;
    // Up through the containers, then to the presenter of the top-most one.
    for (const ViewController* current = &controller; current != nullptr;) {
        if (current == screen_.get()) return true;
        if (auto parent = current->parentViewController()) {
            current = parent.get();
            continue;
        }
        auto presenter = current->presentingViewController();
        current = presenter.get();
    }
    return false;
}

bool ScreenLock::admits(const View& view) const {
    if (!screen_) return true;
    for (const View* current = &view; current != nullptr;) {
        if (const auto* alert = dynamic_cast<const AlertView*>(current)) return admits(*alert);
        if (const auto* sheet = dynamic_cast<const ActionSheet*>(current)) return admits(*sheet);
        if (const auto controller = std::dynamic_pointer_cast<ViewController>(current->viewDelegate.lock())) {
            return admits(*controller);
        }
        const auto parent = current->superview();
        current = parent.get();
    }
    return false;
}

bool ScreenLock::admitsSpeaker(const std::shared_ptr<Object>& speaker) const {
    if (const auto controller = std::dynamic_pointer_cast<ViewController>(speaker))
        return admits(*controller);
    if (const auto view = std::dynamic_pointer_cast<View>(speaker)) return admits(*view);
    return false;
}

bool ScreenLock::admits(const AlertView& alert) const {
    if (!screen_) return true;
    if (const auto owner = alert.owner.lock()) return admits(*owner);
    return admitsSpeaker(std::dynamic_pointer_cast<Object>(alert.delegate.lock()));
}

bool ScreenLock::admits(const ActionSheet& sheet) const {
    if (!screen_) return true;
    if (const auto owner = sheet.owner.lock()) return admits(*owner);
    if (admitsSpeaker(std::dynamic_pointer_cast<Object>(sheet.delegate.lock()))) return true;
    const auto shownIn = sheet.shownInView();
    return shownIn && admits(*shownIn);
}

bool ScreenLock::admitsChange(const ViewController& controller) const {
    return !screen_ || admits(controller) || !onAWindow(controller);
}

bool ScreenLock::admitsPresentation(const ViewController& presenter, const ViewController& presented) const {
    return !screen_ || &presented == screen_.get() || admitsChange(presenter);
}

bool ScreenLock::admitsDismissal(const ViewController& asker, const ViewController& firstOfChain) const {
    if (!screen_) return true;
    // The lock's own screen goes only once the lock is released.
    return admitsChange(asker) && !isInChain(firstOfChain);
}

bool ScreenLock::isInChain(const ViewController& firstOfChain) const {
    if (!screen_) return false;
    if (&firstOfChain == screen_.get()) return true;
    for (auto current = firstOfChain.presentedViewController(); current;
         current = current->presentedViewController()) {
        if (current == screen_) return true;
    }
    return false;
}

void ScreenLock::reset() {
    screen_.reset();
    owner_.clear();
    forfeited_ = false;
    held_.clear();
}

}  // namespace kit

#pragma once

#include <memory>

namespace kit {

class ActionSheet;
class AlertView;
class Object;
class View;
class ViewController;

// Whether the application is locked, kept in one place. The application
// engages it with the screen it puts up to ask who holds the phone and
// releases it when that screen lets them in. While it is engaged, that
// screen, the controllers inside it and whatever it presents in turn (a
// login it leads to) are the lock's own, and nothing else acts: every way to
// act asks the lock, never what happens to lie on top.
//   - Presenting, dismissing, pushing, popping, switching tabs or a side
//     menu's content and replacing a window's root are refused when asked
//     by a controller that is not the lock's; a dismissal or a new root that
//     would take the lock's screen away is refused to everyone until the
//     lock is released.
//   - Alerts and action sheets that are not the lock's leave the screen when
//     it engages and wait under it (held: no button is pressed, nothing is
//     reported); one shown meanwhile waits too. All come back, in their
//     order, when it is released.
//   - Touches, typing and the focus reach only the lock's views.
// An alert or sheet is the lock's when its owner, or else its delegate (or,
// for a sheet, the view it is shown in), is.
class ScreenLock {
  public:
    // Posted on the default notification center once the lock is released
    // and the alerts and sheets it held are back.
    static constexpr const char* kReleasedNotification = "kit.ScreenLockReleased";

    static ScreenLock& shared();

    // Locks behind `screen` (kept until the release). Nothing happens while
    // already engaged: one lock is enough, whichever screen shows it.
    void engage(std::shared_ptr<ViewController> screen);
    // Releases the lock when asked by one of its own controllers; a
    // controller that is not the lock's is refused. True when nothing is
    // locked once it returns.
    bool release(const ViewController& asker);
    bool isEngaged() const { return screen_ != nullptr; }
    // The screen the lock was engaged with, or null.
    const std::shared_ptr<ViewController>& screen() const { return screen_; }

    // Whether each may act now: nothing is locked, or it is the lock's own.
    bool admits(const ViewController& controller) const;
    // A view is the lock's when the controller whose view holds it is, or,
    // for a view in an alert or sheet, when that one is. A view of no
    // controller (one laid straight on a window) is not.
    bool admits(const View& view) const;
    bool admits(const AlertView& alert) const;
    bool admits(const ActionSheet& sheet) const;
    // Whether a controller may change what it shows (present, push, pop,
    // switch): the lock's own may, and so may one that no window shows, as
    // a screen being put together before it is shown.
    bool admitsChange(const ViewController& controller) const;
    // Whether `presenter` may present `presented`: the lock's own screen may
    // be presented by anyone (that is how it comes up).
    bool admitsPresentation(const ViewController& presenter, const ViewController& presented) const;
    // Whether the dismissal asked by `asker` that would take away
    // `firstOfChain` and what it presents in turn may run.
    bool admitsDismissal(const ViewController& asker, const ViewController& firstOfChain) const;
    // Whether the lock's screen is `firstOfChain` or presented from it in
    // turn: what takes that chain away takes the lock away.
    bool isInChain(const ViewController& firstOfChain) const;

    // Back to unlocked without a word, holding nothing (between tests).
    void reset();

  private:
    ScreenLock() = default;
    bool admitsSpeaker(const std::shared_ptr<Object>& speaker) const;
    std::shared_ptr<ViewController> screen_;
};

}  // namespace kit

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
//
// What the lock covers belongs to the session it was engaged over, and the
// lock alone decides, as it ends, whether that session goes on: it ends for
// its owner (their own gesture, or a login of the owner it was engaged for,
// while the session was not given up), and everything it held comes back and
// goes on; or it ends for anyone else (a login of another person, nobody at
// all, or after the session was given up), and everything it held is let go
// of without an answer (alerts and sheets declined, work dropped), and
// kEndedForAnotherNotification tells the application to show nothing more of
// that session.
class ScreenLock {
  public:
    // Posted on the default notification center once the lock is released
    // for its owner and the alerts and sheets it held are back.
    static constexpr const char* kReleasedNotification = "kit.ScreenLockReleased";
    // Posted once the lock has ended for anyone but its owner, and let go of
    // what it held.
    static constexpr const char* kEndedForAnotherNotification = "kit.ScreenLockEndedForAnother";

    static ScreenLock& shared();

    // Locks behind `screen` (kept until the release) over the session of
    // `owner` (empty at a launch, where nobody is signed in yet: only the
    // gesture ends it for its owner). Nothing happens while already engaged:
    // one lock is enough, whichever screen shows it.
    void engage(std::shared_ptr<ViewController> screen, std::string owner = {});
    // The session under the lock is given up (its login forgotten, every try
    // used): however the lock ends now, it ends for someone else.
    void forfeit();
    // Ends the lock for its owner, who drew their own gesture: asked by one
    // of the lock's own controllers, else refused. After a forfeit it ends
    // for someone else. True when nothing is locked once it returns.
    bool releaseToOwner(const ViewController& asker);
    // Ends the lock for `who`, who logged in on one of the lock's own screens
    // (empty: nobody is let in): for the owner when `who` is the owner it was
    // engaged for and the session was not given up; for someone else in any
    // other case. Refused to a controller that is not the lock's. True when
    // nothing is locked once it returns.
    bool releaseTo(const ViewController& asker, const std::string& who);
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

    // Whether `speaker` is a screen, or a view of one, that the lock covers:
    // engaged, and not the lock's own. Anything else (the application, a
    // model object) is covered by nothing.
    bool covers(const Object& speaker) const;
    // Work of a covered screen (a reply it is to hear) waits for the lock's
    // end: `resume` runs once it ends for its owner, after the alerts it held
    // are back, in the order held; `dropped` runs instead once it ends for
    // anyone else. Run at once, as `resume`, while nothing is locked.
    void holdForOwner(std::function<void()> resume, std::function<void()> dropped);

    // Back to unlocked without a word, holding nothing (between tests).
    void reset();

  private:
    struct HeldWork {
        std::function<void()> resume;
        std::function<void()> dropped;
    };

    ScreenLock() = default;
    bool admitsSpeaker(const std::shared_ptr<Object>& speaker) const;
    // The one end of the lock, for its owner or not.
    void end(bool forOwner);
    std::shared_ptr<ViewController> screen_;
    // Whose session the lock covers; empty when it covers nobody's.
    std::string owner_;
    // The session was given up: the lock ends for someone else.
    bool forfeited_ = false;
    std::vector<HeldWork> held_;
};

}  // namespace kit

#pragma once

#include <functional>
#include <memory>

#include "kit/foundation/object.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/geometry.h"
#include "kit/ui/target_action.h"

namespace kit {

class View;
class GestureRecognizer;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Optional questions a recogniser asks before it acts.
class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }
};

// Turns touches on its view into actions for weak targets, in the order added.
// There are no touches here: the test driver (or a test) fires a recogniser
// through the entry points of its subclass. A recogniser fires only while it
// is enabled, attached to a view and allowed by its delegate.
class GestureRecognizer : public Object {
  public:
    GestureRecognizer() = default;
    template <class T, class M>
    GestureRecognizer(const std::shared_ptr<T>& target, M action) {
        addTarget(target, action);
    }
    ~GestureRecognizer() override;

    template <class T, class M>
    void addTarget(const std::shared_ptr<T>& target, M action) {
        actions_.add(target, action, 1);
    }
    void addAction(std::function<void(GestureRecognizer&)> callback) { actions_.add(std::move(callback), 1); }
    template <class T, class M>
    void removeTarget(const std::shared_ptr<T>& target, M action) {
        if (target) actions_.remove(TargetActionList<GestureRecognizer>::identity(target.get()), action, 1);
    }
    void removeAllTargets() { actions_.remove(nullptr, 1); }

    bool enabled = true;
    bool cancelsTouchesInView = true;
    bool delaysTouchesBegan = false;
    bool delaysTouchesEnded = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate;

    GestureRecognizerState state() const { return state_; }
    // The view it is attached to (set by View::addGestureRecognizer).
    std::shared_ptr<View> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }
    // Where the gesture happened, in `view`'s coordinates (the recogniser's
    // view when null).
    Point locationInView(const View* view) const;

    // Whether a gesture may start now (enabled, attached, delegate agrees).
    bool canFire();

  protected:
    // Moves to `state` and, for the states that report, runs the actions.
    void transition(GestureRecognizerState state);
    // Where the touches are, in the recogniser's view's coordinates.
    Point location_;

  private:
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    std::weak_ptr<View> view_;
    TargetActionList<GestureRecognizer> actions_;
};

// A discrete tap: fire() reports once with state Ended.
class TapGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;

    // A tap at `location` (view coordinates; the view's centre when omitted).
    // Answers whether it fired.
    bool fire();
    bool fire(const Point& location);
};

// A continuous drag: Began, Changed for every move, then Ended (or Cancelled).
// The translation is the finger's movement since the pan began (or since the
// last setTranslation), in the view's coordinates.
class PanGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1000;

    Point translationInView(const View* view) const;
    void setTranslation(const Point& translation, const View* view);
    Point velocityInView(const View* view) const;

    // Entry points: begin at `location`; move the finger to `translation` away
    // from where it began; end with a velocity (points per second).
    bool begin(const Point& location = {});
    void moveTo(const Point& translation);
    void end(const Point& velocity = {});
    void cancel();
    // begin, `steps` evenly spaced moves reaching `translation`, end.
    bool pan(const Point& translation, int steps = 1, const Point& velocity = {});

  private:
    Point began_;
    Point start_;
    Point translation_;
    Point velocity_;
};

// A press held in place: Began once the finger has been down for
// minimumPressDuration seconds of the run loop's clock, Changed for every move
// after that, Ended when the finger lifts. A finger lifted sooner makes the
// recogniser fail, which reports nothing.
class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration = 0.5;

    // Entry points: the finger goes down at `location` (view coordinates; the
    // view's centre when omitted) and answers whether the press was taken;
    // moves to `location`; lifts.
    bool press();
    bool press(const Point& location);
    void moveTo(const Point& location);
    void release();
    // Whether a finger is down on it (held long enough or not yet).
    bool isPressed() const { return pressed_; }

  private:
    void held();

    bool pressed_ = false;
    RunLoop::CallId holdCall_ = 0;
};

}  // namespace kit

/*
 * Drives tap, pan and long-press recognisers through their states and reports to their actions. An
 * entry point checks that the gesture may start or is under way, stores the location and movement,
 * then calls transition(), which sends the actions synchronously. Data must therefore be stored
 * before the transition, and an action may call back into the recogniser or release it. A finished
 * gesture goes back to Possible, ready for the next. The long press also waits on a delayed call
 * of the main run loop.
 */
#include "kit/ui/gesture_recognizer.h"

#include <algorithm>

#include "kit/ui/view.h"

namespace kit {

GestureRecognizer::~GestureRecognizer() = default;

// Without a view to convert from, or when asked for its own view, the stored location is returned
// unconverted.
Point GestureRecognizer::locationInView(const View* other) const {
    auto own = view();
    if (!own || other == nullptr || other == own.get()) return location_;
    return own->convertPoint(location_, other);
}

bool GestureRecognizer::canFire() {
    if (!enabled || !view()) return false;
    if (auto d = delegate.lock(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    return true;
}

// The state is set before the actions run, so they read the new one. Possible and Failed are
// silent, which lets callers reset without a second report.
void GestureRecognizer::transition(GestureRecognizerState state) {
    state_ = state;
    if (state == GestureRecognizerState::Possible || state == GestureRecognizerState::Failed) return;
    auto keep = weak_from_this().lock();  // an action may drop the last other owner
    actions_.send(*this, 1);
}

bool TapGestureRecognizer::fire() {
    auto own = view();
    return fire(own ? Point{own->bounds().midX(), own->bounds().midY()} : Point{});
}

bool TapGestureRecognizer::fire(const Point& location) {
    if (!canFire()) return false;
    // Held across both transitions: the reference inside transition() ends with the first, and the
    // second still writes to this object.
    auto keep = weak_from_this().lock();
    location_ = location;
    transition(GestureRecognizerState::Ended);
    transition(GestureRecognizerState::Possible);
    return true;
}

Point PanGestureRecognizer::translationInView(const View*) const {
    return translation_;
}

// With the finger at 30, setting a translation of 0 makes start_ 30; a later move to 50 then
// reports 20. began_ is left alone, because moveTo() still measures from it.
void PanGestureRecognizer::setTranslation(const Point& translation, const View*) {
    // Later moves count from here.
    start_ = {location_.x - translation.x, location_.y - translation.y};
    translation_ = translation;
}

Point PanGestureRecognizer::velocityInView(const View*) const {
    return velocity_;
}

bool PanGestureRecognizer::begin(const Point& location) {
    if (!canFire()) return false;
    location_ = location;
    began_ = location;
    start_ = location;
    translation_ = {};
    velocity_ = {};
    transition(GestureRecognizerState::Began);
    return true;
}

void PanGestureRecognizer::moveTo(const Point& translation) {
    if (state() != GestureRecognizerState::Began && state() != GestureRecognizerState::Changed) return;
    // The finger is `translation` away from where the pan began; what the
    // recogniser reports counts from its last setTranslation.
    location_ = {began_.x + translation.x, began_.y + translation.y};
    translation_ = {location_.x - start_.x, location_.y - start_.y};
    transition(GestureRecognizerState::Changed);
}

void PanGestureRecognizer::end(const Point& velocity) {
    if (state() != GestureRecognizerState::Began && state() != GestureRecognizerState::Changed) return;
    auto keep = weak_from_this().lock();
    velocity_ = velocity;
    transition(GestureRecognizerState::Ended);
    transition(GestureRecognizerState::Possible);
}

void PanGestureRecognizer::cancel() {
    if (state() != GestureRecognizerState::Began && state() != GestureRecognizerState::Changed) return;
    auto keep = weak_from_this().lock();
    transition(GestureRecognizerState::Cancelled);
    transition(GestureRecognizerState::Possible);
}

// A translation of 30 in 3 steps moves to 10, 20 and 30; zero or negative steps count as one. If
// an action cancels the pan midway, the state is Possible again, so the remaining moves and the
// end do nothing.
bool PanGestureRecognizer::pan(const Point& translation, int steps, const Point& velocity) {
    if (!begin({})) return false;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        moveTo({translation.x * i / steps, translation.y * i / steps});
    }
    end(velocity);
    return true;
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (holdCall_ != 0) RunLoop::main().cancel(holdCall_);
}

bool LongPressGestureRecognizer::press() {
    auto own = view();
    return press(own ? Point{own->bounds().midX(), own->bounds().midY()} : Point{});
}

// A second press is refused until release(). The delegate is asked here, when the finger goes
// down, and not again when the hold completes.
bool LongPressGestureRecognizer::press(const Point& location) {
    if (pressed_ || !canFire()) return false;
    pressed_ = true;
    location_ = location;
    // The pending call holds only a weak reference, so waiting does not keep the recogniser alive.
    std::weak_ptr<Object> weak = weak_from_this();
    holdCall_ = RunLoop::main().dispatchAfter(minimumPressDuration, [weak] {
        if (auto strong = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) strong->held();
    });
    return true;
}

void LongPressGestureRecognizer::held() {
    // The call has run, so its id is cleared and neither release() nor the destructor cancels it
    // afterwards.
    holdCall_ = 0;
    if (pressed_) transition(GestureRecognizerState::Began);
}

void LongPressGestureRecognizer::moveTo(const Point& location) {
    if (!pressed_) return;
    // Stored even before the hold completes, so Began reports where the finger is by then.
    location_ = location;
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        transition(GestureRecognizerState::Changed);
    }
}

void LongPressGestureRecognizer::release() {
    if (!pressed_) return;
    auto keep = weak_from_this().lock();
    // Cleared before the actions run, so a release() or moveTo() called from one of them returns
    // at once.
    pressed_ = false;
    if (holdCall_ != 0) {
        RunLoop::main().cancel(holdCall_);
        holdCall_ = 0;
    }
    // Read before the transition overwrites the state. A finger lifted early is still in Possible
    // here and so goes to Failed.
    const bool recognised =
        state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed;
    transition(recognised ? GestureRecognizerState::Ended : GestureRecognizerState::Failed);
    transition(GestureRecognizerState::Possible);
}

}  // namespace kit

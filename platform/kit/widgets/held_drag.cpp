/*
 * Turns a finger's moves into a live scroll or row swipe, or saves the whole drag for the lift.
 * The first real move walks up from hit_ once to pick a follower, and later moves go to that one.
 * Followers are held weakly, while followed_ remembers that there was one, so a drag partly used
 * is not delivered again. over_ ends the drag for good: lift, cancel and the destructor finish it
 * at most once.
 */
#include "kit/widgets/held_drag.h"

#include <cmath>

#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/slider.h"
#include "kit/ui/table_view.h"
#include "kit/ui/touch.h"
#include "kit/ui/view.h"
#include "kit/ui/wheels.h"
#include "kit/widgets/carousel.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace kit {

HeldDrag::~HeldDrag() {
    cancel();
}

void HeldDrag::choose(const Point& translation) {
    chosen_ = true;
    // A tie goes sideways: (5, 5) is a sideways move, (3, -8) an upright one.
    if (std::abs(translation.x) >= std::abs(translation.y)) {
        chooseSideways(translation);
        return;
    }
    for (auto current = hit_; current; current = current->superview()) {
        // Stopping with no follower leaves the drag to deliverDrag at the lift.
        if (std::dynamic_pointer_cast<Wheels>(current)) return;
        if (auto table = std::dynamic_pointer_cast<TableView>(current)) table->dismissDeleteConfirmation();
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(current)) {
            // A view that does not scroll up and down is passed over, and the walk goes on to its
            // parent.
            if (!TouchScreen::scrollsAlong(*scrollView, false)) continue;
            if (TouchScreen::beginScrollDrag(*scrollView)) {
                follower_ = scrollView;
                followed_ = true;
            }
            return;
        }
        for (const auto& recognizer : current->gestureRecognizers()) {
            auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer);
            if (pan && pan->canFire()) return;
        }
    }
}

void HeldDrag::chooseSideways(const Point& translation) {
    // Only a row follows: whatever deliverDrag would give the drag to before
    // a table takes it whole at the lift.
    for (auto current = hit_; current; current = current->superview()) {
        // A disabled slider does not stop the walk.
        if (auto slider = std::dynamic_pointer_cast<Slider>(current); slider && slider->isEnabled()) return;
        if (auto carousel = std::dynamic_pointer_cast<Carousel>(current)) {
            if (carousel->scrollEnabled && carousel->numberOfItems() > 0) return;
            continue;
        }
        if (auto table = std::dynamic_pointer_cast<TableView>(current)) {
            // The row is looked up where the finger went down, not where it is now. The walk ends
            // at this table even when it refuses the swipe.
            if (table->beginRowSwipe(Touch{from_}.locationInView(*table), translation.x)) {
                rowFollower_ = table;
                followed_ = true;
            }
            return;
        }
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(current)) {
            if (TouchScreen::scrollsAlong(*scrollView, true)) return;
            continue;
        }
        for (const auto& recognizer : current->gestureRecognizers()) {
            auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer);
            if (pan && pan->canFire()) return;
        }
    }
}

bool HeldDrag::moveTo(const Point& to) {
    if (over_ || !ScreenLock::shared().admits(*hit_)) return false;
    at_ = to;
    const Point translation{to.x - from_.x, to.y - from_.y};
    if (!chosen_) {
        // A move of nothing has no direction, so the choice waits for the next one.
        if (translation.x == 0 && translation.y == 0) return false;
        choose(translation);
    }
    if (auto table = rowFollower()) {
        // A reload that put the row's button away took the row from the finger.
        if (!table->isSwipingRow()) return false;
        // The distance is counted from the start of the drag, not from the last move.
        table->moveRowSwipe(translation.x);
        return true;
    }
    auto scrollView = follower();
    if (!scrollView) return false;
    // The offset runs against the finger: 30 points down gives a delta of -30.
    TouchScreen::moveScrollDrag(*scrollView, offsetDelta(translation));
    return true;
}

bool HeldDrag::lift(const Point& to, const Point& velocity, const TouchScreen::ScrollMover& mover) {
    // A lift the screen lock refuses leaves over_ unset, so cancel can still settle the follower.
    if (over_ || !ScreenLock::shared().admits(*hit_)) return false;
    over_ = true;
    at_ = to;
    const Point translation{to.x - from_.x, to.y - from_.y};
    if (auto scrollView = follower()) {
        // The velocity is turned round like the distance, and its sideways part is dropped.
        TouchScreen::endScrollDrag(*scrollView, offsetDelta(translation), {0, -velocity.y});
        return true;
    }
    if (auto table = rowFollower(); table && table->isSwipingRow()) {
        // The row is brought to the lifting point before it comes to rest.
        table->moveRowSwipe(translation.x);
        table->endRowSwipe(velocity.x);
        return true;
    }
    // The content that followed went away under the finger: nothing takes the rest.
    if (followed_) return false;
    // Reached only when nothing ever followed, so the drag is delivered whole from its start.
    return TouchScreen::deliverDrag(hit_, from_, to, velocity, mover);
}

void HeldDrag::cancel() {
    if (over_) return;
    over_ = true;
    if (auto table = rowFollower(); table && table->isSwipingRow()) table->endRowSwipe(0);
    auto scrollView = follower();
    // A scroll view that is gone or no longer dragging has nothing left to end.
    if (!scrollView || !scrollView->isDragging()) return;
    scrollView->endDragging();
    if (auto header = RefreshHeader::of(*scrollView)) header->pullLetGo();
    if (auto footer = LoadMoreFooter::of(*scrollView)) footer->pullLetGo();
}

}  // namespace kit

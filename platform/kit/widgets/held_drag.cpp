#include "kit/widgets/held_drag.h"

#include <cmath>

#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "kit/ui/wheels.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace kit {

HeldDrag::~HeldDrag() {
    cancel();
}

void HeldDrag::choose(const Point& translation) {
    chosen_ = true;
    // A sideways move goes to a slider, a carousel or a row whole.
    if (std::abs(translation.x) >= std::abs(translation.y)) return;
    for (auto current = hit_; current; current = current->superview()) {
        if (std::dynamic_pointer_cast<Wheels>(current)) return;
        if (auto table = std::dynamic_pointer_cast<TableView>(current)) table->dismissDeleteConfirmation();
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(current)) {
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

bool HeldDrag::moveTo(const Point& to) {
    if (over_ || !ScreenLock::shared().admits(*hit_)) return false;
    at_ = to;
    const Point translation{to.x - from_.x, to.y - from_.y};
    if (!chosen_) {
        if (translation.x == 0 && translation.y == 0) return false;
        choose(translation);
    }
    auto scrollView = follower();
    if (!scrollView) return false;
    TouchScreen::moveScrollDrag(*scrollView, offsetDelta(translation));
    return true;
}

bool HeldDrag::lift(const Point& to, const Point& velocity, const TouchScreen::ScrollMover& mover) {
    if (over_ || !ScreenLock::shared().admits(*hit_)) return false;
    over_ = true;
    at_ = to;
    const Point translation{to.x - from_.x, to.y - from_.y};
    if (auto scrollView = follower()) {
        TouchScreen::endScrollDrag(*scrollView, offsetDelta(translation), {0, -velocity.y});
        return true;
    }
    // The content that followed went away under the finger: nothing takes the rest.
    if (followed_) return false;
    return TouchScreen::deliverDrag(hit_, from_, to, velocity, mover);
}

void HeldDrag::cancel() {
    if (over_) return;
    over_ = true;
    auto scrollView = follower();
    if (!scrollView || !scrollView->isDragging()) return;
    scrollView->endDragging();
    if (auto header = RefreshHeader::of(*scrollView)) header->pullLetGo();
    if (auto footer = LoadMoreFooter::of(*scrollView)) footer->pullLetGo();
}

}  // namespace kit

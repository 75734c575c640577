#include "wheel_gesture.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/scroll_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/touch_screen.h"

namespace frontend {

bool WheelGesture::scroll(std::int64_t gesture, kit::ScrollView& scrollView, const kit::Point& offsetDelta) {
    if (!started_ || gesture != gesture_) {
        started_ = true;
        gesture_ = gesture;
        pulled_ = false;
        pushedPast_ = 0;
    }
    const double dy = offsetDelta.y;
    if (dy == 0) {
        // Sideways: no strip pulls that way, and the content stays in its range.
        const double x = scrollView.contentOffset().x;
        const double to = std::clamp(x + offsetDelta.x, scrollView.minimumContentOffset().x,
                                     scrollView.maximumContentOffset().x);
        if (to != x) kit::TouchScreen::dragScrollView(scrollView, {to - x, 0});
        return false;
    }
    const bool down = dy > 0;
    const double y = scrollView.contentOffset().y;
    // How far the content can go this way before the edge.
    const double room = down ? std::max(0.0, scrollView.maximumContentOffset().y - y)
                             : std::max(0.0, y - scrollView.minimumContentOffset().y);
    const double past = std::max(0.0, std::abs(dy) - room);
    // What was pushed past an edge counts from the notch that reached it, and
    // only while the turn keeps pushing that way.
    if (room > 0 || (pushedPast_ > 0) != down) pushedPast_ = 0;
    pushedPast_ += down ? past : -past;

    const bool stripThere =
        down ? kit::LoadMoreFooter::of(scrollView) != nullptr : kit::RefreshHeader::of(scrollView) != nullptr;
    if (stripThere && !pulled_ && std::abs(pushedPast_) >= kit::RefreshControl::kHeight) {
        pulled_ = true;
        const double pull = room + std::abs(pushedPast_);
        return kit::TouchScreen::dragScrollView(scrollView, {0, down ? pull : -pull});
    }
    const double move = std::min(std::abs(dy), room);
    if (move > 0) kit::TouchScreen::dragScrollView(scrollView, {0, down ? move : -move});
    return false;
}

}  // namespace frontend

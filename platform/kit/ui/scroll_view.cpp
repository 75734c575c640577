/*
 * Keeps the offset of scrolled content and turns drags into offset changes and delegate calls. The
 * moves made here all end in setBoundsOrigin, which drops repeats and tells the subclass hook,
 * then the delegate. A drag runs beginDragging, dragTo and endDragging in that order, sharing
 * dragStart_, the axis flags and dragging_; the last two do nothing unless a drag is under way.
 * The limits apply only on paths that call clamped or check them, so a plain setContentOffset can
 * go past them.
 */
#include "kit/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
Json pointJson(const Point& p) {
    return Json::array({p.x, p.y});
}
}  // namespace

ScrollView::~ScrollView() {
    // An id of 0 means that no end report is queued.
    if (pendingAnimationEnd_ != 0) RunLoop::main().cancel(pendingAnimationEnd_);
}

void ScrollView::setBoundsOrigin(const Point& origin) {
    // An unchanged offset stops here, so a delegate that sets the same offset again from
    // scrollViewDidScroll does not recurse.
    if (origin == bounds().origin) return;
    View::setBoundsOrigin(origin);
    auto keep = weak_from_this().lock();  // the delegate may drop the last other owner
    contentOffsetDidChange();
    if (auto d = delegate_.lock()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    // Compared before the move, which would make the two equal. An animated call to the present
    // offset reports no end.
    const bool moves = offset != contentOffset();
    setContentOffset(offset);
    if (!animated || !moves) return;
    // A second animated move within the 0.3 seconds replaces the first one's report, so a quick
    // run of them reports once, after the last. An unanimated move returns above and leaves a
    // queued report in place.
    if (pendingAnimationEnd_ != 0) RunLoop::main().cancel(pendingAnimationEnd_);
    std::weak_ptr<ScrollView> weak = weakAs<ScrollView>();
    pendingAnimationEnd_ = RunLoop::main().dispatchAfter(kScrollAnimationDuration, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the delegate runs, since it may start another animated move whose id must
        // survive.
        self->pendingAnimationEnd_ = 0;
        if (auto d = self->delegate_.lock()) d->scrollViewDidEndScrollingAnimation(*self);
    });
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect visible = bounds();
    Point offset = visible.origin;
    // The far edge is tried first and the near edge second, so the near edge wins when the rect is
    // larger than the view. With y 0 to 100 visible, a rect from 150 to 300 first gives 200, then
    // 150, and its top shows.
    if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y) offset.y = rect.minY();
    setContentOffset(clamped(offset), animated);
}

void ScrollView::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    // Walks a copy of the list, so a follower may add or remove subviews while it is told.
    for (const auto& child : std::vector(subviews())) {
        if (auto* follower = dynamic_cast<ContentSizeFollower*>(child.get())) {
            follower->scrollViewContentSizeDidChange(*this);
        }
    }
    // Content that shrank under the offset (a search's five rows after the
    // end of page two) is brought back into sight, as the platform does; not
    // while a finger or a coast moves it, which settle it themselves.
    if (dragging_ || decelerating_) return;
    const Point offset = contentOffset();
    const Point maximum = maximumContentOffset();
    // Only the far limit is checked; an offset short of the minimum stays. Without insets, a view
    // 200 high at y 700 whose content shrinks to 300 goes to 100.
    if (offset.x > maximum.x || offset.y > maximum.y)
        setContentOffset({std::min(offset.x, maximum.x), std::min(offset.y, maximum.y)});
}

Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
    const Point minimum = minimumContentOffset();
    // Short content gets a single resting place: 100 high in a 200 high view with a top inset of
    // 64 gives max(-64, -100) = -64. This also keeps the maximum from falling below the minimum,
    // which std::clamp in clamped needs.
    const Size size = bounds().size;
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clamped(const Point& offset) const {
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

Point ScrollView::restingOffset(const Point& offset, const Point& velocity) const {
    if (pagingEnabled) {
        // Only the direction of the release counts, not its speed. With pages of 320, an offset of
        // 400 is index 1.25: a positive speed goes to 640, a negative one or none to 320.
        const Size page = bounds().size;
        auto snap = [](double position, double pageLength, double speed) {
            // A view without size has no pages, and dividing by its length must be avoided.
            if (pageLength <= 0) return position;
            const double index = position / pageLength;
            const double chosen = speed > 0   ? std::ceil(index)
                                  : speed < 0 ? std::floor(index)
                                              : std::round(index);
            return chosen * pageLength;
        };
        return clamped({snap(offset.x, page.width, velocity.x), snap(offset.y, page.height, velocity.y)});
    }
    return clamped({offset.x + velocity.x * kCoastFactor, offset.y + velocity.y * kCoastFactor});
}

void ScrollView::drag(const Point& offsetDelta, const Point& velocity) {
    // Each step holds the view only for its own length; this holds it across all three, whatever
    // the delegate releases in between.
    auto keep = weak_from_this().lock();
    if (!beginDragging()) return;
    dragTo(offsetDelta);
    endDragging(velocity);
}

bool ScrollView::beginDragging() {
    if (!scrollEnabled) return false;
    auto keep = weak_from_this().lock();
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    // An axis moves when there is something to scroll, or when it bounces anyway.
    dragsHorizontally_ = maximum.x > minimum.x || (bounces && alwaysBounceHorizontal);
    dragsVertically_ = maximum.y > minimum.y || (bounces && alwaysBounceVertical);
    dragStart_ = contentOffset();
    // Set before the delegate is told, so isDragging() is already true there.
    dragging_ = true;
    if (auto d = delegate_.lock()) d->scrollViewWillBeginDragging(*this);
    return true;
}

void ScrollView::dragTo(const Point& offsetDelta) {
    if (!dragging_) return;
    // Deltas are totals, not increments: 10 and then 25 leaves the content 25 past dragStart_.
    Point reached{dragStart_.x + (dragsHorizontally_ ? offsetDelta.x : 0),
                  dragStart_.y + (dragsVertically_ ? offsetDelta.y : 0)};
    // With bounces the content may pass its limits here; the clamped rest in endDragging brings it
    // back.
    if (!bounces) reached = clamped(reached);
    setContentOffset(reached);
}

void ScrollView::endDragging(const Point& velocity) {
    if (!dragging_) return;
    auto keep = weak_from_this().lock();
    // An axis that could not move passes on no velocity, so a sideways flick on a vertical list
    // does not count as one below.
    const Point release{dragsHorizontally_ ? velocity.x : 0, dragsVertically_ ? velocity.y : 0};
    Point rest = restingOffset(contentOffset(), release);
    // The delegate may rewrite rest, which is then used as it is, without another clamp.
    if (auto d = delegate_.lock()) d->scrollViewWillEndDragging(*this, release, rest);
    dragging_ = false;
    // Any release velocity counts, even when rest is the present offset; the decelerating calls
    // then come without a scrollViewDidScroll between them.
    const bool decelerate = rest != contentOffset() || release.x != 0 || release.y != 0;
    if (auto d = delegate_.lock()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) return;
    // While this is set, setContentSize leaves the offset alone, so rows added or removed from a
    // scroll report do not disturb the move to rest.
    decelerating_ = true;
    if (auto d = delegate_.lock()) d->scrollViewWillBeginDecelerating(*this);
    setContentOffset(rest);
    decelerating_ = false;
    if (auto d = delegate_.lock()) d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::describeExtra(Json& out) const {
    // A scroll view's bounds origin is its content offset.
    out.erase("boundsOrigin");
    out["contentOffset"] = pointJson(contentOffset());
    out["contentSize"] = Json::array({contentSize_.width, contentSize_.height});
    if (contentInset_ != EdgeInsets{}) {
        out["contentInset"] =
            Json::array({contentInset_.top, contentInset_.left, contentInset_.bottom, contentInset_.right});
    }
    if (pagingEnabled) out["paging"] = true;
    if (!scrollEnabled) out["scrollEnabled"] = false;
}

void ScrollView::setBarInsets(const EdgeInsets& insets) {
    if (insets == barInsets_) return;
    // Takes the old bar share out and puts the new one in: a total of 74 with 64 from bars becomes
    // 54 when the bars shrink to 44.
    auto replaced = [&](const EdgeInsets& total) {
        return EdgeInsets{total.top - barInsets_.top + insets.top, total.left - barInsets_.left + insets.left,
                          total.bottom - barInsets_.bottom + insets.bottom,
                          total.right - barInsets_.right + insets.right};
    };
    // Read before the inset changes, because the top moves with it; in that example content at -74
    // goes to -54.
    const bool atTop = contentOffset().y == -contentInset_.top;
    contentInset_ = replaced(contentInset_);
    scrollIndicatorInsets = replaced(scrollIndicatorInsets);
    // Stored only after both replacements, which still read the old share.
    barInsets_ = insets;
    // The first rows show below the bars, as they did below the old top.
    if (atTop) setContentOffset({contentOffset().x, -contentInset_.top});
}

}  // namespace kit

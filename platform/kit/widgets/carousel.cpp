/*
 * Shows a row or ring of items, each as wide as the carousel's item width, from an offset counted
 * in items, not points. Scrolls and drags pass through applyOffset, which lays out the views and
 * then tells the delegate, while reloadData resets everything without reporting an index change.
 * layoutItems keeps views only for the slots in sight and offers retired ones back to the data
 * source. An animated scroll moves at once; only its end callback is delayed.
 */
#include "kit/widgets/carousel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {
// How far a released drag coasts when not paging: about half a second of the
// release velocity, as a scroll view's.
constexpr double kCoastSeconds = 0.5;
}  // namespace

Carousel::~Carousel() {
    if (pendingAnimationEnd_ != 0) RunLoop::main().cancel(pendingAnimationEnd_);
}

void Carousel::setDataSource(std::weak_ptr<CarouselDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void Carousel::reloadData() {
    auto source = dataSource_.lock();
    count_ = source ? std::max(0, source->numberOfItemsInCarousel(*this)) : 0;
    // Views on show and in reserve are both dropped, so the new contents never receive a view made
    // before the reload.
    clearItemViews();
    reusable_.clear();
    offset_ = clampedToItems(offset_);
    // Recorded without telling the delegate; later scrolls report an index change against this
    // value.
    reportedIndex_ = currentItemIndex();
    layoutItems();
}

// Brings a ring's offset into the range from 0 up to, but not including, count_: with five items,
// 5.5 becomes 0.5 and -0.25 becomes 4.75.
double Carousel::normalized(double offset) const {
    if (!wrapEnabled || count_ == 0) return offset;
    double wrapped = std::fmod(offset, static_cast<double>(count_));
    if (wrapped < 0) wrapped += count_;
    // Adding count_ to a tiny negative remainder can round to count_ itself, which is the same
    // place as 0.
    return wrapped >= count_ ? 0 : wrapped;
}

double Carousel::clampedToItems(double offset) const {
    if (wrapEnabled) return normalized(offset);
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // items, as std::clamp requires.
    return std::clamp(offset, 0.0, static_cast<double>(std::max(0, count_ - 1)));
}

// Answers -1 when empty. In a ring of five, offset 4.6 rounds to 5 and wraps to item 0; without
// wrapping, an overshoot of -0.6 still answers 0.
int Carousel::currentItemIndex() const {
    if (count_ == 0) return -1;
    const auto nearest = static_cast<int>(std::lround(offset_));
    if (wrapEnabled) return ((nearest % count_) + count_) % count_;
    return std::clamp(nearest, 0, count_ - 1);
}

void Carousel::setScrollOffset(double offset) {
    applyOffset(clampedToItems(offset));
}

void Carousel::scrollToItemAtIndex(int index, bool animated) {
    if (count_ == 0) return;
    scrollTo(clampedToItems(static_cast<double>(index)), animated);
}

void Carousel::scrollTo(double offset, bool animated) {
    // Compared before applyOffset changes offset_; a scroll that goes nowhere gets no end
    // callback.
    const bool moves = offset != offset_;
    applyOffset(offset);
    if (!animated || !moves) return;
    if (pendingAnimationEnd_ != 0) RunLoop::main().cancel(pendingAnimationEnd_);
    std::weak_ptr<Carousel> weak = weakAs<Carousel>();
    pendingAnimationEnd_ = RunLoop::main().dispatchAfter(kScrollDuration, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the delegate is called, so a scroll it starts from the callback keeps its
        // own pending id.
        self->pendingAnimationEnd_ = 0;
        if (auto d = self->delegate_.lock()) d->carouselDidEndScrollingAnimation(*self);
    });
}

void Carousel::applyOffset(double offset) {
    if (offset == offset_) return;
    offset_ = offset;
    layoutItems();
    auto keep = weak_from_this().lock();  // the delegate may drop the last other owner
    auto d = delegate_.lock();
    if (d) d->carouselDidScroll(*this);
    // Read again after carouselDidScroll, because the delegate may have scrolled further; a change
    // which that nested scroll already reported is not repeated.
    const int index = currentItemIndex();
    if (index == reportedIndex_) return;
    reportedIndex_ = index;
    if (d) d->carouselCurrentItemIndexDidChange(*this);
}

// Takes the whole gesture in one call, distance and velocity in points. With a width of 320, a
// drag of 200 from offset 1 reaches 1.625, and without velocity it settles on item 2.
void Carousel::drag(double offsetDelta, double velocity) {
    const double width = itemWidth();
    if (!scrollEnabled || count_ == 0 || width <= 0) return;
    auto keep = weak_from_this().lock();
    if (pendingAnimationEnd_ != 0) {
        // The user's finger stops a running scroll.
        RunLoop::main().cancel(pendingAnimationEnd_);
        pendingAnimationEnd_ = 0;
    }
    dragging_ = true;
    if (auto d = delegate_.lock()) d->carouselWillBeginDragging(*this);
    double reached = offset_ + offsetDelta / width;
    if (!wrapEnabled) {
        const double overshoot = bounces ? bounceDistance : 0;
        // bounceDistance counts in items: three items and a distance of 0.25 allow offsets from
        // -0.25 to 2.25.
        reached = std::clamp(reached, -overshoot, (count_ - 1) + overshoot);
    }
    // Normalized but not clamped, since clamping here would remove the overshoot just allowed.
    applyOffset(normalized(reached));

    const double speed = velocity / width;  // items per second
    double rest = 0;
    if (pagingEnabled) {
        // The direction of release picks the neighbour, however slow: from 1.3 a forward release
        // rests at 2, a backward one at 1, and a still one at the nearest, 1.
        rest = speed > 0 ? std::ceil(offset_) : speed < 0 ? std::floor(offset_) : std::round(offset_);
    } else {
        // From 1.2 at 3 items per second it coasts 1.5 items to 2.7 and rests on 3.
        rest = std::round(offset_ + speed * kCoastSeconds);
    }
    // Pulls an overshoot back to the end item and, in a ring of five, turns a rest at 5 into 0.
    rest = clampedToItems(rest);
    dragging_ = false;
    const bool settles = rest != offset_;
    if (auto d = delegate_.lock()) d->carouselDidEndDragging(*this, settles);
    if (settles) scrollTo(rest, true);
}

void Carousel::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layoutItems();
}

std::shared_ptr<View> Carousel::itemViewAtIndex(int index) const {
    auto it = itemViews_.find(index);
    return it == itemViews_.end() ? nullptr : it->second;
}

std::vector<int> Carousel::indexesForVisibleItems() const {
    std::vector<int> indexes;
    for (const auto& [index, view] : itemViews_) indexes.push_back(index);
    return indexes;
}

void Carousel::clearItemViews() {
    // The map is emptied before any view is removed, so code that runs during a removal finds no
    // item views left.
    auto views = std::exchange(itemViews_, {});
    for (const auto& [index, view] : views) view->removeFromSuperview();
}

void Carousel::layoutItems() {
    const double width = itemWidth();
    if (count_ == 0 || width <= 0) {
        clearItemViews();
        return;
    }
    // Slot p lies at (p - offset) × width; at most two slots are in sight.
    std::vector<std::pair<int, int>> wanted;  // item index, slot
    // At offset 1.25 and width 320, slots 1 and 2 lie at -80 and 240, so both show; at exactly 2,
    // slot 3 lies at 320 and is skipped.
    const auto first = static_cast<int>(std::floor(offset_));
    for (int slot = first; slot <= first + 1; ++slot) {
        const double left = (slot - offset_) * width;
        if (left >= width || left + width <= 0) continue;
        int index = slot;
        if (wrapEnabled) {
            index = ((slot % count_) + count_) % count_;
        } else if (slot < 0 || slot >= count_) {
            continue;
        }
        // A ring of one item shows it once.
        if (std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == index; }))
            continue;
        wanted.emplace_back(index, slot);
    }

    // Retiring comes before filling, so a view that just left sight can serve the item entering in
    // the same pass.
    for (auto it = itemViews_.begin(); it != itemViews_.end();) {
        const int index = it->first;
        if (std::none_of(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == index; })) {
            it->second->removeFromSuperview();
            reusable_.push_back(it->second);
            it = itemViews_.erase(it);
        } else {
            ++it;
        }
    }

    auto source = dataSource_.lock();
    for (const auto& [index, slot] : wanted) {
        auto view = itemViewAtIndex(index);
        if (!view && source) {
            std::shared_ptr<View> reuse;
            if (!reusable_.empty()) {
                reuse = std::move(reusable_.back());
                reusable_.pop_back();
            }
            view = source->viewForItemAtIndex(*this, index, std::move(reuse));
            // A source that returns no view leaves the slot blank and is asked again at the next
            // layout.
            if (!view) continue;
            addSubview(view);
            itemViews_[index] = view;
        }
        // Placed by slot, not by index: in a ring of five at offset 4.75, item 0 takes slot 5 and,
        // at width 320, is centred at 240.
        if (view) view->setCenter({(slot - offset_) * width + width / 2, bounds().height() / 2});
    }
}

void Carousel::describeExtra(Json& out) const {
    out["items"] = count_;
    out["scrollOffset"] = offset_;
    out["currentItemIndex"] = currentItemIndex();
    out["visibleItems"] = indexesForVisibleItems();
    if (pagingEnabled) out["paging"] = true;
    if (wrapEnabled) out["wrap"] = true;
    if (!scrollEnabled) out["scrollEnabled"] = false;
}

}  // namespace kit

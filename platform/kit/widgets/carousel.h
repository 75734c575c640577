#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/run_loop.h"
#include "kit/ui/view.h"

namespace kit {

class Carousel;

// Where a carousel takes its items from.
class CarouselDataSource {
  public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItemsInCarousel(Carousel& carousel) = 0;
    // The view of item `index`. `reusingView` is a view of an item that went
    // out of sight (null when there is none); the data source may fill it
    // again and return it, or ignore it and return a new view.
    virtual std::shared_ptr<View> viewForItemAtIndex(Carousel& carousel, int index,
                                                     std::shared_ptr<View> reusingView) = 0;
};

// What a screen hears from a carousel; every operation is optional.
class CarouselDelegate {
  public:
    virtual ~CarouselDelegate() = default;
    // On every change of the scroll offset, from code or from a drag.
    virtual void carouselDidScroll(Carousel& /*carousel*/) {}
    virtual void carouselCurrentItemIndexDidChange(Carousel& /*carousel*/) {}
    virtual void carouselWillBeginDragging(Carousel& /*carousel*/) {}
    virtual void carouselDidEndDragging(Carousel& /*carousel*/, bool /*willDecelerate*/) {}
    // kScrollDuration after an animated scroll that moved (a scroll to an
    // item, or the settling after a drag).
    virtual void carouselDidEndScrollingAnimation(Carousel& /*carousel*/) {}
};

// A horizontal strip of items laid side by side, one item as wide as the
// carousel, that the user drags from item to item.
//
// The scroll offset counts items: 0 shows item 0, 1.5 shows the right half of
// item 1 and the left half of item 2. The current item is the one nearest the
// offset. Only the items in sight have views: the carousel asks its data
// source (held weakly) for an item's view when the item comes into sight and
// lets it go when it leaves, offering it back for reuse.
//
// Without wrap the offset rests between 0 and the last item; a drag may pull
// up to bounceDistance items past either end (when bounces) and settles back.
// With wrap the items form a ring: the offset is kept within 0...count and
// the first item follows the last.
//
// drag() is a whole user drag (the driver's dragCarousel and swipe verbs):
// will-begin-dragging, the move, did-end-dragging, then the settling on an
// item as an animated scroll. Animated scrolls take effect at once and report
// their end kScrollDuration later on the run loop.
class Carousel : public View {
  public:
    static constexpr double kScrollDuration = 0.4;

    Carousel() { clipsToBounds = true; }
    explicit Carousel(const Rect& frame) : View(frame) { clipsToBounds = true; }
    ~Carousel() override;

    std::string className() const override { return "Carousel"; }

    // Setting the data source reloads.
    void setDataSource(std::weak_ptr<CarouselDataSource> dataSource);
    std::shared_ptr<CarouselDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<CarouselDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CarouselDelegate> delegate() const { return delegate_.lock(); }

    // Asks the data source again for the count and for the views in sight.
    void reloadData();
    int numberOfItems() const { return count_; }

    // A drag settles on the item it heads to (next or previous after a flick)
    // instead of coasting.
    bool pagingEnabled = false;
    bool wrapEnabled = false;
    bool scrollEnabled = true;
    bool bounces = true;
    // How far past either end a drag may pull, in items.
    double bounceDistance = 1.0;
    // How quickly a flick slows down; kept as a record.
    double decelerationRate = 0.95;

    double itemWidth() const { return bounds().width(); }

    double scrollOffset() const { return offset_; }
    // Moves without animation (kept within the items' range).
    void setScrollOffset(double offset);
    // The item nearest the offset; -1 without items.
    int currentItemIndex() const;
    // Without wrap an index past either end means the item at that end.
    void scrollToItemAtIndex(int index, bool animated);

    bool isDragging() const { return dragging_; }
    // Whether an animated scroll has yet to report its end.
    bool isScrollingAnimated() const { return pendingAnimationEnd_ != 0; }

    // The view of an item in sight, or null.
    std::shared_ptr<View> itemViewAtIndex(int index) const;
    // The items in sight, in ascending order.
    std::vector<int> indexesForVisibleItems() const;

    // A user drag that moves the items by `offsetDelta` points (positive shows
    // the items further on), released at `velocity` points per second
    // (positive heads further on). Nothing happens without items or while
    // scrolling is disabled.
    void drag(double offsetDelta, double velocity = 0);

    void setFrame(const Rect& frame) override;
    void describeExtra(Json& out) const override;

  private:
    // Within 0...count with wrap; unchanged otherwise.
    double normalized(double offset) const;
    double clampedToItems(double offset) const;
    // Sets the offset, lays out the items and reports the scroll and a change of the current item.
    void applyOffset(double offset);
    void scrollTo(double offset, bool animated);
    void layoutItems();
    void clearItemViews();

    std::weak_ptr<CarouselDataSource> dataSource_;
    std::weak_ptr<CarouselDelegate> delegate_;
    int count_ = 0;
    double offset_ = 0;
    int reportedIndex_ = -1;
    bool dragging_ = false;
    std::map<int, std::shared_ptr<View>> itemViews_;
    std::vector<std::shared_ptr<View>> reusable_;
    RunLoop::CallId pendingAnimationEnd_ = 0;
};

}  // namespace kit

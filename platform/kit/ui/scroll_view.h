#pragma once

#include <memory>

#include "kit/foundation/run_loop.h"
#include "kit/ui/view.h"

namespace kit {

class ScrollView;

// What a screen hears from a scroll view; every operation is optional.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // On every change of the content offset, from code or from a drag.
    virtual void scrollViewDidScroll(ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView& /*scrollView*/) {}
    // May change where the content comes to rest.
    virtual void scrollViewWillEndDragging(ScrollView& /*scrollView*/, Point /*velocity*/,
                                           Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& /*scrollView*/) {}
    // After an animated setContentOffset or scrollRectToVisible.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& /*scrollView*/) {}
};

// A subview that lies where the content ends (a load-more strip): the scroll
// view tells it each time the content's size changes, so it moves with it.
class ContentSizeFollower {
  public:
    virtual ~ContentSizeFollower() = default;
    virtual void scrollViewContentSizeDidChange(ScrollView& scrollView) = 0;
};

// A view whose bounds origin is the content offset.
//
// Setting the offset from code takes effect at once and reports
// scrollViewDidScroll when it changed; animated, it also reports
// scrollViewDidEndScrollingAnimation kScrollAnimationDuration later on the run
// loop. The driver's drag() is a whole user drag: will-begin-dragging, the
// moves, will/did-end-dragging, then, when the content must still move (a
// flick, paging, or a rubber band back inside the bounds), will-begin-
// decelerating, the move to rest and did-end-decelerating, all at once.
class ScrollView : public View {
  public:
    static constexpr double kScrollAnimationDuration = 0.3;

    ScrollView() = default;
    explicit ScrollView(const Rect& frame) : View(frame) {}
    ~ScrollView() override;

    std::string className() const override { return "UIScrollView"; }

    virtual void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(const Point& offset) { setBoundsOrigin(offset); }
    void setContentOffset(const Point& offset, bool animated);
    void scrollRectToVisible(const Rect& rect, bool animated);
    void setBoundsOrigin(const Point& origin) override;

    Size contentSize() const { return contentSize_; }
    // Tells the subviews that follow the content's size (ContentSizeFollower)
    // when it changed.
    virtual void setContentSize(const Size& size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets) { contentInset_ = insets; }
    EdgeInsets scrollIndicatorInsets;

    bool scrollEnabled = true;
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool scrollsToTop = true;
    bool directionalLockEnabled = false;
    bool delaysContentTouches = true;

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return dragging_; }

    // The offsets the content rests between: from -inset to the content's far
    // edge (plus inset) less the bounds size, and never below the minimum.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    // A user drag that moves the content by `offsetDelta` (positive y shows
    // what lies further down), released with `velocity` (points per second,
    // in offset terms: positive y keeps scrolling down). Without bounces the
    // content never leaves its range; with paging it comes to rest on the
    // page the release heads to. Nothing happens while scrolling is disabled.
    void drag(const Point& offsetDelta, const Point& velocity = {});

    // The same drag in the steps a finger held on the screen makes it:
    // beginDragging() as the finger starts to move the content (will-begin-
    // dragging; false, doing nothing, while scrolling is disabled), dragTo()
    // for each place it reaches, `offsetDelta` from where the content was
    // when the drag began (the content follows, reporting each move), and
    // endDragging() as it lifts, from there as drag() ends. The axes that
    // move are those that could when the drag began.
    bool beginDragging();
    void dragTo(const Point& offsetDelta);
    void endDragging(const Point& velocity = {});
    // Where the content was when the drag under way (or the last one) began.
    Point dragStartOffset() const { return dragStart_; }

    void describeExtra(Json& out) const override;

    // ---- Insets for the bars a container lays over this view
    // The part of contentInset and scrollIndicatorInsets that the container
    // added for the bars covering the view (see
    // ViewController::automaticallyAdjustsScrollViewInsets). Setting it
    // replaces the part added before, so insets the screen set itself stay and
    // repeated layouts do not pile up; content resting at its top stays at the
    // new top.
    const EdgeInsets& barInsets() const { return barInsets_; }
    void setBarInsets(const EdgeInsets& insets);

  protected:
    // How far a released drag coasts: the distance the platform's normal
    // deceleration covers, about half the release velocity (points per second).
    static constexpr double kCoastFactor = 0.5;
    // Called when the offset changed, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}
    // Where a released drag comes to rest.
    Point restingOffset(const Point& offset, const Point& velocity) const;

  private:
    Point clamped(const Point& offset) const;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    Size contentSize_;
    EdgeInsets contentInset_;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStart_;
    // The axes the drag under way moves along.
    bool dragsHorizontally_ = false;
    bool dragsVertically_ = false;
    RunLoop::CallId pendingAnimationEnd_ = 0;
    EdgeInsets barInsets_;
};

}  // namespace kit

#pragma once

#include <memory>

#include "kit/ui/geometry.h"
#include "kit/widgets/touch_screen.h"

namespace kit {

class ScrollView;
class TableView;
class View;

// A finger that went down and moved and has not lifted yet: what a person
// sees while dragging. It went down on `hit`, the deepest view that takes
// touches there, at `from` (window coordinates, as TouchScreen::deliverDrag
// has them).
//
// The first move decides what follows the finger, as deliverDrag decides what
// takes a drag. For a move mostly up or down, a scroll view up the chain whose
// content scrolls that way follows it while it is held: the content moves
// with the finger, and a pull-to-refresh header or load-more footer pulled
// into sight says what letting go there would do (TouchScreen::
// moveScrollDrag); a table puts a row's delete button away first. For a
// sideways move, a table's row that a swipe moves follows it (TableView::
// beginRowSwipe): its content slides aside over its delete button as far as
// the finger went. A picker's wheel or a pan recogniser before them in the
// chain, and any other sideways move (a slider's, a carousel's), take the
// drag whole once the finger lifts.
//
// Lifting ends it as deliverDrag ends a drag: a scroll view that followed
// lets the content settle from where the finger left it, starting the strip
// pulled far enough; a row that followed comes to rest open or closed;
// otherwise the whole drag is delivered then. A finger the system takes away
// (cancel(), or the drag dropped unlifted) leaves a scroll view or a row that
// followed it to settle at rest, starting nothing.
class HeldDrag {
  public:
    HeldDrag(std::shared_ptr<View> hit, const Point& from) : hit_(std::move(hit)), from_(from) {}
    ~HeldDrag();
    HeldDrag(const HeldDrag&) = delete;
    HeldDrag& operator=(const HeldDrag&) = delete;

    const Point& from() const { return from_; }
    // Where the finger is now.
    const Point& at() const { return at_; }
    // The scroll view following the finger; null when none does.
    std::shared_ptr<ScrollView> follower() const { return follower_.lock(); }
    // The table whose row follows the finger; null when none does.
    std::shared_ptr<TableView> rowFollower() const { return rowFollower_.lock(); }

    // The finger is at `to` now. Answers whether a view follows it.
    bool moveTo(const Point& to);
    // The finger lifts at `to` at `velocity` (points per second, the
    // finger's terms); `mover` as deliverDrag takes it. Answers whether
    // something took the drag. The drag is over after it.
    bool lift(const Point& to, const Point& velocity = {}, const TouchScreen::ScrollMover& mover = {});
    void cancel();

  private:
    // Decides, on the first move by `translation`, what follows the finger.
    void choose(const Point& translation);
    // The same for a sideways move: a row a swipe moves follows it.
    void chooseSideways(const Point& translation);
    static Point offsetDelta(const Point& translation) { return {0, -translation.y}; }

    std::shared_ptr<View> hit_;
    Point from_;
    Point at_ = from_;
    bool chosen_ = false;
    bool over_ = false;
    bool followed_ = false;
    std::weak_ptr<ScrollView> follower_;
    std::weak_ptr<TableView> rowFollower_;
};

}  // namespace kit

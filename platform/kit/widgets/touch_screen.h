#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/geometry.h"

namespace kit {

class ScrollView;
class View;
class Window;

// The screen as a finger meets it. A touch at a point of a window goes to the
// view the window's hit test finds there (the deepest visible view that takes
// touches, front-most first), and is delivered as the phone delivers it. The
// test driver, which touches views it has found, delivers through the same
// entry points, so the two never differ.
//
// It lives with the widgets because a drag must know every view that follows
// a finger: scroll views and their pull-to-refresh and load-more strips, and
// carousels.
class TouchScreen {
  public:
    // A tap at `point` (window coordinates). Answers whether something
    // handled it (see deliverTap); a tap on nothing that takes touches
    // answers false.
    static bool tap(Window& window, const Point& point);

    // A finger put down at `from`, moved to `to` and lifted at `velocity`
    // (window coordinates; points per second in the finger's terms). The
    // deepest view up the chain from the one under `from` that can follow a
    // move mostly along the drag's axis takes the whole drag:
    // - a picker, for a vertical move: the wheel under the finger turns (see
    //   Wheels);
    // - a slider, for a sideways move: its thumb goes where the finger went;
    // - a carousel, for a sideways move: its items move with the finger;
    // - a table, for a sideways move on a row that offers a delete, or while
    //   a row shows its delete button: the row follows the finger (see
    //   TableView::swipeAcrossRow); any other move on a table puts a shown
    //   delete button away before the table scrolls;
    // - a scroll view whose content scrolls along that axis (longer than its
    //   bounds, or set to bounce that way, or with a refresh or load-more
    //   strip for a vertical move): its content moves with the finger (see
    //   dragScrollView);
    // - a view with a pan recogniser that can fire, for any move.
    // Answers whether one took it.
    static bool drag(Window& window, const Point& from, const Point& to, const Point& velocity = {});

    // What moves the content of the scroll view that takes a drag, by
    // `offsetDelta` (offset terms) released at `velocity`: a finger's drag
    // (dragScrollView) unless another mover is given, such as the front end's
    // mouse wheel, which scrolls and pulls its own way.
    using ScrollMover =
        std::function<void(ScrollView& scrollView, const Point& offsetDelta, const Point& velocity)>;

    // ---- Delivery to a view the touch found.
    // The view a touch on `view` lands on: the view itself, or, when it takes
    // no touches (labels and image views by default), the nearest ancestor
    // that does. Null when an ancestor takes none, which makes its whole
    // subtree deaf.
    static std::shared_ptr<View> landingView(const std::shared_ptr<View>& view);
    // A tap on the view a touch landed on. Inside a table that shows a row's
    // delete button, a tap anywhere but on the button only puts it away.
    // Otherwise a picker turns the wheel tapped (see Wheels; a disabled one
    // takes nothing). A control gets touch-down and touch-up-inside. An
    // editable, selectable text view takes the focus (its delegate is asked,
    // and the keyboard shows) and keeps the tap. Otherwise the tap recognisers
    // of the deepest view up the chain that has one fire and, unless one of
    // them cancels touches in its view, a tap inside a table cell selects its
    // row. `location` is where the finger was, in the landing view's
    // coordinates (the recognisers take their view's centre when omitted).
    // Answers whether something handled the tap.
    static bool deliverTap(const std::shared_ptr<View>& landing,
                           std::optional<Point> location = std::nullopt);
    // The drag of a finger that went down on `hit`, the deepest view that
    // takes touches under it, at `from` and was lifted at `to` (window
    // coordinates, as a Touch has them), as drag() delivers it.
    static bool deliverDrag(const std::shared_ptr<View>& hit, const Point& from, const Point& to,
                            const Point& velocity = {}, const ScrollMover& mover = {});
    // A finger that goes down on the view it landed on at the first of
    // `windowPoints`, moves through the others and is lifted at the last (or,
    // with `cancelled`, is taken away by the system there). The view gets the
    // raw touch reports, which it may pass up its superviews; controls and
    // recognisers are not involved. Nothing happens for an empty path.
    static void track(const std::shared_ptr<View>& landing, const std::vector<Point>& windowPoints,
                      bool cancelled = false);
    // A user drag of the scroll view's content by `offsetDelta`, released at
    // `velocity` (ScrollView::drag, offset terms). A drag that pulls the
    // content down past its top by a strip's height onto a pull-to-refresh
    // header starts the refresh; one that pulls it up past its end by as much
    // onto a load-more footer loads more. Answers whether the drag started
    // one of them. Nothing happens while scrolling is disabled.
    static bool dragScrollView(ScrollView& scrollView, const Point& offsetDelta, const Point& velocity = {});

    // The same drag in the steps of a finger held on the screen (see
    // HeldDrag): beginScrollDrag as the finger starts to move the content
    // (false while scrolling is disabled); moveScrollDrag to where it is now,
    // `offsetDelta` from where the content was when it began: the content
    // follows, and a pull-to-refresh header or load-more footer the content
    // is pulled past shows what letting go there would do ("下拉刷新", then
    // "松开刷新" from its height on); endScrollDrag lifts it there at
    // `velocity`, starting the strip dragScrollView would start.
    static bool beginScrollDrag(ScrollView& scrollView);
    static void moveScrollDrag(ScrollView& scrollView, const Point& offsetDelta);
    static bool endScrollDrag(ScrollView& scrollView, const Point& offsetDelta, const Point& velocity = {});
    // Whether a scroll view takes a drag along the axis (sideways or not),
    // as deliverDrag decides: its content scrolls that way.
    static bool scrollsAlong(const ScrollView& scrollView, bool sideways);
};

}  // namespace kit

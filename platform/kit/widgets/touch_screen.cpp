/*
 * Turns taps and drags into calls on the views beneath them. A hit test picks the landing view,
 * then deliverTap() or deliverDrag() looks for a taker from there up the superviews and returns
 * whether one was found. ScreenLock is asked before a view gets anything. Scrolling runs as begin,
 * any number of moves, and end, where each offset delta is the total since the drag began and has
 * the opposite sign to the finger's movement.
 */
#include "kit/widgets/touch_screen.h"

#include <cmath>
#include <vector>

#include "kit/ui/control.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/slider.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/text_view.h"
#include "kit/ui/touch.h"
#include "kit/ui/wheels.h"
#include "kit/ui/window.h"
#include "kit/widgets/carousel.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace kit {

namespace {

// Moves of a drag, so pan recognisers hear a finger on its way, not a jump.
constexpr int kPanSteps = 4;

// A tie counts as sideways, and so does a drag that has not moved at all.
bool isSideways(const Point& translation) {
    return std::abs(translation.x) >= std::abs(translation.y);
}

// The slider's value under `x` (the slider's coordinates) along its track.
double sliderValueAt(const Slider& slider, double x) {
    const double width = slider.bounds().width();
    if (width <= 0) return slider.value();
    // On a slider 200 wide running from 0 to 10, x = 50 is a share of 0.25 and gives 2.5. A finger
    // beyond either end gives that end's value.
    const double share = std::clamp(x / width, 0.0, 1.0);
    return slider.minimumValue() + share * (slider.maximumValue() - slider.minimumValue());
}

// A tap inside a table that shows a row's delete button, elsewhere than on
// the button, puts the button away and goes no further.
bool putsDeleteButtonAway(View& landing) {
    for (View* current = &landing; current != nullptr; current = current->superview().get()) {
        auto* table = dynamic_cast<TableView*>(current);
        if (table == nullptr) continue;
        const auto button = table->deleteConfirmationButton();
        // A table without a button does not end the search, since a table further out may be
        // showing one.
        if (!button) continue;
        // A tap on the button, or on something inside it, must still reach the button, so it is
        // not used up here.
        if (&landing == button.get() || landing.isDescendantOf(button.get())) return false;
        return table->dismissDeleteConfirmation();
    }
    return false;
}

}  // namespace

// Needs room between the smallest and largest offset, or a bounce that works without room. A
// refresh header or load-more footer also makes the view take vertical drags, so content too short
// to scroll can still be pulled.
bool TouchScreen::scrollsAlong(const ScrollView& scrollView, bool sideways) {
    if (!scrollView.scrollEnabled) return false;
    const Point minimum = scrollView.minimumContentOffset();
    const Point maximum = scrollView.maximumContentOffset();
    if (sideways) return maximum.x > minimum.x || (scrollView.bounces && scrollView.alwaysBounceHorizontal);
    return maximum.y > minimum.y || (scrollView.bounces && scrollView.alwaysBounceVertical) ||
           RefreshHeader::of(scrollView) != nullptr || LoadMoreFooter::of(scrollView) != nullptr;
}

bool TouchScreen::tap(Window& window, const Point& point) {
    auto hit = window.hitTest(point);
    if (!hit) return false;
    // Holds the window until delivery returns, since what the tap sets off may release its last
    // other owner.
    auto keep = window.sharedAs<View>();
    return deliverTap(hit, window.convertPoint(point, hit.get()));
}

void TouchScreen::track(const std::shared_ptr<View>& landing, const std::vector<Point>& windowPoints,
                        bool cancelled) {
    if (!landing || windowPoints.empty() || !ScreenLock::shared().admits(*landing)) return;
    // A copy of its own, because the caller's reference may be to a pointer that a touch handler
    // resets.
    auto keep = landing;
    landing->touchesBegan({Touch{windowPoints.front()}});
    // The last point arrives as a move and again as the end: points a, b, c give began a, moved b,
    // moved c, ended c. A single point gives no move.
    for (std::size_t i = 1; i < windowPoints.size(); ++i) landing->touchesMoved({Touch{windowPoints[i]}});
    if (cancelled) {
        landing->touchesCancelled({Touch{windowPoints.back()}});
    } else {
        landing->touchesEnded({Touch{windowPoints.back()}});
    }
}

bool TouchScreen::drag(Window& window, const Point& from, const Point& to, const Point& velocity) {
    auto hit = window.hitTest(from);
    if (!hit) return false;
    auto keep = window.sharedAs<View>();
    return deliverDrag(hit, window.convertPoint(from, nullptr), window.convertPoint(to, nullptr), velocity);
}

bool TouchScreen::deliverDrag(const std::shared_ptr<View>& hit, const Point& from, const Point& to,
                              const Point& velocity, const ScrollMover& mover) {
    // Under a lock only its own views take a finger.
    if (!hit || !ScreenLock::shared().admits(*hit)) return false;
    const Point translation{to.x - from.x, to.y - from.y};
    // The direction is settled once from the whole movement, and each view on the way up is asked
    // about that same direction.
    const bool sideways = isSideways(translation);
    for (auto current = hit; current; current = current->superview()) {
        if (auto wheels = std::dynamic_pointer_cast<Wheels>(current); wheels && !sideways) {
            if (wheels->dragWheel(Touch{from}.locationInView(*current), translation.y)) return true;
            // Wheels that refuse a vertical drag pass it to their superview; their own pan
            // recognisers are not tried.
            continue;
        }
        if (auto slider = std::dynamic_pointer_cast<Slider>(current);
            slider && sideways && slider->isEnabled()) {
            slider->beginDrag();
            // The value follows where the finger ends, not how far it moved, so a drag of any
            // length ending at one point sets the same value.
            slider->dragTo(sliderValueAt(*slider, Touch{to}.locationInView(*slider).x));
            slider->endDrag();
            return true;
        }
        if (auto carousel = std::dynamic_pointer_cast<Carousel>(current)) {
            if (sideways && carousel->scrollEnabled && carousel->numberOfItems() > 0) {
                carousel->drag(-translation.x, -velocity.x);
                return true;
            }
            // A drag the carousel does not take, such as a vertical one, goes on to whatever
            // encloses it, for instance a list.
            continue;
        }
        if (auto table = std::dynamic_pointer_cast<TableView>(current)) {
            if (!sideways) {
                // The result is ignored on purpose: putting the button away does not use up the
                // drag, which goes on to the scroll check below.
                table->dismissDeleteConfirmation();
            } else if (table->swipeAcrossRow(Touch{from}.locationInView(*table), translation.x, velocity.x)) {
                return true;
            }
        }
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(current)) {
            if (scrollsAlong(*scrollView, sideways)) {
                // The offset moves against the finger: a finger going up by 100 has translation.y
                // = -100 and raises the offset by 100. The other axis is dropped.
                const Point delta = sideways ? Point{-translation.x, 0} : Point{0, -translation.y};
                const Point release = sideways ? Point{-velocity.x, 0} : Point{0, -velocity.y};
                // A caller that passes a mover carries out the scrolling itself; the drag counts
                // as taken either way.
                if (mover) {
                    mover(*scrollView, delta, release);
                } else {
                    dragScrollView(*scrollView, delta, release);
                }
                return true;
            }
            continue;
        }
        // Collected before any of them fires, as an action may change the view's recognisers
        // during the loop. They all hear the drag, and views further up do not. The side menu's
        // pan sits on the container's view, so it gets a drag only when nothing deeper took it.
        std::vector<std::shared_ptr<PanGestureRecognizer>> pans;
        for (const auto& recognizer : current->gestureRecognizers()) {
            auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer);
            if (pan && pan->canFire()) pans.push_back(pan);
        }
        if (pans.empty()) continue;
        for (const auto& pan : pans) pan->pan(translation, kPanSteps, velocity);
        return true;
    }
    return false;
}

// An ancestor that takes no interaction blocks everything inside it. Past that check, a view that
// is itself switched off gives its touch to its superview, as a disabled label does to the cell
// around it. The view must not be null.
std::shared_ptr<View> TouchScreen::landingView(const std::shared_ptr<View>& view) {
    for (auto parent = view->superview(); parent; parent = parent->superview()) {
        if (!parent->userInteractionEnabled) return nullptr;
    }
    for (auto current = view; current; current = current->superview()) {
        if (current->userInteractionEnabled) return current;
    }
    return nullptr;
}

// The location is in the landing view's coordinates and may be absent. The checks run from most to
// least specific, and the delete button comes first so that a tap putting it away does not also
// press or select something.
bool TouchScreen::deliverTap(const std::shared_ptr<View>& landing, std::optional<Point> location) {
    // Under a lock only its own views take a finger.
    if (!landing || !ScreenLock::shared().admits(*landing)) return false;
    if (putsDeleteButtonAway(*landing)) return true;
    // A picker's wheel turns to the row tapped; the picker keeps the touch.
    if (auto wheels = std::dynamic_pointer_cast<Wheels>(landing)) {
        const Rect area = landing->bounds();
        return wheels->tapWheel(location ? *location : Point{area.midX(), area.midY()});
    }
    if (auto control = std::dynamic_pointer_cast<Control>(landing)) {
        control->tap();
        return true;
    }
    // A text view that can be edited keeps the tap to itself and takes the
    // keyboard (its own recogniser is the deepest), as a text field does.
    if (auto textView = std::dynamic_pointer_cast<TextView>(landing);
        textView && textView->takesFocusOnTap()) {
        textView->becomeFirstResponder();
        return true;
    }
    // The tap recognisers of the deepest view up the chain that has one.
    bool handled = false;
    bool cancelled = false;
    // The handled flag is looked at between views, not between recognisers: every matching one on
    // the same view fires, and then the climb stops.
    for (auto current = landing; current && !handled; current = current->superview()) {
        // Loops over a copy, since an action may add or remove recognisers on the view.
        for (const auto& recognizer : std::vector(current->gestureRecognizers())) {
            auto tapRecognizer = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
            if (!tapRecognizer || !tapRecognizer->canFire()) continue;
            const bool fired = location ? tapRecognizer->fire(landing->convertPoint(*location, current.get()))
                                        : tapRecognizer->fire();
            if (fired) {
                handled = true;
                cancelled = cancelled || tapRecognizer->cancelsTouchesInView;
            }
        }
    }
    // One fired recogniser with cancelsTouchesInView is enough to keep the row from being
    // selected. Without it, the same tap both fires the recogniser and selects the row.
    if (cancelled) return true;
    // A tap inside a table's cell selects its row.
    for (auto current = landing; current; current = current->superview()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(current);
        if (!cell) continue;
        auto table = std::dynamic_pointer_cast<TableView>(cell->superview());
        if (!table) break;
        // The row is tapped on the left of the ||, so it happens even when a recogniser has
        // already handled the tap.
        if (auto path = table->indexPathForCell(*cell)) handled = table->tapRowAtIndexPath(*path) || handled;
        break;
    }
    return handled;
}

bool TouchScreen::dragScrollView(ScrollView& scrollView, const Point& offsetDelta, const Point& velocity) {
    auto keep = scrollView.sharedAs<View>();
    if (!beginScrollDrag(scrollView)) return false;
    // endScrollDrag() repeats this call with the same delta, which does not move the content twice
    // because the delta counts from the start of the drag.
    scrollView.dragTo(offsetDelta);
    return endScrollDrag(scrollView, offsetDelta, velocity);
}

bool TouchScreen::beginScrollDrag(ScrollView& scrollView) {
    if (!scrollView.scrollEnabled) return false;
    if (auto footer = LoadMoreFooter::of(scrollView)) footer->placeInScrollView();
    return scrollView.beginDragging();
}

void TouchScreen::moveScrollDrag(ScrollView& scrollView, const Point& offsetDelta) {
    if (!scrollView.isDragging()) return;
    auto keep = scrollView.sharedAs<View>();
    scrollView.dragTo(offsetDelta);
    // Where the finger holds the content, however far the content can go.
    const double pulledTo = scrollView.dragStartOffset().y + offsetDelta.y;
    // The header hears how far the finger is above the top: with a minimum offset of 0, a start at
    // 0 and a delta of -30, it gets 30. The footer's figure mirrors this at the bottom: maximum
    // 400, start 390 and delta 50 give 40. Short of the edge the figure is negative.
    if (auto header = RefreshHeader::of(scrollView))
        header->followPull(scrollView.minimumContentOffset().y - pulledTo);
    if (auto footer = LoadMoreFooter::of(scrollView))
        footer->followPull(pulledTo - scrollView.maximumContentOffset().y);
}

bool TouchScreen::endScrollDrag(ScrollView& scrollView, const Point& offsetDelta, const Point& velocity) {
    if (!scrollView.isDragging()) return false;
    auto keep = scrollView.sharedAs<View>();
    scrollView.dragTo(offsetDelta);
    // Where the finger took the content, before the drag lets it settle.
    const double pulledTo = scrollView.dragStartOffset().y + offsetDelta.y;
    auto header = RefreshHeader::of(scrollView);
    auto footer = LoadMoreFooter::of(scrollView);
    // The pull must go outwards in this drag and reach kHeight past the edge. One test needs a
    // negative delta and the other a positive one, so header and footer cannot both be pulled.
    const bool pullsHeader = header && offsetDelta.y < 0 &&
                             pulledTo <= scrollView.minimumContentOffset().y - RefreshControl::kHeight;
    const bool pullsFooter = footer && offsetDelta.y > 0 &&
                             pulledTo >= scrollView.maximumContentOffset().y + RefreshControl::kHeight;
    // Both pulls are decided above, before this call lets the content settle.
    scrollView.endDragging(velocity);
    // Whichever of the two was not pulled far enough is told that the finger let go, so it does
    // not stay in its half-pulled state.
    if (header && !pullsHeader) header->pullLetGo();
    if (footer && !pullsFooter) footer->pullLetGo();
    if (pullsHeader) return header->userDidPull();
    if (pullsFooter) return footer->userDidPull();
    return false;
}

}  // namespace kit

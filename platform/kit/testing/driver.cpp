/*
 * Acts as a person's finger and keyboard on the app's view tree, so a test can do only what a
 * person at the screen could. Most actions open a timed step, check that the view stands free,
 * scroll it into sight and aim at a point, then pass the tap, drag or key on to the toolkit. A
 * step that cannot be taken ends in refuse(), which stores the reason, logs it and answers false.
 * Aiming works in absolute coordinates, converted to the receiving view's at delivery. A press and
 * a held drag outlast their call, so they must be started before they are moved or released.
 */
#include "kit/testing/driver.h"

#include <algorithm>
#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/testing/refusal_log.h"
#include "kit/testing/step_watch.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/date_picker.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/keyboard_keys.h"
#include "kit/ui/label.h"
#include "kit/ui/picker_view.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/slider.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/carousel.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "kit/widgets/held_drag.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/payment_checkout.h"
#include "kit/widgets/photo_browser.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/touch_screen.h"
#include "kit/widgets/view_dump.h"

namespace kit::testing {

namespace {

// Collects depth first, a parent before its children and siblings in subview order.
// preferVisible() takes the first match in this order and hud() the last, so changing the walk
// changes which view they pick.
void collect(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& predicate,
             std::vector<std::shared_ptr<View>>& out) {
    if (predicate(*view)) out.push_back(view);
    for (const auto& child : view->subviews()) collect(child, predicate, out);
}

// A view without a superview is its own top. The result is a bare pointer that keeps nothing
// alive, so whoever needs the tree to outlast application code takes a shared pointer through
// sharedOf().
const View* topOf(const View& view) {
    const View* top = &view;
    while (auto parent = top->superview()) top = parent.get();
    return top;
}

// Where the view lies in the coordinates shared by its whole tree.
Rect absoluteFrame(const View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

Rect intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.minX(), b.minX());
    const double top = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX());
    const double bottom = std::min(a.maxY(), b.maxY());
    // Rectangles that only touch share nothing a finger could hit: 0 to 10 and 10 to 20 give left
    // = right = 10, hence the empty result.
    if (right <= left || bottom <= top) return {};
    return Rect(left, top, right - left, bottom - top);
}

std::shared_ptr<View> sharedOf(const View& view) {
    // Gives null for a view no shared pointer owns, which callers have to test for. The const is
    // cast away because laying out, hit testing and delivering touches work on mutable views.
    return std::const_pointer_cast<View>(std::static_pointer_cast<const View>(view.weak_from_this().lock()));
}

// The alert the view lies in, when its tree is an alert's.
std::shared_ptr<AlertView> alertHolding(const View& view) {
    // Only the top of the tree is examined, so a view counts as an alert's when the alert itself
    // is the root above it.
    const auto* alert = dynamic_cast<const AlertView*>(topOf(view));
    return alert ? std::static_pointer_cast<AlertView>(sharedOf(*alert)) : nullptr;
}

// What names an alert to a reader: its title, else its message.
std::string alertText(const AlertView& alert) {
    return alert.title.empty() ? alert.message : alert.title;
}

// The keyboard lies over the windows while it shows; a tree in no window is
// on no screen.
bool underKeyboard(const View& top) {
    return dynamic_cast<const Window*>(&top) != nullptr && Keyboard::isVisible();
}

// How far the content must move along one axis for [low, high] to lie in
// [clearLow, clearHigh]: just far enough, or until it starts where the clear
// part starts. A view longer than the clear part shows its start.
double shiftInto(double low, double high, double clearLow, double clearHigh, bool toStart) {
    // With a clear part of 0 to 100, a view at 90 to 130 needs 30 (its end meets 100), one at -20
    // to 10 needs -20, and one at 50 to 200 is too long to fit and needs 50, which puts its start
    // at 0. With toStart the start is aligned even if the view is already in sight.
    if (toStart) return low - clearLow;
    if (low >= clearLow && high <= clearHigh) return 0;
    if (high - low > clearHigh - clearLow || low < clearLow) return low - clearLow;
    return high - clearHigh;
}

// Why no part of the view lies inside `ancestor`.
std::string outsideReason(const View& view, const View& ancestor) {
    if (dynamic_cast<const ScrollView*>(&ancestor) != nullptr) {
        const Rect frame = absoluteFrame(view);
        const Rect shown = absoluteFrame(ancestor);
        // Left of the shown part is worded like above it, and right of it like below it. An edge
        // that merely touches counts as outside, in step with intersection().
        const bool before = frame.maxY() <= shown.minY() || frame.maxX() <= shown.minX();
        return (before ? "above the fold of " : "below the fold of ") + ancestor.className();
    }
    // Only the direct parent is called the parent; any higher ancestor is called enclosing, so the
    // reader of a refusal knows how far up to look.
    if (view.superview().get() == &ancestor) {
        return "outside its parent " + ancestor.className();
    }
    return "outside an enclosing " + ancestor.className();
}

// The part of the view a finger can reach as it lies (absolute coordinates):
// its frame cut to the bounds of every ancestor and, over a window while the
// keyboard shows, to what lies above the keyboard. Empty, with `reason`, when
// nothing is left.
Rect reachablePart(const View& view, std::string& reason) {
    // Checked first so that a view of no size is reported as such instead of as lying outside its
    // parent.
    Rect area = absoluteFrame(view);
    if (area.isEmpty()) {
        reason = "has no size";
        return {};
    }
    // The area shrinks from the inside out, so the reason names the innermost ancestor that leaves
    // nothing. A button at y 900 to 940 in a scroll view showing 0 to 600 is cut away there and
    // reported as below its fold, whatever lies further out.
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        area = intersection(area, absoluteFrame(*ancestor));
        if (area.isEmpty()) {
            reason = outsideReason(view, *ancestor);
            return {};
        }
    }
    // A view partly under the keyboard stays reachable by its upper part: at y 380 to 420 with the
    // keyboard starting at 400, the area becomes 380 to 400 and aim() goes for 390 rather than the
    // covered middle.
    if (underKeyboard(*topOf(view))) {
        const double keyboardTop = Keyboard::shownFrame().minY();
        if (area.minY() >= keyboardTop) {
            reason = "covered by the keyboard";
            return {};
        }
        area = Rect(area.x(), area.y(), area.width(), std::min(area.maxY(), keyboardTop) - area.y());
    }
    return area;
}

// What the finger meets instead of the view: the hit's branch where it parts
// from the view's, or the ancestor that keeps the touch.
std::string coverReason(const View& view, const std::shared_ptr<View>& hit) {
    // The hit lies above the view in its own branch: the ancestor keeps the touch for itself, and
    // nothing covers the view.
    if (view.isDescendantOf(hit.get())) return "the touch stops at its " + hit->className();
    auto cover = hit;
    // Climbs from the hit until the next parent also holds the view. For a label in a toolbar
    // lying over a form's button, with toolbar and form in one window, the climb stops at the
    // toolbar, which says more than the label would.
    while (auto parent = cover->superview()) {
        if (view.isDescendantOf(parent.get())) break;
        cover = parent;
    }
    return "covered by a " + cover->className();
}

// Builds the wording shared by the refusal log and the step names, such as: tap on, the class
// name, then the shown text in quotes. Without a view only the action is left.
std::string describe(std::string_view action, const View* view) {
    std::string out(action);
    if (view == nullptr) return out;
    out += " on " + view->className();
    std::string shown = Driver::textOf(*view);
    // A field goes by its placeholder when empty, and a secure one always.
    if (const auto* field = dynamic_cast<const TextField*>(view);
        field && (shown.empty() || field->secureTextEntry)) {
        // With an empty placeholder too, only the class name is given; what was typed into a
        // secure field stays out of the log.
        shown = field->placeholder;
    }
    if (!shown.empty()) out += " \"" + shown + "\"";
    return out;
}

// A step a person takes, held to the turn bound (StepWatch), named only when
// it is judged the slowest or fails.
StepWatch::Step personStep(const char* action, const std::shared_ptr<const View>& view = nullptr) {
    // The view is held weakly, so timing a step does not keep alive a view that the step removes;
    // if it is gone when the name is wanted, the action stands alone. The action is kept as a bare
    // pointer, so it must outlive the step, as string literals do. Callers hold the step in a
    // local that lives until the action returns.
    return StepWatch::Step([action, view = std::weak_ptr<const View>(view)] {
        const auto shown = view.lock();
        return "the driver's " + describe(action, shown.get());
    });
}

// The name is built at once, since the title is a view of the caller's text that may be gone by
// the time the name is read.
StepWatch::Step personStep(const char* action, std::string_view title) {
    return StepWatch::Step(std::string("the driver's ") + action + " \"" + std::string(title) + "\"");
}

// The first character of `text` the keyboard of `kind` has no key for, as a
// refusal ("" when it has them all).
std::string missingKey(KeyboardType kind, const std::string& text) {
    // The whole text is compared first, and the walk below is only needed to find which character
    // to name.
    if (keyboardKeysOf(kind, text) == text) return {};
    // Walks whole code points, not bytes, so that a character of several UTF-8 bytes is looked up
    // and quoted in one piece.
    for (const char32_t c : text::toUtf32(text)) {
        if (!keyboardHasKey(kind, c)) {
            return "no key for \"" + text::fromUtf32(std::u32string(1, c)) + "\" on the " + toString(kind) +
                   " keyboard";
        }
    }
    // Reached when the two texts differ although each character has a key by itself; the text then
    // passes as typable.
    return {};
}

// Why a drag that reached the view is refused: nothing under the finger took it.
constexpr const char* kNothingFollowsTheDrag = "nothing there follows the drag";

std::shared_ptr<View> landingView(const std::shared_ptr<View>& view) {
    return TouchScreen::landingView(view);
}

std::shared_ptr<Control> controlOwning(const std::shared_ptr<View>& view) {
    // Starts at the superview, so a control is not its own owner, and stops at the nearest control
    // above.
    for (auto current = view->superview(); current; current = current->superview()) {
        if (auto control = std::dynamic_pointer_cast<Control>(current)) return control;
    }
    return nullptr;
}

std::string imageNameOf(const std::shared_ptr<const Image>& image) {
    return image ? image->name() : std::string();
}

}  // namespace

std::shared_ptr<View> Driver::root() const {
    // A root given to the driver wins. Otherwise the key window is asked for at each call, so
    // lookups follow the application when it changes windows. The answer can be null, which
    // callers check.
    if (root_) return root_;
    return Application::shared().keyWindow();
}

// ---- Finding

std::vector<std::shared_ptr<View>> Driver::findAll(const std::function<bool(const View&)>& predicate) const {
    std::vector<std::shared_ptr<View>> out;
    // Without a root the list is simply empty, so a lookup before any window exists finds nothing
    // instead of failing.
    if (auto top = root()) collect(top, predicate, out);
    return out;
}

std::shared_ptr<View> Driver::preferVisible(const std::vector<std::shared_ptr<View>>& views) const {
    for (const auto& view : views) {
        if (view->isVisibleInTree()) return view;
    }
    // Falls back to the first match even if it is not visible, so that a tap on it is refused with
    // the real cause, such as hidden, instead of with no view.
    return views.empty() ? nullptr : views.front();
}

std::shared_ptr<View> Driver::find(const std::function<bool(const View&)>& predicate) const {
    return preferVisible(findAll(predicate));
}

std::string Driver::textOf(const View& view) {
    if (const auto* label = dynamic_cast<const Label*>(&view)) return label->text();
    if (const auto* button = dynamic_cast<const Button*>(&view)) return button->currentTitle();
    if (const auto* field = dynamic_cast<const TextField*>(&view)) return field->text();
    return {};
}

std::vector<std::shared_ptr<View>> Driver::findAllByText(std::string_view text) const {
    std::vector<std::shared_ptr<View>> result;
    auto add = [&](std::shared_ptr<View> view) {
        // One control can come up twice: a button matches by its title, and the label inside it
        // matches too and is replaced by that same button. The first position is kept.
        if (std::find(result.begin(), result.end(), view) == result.end()) result.push_back(std::move(view));
    };
    for (const auto& view : findAll([&](const View& v) {
             if (textOf(v) == text) return true;
             const auto* field = dynamic_cast<const TextField*>(&v);
             // The placeholder stands for a field only while the field is empty, as a person would
             // read it; once text is typed the field is found by that text.
             return field != nullptr && field->text().empty() && field->placeholder == text;
         })) {
        if (dynamic_cast<const Label*>(view.get()) != nullptr) {
            // The caption of a control is not what a person means to operate, so the control is
            // returned in its place. A label outside controls is returned as it is.
            if (auto control = controlOwning(view)) {
                add(control);
                continue;
            }
        }
        add(view);
    }
    return result;
}

std::shared_ptr<View> Driver::findByText(std::string_view text) const {
    return preferVisible(findAllByText(text));
}

std::shared_ptr<View> Driver::findByTag(int tag) const {
    return find([tag](const View& v) { return v.tag == tag; });
}

std::vector<std::shared_ptr<View>> Driver::findAllByClass(std::string_view className) const {
    // Compares the class name exactly: a view of a subclass that reports another name is not found
    // by its base's name.
    return findAll([className](const View& v) { return v.className() == className; });
}

std::shared_ptr<View> Driver::findByClass(std::string_view className) const {
    return preferVisible(findAllByClass(className));
}

std::shared_ptr<View> Driver::findByImage(std::string_view imageName) const {
    std::vector<std::shared_ptr<View>> result;
    for (const auto& view : findAll([&](const View& v) {
             if (const auto* imageView = dynamic_cast<const ImageView*>(&v)) {
                 // Decided by this image alone: an image view is not looked at further, while a
                 // button below can match by either of its two images.
                 return imageNameOf(imageView->currentImage()) == imageName;
             }
             if (const auto* button = dynamic_cast<const Button*>(&v)) {
                 return imageNameOf(button->currentImage()) == imageName ||
                        imageNameOf(button->currentBackgroundImage()) == imageName;
             }
             return false;
         })) {
        // A button's own image view stands for the button.
        auto control = dynamic_cast<const ImageView*>(view.get()) ? controlOwning(view) : nullptr;
        auto chosen = control ? std::static_pointer_cast<View>(control) : view;
        // A button and its inner image view can both match by the same image; after the
        // replacement above they are one view, and it is kept once.
        if (std::find(result.begin(), result.end(), chosen) == result.end()) result.push_back(chosen);
    }
    return preferVisible(result);
}

std::shared_ptr<Button> Driver::findButton(std::string_view title) const {
    // Unlike findByText(), only buttons are considered, so a label or field showing the same words
    // does not get in the way. The cast keeps a null result null.
    return std::dynamic_pointer_cast<Button>(find([title](const View& v) {
        const auto* button = dynamic_cast<const Button*>(&v);
        return button != nullptr && button->currentTitle() == title;
    }));
}

// ---- Touch rules

bool Driver::touchable(const View& view, std::string* reason) const {
    // Walks from the view to the root and stops at the first obstacle, so the reason names the
    // nearest one. Ancestors matter because hiding, fading or disabling a container takes its
    // content along.
    for (const View* current = &view; current != nullptr; current = current->superview().get()) {
        const bool self = current == &view;
        if (current->hidden) {
            if (reason) *reason = self ? "hidden" : "inside a hidden " + current->className();
            return false;
        }
        // Each view's own alpha is tested, not the product along the chain: 0.1 inside 0.1 passes
        // although the two together show 0.01.
        if (current->alpha <= 0.01) {
            if (reason) *reason = self ? "transparent" : "inside a transparent " + current->className();
            return false;
        }
        // Counts for ancestors too: a label inside a disabled button is refused along with the
        // button.
        if (const auto* control = dynamic_cast<const Control*>(current); control && !control->isEnabled()) {
            if (reason) *reason = self ? "disabled" : "inside a disabled " + current->className();
            return false;
        }
    }
    return true;
}

bool Driver::clearOfModals(const View& view, std::string* reason) const {
    const View* top = topOf(view);
    // An alert's views can be held by a test before the alert shows or after it went away; they
    // are then on no screen.
    if (const auto* alert = dynamic_cast<const AlertView*>(top)) {
        if (!alert->isVisible()) {
            if (reason) *reason = "inside an alert that is not shown";
            return false;
        }
    }
    // Compares the tops of the trees, so views of the front alert pass while those of an alert
    // beneath it, and of the window, are refused.
    if (auto alert = AlertView::topAlert(); alert && alert.get() != top) {
        if (reason) *reason = "covered by a " + alert->className() + " \"" + alertText(*alert) + "\"";
        return false;
    }
    if (auto sheet = ActionSheet::topSheet(); sheet && sheet.get() != top) {
        if (reason) *reason = "covered by a " + sheet->className();
        return false;
    }
    // An alert's fields are the ones its style shows.
    if (auto alert = alertHolding(view); alert && dynamic_cast<const TextField*>(&view) != nullptr) {
        bool shown = false;
        // Looks for the very same object among the fields the alert hands out by index, and stops
        // as soon as it is found.
        for (int index = 0; index < alert->numberOfTextFields() && !shown; ++index) {
            shown = alert->textFieldAtIndex(index).get() == &view;
        }
        if (!shown) {
            if (reason) *reason = "a field the alert's style does not show";
            return false;
        }
    }
    return true;
}

// Checks what no scrolling could cure: the state of the view and its ancestors, whether touches
// land anywhere for it, and modals over it. Position is left to aim(), which lets reach() refuse
// these cases at once and scroll only for the rest.
bool Driver::standing(const View& view, std::string* reason) const {
    if (!touchable(view, reason)) return false;
    auto shared = sharedOf(view);
    // For a view no shared pointer owns there is nothing to pass to landingView(), so this check
    // is skipped.
    if (shared && !landingView(shared)) {
        if (reason) *reason = "inside a view that takes no touches";
        return false;
    }
    return clearOfModals(view, reason);
}

// Picks the middle of the part that can be reached and asks the tree what lies there. The point is
// already written when a cover is found, so it means something only if the answer is true; the
// reason is written only on failure.
bool Driver::aim(const View& view, Point& where, std::string* reason) const {
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    const View* top = topOf(view);
    std::string why;
    const Rect area = reachablePart(view, why);
    if (area.isEmpty()) return fail(why);
    where = Point{area.midX(), area.midY()};
    auto shown = sharedOf(*top);
    auto target = sharedOf(view);
    if (!shown || !target) return true;  // a tree no one owns: nothing else can lie over it
    // The point is absolute, while hit testing starts in the coordinates of the tree's top, hence
    // the conversion.
    auto hit = shown->hitTest(Touch{where}.locationInView(*top));
    if (!hit) return fail("takes no touches there");
    // Three answers count as hitting the view: itself, something inside it, and the view its
    // touches land on, because deliver() hands the tap to that same landing view.
    if (hit == target || hit->isDescendantOf(&view) || hit == landingView(target)) return true;
    return fail(coverReason(view, hit));
}

bool Driver::canTouch(const View& view, std::string* reason) const {
    // Answers for the view as it lies now, without laying out or scrolling. A row below the fold
    // gives false here although tap() would scroll to it; canReach() is the check that moves
    // things.
    if (!standing(view, reason)) return false;
    if (alertHolding(view)) return true;  // an alert lies over everything, and its layout is its own
    Point where;
    return aim(view, where, reason);
}

bool Driver::refuse(std::string_view action, const View* view, std::string reason) {
    // The result is false in each case, so an action can end in "done || refuse(...)". The bare
    // reason is kept for the test to read, while the log line also says which action and view it
    // was about.
    lastRefusal_ = std::move(reason);
    RefusalLog::add(describe(action, view) + ": " + lastRefusal_);
    return false;
}

void Driver::bringRectIntoSight(const std::shared_ptr<ScrollView>& scrollView, const Rect& rect,
                                bool toStart) {
    if (!scrollView->scrollEnabled) return;
    // The part a person sees: inside every ancestor, not under the bars laid
    // over it nor under the keyboard (in its content coordinates).
    Rect clear = insetRect(scrollView->bounds(), scrollView->barInsets());
    // Where the content's zero point lies in absolute terms; subtracting it turns absolute into
    // content coordinates. A scroll view at y 100 scrolled by 300 has it at -200, so a keyboard
    // starting at 400 covers the content from 600 on.
    const Point origin = scrollView->convertPoint({0, 0}, nullptr);
    const auto local = [&](const Rect& absolute) {
        return Rect(absolute.x() - origin.x, absolute.y() - origin.y, absolute.width(), absolute.height());
    };
    for (auto ancestor = scrollView->superview(); ancestor && !clear.isEmpty();
         ancestor = ancestor->superview()) {
        clear = intersection(clear, local(absoluteFrame(*ancestor)));
    }
    if (underKeyboard(*topOf(*scrollView))) {
        const double keyboardTop = Keyboard::shownFrame().minY() - origin.y;
        clear = Rect(clear.x(), clear.y(), clear.width(), std::min(clear.maxY(), keyboardTop) - clear.y());
    }
    // Nothing of the scroll view itself can be seen, so no offset would help. An outer scroll view
    // may still bring it in, since bringIntoSight() goes on outward.
    if (clear.isEmpty()) return;
    const Point offset = scrollView->contentOffset();
    const Point minimum = scrollView->minimumContentOffset();
    // Content shorter than its view can have a maximum below the minimum. std::clamp requires
    // ordered limits, so the upper one is raised to the minimum below. With offset 100, a shift of
    // 30 and a maximum of 120, the result is 120.
    const Point maximum = scrollView->maximumContentOffset();
    // No further than a person's drag could take it.
    const Point wanted{
        std::clamp(offset.x + shiftInto(rect.minX(), rect.maxX(), clear.minX(), clear.maxX(), toStart),
                   minimum.x, std::max(minimum.x, maximum.x)),
        std::clamp(offset.y + shiftInto(rect.minY(), rect.maxY(), clear.minY(), clear.maxY(), toStart),
                   minimum.y, std::max(minimum.y, maximum.y))};
    // When nothing has to move, no drag is played, so the application sees no scrolling that a
    // person would not have caused.
    if (wanted == offset) return;
    // Played as a drag and given as the change of the offset: a positive y moves on down the
    // content.
    TouchScreen::dragScrollView(*scrollView, {wanted.x - offset.x, wanted.y - offset.y});
}

void Driver::bringIntoSight(const std::shared_ptr<View>& view, bool toStart) {
    // Dragging runs application code, which may replace the window. This reference keeps the old
    // tree's top alive until the work here is done; the same line serves the same purpose in the
    // actions below.
    auto keep = root();
    // Goes from the innermost scroll view outward and converts the view's rectangle anew for each,
    // because moving the inner one has changed where the view lies in the outer ones.
    for (auto ancestor = view->superview(); ancestor; ancestor = ancestor->superview()) {
        auto scrollView = std::dynamic_pointer_cast<ScrollView>(ancestor);
        if (!scrollView) continue;
        bringRectIntoSight(scrollView, view->convertRect(view->bounds(), scrollView.get()), toStart);
    }
}

// Makes the view reachable and gives the point to touch in absolute coordinates. True with no
// point means the view is in an alert, whose layout is not aimed at; callers must handle that
// case, as deliver() and fingerDown() do.
bool Driver::reach(const std::shared_ptr<View>& view, std::optional<Point>& where) {
    where.reset();
    std::string reason;
    if (!standing(*view, &reason)) return refuse("touch", view.get(), reason);
    if (alertHolding(*view)) return true;
    auto top = sharedOf(*topOf(*view));
    // The frames must be up to date before anything is measured; a view added a moment ago may not
    // have been laid out yet.
    if (top) top->layoutIfNeeded();
    Point point;
    // Just far enough first; when something still lies over it there (a bar
    // along the bottom, a field beside the keyboard), on until it shows at the top.
    for (const bool toStart : {false, true}) {
        // Up to three aims are made: as the view lies, after the smallest scroll, and, below the
        // loop, after the scroll that puts it at the top. A view in plain sight is therefore
        // touched without any scrolling.
        if (aim(*view, point, &reason)) {
            where = point;
            return true;
        }
        bringIntoSight(view, toStart);
        // Scrolling may have made the application drop the view or move it to another tree, in
        // which case the top taken earlier no longer describes it.
        if (top && sharedOf(*topOf(*view)) != top) return refuse("touch", view.get(), "left the screen");
        reason.clear();
        // The state is checked again because the scrolling may also have hidden or disabled the
        // view, or brought up an alert.
        if (!standing(*view, &reason)) return refuse("touch", view.get(), reason);
    }
    // The last aim decides, and its reason is the one reported, not that of the earlier tries.
    if (!aim(*view, point, &reason)) return refuse("touch", view.get(), reason);
    where = point;
    return true;
}

bool Driver::canReach(const std::shared_ptr<View>& view) {
    // Clears the previous refusal, so actions that begin with this check need not do it
    // themselves. It is more than a question: it may lay out the tree and leave scroll views
    // moved.
    lastRefusal_.clear();
    if (!view) return refuse("touch", nullptr, "no view");
    std::optional<Point> where;
    return reach(view, where);
}

bool Driver::canOperate(const std::shared_ptr<View>& view) {
    if (!canReach(view)) return false;
    // reach() also accepts a view whose touches land on another one. Actions that call the view's
    // own methods directly need it to take touches itself, or they would work a control that no
    // finger can.
    if (!view->userInteractionEnabled) return refuse("touch", view.get(), "takes no touches");
    return true;
}

bool Driver::deliver(const std::shared_ptr<View>& view, const std::optional<Point>& where) {
    // The tap goes to the view that takes touches on behalf of the given one, so its location has
    // to be in that view's coordinates. It stays unset for an alert's view, which reach() gives no
    // point.
    auto landing = landingView(view);
    if (!landing) return false;
    auto keep = root();
    std::optional<Point> location;
    if (where) location = Touch{*where}.locationInView(*landing);
    return TouchScreen::deliverTap(landing, location);
}

bool Driver::tap(const std::shared_ptr<View>& view) {
    const auto step = personStep("tap", view);
    lastRefusal_.clear();
    if (!view) return refuse("tap", nullptr, "no view");
    std::optional<Point> where;
    if (!reach(view, where)) return false;
    // Reaching the view is not enough: if neither a control nor a recogniser there takes the tap,
    // the step counts as failed and the test hears of it.
    return deliver(view, where) || refuse("tap", view.get(), "nothing there takes the tap");
}

bool Driver::tapFreeSpace(const std::shared_ptr<View>& view) {
    const auto step = personStep("tap on free space", view);
    lastRefusal_.clear();
    if (!view) return refuse("tap", nullptr, "no view");
    std::string why;
    if (!standing(*view, &why)) return refuse("tap", view.get(), why);
    // An alert's layout is not measured anywhere in the driver, so no spot can be searched in it.
    if (alertHolding(*view)) return refuse("tap", view.get(), "no free space in an alert");
    auto top = sharedOf(*topOf(*view));
    if (top) top->layoutIfNeeded();
    // Its centre may well be covered (the fields lie over a form's
    // background): only the part it shows counts.
    const Rect area = reachablePart(*view, why);
    if (area.isEmpty() || !top) return refuse("tap", view.get(), why);
    // Free space is the view itself or a plain container inside it. The class names are compared
    // exactly, so labels, fields and buttons in front do not count as background.
    const auto background = [&](const std::shared_ptr<View>& hit) {
        if (hit == view) return true;
        const std::string kind = hit->className();
        return (kind == "UIView" || kind == "UIControl") && hit->isDescendantOf(view.get());
    };
    constexpr double kStep = 8;
    bool free = false;
    // Tries a grid of spots 8 apart, starting half a step in: an area 20 high is tried at 4 and
    // 12. A part no more than 4 high or wide has no spot at all and is refused as having no free
    // space.
    for (double y = area.minY() + kStep / 2; y < area.maxY(); y += kStep) {
        for (double x = area.minX() + kStep / 2; x < area.maxX(); x += kStep) {
            const Point spot{x, y};
            // Asked anew for each spot, since only the front view at that very place decides
            // whether the space is free there.
            auto hit = top->hitTest(Touch{spot}.locationInView(*top));
            if (!hit || !background(hit)) continue;
            auto keep = root();
            // A spot where nothing takes the tap (a margin outside the
            // background control) changes nothing: the finger moves on.
            if (TouchScreen::deliverTap(hit, Touch{spot}.locationInView(*hit))) return true;
            // Remembers that free space was met, which tells the two refusals below apart:
            // background that does nothing, or no background showing.
            free = true;
        }
    }
    return refuse("tap", view.get(), free ? "nothing in its free space takes a tap" : "no free space");
}

bool Driver::tapButton(std::string_view title) {
    const auto step = personStep("tap on the button", title);
    auto button = findButton(title);
    // Only a title that no button bears ends here. A hidden button is still found, and tap() then
    // refuses it with the proper cause.
    if (!button) {
        lastRefusal_.clear();
        return refuse("tap", nullptr, "no button titled \"" + std::string(title) + "\"");
    }
    return tap(button);
}

std::shared_ptr<View> Driver::revealRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    lastRefusal_.clear();
    std::string reason;
    if (!table) {
        refuse("touch", nullptr, "no table");
        return nullptr;
    }
    if (!standing(*table, &reason)) {
        refuse("touch", table.get(), reason);
        return nullptr;
    }
    // The order matters: the section is known to be valid before its number of rows is asked for,
    // and both before the table is asked for a rectangle.
    if (indexPath.section < 0 || indexPath.section >= table->numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= table->numberOfRowsInSection(indexPath.section)) {
        refuse(
            "touch", table.get(),
            "no row " + std::to_string(indexPath.row) + " in section " + std::to_string(indexPath.section));
        return nullptr;
    }
    // Having a cell is enough here, even if it shows only in part: the tap or drag that follows
    // brings it fully in through reach(). A row without a cell has no view to aim at, so the table
    // is scrolled by the row's rectangle instead.
    if (!table->cellForRowAtIndexPath(indexPath)) {
        auto keep = root();
        bringRectIntoSight(table, table->rectForRowAtIndexPath(indexPath), false);
    }
    // Asked again because the cell may exist only since the scroll. It is still missing when the
    // table does not scroll or could not go far enough.
    auto cell = table->cellForRowAtIndexPath(indexPath);
    if (!cell)
        refuse("touch", table.get(),
               "row " + std::to_string(indexPath.row) + " below the fold of " + table->className());
    return cell;
}

bool Driver::tapRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    const auto step = personStep("tap on a row", table);
    auto cell = revealRow(table, indexPath);
    // Null is passed on as false; revealRow() has already recorded why.
    return cell && tap(cell);
}

// ---- Typing

bool Driver::takeKeyboard(const std::shared_ptr<View>& input, const View& responder) {
    // A field that already has the keyboard is not tapped again, as a person would simply go on
    // typing. That also spares the application a tap it might react to.
    if (responder.isFirstResponder()) {
        // The keyboard is up; only something laid over the screen takes it away.
        std::string reason;
        if (!clearOfModals(*input, &reason)) return refuse("type", input.get(), reason);
        return true;
    }
    std::optional<Point> where;
    if (!reach(input, where)) return false;
    // What deliver() answers is ignored on purpose: a tap may be taken by something and still give
    // no keyboard, so only the first responder check below counts.
    deliver(input, where);
    if (!responder.isFirstResponder()) return refuse("type", input.get(), "the tap gave it no keyboard");
    return true;
}

bool Driver::type(const std::shared_ptr<TextField>& field, const std::string& text) {
    const auto step = personStep("typing", field);
    lastRefusal_.clear();
    if (!field) return refuse("type", nullptr, "no view");
    // Checked before the field is touched, so a text that cannot be typed leaves the focus alone
    // and no part of it is entered.
    if (auto missing = missingKey(field->keyboardType, text); !missing.empty()) {
        return refuse("type", field.get(), missing);
    }
    if (!takeKeyboard(field, *field)) return false;
    return field->typeText(text) || refuse("type", field.get(), kUnchanged);
}

bool Driver::paste(const std::shared_ptr<TextField>& field, const std::string& text) {
    const auto step = personStep("paste", field);
    lastRefusal_.clear();
    if (!field) return refuse("paste", nullptr, "no view");
    if (!takeKeyboard(field, *field)) return false;
    // No look at the keys here, unlike type(): pasted text may hold characters the keyboard lacks.
    // It goes in through insertText() in one call.
    return field->insertText(text) || refuse("paste", field.get(), kUnchanged);
}

bool Driver::deleteBackward(const std::shared_ptr<TextField>& field) {
    const auto step = personStep("delete key", field);
    lastRefusal_.clear();
    if (!field) return refuse("delete", nullptr, "no view");
    if (!takeKeyboard(field, *field)) return false;
    return field->deleteBackward() || refuse("delete", field.get(), kUnchanged);
}

bool Driver::pressReturn(const std::shared_ptr<TextField>& field) {
    const auto step = personStep("return key", field);
    lastRefusal_.clear();
    // The return key exists only while the keyboard is up for this field, so unlike typing this
    // does not tap the field first.
    if (!field || !field->isFirstResponder()) return refuse("return", field.get(), "not the first responder");
    return field->pressReturn() || refuse("return", field.get(), "nothing took the return key");
}

bool Driver::type(const std::shared_ptr<SearchBar>& searchBar, const std::string& text) {
    const auto step = personStep("typing", searchBar);
    lastRefusal_.clear();
    if (!searchBar) return refuse("type", nullptr, "no view");
    auto field = searchBar->searchField();
    // The inner field decides which keyboard shows and takes the focus, while the refusals name
    // the search bar, the view the test passed in.
    if (auto missing = missingKey(field->keyboardType, text); !missing.empty()) {
        return refuse("type", searchBar.get(), missing);
    }
    if (!takeKeyboard(field, *field)) return false;
    // Typed through the search bar rather than its field, so the text takes the path the search
    // bar itself provides.
    return searchBar->typeText(text) || refuse("type", searchBar.get(), kUnchanged);
}

bool Driver::search(const std::shared_ptr<SearchBar>& searchBar) {
    const auto step = personStep("search key", searchBar);
    lastRefusal_.clear();
    // The search key belongs to the keyboard, so it can be pressed only during editing; the bar is
    // not tapped to start it.
    if (!searchBar || !searchBar->isEditing()) return refuse("search", searchBar.get(), "not being edited");
    return searchBar->pressSearch() || refuse("search", searchBar.get(), "nothing took the search key");
}

// ---- Scrolling

void Driver::scroll(const std::shared_ptr<ScrollView>& scrollView, const Point& offset) {
    const auto step = personStep("scroll", scrollView);
    // Sets the offset outright: there is no check that a finger could reach the view or that
    // scrolling is on, and null is ignored. drag() is the one held to a person's limits.
    if (scrollView) scrollView->setContentOffset(offset);
}

bool Driver::drag(const std::shared_ptr<ScrollView>& scrollView, const Point& offsetDelta,
                  const Point& velocity) {
    const auto step = personStep("drag", scrollView);
    if (!canReach(scrollView)) return false;
    if (!scrollView->scrollEnabled) return refuse("drag", scrollView.get(), "does not scroll");
    // The delta is the change of the content offset, not the finger's movement, so a positive y
    // goes on down the content.
    scrollView->drag(offsetDelta, velocity);
    return true;
}

bool Driver::pullToRefresh(const std::shared_ptr<ScrollView>& scrollView) {
    const auto step = personStep("pull down", scrollView);
    if (!canReach(scrollView)) return false;
    if (!RefreshHeader::of(*scrollView)) return refuse("pull", scrollView.get(), "no refresh header");
    // From wherever the content is, down past its top.
    const double toTop = scrollView->contentOffset().y - scrollView->minimumContentOffset().y;
    // The delta is negative because the content is pulled down. At offset 300 with a minimum of
    // -64 the way to the top is 364, and the header's height and 20 more come on top so that its
    // threshold is passed. A content already above its top counts as 0.
    if (TouchScreen::dragScrollView(*scrollView,
                                    {0, -(std::max(0.0, toTop) + RefreshControl::kHeight + 20)})) {
        return true;
    }
    return refuse("pull", scrollView.get(),
                  scrollView->scrollEnabled ? "the refresh header did not start" : "scrolling is off");
}

bool Driver::loadMore(const std::shared_ptr<ScrollView>& scrollView) {
    const auto step = personStep("pull up", scrollView);
    if (!canReach(scrollView)) return false;
    auto footer = LoadMoreFooter::of(*scrollView);
    if (!footer) return refuse("pull", scrollView.get(), "no load-more footer");
    // Placed before the distance is measured, so that the footer stands where the present content
    // ends.
    footer->placeInScrollView();
    const double toEnd = scrollView->maximumContentOffset().y - scrollView->contentOffset().y;
    // From offset 100 with a maximum of 500 the drag covers 400, then the footer's height and 20
    // more. An offset already past the end counts as 0, so the pull beyond it has its full length.
    if (TouchScreen::dragScrollView(*scrollView, {0, std::max(0.0, toEnd) + RefreshControl::kHeight + 20})) {
        return true;
    }
    return refuse("pull", scrollView.get(),
                  scrollView->scrollEnabled ? "the load-more footer did not start" : "scrolling is off");
}

// ---- Alerts

std::vector<std::shared_ptr<AlertView>> Driver::alerts() const {
    return AlertView::visibleAlerts();
}

std::shared_ptr<AlertView> Driver::topAlert() const {
    return AlertView::topAlert();
}

bool Driver::tapAlertButton(int index) {
    const auto step = personStep("tap on an alert button");
    lastRefusal_.clear();
    auto alert = AlertView::topAlert();
    if (!alert) return refuse("tap", nullptr, "no alert");
    if (index < 0 || index >= alert->numberOfButtons()) {
        return refuse("tap", alert.get(), "no button " + std::to_string(index));
    }
    // The alert is told directly which button was pressed. No point is aimed at, since only the
    // front alert is taken here and its layout is its own affair.
    alert->tapButtonAtIndex(index);
    return true;
}

bool Driver::tapAlertButton(std::string_view title) {
    const auto step = personStep("tap on the alert button", title);
    auto alert = AlertView::topAlert();
    if (alert && alert->indexOfButton(std::string(title)) < 0) {
        lastRefusal_.clear();
        return refuse("tap", alert.get(), "no button titled \"" + std::string(title) + "\"");
    }
    // An unknown title has been refused above, so -1 is passed only when no alert shows. The other
    // overload tests for that before the index and refuses with "no alert".
    return tapAlertButton(alert ? alert->indexOfButton(std::string(title)) : -1);
}

bool Driver::typeInAlertField(int index, const std::string& text) {
    const auto step = personStep("typing in an alert");
    auto alert = AlertView::topAlert();
    if (!alert) {
        lastRefusal_.clear();
        return refuse("type", nullptr, "no alert");
    }
    // Gives no field for an index the alert's style does not show, so the test learns that instead
    // of typing into something unseen.
    auto field = alert->textFieldAtIndex(index);
    if (!field) {
        lastRefusal_.clear();
        return refuse("type", alert.get(), "the alert shows no field " + std::to_string(index));
    }
    return type(field, text);
}

std::vector<std::shared_ptr<ActionSheet>> Driver::actionSheets() const {
    return ActionSheet::visibleSheets();
}

bool Driver::tapActionSheetButton(int index) {
    const auto step = personStep("tap on a sheet button");
    lastRefusal_.clear();
    auto sheet = ActionSheet::topSheet();
    if (!sheet) return refuse("tap", nullptr, "no action sheet");
    if (index < 0 || index >= sheet->numberOfButtons()) {
        return refuse("tap", sheet.get(), "no button " + std::to_string(index));
    }
    sheet->tapButtonAtIndex(index);
    return true;
}

bool Driver::tapActionSheetButton(std::string_view title) {
    const auto step = personStep("tap on the sheet button", title);
    auto sheet = ActionSheet::topSheet();
    if (sheet && sheet->indexOfButton(std::string(title)) < 0) {
        return refuse("tap", sheet.get(), "no button titled \"" + std::string(title) + "\"");
    }
    // As with alerts, -1 gets through only when no sheet shows, and the overload above reports
    // that before it looks at the index.
    return tapActionSheetButton(sheet ? sheet->indexOfButton(std::string(title)) : -1);
}

// ---- Reading

BannerState Driver::banner() const {
    const auto shared = Banner::shared();
    BannerState state;
    // The remaining values are copied whether or not the banner shows, so a test should read this
    // one before trusting them.
    state.visible = shared->isVisible();
    state.kind = shared->kind();
    state.text = shared->text();
    state.image = shared->imageName();
    return state;
}

HUDState Driver::hud() const {
    HUDState state;
    const auto huds = findAll([](const View& v) {
        const auto* hud = dynamic_cast<const ProgressHUD*>(&v);
        return hud != nullptr && hud->isShown();
    });
    if (huds.empty()) return state;
    // The list is in tree order and later siblings lie over earlier ones, so the last shown one is
    // taken as the front. The cast is sound because the search let only ProgressHUD views through.
    auto front = std::static_pointer_cast<ProgressHUD>(huds.back());
    state.shown = true;
    state.label = front->labelText;
    state.mode = front->mode;
    state.progress = front->progress;
    state.blocking = front->blocksTouches();
    state.hud = front;
    return state;
}

Json Driver::controllerTree() const {
    // Starts from the application's key window even if the driver was given a root of its own,
    // since controllers hang on a window; dumpViews() does follow that root.
    auto window = Application::shared().keyWindow();
    if (!window || !window->rootViewController()) return Json();
    return dumpControllerTree(*window->rootViewController());
}

Json Driver::dumpViews() const {
    auto top = root();
    return top ? dumpViewTree(*top) : Json();
}

void Driver::advance(double seconds) const {
    RunLoop::main().advance(seconds);
}

int Driver::drain() const {
    return RunLoop::main().drain();
}

// ---- Pickers and text views

bool Driver::pickRow(const std::shared_ptr<PickerView>& picker, int row, int component) {
    const auto step = personStep("picker turn", picker);
    // The picker must itself take touches, as its own method is called below and no touch is
    // delivered that could be turned away.
    if (!canOperate(picker)) return false;
    return picker->pickRow(row, component) ||
           refuse("pick", picker.get(),
                  "no row " + std::to_string(row) + " in component " + std::to_string(component));
}

bool Driver::pickDate(const std::shared_ptr<DatePicker>& picker, double date) {
    const auto step = personStep("date picker turn", picker);
    if (!canOperate(picker)) return false;
    return picker->pickDate(date) || refuse("pick", picker.get(), "the date did not change");
}

bool Driver::type(const std::shared_ptr<TextView>& textView, const std::string& text) {
    const auto step = personStep("typing", textView);
    lastRefusal_.clear();
    if (!textView) return refuse("type", nullptr, "no view");
    if (!takeKeyboard(textView, *textView)) return false;
    return textView->typeText(text) || refuse("type", textView.get(), kUnchanged);
}

bool Driver::paste(const std::shared_ptr<TextView>& textView, const std::string& text) {
    const auto step = personStep("paste", textView);
    lastRefusal_.clear();
    if (!textView) return refuse("paste", nullptr, "no view");
    if (!takeKeyboard(textView, *textView)) return false;
    return textView->insertText(text) || refuse("paste", textView.get(), kUnchanged);
}

bool Driver::deleteBackward(const std::shared_ptr<TextView>& textView) {
    const auto step = personStep("delete key", textView);
    lastRefusal_.clear();
    if (!textView) return refuse("delete", nullptr, "no view");
    if (!takeKeyboard(textView, *textView)) return false;
    return textView->deleteBackward() || refuse("delete", textView.get(), kUnchanged);
}

bool Driver::pressReturn(const std::shared_ptr<TextView>& textView) {
    const auto step = personStep("return key", textView);
    lastRefusal_.clear();
    if (!textView || !textView->isFirstResponder()) {
        return refuse("return", textView.get(), "not the first responder");
    }
    // A delegate may swallow the line break and close the keyboard instead, a common use of return
    // in a text view. Either outcome shows the key was taken; only no break with the keyboard
    // still up is a failure.
    if (textView->typeText("\n") || !textView->isFirstResponder()) return true;
    return refuse("return", textView.get(), "no line break and the keyboard stayed");
}

// ---- Sliders, check boxes and long presses

bool Driver::slide(const std::shared_ptr<Slider>& slider, double value, int steps) {
    const auto step = personStep("slide", slider);
    if (!canOperate(slider)) return false;
    auto keep = root();
    // Read before the drag begins, as the steps are laid out from it while the slider's own value
    // changes underneath.
    const double start = slider->value();
    steps = std::max(steps, 1);
    slider->beginDrag();
    // Moves in equal parts so that the slider reports values in between: from 0 to 1 in 4 steps it
    // passes 0.25, 0.5, 0.75 and 1. A step count below 1 was raised to 1, which avoids a division
    // by zero and still reaches the value.
    for (int i = 1; i <= steps; ++i) slider->dragTo(start + (value - start) * i / steps);
    slider->endDrag();
    return true;
}

bool Driver::tick(const std::shared_ptr<CheckBox>& checkBox) {
    const auto step = personStep("tick", checkBox);
    if (!canOperate(checkBox)) return false;
    auto keep = root();
    checkBox->tap();
    return true;
}

bool Driver::pressAndHold(const std::shared_ptr<View>& view) {
    const auto step = personStep("press and hold", view);
    // Only one press can be held at a time. Starting a second would overwrite the first, whose
    // recognisers and control would then not be released.
    if (press_.down) {
        lastRefusal_.clear();
        return refuse("press", view.get(), "a finger is already down");
    }
    if (!canReach(view)) return false;
    auto landing = landingView(view);
    if (!landing) return false;
    Press press;
    press.view = view;
    const Point centre{view->bounds().midX(), view->bounds().midY()};
    // Climbs from the landing view and stops after the first view with a long press that accepts
    // the finger; all accepting ones on that view are kept. Ancestors further out do not get the
    // press.
    for (auto current = landing; current && press.recognizers.empty(); current = current->superview()) {
        // Works on a copy, because a recogniser's handler may add or remove gestures on the view.
        for (const auto& recognizer : std::vector(current->gestureRecognizers())) {
            auto longPress = std::dynamic_pointer_cast<LongPressGestureRecognizer>(recognizer);
            if (longPress && longPress->press(view->convertPoint(centre, current.get()))) {
                press.recognizers.push_back(longPress);
            }
        }
    }
    // A control feels the finger besides the recognisers, as both follow the same touch. Which of
    // them gets the end of it is settled in releasePress().
    if (auto control = std::dynamic_pointer_cast<Control>(landing)) {
        control->touchDown();
        press.control = control;
    }
    press.down = !press.recognizers.empty() || !press.control.expired();
    if (!press.down) return refuse("press", view.get(), "nothing there takes a press");
    // Stored only once something has taken the press, so a refused one leaves no finger down.
    press_ = std::move(press);
    return true;
}

bool Driver::movePress(const Point& translation) {
    const auto step = personStep("move of a press");
    auto view = press_.view.lock();
    // The press refers to its view weakly, so a view removed in the meantime is reported as no
    // finger being down.
    if (!press_.down || !view) return refuse("move", view.get(), "no finger is down");
    // Measured from the view's middle, where the press began, not from the last move: moving by
    // (0, 10) twice leaves the finger 10 below the middle, not 20.
    const Point moved{view->bounds().midX() + translation.x, view->bounds().midY() + translation.y};
    // A copy again: a handler run by the move may end the press and so empty the list being
    // walked.
    for (const auto& weak : std::vector(press_.recognizers)) {
        auto recognizer = weak.lock();
        auto target = recognizer ? recognizer->view() : nullptr;
        if (target) recognizer->moveTo(view->convertPoint(moved, target.get()));
    }
    return true;
}

bool Driver::releasePress() {
    const auto step = personStep("release of a press");
    if (!press_.down) return refuse("release", nullptr, "no finger is down");
    // The press is taken out before any handler runs, so code called from here finds no finger
    // down and may begin a new press without its being lost.
    const Press press = std::exchange(press_, Press{});
    auto keep = root();
    std::vector<std::shared_ptr<LongPressGestureRecognizer>> recognizers;
    bool cancelsTouch = false;
    for (const auto& weak : press.recognizers) {
        auto recognizer = weak.lock();
        if (!recognizer) continue;
        // The states are read for all recognisers before the first is released, because releasing
        // one changes its state and the decision about the control depends on what they were
        // during the press.
        const auto state = recognizer->state();
        const bool recognised =
            state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed;
        cancelsTouch = cancelsTouch || (recognised && recognizer->cancelsTouchesInView);
        recognizers.push_back(std::move(recognizer));
    }
    // A recogniser that took the touch cancelled the control's touch when it
    // began; one that failed hands the lifted touch on to the control.
    auto control = press.control.lock();
    // The cancel comes before the releases and the touch up after them, so the control gets
    // exactly one end to its touch. Giving it both would make a long press also count as a tap.
    if (control && cancelsTouch) control->touchCancel();
    for (const auto& recognizer : recognizers) recognizer->release();
    if (control && !cancelsTouch) control->touchUp(true);
    return true;
}

// ---- Carousels

bool Driver::dragCarousel(const std::shared_ptr<Carousel>& carousel, double offsetDelta, double velocity) {
    const auto step = personStep("carousel drag", carousel);
    if (!canReach(carousel)) return false;
    // Without items, or with scrolling off, a drag would do nothing and still look like a success,
    // so it is refused.
    if (!carousel->scrollEnabled || carousel->numberOfItems() == 0) {
        return refuse("drag", carousel.get(), "nothing to move");
    }
    carousel->drag(offsetDelta, velocity);
    return true;
}

bool Driver::swipeCarouselToNext(const std::shared_ptr<Carousel>& carousel) {
    const auto step = personStep("carousel swipe", carousel);
    if (!carousel) return refuse("swipe", nullptr, "no view");
    const double width = carousel->itemWidth();
    // Half an item's width with a speed of one width: 200 wide gives a delta of 100 and a velocity
    // of 200. swipeCarouselToPrevious() uses the same figures with both signs turned.
    return dragCarousel(carousel, width / 2, width);
}

bool Driver::swipeCarouselToPrevious(const std::shared_ptr<Carousel>& carousel) {
    const auto step = personStep("carousel swipe", carousel);
    if (!carousel) return refuse("swipe", nullptr, "no view");
    const double width = carousel->itemWidth();
    return dragCarousel(carousel, -width / 2, -width);
}

// ---- Table editing

bool Driver::dragRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath,
                     const Point& translation, const Point& velocity) {
    const auto step = personStep("row drag", table);
    auto cell = revealRow(table, indexPath);
    // The finger goes down on the row's cell, then the drag goes to whatever lies at that point,
    // such as a handle or a pan on the table.
    return cell && dragFrom(cell, translation, velocity);
}

bool Driver::swipeRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    const auto step = personStep("row swipe", table);
    auto cell = revealRow(table, indexPath);
    if (!cell) return false;
    // The finger moves left by a third of the cell's width, about 107 for a cell 320 wide. A drag
    // refused for another reason, such as a cover, ends the swipe with that reason kept.
    auto keep = root();
    // A swipe no row follows may still be taken by what lies beneath (a pan).
    if (!dragFrom(cell, {-cell->bounds().width() / 3, 0}) && lastRefusal_ != kNothingFollowsTheDrag)
        return false;
    const auto button = table->deleteConfirmationButton();
    // The outcome is judged by the button, not by the drag: it must sit in this row's cell, as one
    // still open on another row proves nothing. The cell is asked for again because the table may
    // have renewed it.
    if (button && button->superview() == table->cellForRowAtIndexPath(indexPath)) return true;
    lastRefusal_.clear();
    return refuse("swipe", table.get(), "no delete offered there");
}

bool Driver::confirmDelete(const std::shared_ptr<TableView>& table) {
    const auto step = personStep("tap on delete", table);
    auto button = table ? table->deleteConfirmationButton() : nullptr;
    if (!button) {
        lastRefusal_.clear();
        return refuse("tap", table.get(), "no delete confirmation shows");
    }
    return tap(button);
}

// ---- Folding tables, expandable tables and combo boxes

bool Driver::tapOutsideFold(const std::shared_ptr<FoldingTableView>& table) {
    const auto step = personStep("tap outside a fold", table);
    if (!table) return refuse("tap", nullptr, "no view");
    // The list is held here while tapping, since the first successful tap may close the fold and
    // take its covers away.
    const auto covers = table->foldCovers();
    if (covers.empty()) return refuse("tap", table.get(), "no fold is open");
    for (const auto& cover : covers) {
        // One cover taking the tap is enough. If none does, the last cover's refusal is the one
        // left to read, while the log has them all.
        if (tap(cover)) return true;
    }
    return false;
}

bool Driver::tapExpandableRow(const std::shared_ptr<ExpandableTableView>& table, const IndexPath& indexPath) {
    const auto step = personStep("tap on a row", table);
    if (!table) return refuse("tap", nullptr, "no view");
    // The test counts main rows only, whereas the table also counts the open sub-rows between
    // them, so the path is translated before the tap.
    const auto shown = table->tableIndexPath(indexPath);
    if (!shown) return refuse("tap", table.get(), "no such row");
    return tapRow(table, *shown);
}

bool Driver::tapSubRow(const std::shared_ptr<ExpandableTableView>& table, const IndexPath& indexPath,
                       int subRow) {
    const auto step = personStep("tap on a sub-row", table);
    if (!table) return refuse("tap", nullptr, "no view");
    // Sub-rows count from 1. Anything lower is refused here without asking the table, so it cannot
    // be mistaken for the main row.
    const auto shown = subRow < 1 ? std::nullopt : table->tableIndexPath(indexPath, subRow);
    if (!shown) return refuse("tap", table.get(), "no such sub-row showing");
    return tapRow(table, *shown);
}

bool Driver::openComboBox(const std::shared_ptr<ComboBox>& comboBox) {
    const auto step = personStep("tap on a combo box", comboBox);
    if (!comboBox) return refuse("open", nullptr, "no view");
    // An open list is left as it is, so the call can be repeated without a second tap on the box.
    if (comboBox->isListShown()) return true;
    if (!tap(comboBox)) return false;
    // Checked after the tap because the box may take it and still show no list.
    if (comboBox->isListShown()) return true;
    return refuse("open", comboBox.get(), "the tap did not show its list");
}

bool Driver::pickComboRow(const std::shared_ptr<ComboBox>& comboBox, int index) {
    const auto step = personStep("combo box pick", comboBox);
    if (!comboBox || !comboBox->isListShown()) {
        return refuse("pick", comboBox.get(), "its list does not show");
    }
    // The open list is an ordinary table, so the pick has the row checks, scrolling and refusals
    // of tapRow().
    return tapRow(comboBox->listView(), index);
}

// ---- Photo browser

bool Driver::swipePhoto(const std::shared_ptr<PhotoBrowser>& browser, bool forward) {
    const auto step = personStep("photo swipe", browser);
    if (!browser || !browser->isShown()) return refuse("swipe", browser.get(), "not shown");
    const double direction = forward ? 1 : -1;
    const double page = browser->pager()->bounds().width();
    // Forward raises the offset: a pager 320 wide gets a delta of (160, 0) and a velocity of (1,
    // 0), backward the same with negative signs. Going through drag() means the pager must be
    // reachable and its scrolling on.
    return drag(browser->pager(), {direction * page / 2, 0}, {direction, 0});
}

// ---- Pans

bool Driver::pan(const std::shared_ptr<View>& view, const Point& translation, const Point& velocity,
                 int steps) {
    const auto step = personStep("pan", view);
    if (!canReach(view)) return false;
    auto landing = landingView(view);
    if (!landing) return false;
    auto keep = root();
    for (auto current = landing; current; current = current->superview()) {
        std::vector<std::shared_ptr<PanGestureRecognizer>> pans;
        for (const auto& recognizer : current->gestureRecognizers()) {
            auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer);
            if (pan && pan->canFire()) pans.push_back(pan);
        }
        // The nearest view with a pan that can fire takes the gesture; views further out are asked
        // only if it has none.
        if (pans.empty()) continue;
        // Fired only after the list is complete, so a handler that changes the view's gestures
        // does not disturb the walk over them.
        for (const auto& pan : pans) pan->pan(translation, steps, velocity);
        return true;
    }
    return refuse("pan", view.get(), "nothing there follows a pan");
}

// ---- Drags

std::shared_ptr<View> Driver::fingerDown(const std::shared_ptr<View>& view, std::string_view action,
                                         Point& where) {
    // The common start of dragFrom() and holdDrag(): clears the last refusal, brings the view into
    // reach and gives the front view under the finger. Null means the refusal is already recorded.
    lastRefusal_.clear();
    if (!view) {
        refuse(action, nullptr, "no view");
        return nullptr;
    }
    std::optional<Point> place;
    if (!reach(view, place)) return nullptr;
    // reach() answers true without a point for a view in an alert. A tap can do without one, but a
    // drag needs a place to start from.
    if (!place) {
        refuse(action, view.get(), "an alert's views take no drags");
        return nullptr;
    }
    auto top = sharedOf(*topOf(*view));
    // The drag starts at the view found under the point, which may be a child of the one asked
    // for, so it is followed by whatever a real finger would have met.
    auto hit = top ? top->hitTest(Touch{*place}.locationInView(*top)) : nullptr;
    if (!hit) refuse(action, view.get(), "takes no touches there");
    where = *place;
    return hit;
}

bool Driver::dragFrom(const std::shared_ptr<View>& view, const Point& translation, const Point& velocity) {
    const auto step = personStep("drag", view);
    Point where;
    const auto hit = fingerDown(view, "drag", where);
    if (!hit) return false;
    auto keep = root();
    // Both ends are absolute: from (160, 200) a translation of (-100, 0) ends at (60, 200).
    const Point to{where.x + translation.x, where.y + translation.y};
    return TouchScreen::deliverDrag(hit, where, to, velocity) ||
           refuse("drag", view.get(), kNothingFollowsTheDrag);
}

// ---- Drags held

bool Driver::holdDrag(const std::shared_ptr<View>& view, const Point& translation) {
    const auto step = personStep("hold a drag", view);
    Point where;
    const auto hit = fingerDown(view, "hold a drag", where);
    if (!hit) return false;
    auto keep = root();
    // An earlier held drag is cancelled, not lifted, so it does not complete as if the finger had
    // let go. It happens only after the new finger is down; a refused one leaves the earlier drag
    // held.
    if (held_) held_->cancel();
    held_ = std::make_shared<HeldDrag>(hit, where);
    // If nothing follows this first move the answer is false, yet the finger stays held, so it can
    // still be moved or lifted.
    return moveHeldDrag(translation);
}

bool Driver::moveHeldDrag(const Point& translation) {
    if (!held_) return refuse("move a held drag", nullptr, "no finger is held");
    auto keep = root();
    // Translations count from where the finger went down: (0, 50) followed by (0, 80) leaves it 80
    // below the start, not 130.
    const Point from = held_->from();
    return held_->moveTo({from.x + translation.x, from.y + translation.y}) ||
           refuse("move a held drag", nullptr, kNothingFollowsTheDrag);
}

bool Driver::liftHeldDrag(const Point& velocity) {
    if (!held_) return refuse("lift a held drag", nullptr, "no finger is held");
    auto keep = root();
    // Taken out of the member before the lift, so no finger is held any more whatever the lift
    // answers, and a handler that starts a new held drag keeps it.
    const auto held = std::move(held_);
    held_.reset();
    return held->lift(held->at(), velocity) || refuse("lift a held drag", nullptr, kNothingFollowsTheDrag);
}

// ---- Strokes

bool Driver::stroke(const std::shared_ptr<View>& view, const std::vector<Point>& points, bool cancelled) {
    const auto step = personStep("stroke", view);
    if (!canOperate(view)) return false;
    if (points.empty()) return refuse("stroke", view.get(), "no path");
    std::shared_ptr<View> top = view;
    while (auto above = top->superview()) top = above;
    // The layout must be current before the points are converted, as the conversion uses the
    // frames of all the views above.
    top->layoutIfNeeded();
    std::vector<Point> windowPoints;
    // The whole path is converted before the first touch is delivered, so a view that moves during
    // the stroke does not bend the rest of it.
    for (const auto& point : points) windowPoints.push_back(view->convertPoint(point, nullptr));
    // canOperate() aimed at the view's middle, but a stroke may start elsewhere, so its first
    // point is tested by itself. Later points may leave the view, as a finger can.
    auto hit = top->hitTest(Touch{windowPoints.front()}.locationInView(*top));
    if (!hit || (hit != view && !hit->isDescendantOf(view.get()))) {
        return refuse("stroke", view.get(), "the first point is not on it");
    }
    TouchScreen::track(hit, windowPoints, cancelled);
    return true;
}

// ---- Payment checkout

bool Driver::chooseCheckoutResult(const std::shared_ptr<PaymentCheckout>& checkout, std::string_view result) {
    const auto step = personStep("checkout choice");
    if (!checkout) return refuse("tap", nullptr, "no view");
    // Found by the result it reports rather than by its title, so the choice does not depend on
    // how the button is worded.
    auto button = checkout->buttonFor(std::string(result));
    if (!button) {
        return refuse("tap", nullptr, "the checkout has no button reporting \"" + std::string(result) + "\"");
    }
    return tap(button);
}

// ---- Taps that tell where they landed (segment bar)

bool Driver::tapAtPlace(const std::shared_ptr<View>& view) {
    const auto step = personStep("tap", view);
    std::optional<Point> where;
    lastRefusal_.clear();
    if (!view) return refuse("tap", nullptr, "no view");
    if (!reach(view, where)) return false;
    Window* window = view->window();
    // Needs a real window and a point to aim at, so views in an alert, or in a tree without a
    // window, are refused here although tap() may accept them.
    if (window == nullptr || !where) return refuse("tap", view.get(), "not on a screen");
    auto keep = root();
    // Handed to the window with its place, in window coordinates, instead of straight to a landing
    // view as in tap(), for views that act on where they were touched.
    return TouchScreen::tap(*window, Touch{*where}.locationInView(*window)) ||
           refuse("tap", view.get(), "nothing there takes the tap");
}

}  // namespace kit::testing

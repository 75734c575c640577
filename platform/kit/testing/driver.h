#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/geometry.h"
#include "kit/ui/index_path.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/progress_hud.h"

namespace kit {
class ActionSheet;
class AlertView;
class Button;
class DatePicker;
class PickerView;
class CheckBox;
class Control;
class LongPressGestureRecognizer;
class Carousel;
class PhotoBrowser;
class ScrollView;
class SearchBar;
class Slider;
class TableView;
class TextField;
class TextView;
class View;
}  // namespace kit

namespace kit {
class ComboBox;
class ExpandableTableView;
class FoldingTableView;
}  // namespace kit

namespace kit {
class HeldDrag;
class PaymentCheckout;
}  // namespace kit

namespace kit::testing {

// What a test reads of the shared banner.
struct BannerState {
    bool visible = false;
    BannerKind kind = BannerKind::Text;
    std::string text;
    std::optional<std::string> image;
};

// What a test reads of the front-most HUD.
struct HUDState {
    bool shown = false;
    std::string label;
    ProgressHUDMode mode = ProgressHUDMode::Indeterminate;
    double progress = 0;
    // Whether it keeps touches from what lies beneath it.
    bool blocking = false;
    std::shared_ptr<ProgressHUD> hud;
};

// Drives the user interface as a finger and a keyboard would: finds views,
// taps, types, scrolls, answers alerts, and reads what shows.
//
// It works within a root view, or, without one, within the key window (which
// holds the views of presented controllers too).
//
// A touch goes where a finger would put it: at the view's visible centre, the
// centre of the part of its frame that lies inside the bounds of every
// ancestor (hit-testing never reaches a subview outside its superview, whether
// or not the superview clips) and, over a window, above the on-screen keyboard
// while it shows (Keyboard::shownFrame). The views are laid out first, as
// before any touch. The window's hit test at that point must find the view or
// something inside it (a label stands for the control or view a touch on it
// lands on); whatever else it finds covers the view. A view that lies inside
// a scroll view but out of sight is first reached as a person reaches it: the
// nearest enclosing scroll views are dragged, each within its content range,
// just far enough for the view to show clear of the keyboard and of the bars
// laid over them, or, when something still lies over it there, on until it
// shows at their top.
//
// A touch is refused (false) when a user could not make it, and
// lastRefusal() says why: the view or an ancestor is hidden ("hidden",
// "inside a hidden UIView"), transparent or disabled, it lies inside a view
// that takes no touches, no part of it lies inside an ancestor ("outside its
// parent UIView"), scrolling cannot bring it into sight ("below the fold of
// UITableView"), it lies under the keyboard ("covered by the keyboard"), or
// something that takes touches lies over it ("covered by a ProgressHUD": a
// blocking HUD, a screen being presented over it, an alert or action sheet up
// over the screen).
//
// Typing goes only to the first responder a tap made: a text input that is
// not the first responder is tapped first (refused like any tap), and typing
// is refused when the tap gave it no keyboard. The keyboard has keys of its
// kind only (keyboard_keys.h): type() refuses text with a character the
// input's keyboard has no key for, while paste() takes anything. Typing, a
// paste or a delete that changes nothing (the input's filter took none of it,
// the keyboard went away first) answers false too (kUnchanged). An alert's
// fields are the ones its style shows, and only the front-most alert's.
//
// Every refusal also goes to the RefusalLog, which a TestCase prints when its
// test fails.
class Driver {
  public:
    Driver() = default;
    explicit Driver(std::shared_ptr<View> root) : root_(std::move(root)) {}

    // The view searched: the given root, else the key window (null when none).
    std::shared_ptr<View> root() const;

    // ---- Finding. Depth first, a view before its subviews, in subview order.
    // The single-result finders prefer a view that shows (visible in its tree)
    // over one that does not, and answer null when nothing matches.
    std::vector<std::shared_ptr<View>> findAll(const std::function<bool(const View&)>& predicate) const;
    std::shared_ptr<View> find(const std::function<bool(const View&)>& predicate) const;
    template <class T>
    std::vector<std::shared_ptr<T>> findAll() const {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& view :
             findAll([](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; })) {
            result.push_back(std::dynamic_pointer_cast<T>(view));
        }
        return result;
    }
    template <class T>
    std::shared_ptr<T> find() const {
        return std::dynamic_pointer_cast<T>(
            find([](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
    }

    // By what the view shows: a label's text, a button's current title, a text
    // field's text or placeholder. A label inside a control (a button's title)
    // stands for the control.
    std::vector<std::shared_ptr<View>> findAllByText(std::string_view text) const;
    std::shared_ptr<View> findByText(std::string_view text) const;
    std::shared_ptr<View> findByTag(int tag) const;
    // By platform class name ("UILabel", "UITableView", "ProgressHUD").
    std::vector<std::shared_ptr<View>> findAllByClass(std::string_view className) const;
    std::shared_ptr<View> findByClass(std::string_view className) const;
    // By image name: an image view's current image, a button's current image
    // or background image.
    std::shared_ptr<View> findByImage(std::string_view imageName) const;
    // The button whose current title is `title`.
    std::shared_ptr<Button> findButton(std::string_view title) const;

    // The text a view shows, as findByText matches it ("" when none).
    static std::string textOf(const View& view);

    // ---- Refusals.
    // Why the last action answered false ("" when it did not): the touch a
    // user could not make, or what it reached that took nothing.
    const std::string& lastRefusal() const { return lastRefusal_; }
    // Why typing, a paste or a delete that reached the input answered false.
    static constexpr const char* kUnchanged = "the text did not change";

    // ---- Tapping.
    // Whether a user could touch the view now, as it lies (no scrolling); the
    // reason when not.
    [[nodiscard]] bool canTouch(const View& view, std::string* reason = nullptr) const;
    // Whether a finger could touch the view, the scroll views around it
    // dragged to bring it into sight first as a tap does (the content stays
    // where the drag left it); lastRefusal() says why not.
    [[nodiscard]] bool canReach(const std::shared_ptr<View>& view);
    // A tap on the view's visible centre, scrolled into sight first: a control
    // gets touch-down and touch-up-inside; otherwise the tap recognisers of the
    // deepest view up the chain that has one fire, and, unless one of them
    // cancels touches in its view, a tap inside a table cell selects the row.
    // Answers whether the tap reached something that handles it; a refused tap
    // answers false.
    [[nodiscard]] bool tap(const std::shared_ptr<View>& view);
    [[nodiscard]] bool tapText(std::string_view text) { return tap(findByText(text)); }
    // A tap on the view's free space, where a finger meets only its
    // background: the view itself, or a bare view or control inside it (the
    // control a form lays behind its fields so that a touch beside them ends
    // the typing). The spot is the first such on a grid over the view's
    // visible part, read row by row, where what the finger meets takes the
    // tap. Refused like a tap (what lies over its centre aside), and when no
    // free spot takes it.
    [[nodiscard]] bool tapFreeSpace(const std::shared_ptr<View>& view);
    [[nodiscard]] bool tapButton(std::string_view title);
    // The row as a user's tap, the table dragged to bring it into sight first:
    // the table reports the deselection of the row selected before, then the
    // selection.
    [[nodiscard]] bool tapRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
    [[nodiscard]] bool tapRow(const std::shared_ptr<TableView>& table, int row, int section = 0) {
        return tapRow(table, IndexPath{section, row});
    }

    // ---- Typing. A field that is not the first responder is tapped first
    // (refused like a tap, and when the tap gives it no keyboard).
    // One character at a time, each offered to the delegate's filter; refused,
    // typing nothing, when a character has no key on the field's keyboard.
    [[nodiscard]] bool type(const std::shared_ptr<TextField>& field, const std::string& text);
    // The whole text as one change (a paste), whatever its characters.
    [[nodiscard]] bool paste(const std::shared_ptr<TextField>& field, const std::string& text);
    [[nodiscard]] bool deleteBackward(const std::shared_ptr<TextField>& field);
    // The return key of the keyboard the first responder has.
    [[nodiscard]] bool pressReturn(const std::shared_ptr<TextField>& field);
    // Typing into a search bar goes through a tap on its inner field and the
    // bar's delegate; search presses the keyboard's Search key.
    [[nodiscard]] bool type(const std::shared_ptr<SearchBar>& searchBar, const std::string& text);
    [[nodiscard]] bool search(const std::shared_ptr<SearchBar>& searchBar);

    // ---- Scrolling.
    // Moves the content from code (scrollViewDidScroll when it changed).
    void scroll(const std::shared_ptr<ScrollView>& scrollView, const Point& offset);
    // A user drag (see ScrollView::drag); refused while it cannot be touched.
    // The finger goes down on the scroll view's visible centre.
    [[nodiscard]] bool drag(const std::shared_ptr<ScrollView>& scrollView, const Point& offsetDelta,
                            const Point& velocity = {});
    // A pull from wherever the content is down past its top onto the refresh
    // header, and release (TouchScreen::dragScrollView): the header starts
    // refreshing and runs its action. False without a header or when it refuses.
    [[nodiscard]] bool pullToRefresh(const std::shared_ptr<ScrollView>& scrollView);
    // A pull past the end of the content onto the load-more footer.
    [[nodiscard]] bool loadMore(const std::shared_ptr<ScrollView>& scrollView);

    // ---- Alerts and action sheets (oldest first).
    std::vector<std::shared_ptr<AlertView>> alerts() const;
    std::shared_ptr<AlertView> topAlert() const;
    // A tap on a button of the newest alert; false without one or out of range.
    [[nodiscard]] bool tapAlertButton(int index);
    [[nodiscard]] bool tapAlertButton(std::string_view title);
    // Typing into field `index` of the newest alert (0 the plain, secure or
    // login field, 1 the password field), tapped first as any field: refused
    // without an alert or when its style shows no such field.
    [[nodiscard]] bool typeInAlertField(int index, const std::string& text);
    std::vector<std::shared_ptr<ActionSheet>> actionSheets() const;
    [[nodiscard]] bool tapActionSheetButton(int index);
    [[nodiscard]] bool tapActionSheetButton(std::string_view title);

    // ---- Reading.
    BannerState banner() const;
    // The front-most shown HUD under the root; shown == false when none.
    HUDState hud() const;
    // The key window's controllers (see dumpControllerTree); null without one.
    Json controllerTree() const;
    // The root's view tree (View::dump()); null without a root.
    Json dumpViews() const;

    // ---- Time: runs everything that falls due, in time order.
    void advance(double seconds) const;
    int drain() const;

    // ---- Pickers and text views. Refused (false) like a tap when the view
    // cannot be touched or takes no touches itself.
    // A user's pick of a row: selected and reported to the picker's delegate.
    // False when the row or component is out of range.
    [[nodiscard]] bool pickRow(const std::shared_ptr<PickerView>& picker, int row, int component = 0);
    // A user's turn of a date picker's wheels to `date` (seconds since 1970):
    // kept within its bounds and reported by ValueChanged; answers whether
    // the date changed.
    [[nodiscard]] bool pickDate(const std::shared_ptr<DatePicker>& picker, double date);
    // Typing into a text view, as into a text field: tapped first unless it is
    // the first responder; refused when the tap gives it no keyboard (a
    // non-editable one never takes it).
    [[nodiscard]] bool type(const std::shared_ptr<TextView>& textView, const std::string& text);
    [[nodiscard]] bool paste(const std::shared_ptr<TextView>& textView, const std::string& text);
    [[nodiscard]] bool deleteBackward(const std::shared_ptr<TextView>& textView);
    // The return key of the text view's keyboard: a line break, offered to it
    // as a typed one (its delegate may end the editing on it instead).
    // Refused unless it is the first responder, and when the key neither put
    // a line break in nor took the keyboard away.
    [[nodiscard]] bool pressReturn(const std::shared_ptr<TextView>& textView);

    // ---- Sliders, check boxes and long presses
    // A user's drag of the slider's thumb to `value`, through `steps` evenly
    // spaced moves (so a continuous slider reports the values on the way).
    // Refused like a tap.
    [[nodiscard]] bool slide(const std::shared_ptr<Slider>& slider, double value, int steps = 4);
    // A user's tap on the box: it toggles and reports. Refused like a tap.
    [[nodiscard]] bool tick(const std::shared_ptr<CheckBox>& checkBox);
    // Press and hold: the finger goes down on the view's centre (refused like
    // a tap). The long-press recognisers of the deepest view up the chain that
    // has one start timing on the clock (advance() to reach their minimum), and
    // a control under the finger gets its touch-down. Answers whether anything
    // took the press. movePress moves the finger by `translation` from where
    // it went down. releasePress lifts it: recognisers held long enough end,
    // the others fail; the control's touch is cancelled when a recogniser that
    // cancels touches had begun, and is a touch-up-inside otherwise.
    [[nodiscard]] bool pressAndHold(const std::shared_ptr<View>& view);
    [[nodiscard]] bool movePress(const Point& translation);
    [[nodiscard]] bool releasePress();

    // ---- Carousels
    // A user drag of the carousel's items (see Carousel::drag); refused while
    // it cannot be touched, scrolling is off or it has no items.
    [[nodiscard]] bool dragCarousel(const std::shared_ptr<Carousel>& carousel, double offsetDelta,
                                    double velocity = 0);
    // A swipe to the next or the previous item: a drag of half an item
    // released with a flick of one item per second that way.
    [[nodiscard]] bool swipeCarouselToNext(const std::shared_ptr<Carousel>& carousel);
    [[nodiscard]] bool swipeCarouselToPrevious(const std::shared_ptr<Carousel>& carousel);

    // ---- Table editing. A tap on a row while the table is editing goes
    // through tapRow (it toggles the row when several can be chosen).
    // A finger dragged across the row (scrolled into view first) by
    // `translation` from the middle of the part that shows, lifted at
    // `velocity`: dragFrom on its cell.
    [[nodiscard]] bool dragRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath,
                               const Point& translation, const Point& velocity = {});
    // A person's swipe to delete: the row dragged a third of its width to the
    // left and lifted at rest. Answers whether it then shows its delete
    // confirmation button; false when the table offers none there.
    [[nodiscard]] bool swipeRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
    [[nodiscard]] bool swipeRow(const std::shared_ptr<TableView>& table, int row, int section = 0) {
        return swipeRow(table, IndexPath{section, row});
    }
    // A tap on the delete confirmation button the table shows; false when none shows.
    [[nodiscard]] bool confirmDelete(const std::shared_ptr<TableView>& table);

    // ---- Folding tables, expandable tables and combo boxes.
    // A fold opens from its screen's row selection: tapRow on the row. A touch
    // on the table outside the open fold closes it: on the part above the
    // fold's row, else on the part below the fold. False when no fold is open
    // or no such part can be touched.
    [[nodiscard]] bool tapOutsideFold(const std::shared_ptr<FoldingTableView>& table);
    // A tap on a row by its own index path (sub-rows not counted), scrolled
    // into view first: an expandable row opens or closes its sub-rows, another
    // row reports its selection.
    [[nodiscard]] bool tapExpandableRow(const std::shared_ptr<ExpandableTableView>& table,
                                        const IndexPath& indexPath);
    // A tap on sub-row `subRow` (from 1) of an open row.
    [[nodiscard]] bool tapSubRow(const std::shared_ptr<ExpandableTableView>& table,
                                 const IndexPath& indexPath, int subRow);
    // A tap on the box unless its list already shows; answers whether it shows.
    [[nodiscard]] bool openComboBox(const std::shared_ptr<ComboBox>& comboBox);
    // A tap on row `index` of the box's list; false when the list does not show.
    [[nodiscard]] bool pickComboRow(const std::shared_ptr<ComboBox>& comboBox, int index);

    // ---- Photo browser
    // A swipe to the next photo (forward) or to the one before: a drag of half
    // a page across the pager; refused like a drag, and while it is not shown.
    [[nodiscard]] bool swipePhoto(const std::shared_ptr<PhotoBrowser>& browser, bool forward);

    // ---- Drags
    // A finger put down on the view's visible centre (reached, and refused,
    // as a tap), moved by `translation` and lifted at `velocity` (points per
    // second), delivered as the touch screen delivers a user's drag
    // (TouchScreen::deliverDrag): to the deepest view there that follows it.
    // Refused too when nothing takes the drag.
    [[nodiscard]] bool dragFrom(const std::shared_ptr<View>& view, const Point& translation,
                                const Point& velocity = {});

    // ---- Drags held
    // A finger put down on the view's visible centre (reached, and refused,
    // as a tap) and moved by `translation` without lifting: what follows it
    // shows where it is (see HeldDrag: a list's content, and its refresh
    // header's words). moveHeldDrag moves it on, to `translation` from where
    // it went down; liftHeldDrag lifts it there at `velocity`, ending the drag
    // as dragFrom does. Answers whether something follows the finger (for
    // the lift: whether something took the drag); refused, and false,
    // without a finger held.
    [[nodiscard]] bool holdDrag(const std::shared_ptr<View>& view, const Point& translation);
    [[nodiscard]] bool moveHeldDrag(const Point& translation);
    [[nodiscard]] bool liftHeldDrag(const Point& velocity = {});

    // ---- Pans
    // A finger dragged across the view (refused like a tap): the pan
    // recognisers of the deepest view up the chain that has one that can fire
    // begin, follow the finger through `steps` even moves to `translation`, and
    // end with `velocity` (points per second). False when none fires.
    [[nodiscard]] bool pan(const std::shared_ptr<View>& view, const Point& translation,
                           const Point& velocity = {}, int steps = 1);

    // ---- Strokes
    // One finger drawn over the view: down at the first of `points` (in the
    // view's coordinates), through the others, lifted at the last, or taken
    // away by the system there with `cancelled`. The views are laid out
    // first, as before any touch. The raw touch reports go to the deepest view
    // under the first point, which must be the view or inside it. Refused
    // (false) when the view could not be touched (as a tap, and it must take
    // touches itself), the path is empty, or the first point is not on it.
    [[nodiscard]] bool stroke(const std::shared_ptr<View>& view, const std::vector<Point>& points,
                              bool cancelled = false);

    // ---- Payment checkout
    // A payer's tap on the checkout's button for `result` (see
    // PaymentCheckout::choices()); refused like a tap, and false when no
    // button reports that result.
    [[nodiscard]] bool chooseCheckoutResult(const std::shared_ptr<PaymentCheckout>& checkout,
                                            std::string_view result);

    // ---- Taps that tell where they landed (segment bar)
    // A tap on the middle of `view` delivered with its place, so that a
    // recogniser on an ancestor can tell what was hit (a scrolling bar of
    // names that finds the name under the tap). Refused like tap().
    [[nodiscard]] bool tapAtPlace(const std::shared_ptr<View>& view);

  private:
    // The press under way (pressAndHold until releasePress).
    struct Press {
        bool down = false;
        std::weak_ptr<View> view;
        std::weak_ptr<Control> control;
        std::vector<std::weak_ptr<LongPressGestureRecognizer>> recognizers;
    };
    Press press_;
    // The drag held (holdDrag until liftHeldDrag).
    std::shared_ptr<HeldDrag> held_;

    // Picking, sliding and drawing need a view a user could touch that takes
    // touches itself.
    bool canOperate(const std::shared_ptr<View>& view);
    // The refusals no scrolling mends: hidden, transparent or disabled up the
    // chain, deaf ancestors, an alert or action sheet over the view.
    bool standing(const View& view, std::string* reason) const;
    bool touchable(const View& view, std::string* reason) const;
    bool clearOfModals(const View& view, std::string* reason) const;
    // Where a finger touches the view as it lies (the top view's parent's
    // coordinates, as absolute frames), or why it cannot.
    bool aim(const View& view, Point& where, std::string* reason) const;
    // Scrolls the view into sight if it must, then aims: answers whether a
    // finger can touch it, `where` (null for a view inside an alert, which
    // lies over everything); a refusal is recorded.
    bool reach(const std::shared_ptr<View>& view, std::optional<Point>& where);
    // Drags the nearest enclosing scroll views to bring the view into sight.
    void bringIntoSight(const std::shared_ptr<View>& view, bool toStart);
    // Drags the scroll view (within its content range) until `rect`, in its
    // content coordinates, lies in the part a person sees (inside its
    // ancestors, clear of bars and the keyboard): just far enough, or,
    // `toStart`, until it starts where that part starts.
    void bringRectIntoSight(const std::shared_ptr<ScrollView>& scrollView, const Rect& rect, bool toStart);
    // The visible cell of the row, the table dragged to it first; null when
    // it cannot be brought into sight (the refusal is recorded).
    std::shared_ptr<View> revealRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
    // A finger put down on the view's visible centre, reached as a tap is
    // (`where`): the deepest view there that takes touches, or null with the
    // refusal recorded under `action`.
    std::shared_ptr<View> fingerDown(const std::shared_ptr<View>& view, std::string_view action,
                                     Point& where);
    // The tap itself, once reached: whether something took it.
    bool deliver(const std::shared_ptr<View>& view, const std::optional<Point>& where);
    // Taps the text input unless `responder` (the input, or the field inside
    // it) is the first responder; refused when the tap gives it no keyboard.
    bool takeKeyboard(const std::shared_ptr<View>& input, const View& responder);
    // Records why the action on `view` is refused and answers false.
    bool refuse(std::string_view action, const View* view, std::string reason);
    std::shared_ptr<View> preferVisible(const std::vector<std::shared_ptr<View>>& views) const;
    std::shared_ptr<View> root_;
    std::string lastRefusal_;
};

}  // namespace kit::testing

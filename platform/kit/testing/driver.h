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

// Drives the user interface as a user would: finds views, taps, types,
// scrolls, answers alerts, and reads what shows.
//
// It works within a root view, or, without one, within the key window (which
// holds the views of presented controllers too). A tap is refused (false) when
// a user could not make it: the view or an ancestor is hidden, transparent or
// takes no touches, the control is disabled, or something that takes touches
// lies over it (a blocking HUD, a screen being presented over it).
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

    // ---- Tapping.
    // Whether a user could touch the view now; the reason when not.
    bool canTouch(const View& view, std::string* reason = nullptr) const;
    // A tap on the view's centre: a control gets touch-down and touch-up-
    // inside; otherwise the tap recognisers of the deepest view up the chain
    // that has one fire, and, unless one of them cancels touches in its view,
    // a tap inside a table cell selects the row. Answers whether the tap
    // reached something that handles it; a refused tap answers false.
    bool tap(const std::shared_ptr<View>& view);
    bool tapText(std::string_view text) { return tap(findByText(text)); }
    bool tapButton(std::string_view title);
    // The row (scrolled into view first) as a user's tap: the table reports
    // the deselection of the row selected before, then the selection.
    bool tapRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
    bool tapRow(const std::shared_ptr<TableView>& table, int row, int section = 0) {
        return tapRow(table, IndexPath{section, row});
    }

    // ---- Typing. The field takes the focus first (refused like a tap).
    // One character at a time, each offered to the delegate's filter.
    bool type(const std::shared_ptr<TextField>& field, const std::string& text);
    // The whole text as one change (a paste).
    bool paste(const std::shared_ptr<TextField>& field, const std::string& text);
    bool deleteBackward(const std::shared_ptr<TextField>& field);
    bool pressReturn(const std::shared_ptr<TextField>& field);
    // Typing into a search bar goes through its inner field and the bar's
    // delegate; search presses the keyboard's Search key.
    bool type(const std::shared_ptr<SearchBar>& searchBar, const std::string& text);
    bool search(const std::shared_ptr<SearchBar>& searchBar);

    // ---- Scrolling.
    // Moves the content from code (scrollViewDidScroll when it changed).
    void scroll(const std::shared_ptr<ScrollView>& scrollView, const Point& offset);
    // A user drag (see ScrollView::drag); refused while it cannot be touched.
    bool drag(const std::shared_ptr<ScrollView>& scrollView, const Point& offsetDelta,
              const Point& velocity = {});
    // A pull from wherever the content is down past its top onto the refresh
    // header, and release (TouchScreen::dragScrollView): the header starts
    // refreshing and runs its action. False without a header or when it refuses.
    bool pullToRefresh(const std::shared_ptr<ScrollView>& scrollView);
    // A pull past the end of the content onto the load-more footer.
    bool loadMore(const std::shared_ptr<ScrollView>& scrollView);

    // ---- Alerts and action sheets (oldest first).
    std::vector<std::shared_ptr<AlertView>> alerts() const;
    std::shared_ptr<AlertView> topAlert() const;
    // A tap on a button of the newest alert; false without one or out of range.
    bool tapAlertButton(int index);
    bool tapAlertButton(std::string_view title);
    std::vector<std::shared_ptr<ActionSheet>> actionSheets() const;
    bool tapActionSheetButton(int index);
    bool tapActionSheetButton(std::string_view title);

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
    bool pickRow(const std::shared_ptr<PickerView>& picker, int row, int component = 0);
    // A user's turn of a date picker's wheels to `date` (seconds since 1970):
    // kept within its bounds and reported by ValueChanged; answers whether
    // the date changed.
    bool pickDate(const std::shared_ptr<DatePicker>& picker, double date);
    // Typing into a text view, as into a text field: the view takes the focus
    // first; a non-editable one refuses.
    bool type(const std::shared_ptr<TextView>& textView, const std::string& text);
    bool paste(const std::shared_ptr<TextView>& textView, const std::string& text);
    bool deleteBackward(const std::shared_ptr<TextView>& textView);

    // ---- Sliders, check boxes and long presses
    // A user's drag of the slider's thumb to `value`, through `steps` evenly
    // spaced moves (so a continuous slider reports the values on the way).
    // Refused like a tap.
    bool slide(const std::shared_ptr<Slider>& slider, double value, int steps = 4);
    // A user's tap on the box: it toggles and reports. Refused like a tap.
    bool tick(const std::shared_ptr<CheckBox>& checkBox);
    // Press and hold: the finger goes down on the view's centre (refused like
    // a tap). The long-press recognisers of the deepest view up the chain that
    // has one start timing on the clock (advance() to reach their minimum), and
    // a control under the finger gets its touch-down. Answers whether anything
    // took the press. movePress moves the finger by `translation` from where
    // it went down. releasePress lifts it: recognisers held long enough end,
    // the others fail; the control's touch is cancelled when a recogniser that
    // cancels touches had begun, and is a touch-up-inside otherwise.
    bool pressAndHold(const std::shared_ptr<View>& view);
    bool movePress(const Point& translation);
    bool releasePress();

    // ---- Carousels
    // A user drag of the carousel's items (see Carousel::drag); refused while
    // it cannot be touched, scrolling is off or it has no items.
    bool dragCarousel(const std::shared_ptr<Carousel>& carousel, double offsetDelta, double velocity = 0);
    // A swipe to the next or the previous item: a drag of half an item
    // released with a flick of one item per second that way.
    bool swipeCarouselToNext(const std::shared_ptr<Carousel>& carousel);
    bool swipeCarouselToPrevious(const std::shared_ptr<Carousel>& carousel);

    // ---- Table editing. A tap on a row while the table is editing goes
    // through tapRow (it toggles the row when several can be chosen).
    // A swipe across the row (scrolled into view first) that uncovers its
    // delete confirmation button; false when the table offers none there.
    bool swipeRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
    bool swipeRow(const std::shared_ptr<TableView>& table, int row, int section = 0) {
        return swipeRow(table, IndexPath{section, row});
    }
    // A tap on the delete confirmation button the table shows; false when none shows.
    bool confirmDelete(const std::shared_ptr<TableView>& table);

    // ---- Folding tables, expandable tables and combo boxes.
    // A fold opens from its screen's row selection: tapRow on the row. A touch
    // on the table outside the open fold closes it: on the part above the
    // fold's row, else on the part below the fold. False when no fold is open
    // or no such part can be touched.
    bool tapOutsideFold(const std::shared_ptr<FoldingTableView>& table);
    // A tap on a row by its own index path (sub-rows not counted), scrolled
    // into view first: an expandable row opens or closes its sub-rows, another
    // row reports its selection.
    bool tapExpandableRow(const std::shared_ptr<ExpandableTableView>& table, const IndexPath& indexPath);
    // A tap on sub-row `subRow` (from 1) of an open row.
    bool tapSubRow(const std::shared_ptr<ExpandableTableView>& table, const IndexPath& indexPath, int subRow);
    // A tap on the box unless its list already shows; answers whether it shows.
    bool openComboBox(const std::shared_ptr<ComboBox>& comboBox);
    // A tap on row `index` of the box's list; false when the list does not show.
    bool pickComboRow(const std::shared_ptr<ComboBox>& comboBox, int index);

    // ---- Photo browser
    // A swipe to the next photo (forward) or to the one before: a drag of half
    // a page across the pager; refused like a drag, and while it is not shown.
    bool swipePhoto(const std::shared_ptr<PhotoBrowser>& browser, bool forward);

    // ---- Pans
    // A finger dragged across the view (refused like a tap): the pan
    // recognisers of the deepest view up the chain that has one that can fire
    // begin, follow the finger through `steps` even moves to `translation`, and
    // end with `velocity` (points per second). False when none fires.
    bool pan(const std::shared_ptr<View>& view, const Point& translation, const Point& velocity = {},
             int steps = 1);

    // ---- Strokes
    // One finger drawn over the view: down at the first of `points` (in the
    // view's coordinates), through the others, lifted at the last, or taken
    // away by the system there with `cancelled`. The views are laid out
    // first, as before any touch. The raw touch reports go to the deepest view
    // under the first point, which must be the view or inside it. Refused
    // (false) when the view could not be touched (as a tap, and it must take
    // touches itself), the path is empty, or the first point is not on it.
    bool stroke(const std::shared_ptr<View>& view, const std::vector<Point>& points, bool cancelled = false);

    // ---- Payment checkout
    // A payer's tap on the checkout's button for `result` (see
    // PaymentCheckout::choices()); refused like a tap, and false when no
    // button reports that result.
    bool chooseCheckoutResult(const std::shared_ptr<PaymentCheckout>& checkout, std::string_view result);

    // ---- Taps that tell where they landed (segment bar)
    // A tap on the middle of `view` delivered with its place, so that a
    // recogniser on an ancestor can tell what was hit (a scrolling bar of
    // names that finds the name under the tap). Refused like tap().
    bool tapAtPlace(const std::shared_ptr<View>& view);

  private:
    // The press under way (pressAndHold until releasePress).
    struct Press {
        bool down = false;
        std::weak_ptr<View> view;
        std::weak_ptr<Control> control;
        std::vector<std::weak_ptr<LongPressGestureRecognizer>> recognizers;
    };
    Press press_;

    // Typing, picking and sliding need a view a user could touch that takes
    // touches itself (canTouch looks at its ancestors and what covers it).
    bool canOperate(const View* view) const;
    bool touchable(const View& view, std::string* reason) const;
    bool covered(const View& view, std::string* reason) const;
    std::shared_ptr<View> preferVisible(const std::vector<std::shared_ptr<View>>& views) const;
    std::shared_ptr<View> root_;
};

}  // namespace kit::testing

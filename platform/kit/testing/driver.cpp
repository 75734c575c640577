#include "kit/testing/driver.h"

#include <algorithm>
#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/testing/view_dump.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/date_picker.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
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
#include "kit/widgets/check_box.h"
#include "kit/widgets/carousel.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/payment_checkout.h"
#include "kit/widgets/photo_browser.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/touch_screen.h"

namespace kit::testing {

namespace {

void collect(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& predicate,
             std::vector<std::shared_ptr<View>>& out) {
    if (predicate(*view)) out.push_back(view);
    for (const auto& child : view->subviews()) collect(child, predicate, out);
}

const View* topOf(const View& view) {
    const View* top = &view;
    while (auto parent = top->superview()) top = parent.get();
    return top;
}

// Where the view lies in the coordinates shared by its whole tree.
Rect absoluteFrame(const View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

bool contains(const Rect& rect, const Point& point) {
    return !rect.isEmpty() && rect.contains(point);
}

std::shared_ptr<View> landingView(const std::shared_ptr<View>& view) {
    return TouchScreen::landingView(view);
}

std::shared_ptr<Control> controlOwning(const std::shared_ptr<View>& view) {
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
    if (root_) return root_;
    return Application::shared().keyWindow();
}

// ---- Finding

std::vector<std::shared_ptr<View>> Driver::findAll(const std::function<bool(const View&)>& predicate) const {
    std::vector<std::shared_ptr<View>> out;
    if (auto top = root()) collect(top, predicate, out);
    return out;
}

std::shared_ptr<View> Driver::preferVisible(const std::vector<std::shared_ptr<View>>& views) const {
    for (const auto& view : views) {
        if (view->isVisibleInTree()) return view;
    }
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
        if (std::find(result.begin(), result.end(), view) == result.end()) result.push_back(std::move(view));
    };
    for (const auto& view : findAll([&](const View& v) {
             if (textOf(v) == text) return true;
             const auto* field = dynamic_cast<const TextField*>(&v);
             return field != nullptr && field->text().empty() && field->placeholder == text;
         })) {
        if (dynamic_cast<const Label*>(view.get()) != nullptr) {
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
    return findAll([className](const View& v) { return v.className() == className; });
}

std::shared_ptr<View> Driver::findByClass(std::string_view className) const {
    return preferVisible(findAllByClass(className));
}

std::shared_ptr<View> Driver::findByImage(std::string_view imageName) const {
    std::vector<std::shared_ptr<View>> result;
    for (const auto& view : findAll([&](const View& v) {
             if (const auto* imageView = dynamic_cast<const ImageView*>(&v)) {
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
        if (std::find(result.begin(), result.end(), chosen) == result.end()) result.push_back(chosen);
    }
    return preferVisible(result);
}

std::shared_ptr<Button> Driver::findButton(std::string_view title) const {
    return std::dynamic_pointer_cast<Button>(find([title](const View& v) {
        const auto* button = dynamic_cast<const Button*>(&v);
        return button != nullptr && button->currentTitle() == title;
    }));
}

// ---- Touch rules

bool Driver::touchable(const View& view, std::string* reason) const {
    for (const View* current = &view; current != nullptr; current = current->superview().get()) {
        const bool self = current == &view;
        if (current->hidden) {
            if (reason) *reason = self ? "hidden" : "inside a hidden " + current->className();
            return false;
        }
        if (current->alpha <= 0.01) {
            if (reason) *reason = self ? "transparent" : "inside a transparent " + current->className();
            return false;
        }
        if (const auto* control = dynamic_cast<const Control*>(current); control && !control->isEnabled()) {
            if (reason) *reason = self ? "disabled" : "inside a disabled " + current->className();
            return false;
        }
    }
    return true;
}

// Something in front of the view, taking touches, over the view's centre.
bool Driver::covered(const View& view, std::string* reason) const {
    const View* top = topOf(view);
    const Rect frame = absoluteFrame(view);
    const Point centre{frame.midX(), frame.midY()};
    bool passed = false;
    const View* blocker = nullptr;
    std::function<void(const View&)> visit = [&](const View& current) {
        if (blocker != nullptr) return;
        if (&current == &view) {
            passed = true;
            return;  // the view's own subviews are part of it
        }
        // A subtree that takes no touches lets them through to what lies beneath.
        if (current.hidden || current.alpha <= 0.01 || !current.userInteractionEnabled) return;
        // As in hit-testing, a touch outside a view reaches none of its subviews,
        // even those that stick out of it (a pull-to-refresh strip above a list).
        const bool holdsCentre = contains(absoluteFrame(current), centre);
        if (!holdsCentre && !view.isDescendantOf(&current)) return;
        if (passed && !view.isDescendantOf(&current) && holdsCentre) {
            blocker = &current;
            return;
        }
        for (const auto& child : current.subviews()) visit(*child);
    };
    visit(*top);
    if (blocker != nullptr && reason != nullptr) *reason = "covered by a " + blocker->className();
    return blocker != nullptr;
}

bool Driver::canTouch(const View& view, std::string* reason) const {
    if (!touchable(view, reason)) return false;
    auto shared =
        std::const_pointer_cast<View>(std::static_pointer_cast<const View>(view.weak_from_this().lock()));
    if (shared && !landingView(shared)) {
        if (reason) *reason = "inside a view that takes no touches";
        return false;
    }
    return !covered(view, reason);
}

bool Driver::canOperate(const View* view) const {
    return view != nullptr && canTouch(*view) && view->userInteractionEnabled;
}

bool Driver::tap(const std::shared_ptr<View>& view) {
    if (!view || !canTouch(*view)) return false;
    auto landing = landingView(view);
    if (!landing) return false;
    auto keep = root();
    return TouchScreen::deliverTap(landing);
}

bool Driver::tapButton(std::string_view title) {
    return tap(findButton(title));
}

bool Driver::tapRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    if (!table || !touchable(*table, nullptr)) return false;
    if (indexPath.section < 0 || indexPath.section >= table->numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= table->numberOfRowsInSection(indexPath.section)) {
        return false;
    }
    if (!table->cellForRowAtIndexPath(indexPath)) {
        table->scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
    }
    auto cell = table->cellForRowAtIndexPath(indexPath);
    if (!cell) return false;
    return tap(cell);
}

// ---- Typing

bool Driver::type(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (!canOperate(field.get())) return false;
    return field->typeText(text);
}

bool Driver::paste(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (!canOperate(field.get())) return false;
    return field->insertText(text);
}

bool Driver::deleteBackward(const std::shared_ptr<TextField>& field) {
    if (!canOperate(field.get())) return false;
    return field->deleteBackward();
}

bool Driver::pressReturn(const std::shared_ptr<TextField>& field) {
    if (!field || !field->isFirstResponder()) return false;
    return field->pressReturn();
}

bool Driver::type(const std::shared_ptr<SearchBar>& searchBar, const std::string& text) {
    if (!canOperate(searchBar.get())) return false;
    return searchBar->typeText(text);
}

bool Driver::search(const std::shared_ptr<SearchBar>& searchBar) {
    if (!searchBar || !searchBar->isEditing()) return false;
    return searchBar->pressSearch();
}

// ---- Scrolling

void Driver::scroll(const std::shared_ptr<ScrollView>& scrollView, const Point& offset) {
    if (scrollView) scrollView->setContentOffset(offset);
}

bool Driver::drag(const std::shared_ptr<ScrollView>& scrollView, const Point& offsetDelta,
                  const Point& velocity) {
    if (!scrollView || !canTouch(*scrollView) || !scrollView->scrollEnabled) return false;
    scrollView->drag(offsetDelta, velocity);
    return true;
}

bool Driver::pullToRefresh(const std::shared_ptr<ScrollView>& scrollView) {
    if (!scrollView) return false;
    if (!RefreshHeader::of(*scrollView) || !canTouch(*scrollView)) return false;
    // From wherever the content is, down past its top.
    const double toTop = scrollView->contentOffset().y - scrollView->minimumContentOffset().y;
    return TouchScreen::dragScrollView(*scrollView, {0, -(std::max(0.0, toTop) + RefreshControl::kHeight + 20)});
}

bool Driver::loadMore(const std::shared_ptr<ScrollView>& scrollView) {
    if (!scrollView) return false;
    auto footer = LoadMoreFooter::of(*scrollView);
    if (!footer || !canTouch(*scrollView)) return false;
    footer->placeInScrollView();
    const double toEnd = scrollView->maximumContentOffset().y - scrollView->contentOffset().y;
    return TouchScreen::dragScrollView(*scrollView, {0, std::max(0.0, toEnd) + RefreshControl::kHeight + 20});
}

// ---- Alerts

std::vector<std::shared_ptr<AlertView>> Driver::alerts() const {
    return AlertView::visibleAlerts();
}

std::shared_ptr<AlertView> Driver::topAlert() const {
    return AlertView::topAlert();
}

bool Driver::tapAlertButton(int index) {
    auto alert = AlertView::topAlert();
    if (!alert || index < 0 || index >= alert->numberOfButtons()) return false;
    alert->tapButtonAtIndex(index);
    return true;
}

bool Driver::tapAlertButton(std::string_view title) {
    auto alert = AlertView::topAlert();
    return alert && tapAlertButton(alert->indexOfButton(std::string(title)));
}

std::vector<std::shared_ptr<ActionSheet>> Driver::actionSheets() const {
    return ActionSheet::visibleSheets();
}

bool Driver::tapActionSheetButton(int index) {
    auto sheet = ActionSheet::topSheet();
    if (!sheet || index < 0 || index >= sheet->numberOfButtons()) return false;
    sheet->tapButtonAtIndex(index);
    return true;
}

bool Driver::tapActionSheetButton(std::string_view title) {
    auto sheet = ActionSheet::topSheet();
    return sheet && tapActionSheetButton(sheet->indexOfButton(std::string(title)));
}

// ---- Reading

BannerState Driver::banner() const {
    const auto shared = Banner::shared();
    BannerState state;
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
    if (!canOperate(picker.get())) return false;
    return picker->pickRow(row, component);
}

bool Driver::pickDate(const std::shared_ptr<DatePicker>& picker, double date) {
    if (!canOperate(picker.get())) return false;
    return picker->pickDate(date);
}

bool Driver::type(const std::shared_ptr<TextView>& textView, const std::string& text) {
    if (!canOperate(textView.get())) return false;
    return textView->typeText(text);
}

bool Driver::paste(const std::shared_ptr<TextView>& textView, const std::string& text) {
    if (!canOperate(textView.get())) return false;
    return textView->insertText(text);
}

bool Driver::deleteBackward(const std::shared_ptr<TextView>& textView) {
    if (!canOperate(textView.get())) return false;
    return textView->deleteBackward();
}

// ---- Sliders, check boxes and long presses

bool Driver::slide(const std::shared_ptr<Slider>& slider, double value, int steps) {
    if (!canOperate(slider.get())) return false;
    auto keep = root();
    const double start = slider->value();
    steps = std::max(steps, 1);
    slider->beginDrag();
    for (int i = 1; i <= steps; ++i) slider->dragTo(start + (value - start) * i / steps);
    slider->endDrag();
    return true;
}

bool Driver::tick(const std::shared_ptr<CheckBox>& checkBox) {
    if (!canOperate(checkBox.get())) return false;
    auto keep = root();
    checkBox->tap();
    return true;
}

bool Driver::pressAndHold(const std::shared_ptr<View>& view) {
    if (press_.down || !view || !canTouch(*view)) return false;
    auto landing = landingView(view);
    if (!landing) return false;
    Press press;
    press.view = view;
    const Point centre{view->bounds().midX(), view->bounds().midY()};
    for (auto current = landing; current && press.recognizers.empty(); current = current->superview()) {
        for (const auto& recognizer : std::vector(current->gestureRecognizers())) {
            auto longPress = std::dynamic_pointer_cast<LongPressGestureRecognizer>(recognizer);
            if (longPress && longPress->press(view->convertPoint(centre, current.get()))) {
                press.recognizers.push_back(longPress);
            }
        }
    }
    if (auto control = std::dynamic_pointer_cast<Control>(landing)) {
        control->touchDown();
        press.control = control;
    }
    press.down = !press.recognizers.empty() || !press.control.expired();
    if (press.down) press_ = std::move(press);
    return press.down;
}

bool Driver::movePress(const Point& translation) {
    auto view = press_.view.lock();
    if (!press_.down || !view) return false;
    const Point moved{view->bounds().midX() + translation.x, view->bounds().midY() + translation.y};
    for (const auto& weak : std::vector(press_.recognizers)) {
        auto recognizer = weak.lock();
        auto target = recognizer ? recognizer->view() : nullptr;
        if (target) recognizer->moveTo(view->convertPoint(moved, target.get()));
    }
    return true;
}

bool Driver::releasePress() {
    if (!press_.down) return false;
    const Press press = std::exchange(press_, Press{});
    auto keep = root();
    std::vector<std::shared_ptr<LongPressGestureRecognizer>> recognizers;
    bool cancelsTouch = false;
    for (const auto& weak : press.recognizers) {
        auto recognizer = weak.lock();
        if (!recognizer) continue;
        const auto state = recognizer->state();
        const bool recognised =
            state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed;
        cancelsTouch = cancelsTouch || (recognised && recognizer->cancelsTouchesInView);
        recognizers.push_back(std::move(recognizer));
    }
    // A recogniser that took the touch cancelled the control's touch when it
    // began; one that failed hands the lifted touch on to the control.
    auto control = press.control.lock();
    if (control && cancelsTouch) control->touchCancel();
    for (const auto& recognizer : recognizers) recognizer->release();
    if (control && !cancelsTouch) control->touchUp(true);
    return true;
}

// ---- Carousels

bool Driver::dragCarousel(const std::shared_ptr<Carousel>& carousel, double offsetDelta, double velocity) {
    if (!carousel || !canTouch(*carousel) || !carousel->scrollEnabled || carousel->numberOfItems() == 0) {
        return false;
    }
    carousel->drag(offsetDelta, velocity);
    return true;
}

bool Driver::swipeCarouselToNext(const std::shared_ptr<Carousel>& carousel) {
    if (!carousel) return false;
    const double width = carousel->itemWidth();
    return dragCarousel(carousel, width / 2, width);
}

bool Driver::swipeCarouselToPrevious(const std::shared_ptr<Carousel>& carousel) {
    if (!carousel) return false;
    const double width = carousel->itemWidth();
    return dragCarousel(carousel, -width / 2, -width);
}

// ---- Table editing

bool Driver::swipeRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    if (!table || !touchable(*table, nullptr)) return false;
    if (indexPath.section < 0 || indexPath.section >= table->numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= table->numberOfRowsInSection(indexPath.section)) {
        return false;
    }
    if (!table->cellForRowAtIndexPath(indexPath)) {
        table->scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
    }
    auto cell = table->cellForRowAtIndexPath(indexPath);
    if (!cell || !canTouch(*cell)) return false;
    auto keep = root();
    return table->swipeRowAtIndexPath(indexPath);
}

bool Driver::confirmDelete(const std::shared_ptr<TableView>& table) {
    if (!table) return false;
    auto button = table->deleteConfirmationButton();
    return button && tap(button);
}

// ---- Folding tables, expandable tables and combo boxes

bool Driver::tapOutsideFold(const std::shared_ptr<FoldingTableView>& table) {
    if (!table) return false;
    for (const auto& cover : table->foldCovers()) {
        if (tap(cover)) return true;
    }
    return false;
}

bool Driver::tapExpandableRow(const std::shared_ptr<ExpandableTableView>& table, const IndexPath& indexPath) {
    if (!table) return false;
    const auto shown = table->tableIndexPath(indexPath);
    return shown && tapRow(table, *shown);
}

bool Driver::tapSubRow(const std::shared_ptr<ExpandableTableView>& table, const IndexPath& indexPath,
                       int subRow) {
    if (!table || subRow < 1) return false;
    const auto shown = table->tableIndexPath(indexPath, subRow);
    return shown && tapRow(table, *shown);
}

bool Driver::openComboBox(const std::shared_ptr<ComboBox>& comboBox) {
    if (!comboBox) return false;
    if (!comboBox->isListShown()) tap(comboBox);
    return comboBox->isListShown();
}

bool Driver::pickComboRow(const std::shared_ptr<ComboBox>& comboBox, int index) {
    if (!comboBox || !comboBox->isListShown()) return false;
    return tapRow(comboBox->listView(), index);
}

// ---- Photo browser

bool Driver::swipePhoto(const std::shared_ptr<PhotoBrowser>& browser, bool forward) {
    if (!browser || !browser->isShown()) return false;
    const double direction = forward ? 1 : -1;
    const double page = browser->pager()->bounds().width();
    return drag(browser->pager(), {direction * page / 2, 0}, {direction, 0});
}

// ---- Pans

bool Driver::pan(const std::shared_ptr<View>& view, const Point& translation, const Point& velocity, int steps) {
    if (!view || !canTouch(*view)) return false;
    auto landing = landingView(view);
    if (!landing) return false;
    auto keep = root();
    for (auto current = landing; current; current = current->superview()) {
        std::vector<std::shared_ptr<PanGestureRecognizer>> pans;
        for (const auto& recognizer : current->gestureRecognizers()) {
            auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer);
            if (pan && pan->canFire()) pans.push_back(pan);
        }
        if (pans.empty()) continue;
        for (const auto& pan : pans) pan->pan(translation, steps, velocity);
        return true;
    }
    return false;
}

// ---- Strokes

bool Driver::stroke(const std::shared_ptr<View>& view, const std::vector<Point>& points, bool cancelled) {
    if (!view || points.empty() || !canOperate(view.get())) return false;
    std::shared_ptr<View> top = view;
    while (auto above = top->superview()) top = above;
    top->layoutIfNeeded();
    std::vector<Point> windowPoints;
    for (const auto& point : points) windowPoints.push_back(view->convertPoint(point, nullptr));
    auto hit = top->hitTest(Touch{windowPoints.front()}.locationInView(*top));
    if (!hit || (hit != view && !hit->isDescendantOf(view.get()))) return false;
    TouchScreen::track(hit, windowPoints, cancelled);
    return true;
}

// ---- Payment checkout

bool Driver::chooseCheckoutResult(const std::shared_ptr<PaymentCheckout>& checkout, std::string_view result) {
    if (!checkout) return false;
    auto button = checkout->buttonFor(std::string(result));
    return button && tap(button);
}

// ---- Taps that tell where they landed (segment bar)

bool Driver::tapAtPlace(const std::shared_ptr<View>& view) {
    if (!view || !canTouch(*view)) return false;
    Window* window = view->window();
    if (window == nullptr) return false;
    const Rect area = view->bounds();
    const Point middle = view->convertPoint({area.midX(), area.midY()}, window);
    auto keep = root();
    return TouchScreen::tap(*window, middle);
}

}  // namespace kit::testing

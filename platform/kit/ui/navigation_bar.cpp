/*
 * Builds a bar's views from its stack of navigation items and places them: the last item is the
 * one shown, the one before it names the back button. A change to the items, to the title
 * attributes or to an item itself leads to reloadItems, which takes the old views off, makes new
 * ones and lays them out at once. Presses travel the other way, from a button's action to the
 * bar's back handler or to the bar item. Handlers hold the bar and its items weakly, so neither is
 * kept alive by its own views.
 */
#include "kit/ui/navigation_bar.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/text_metrics.h"

namespace kit {

namespace {
// The gap left after each button, and so also the least gap between the buttons and the title.
constexpr double kItemSpacing = 8;

Font titleFont(const TextAttributes& attributes) {
    return attributes.font.value_or(Font::boldSystemFont(17));
}

}  // namespace

NavigationBar::NavigationBar() : View(Rect(0, 20, 375, barHeight)) {}

NavigationBar::~NavigationBar() = default;

NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance shared;
    return shared;
}

// A title already on a bar keeps its look until that bar reloads, since the attributes are read as
// its label is made.
void NavigationBar::resetAppearance() {
    appearance() = Appearance{};
}

void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    ownTitleTextAttributes = std::move(attributes);
    reloadItems();
}

// The bar's own attributes replace the shared ones as a whole; the two are not merged field by
// field.
TextAttributes NavigationBar::titleTextAttributes() const {
    if (ownTitleTextAttributes) return *ownTitleTextAttributes;
    return appearance().titleTextAttributes.value_or(TextAttributes{});
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Items leaving the bar must stop reloading it, so the old handlers go before the new ones are
    // set; an item in both lists gets its handler back below.
    for (const auto& old : items_) old->setChangeHandler(nullptr);
    items_ = std::move(items);
    // Null entries are dropped here, so the rest of the code can use the items without checking
    // them.
    std::erase(items_, nullptr);
    // Weak, because the bar owns the items and they own the handlers: a strong pointer would make
    // a cycle.
    std::weak_ptr<NavigationBar> weak = std::static_pointer_cast<NavigationBar>(weak_from_this().lock());
    for (const auto& item : items_) {
        item->setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->reloadItems();
        });
    }
    reloadItems();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

// Empty when the top item brings its own title view, which then stands in place of the text.
std::string NavigationBar::displayedTitle() const {
    auto top = topItem();
    return top && !top->titleView() ? top->title() : "";
}

// An empty result means no back button. It takes two items at least, and a top item that neither
// hides the button nor replaces it with left items of its own. The words come from the item below:
// its back item's title, else its own title, else "Back".
std::string NavigationBar::backButtonTitle() const {
    auto top = topItem();
    auto below = backItem();
    if (!top || !below || top->hidesBackButton()) return "";
    if (!top->leftBarButtonItems().empty() && !top->leftItemsSupplementBackButton) return "";
    if (below->backBarButtonItem() && !below->backBarButtonItem()->title.empty()) {
        return below->backBarButtonItem()->title;
    }
    return below->title().empty() ? "Back" : below->title();
}

// Leaves the items as they are; going back is up to the handler.
void NavigationBar::pressBack() {
    if (onBackPressed) onBackPressed();
}

void NavigationBar::removeItemViews() {
    // A tap on one of these views may be what led here: keep them alive until
    // the next reload instead of freeing them under the running action.
    retired_.clear();
    auto retire = [&](std::shared_ptr<View>& view) {
        if (!view) return;
        // A custom or title view may have been given to another parent since, and must not be
        // pulled out of it.
        if (view->superview().get() == this) view->removeFromSuperview();
        retired_.push_back(std::move(view));
        view.reset();
    };
    retire(titleView_);
    retire(backButton_);
    for (auto& view : leftViews_) retire(view);
    for (auto& view : rightViews_) retire(view);
    // Retiring leaves null pointers in both lists, which layoutSubviews would dereference.
    leftViews_.clear();
    rightViews_.clear();
}

// Gives the view standing for a bar item: its custom view untouched, or a new button carrying its
// title, picture, tint, font, enabled state and tag. These are copied once, so the change handler
// reloads the bar to bring later changes in.
std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    std::weak_ptr<NavigationBar> weakBar = std::static_pointer_cast<NavigationBar>(weak_from_this().lock());
    item->setChangeHandler([weakBar] {
        if (auto bar = weakBar.lock()) bar->reloadItems();
    });
    if (item->customView) return item->customView;
    auto button = make<Button>(ButtonType::System);
    if (!item->title.empty()) button->setTitle(item->title, ControlState::Normal);
    const Color itemTint = item->tintColor.value_or(tintColor);
    if (item->image) {
        button->setImage(item->image, ControlState::Normal);
        button->imageView()->templateColor = itemTint;
    }
    button->setTitleColor(itemTint, ControlState::Normal);
    if (item->normalTitleAttributes && item->normalTitleAttributes->font) {
        button->titleLabel()->setFont(*item->normalTitleAttributes->font);
    }
    button->setEnabled(item->isEnabled());
    button->tag = item->tag;
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addAction(
        [weakItem](Control&) {
            if (auto strong = weakItem.lock()) strong->sendAction();
        },
        ControlEvent::TouchUpInside);
    button->sizeToFit();
    // A width set on the item overrides the fitted one, so this has to come after sizeToFit; 0 or
    // less keeps the fit.
    if (item->width > 0) button->setFrame(Rect(0, 0, item->width, button->frame().height()));
    return button;
}

// Rebuilds from nothing instead of updating views in place. With no items the bar is left empty.
void NavigationBar::reloadItems() {
    removeItemViews();
    auto top = topItem();
    if (!top) return;

    const std::string back = backButtonTitle();
    if (!back.empty()) {
        auto button = make<Button>(ButtonType::System);
        button->setTitle(back, ControlState::Normal);
        button->setTitleColor(tintColor, ControlState::Normal);
        std::weak_ptr<NavigationBar> weakBar =
            std::static_pointer_cast<NavigationBar>(weak_from_this().lock());
        button->addAction(
            [weakBar](Control&) {
                if (auto bar = weakBar.lock()) bar->pressBack();
            },
            ControlEvent::TouchUpInside);
        button->sizeToFit();
        backButton_ = button;
        addSubview(button);
    }
    for (const auto& item : top->leftBarButtonItems()) {
        auto view = viewForItem(item);
        leftViews_.push_back(view);
        addSubview(view);
    }
    for (const auto& item : top->rightBarButtonItems()) {
        auto view = viewForItem(item);
        rightViews_.push_back(view);
        addSubview(view);
    }
    if (top->titleView()) {
        // The item's own view is used at the size it already has; only the label made below is
        // sized here.
        titleView_ = top->titleView();
    } else {
        const TextAttributes attributes = titleTextAttributes();
        auto label = make<Label>();
        label->setText(top->title());
        label->setFont(titleFont(attributes));
        label->textColor = attributes.foregroundColor.value_or(Color::blackColor());
        if (attributes.shadowColor) label->shadowColor = attributes.shadowColor;
        if (attributes.shadowOffset) label->shadowOffset = *attributes.shadowOffset;
        label->textAlignment = TextAlignment::Center;
        label->sizeToFit();
        titleView_ = label;
    }
    addSubview(titleView_);
    setNeedsLayout();
    // Laid out now as well as marked, so the new views have their places as soon as the reload
    // returns.
    layoutSubviews();
}

// Works inwards from both edges, then gives the title what is left. It relies on the views having
// their sizes already, and changes no width but the title's.
void NavigationBar::layoutSubviews() {
    auto top = topItem();
    const double width = frame().width();
    const double leftMargin = top ? top->leftMargin : 16;
    const double rightMargin = top ? top->rightMargin : 16;
    auto centred = [&](const std::shared_ptr<View>& view, double x) {
        const Size size = view->frame().size;
        view->setFrame(Rect(x, std::round((barHeight - size.height) / 2), size.width, size.height));
    };
    double left = leftMargin;
    if (backButton_) {
        centred(backButton_, left);
        left += backButton_->frame().width() + kItemSpacing;
    }
    for (const auto& view : leftViews_) {
        centred(view, left);
        left += view->frame().width() + kItemSpacing;
    }
    double right = width - rightMargin;
    // The first right item lies outermost, and each later one to the left of it.
    for (const auto& view : rightViews_) {
        right -= view->frame().width();
        centred(view, right);
        right -= kItemSpacing;
    }
    if (titleView_) {
        // The title is centred on the whole bar, so the wider side's space is kept free on both
        // sides. With a width of 375, margins of 16, a back button 60 wide and a right button 40
        // wide, the sides take 84 and 64, leaving 375 - 2 × 84 = 207. A title 250 wide is cut to
        // 207 at x 84; one 100 wide keeps its width at x 138.
        const double room = std::max(0.0, width - 2 * std::max(left, width - right));
        const Size size = titleView_->frame().size;
        const double titleWidth = std::min(size.width, room);
        titleView_->setFrame(Rect(std::round((width - titleWidth) / 2),
                                  std::round((barHeight - size.height) / 2), titleWidth, size.height));
    }
}

void NavigationBar::describeExtra(Json& out) const {
    if (barTintColor) out["barTintColor"] = colorJson(*barTintColor);
    out["tintColor"] = colorJson(tintColor);
    out["translucent"] = translucent;
    if (barStyle != BarStyle::Default) out["barStyle"] = static_cast<int>(barStyle);
    if (backgroundImage) out["backgroundImage"] = backgroundImage->name();
    // Right under the status bar, the bar's background reaches up behind it,
    // as the phone draws a bar attached to the top of the screen.
    if (convertRect(bounds(), nullptr).y() == Application::statusBarHeight) {
        out["behindStatusBar"] = Application::statusBarHeight;
    }
    // Left out when empty, which includes a top item with a title view of its own.
    const std::string title = displayedTitle();
    if (!title.empty()) out["title"] = title;
}

}  // namespace kit

/*
 * Shows items as a row of equally wide buttons and reports taps through onSelect. Setting the
 * items rebuilds the buttons, and paint copies each item's title, image and state to the button at
 * the same index. A tap goes through tapItem to onSelect and leaves selected_ alone;
 * setSelectedItem moves the highlight.
 */
#include "kit/ui/tab_bar.h"

#include <cmath>

#include "kit/ui/button.h"

namespace kit {

TabBar::TabBar() : View(Rect(0, 667 - barHeight, 375, barHeight)) {}

TabBar::~TabBar() = default;

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    // Read before the list is replaced, as selected_ is an index into the old one. An item that
    // moves from place 1 to 3 stays selected at 3; one that is gone leaves -1.
    auto previous = selectedItem();
    items_ = std::move(items);
    selected_ = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == previous) selected_ = static_cast<int>(i);
    }
    reloadItems();
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(selected_)];
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item) {
    // An item not in the list clears the selection.
    selected_ = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item) selected_ = static_cast<int>(i);
    }
    paint();
}

void TabBar::tapItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    if (!items_[static_cast<std::size_t>(index)]->enabled) return;
    if (onSelect) onSelect(index);
}

void TabBar::reloadItems() {
    for (const auto& view : itemViews_) {
        // A button that has since been moved to another parent is left there.
        if (view->superview().get() == this) view->removeFromSuperview();
    }
    itemViews_.clear();
    // Empty until a shared_ptr owns the bar, as in its constructor; buttons made then would ignore
    // taps.
    std::weak_ptr<TabBar> weak = std::static_pointer_cast<TabBar>(weak_from_this().lock());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = make<Button>(ButtonType::Custom);
        // The captured index stays right because setItems rebuilds every button.
        const int index = static_cast<int>(i);
        button->tag = items_[i]->tag;
        button->addAction(
            [weak, index](Control&) {
                if (auto bar = weak.lock()) bar->tapItem(index);
            },
            ControlEvent::TouchUpInside);
        itemViews_.push_back(button);
        // Item buttons lie beneath anything a screen laid over the bar.
        insertSubview(button, i);
    }
    paint();
    layoutSubviews();
}

void TabBar::paint() {
    for (std::size_t i = 0; i < itemViews_.size() && i < items_.size(); ++i) {
        auto button = std::static_pointer_cast<Button>(itemViews_[i]);
        const auto& item = items_[i];
        const bool selected = static_cast<int>(i) == selected_;
        button->setTitle(item->title.empty() ? std::nullopt : std::optional<std::string>(item->title),
                         ControlState::Normal);
        // A selected item without a selectedImage keeps its normal image.
        auto image = selected && item->selectedImage ? item->selectedImage : item->image;
        button->setImage(image, ControlState::Normal);
        button->setTitleColor(selected ? tintColor : Color::grayColor(), ControlState::Normal);
        button->setSelected(selected);
        button->setEnabled(item->enabled);
    }
}

void TabBar::layoutSubviews() {
    // Also avoids dividing by zero below.
    if (itemViews_.empty()) return;
    const double width = frame().width() / static_cast<double>(itemViews_.size());
    for (std::size_t i = 0; i < itemViews_.size(); ++i) {
        // Only the left edges are rounded: four items over 375 are 93.75 wide and start at 0, 94,
        // 188 and 281.
        itemViews_[i]->setFrame(Rect(std::round(width * static_cast<double>(i)), 0, width, frame().height()));
    }
}

void TabBar::describeExtra(Json& out) const {
    if (barTintColor) out["barTintColor"] = colorJson(*barTintColor);
    out["translucent"] = translucent;
    // Reads -1 when nothing is selected.
    out["selectedIndex"] = selected_;
}

}  // namespace kit

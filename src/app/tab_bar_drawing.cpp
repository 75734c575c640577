/*
 * Draws a custom tab bar from a list of tab entries and repaints it when the selection changes.
 * drawTabButtons fills the caller's button list in tab order, and paintTabButtons later relies on
 * that order to match buttons with entries by index. The remaining helpers style a system bar item
 * and turn a loosely typed notification object into a tab index.
 */
#include "app/tab_bar_drawing.h"

#include "kit/foundation/json.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"

namespace mw {

std::shared_ptr<kit::ImageView> drawTabButtons(kit::TabBar& bar, const std::vector<TabBarEntry>& tabs,
                                               std::vector<std::shared_ptr<CustomTabbarButton>>& buttons) {
    // Cleared first, so a second drawing does not leave old buttons in front and shift the
    // indexes.
    buttons.clear();
    auto background =
        kit::make<kit::ImageView>(kit::Rect(bar.frame().x(), 0, bar.frame().width(), bar.frame().height()));
    // The buttons are children of this image view, so it has to take part in touch handling for
    // taps to reach them.
    background->userInteractionEnabled = true;
    bar.addSubview(background);

    // Four tabs on a screen 320 wide get 80 each, so the button with index 2 starts at 160.
    const double width = mainScreenSize().width / static_cast<double>(tabs.size());
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        const auto& entry = tabs[index];
        auto button = kit::make<CustomTabbarButton>(
            kit::Rect(width * static_cast<double>(index), 0, width, bar.frame().height()));
        button->tag = static_cast<int>(index);
        button->cusImageView->image = kit::Image::named(entry.defaultImage);
        button->cusTitleLabel->setText(entry.name);
        button->cusTitleLabel->setFont(kit::Font::boldSystemFont(10));
        buttons.push_back(button);
        background->addSubview(button);
    }
    return background;
}

void paintTabButtons(const std::vector<std::shared_ptr<CustomTabbarButton>>& buttons,
                     const std::vector<TabBarEntry>& tabs, int selectedIndex, const TabBarColors& colors) {
    // Stops at the shorter list, so lists of different lengths, or empty ones before the bar is
    // drawn, are harmless. A selectedIndex that matches no button paints them all as unselected.
    for (std::size_t index = 0; index < buttons.size() && index < tabs.size(); ++index) {
        const bool selected = static_cast<int>(index) == selectedIndex;
        const auto& entry = tabs[index];
        const auto& button = buttons[index];
        button->cusImageView->image = kit::Image::named(selected ? entry.seletedImage : entry.defaultImage);
        button->cusTitleLabel->textColor = selected ? colors.selected : colors.unselected;
    }
}

void styleTabBarItem(kit::TabBarItem& item, const TabBarColors& colors) {
    item.titlePositionAdjustment = kit::Offset{0, -2};
    kit::TextAttributes normal;
    normal.font = kit::Font::boldSystemFont(13);
    normal.foregroundColor = colors.unselected;
    kit::TextAttributes selected = normal;
    selected.foregroundColor = colors.selected;
    item.normalTitleAttributes = normal;
    item.selectedTitleAttributes = selected;
}

int tabIndexObject(const std::any& object) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the exact type: a long is not found by the int test, so every accepted type has its own
    // line.
    if (const auto* value = std::any_cast<int>(&object)) return *value;
    if (const auto* value = std::any_cast<long>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<long long>(&object)) return static_cast<int>(*value);
    // The fraction is dropped: 1.9 reads as tab 1.
    if (const auto* value = std::any_cast<double>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<std::string>(&object)) return kit::intValue(*value);
    return -1;
}

}  // namespace mw

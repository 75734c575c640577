#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/custom_tabbar_button.h"
#include "kit/ui/color.h"
#include "kit/ui/image_view.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/tab_bar_item.h"

namespace mw {

// The hand-drawn tab bars differ only in their tabs and title colours; these
// helpers draw, paint and style one from that data.

// One tab of a hand-drawn bar: its pictures and its title.
struct TabBarEntry {
    std::string defaultImage;
    std::string seletedImage;
    std::string name;
};

struct TabBarColors {
    kit::Color selected;
    kit::Color unselected;
};

// Lays a background over the bar and, on it, one CustomTabbarButton a tab,
// sharing the screen's width and tagged with the tab's index. The buttons
// replace the content of `buttons`, in tab order; the caller wires their
// action. Returns the background.
std::shared_ptr<kit::ImageView> drawTabButtons(kit::TabBar& bar, const std::vector<TabBarEntry>& tabs,
                                               std::vector<std::shared_ptr<CustomTabbarButton>>& buttons);

// Paints every button's picture and title colour for the selected tab.
void paintTabButtons(const std::vector<std::shared_ptr<CustomTabbarButton>>& buttons,
                     const std::vector<TabBarEntry>& tabs, int selectedIndex, const TabBarColors& colors);

// The bold, slightly raised title look of a system tab bar item.
void styleTabBarItem(kit::TabBarItem& item, const TabBarColors& colors);

// A notification's object read as a tab index; anything unreadable is -1.
int tabIndexObject(const std::any& object);

}  // namespace mw

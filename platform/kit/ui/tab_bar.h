#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/tab_bar_item.h"
#include "kit/ui/view.h"

namespace kit {

// The bar of a tab container: one button per item, the selected one drawn
// with its selected image. A tap on a button reports its index through
// onSelect (the tab container asks its delegate and selects). Views a screen
// adds to the bar lie above the item buttons.
class TabBar : public View {
  public:
    static constexpr double barHeight = 49;

    TabBar();
    ~TabBar() override;

    std::string className() const override { return "UITabBar"; }

    std::optional<Color> barTintColor;
    Color tintColor = Color::rgb(0, 122, 255);
    bool translucent = true;
    std::shared_ptr<const Image> backgroundImage;
    std::shared_ptr<const Image> shadowImage;
    std::shared_ptr<const Image> selectionIndicatorImage;

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    std::shared_ptr<TabBarItem> selectedItem() const;
    void setSelectedItem(const std::shared_ptr<TabBarItem>& item);
    int selectedIndex() const { return selected_; }

    // The button views, one per item, in order.
    const std::vector<std::shared_ptr<View>>& itemViews() const { return itemViews_; }
    // What a tap on the item at `index` does.
    void tapItem(int index);
    std::function<void(int)> onSelect;

    void reloadItems();
    void layoutSubviews() override;
    void describeExtra(Json& out) const override;

  private:
    void paint();
    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    int selected_ = -1;
};

}  // namespace kit

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/ui/view.h"

namespace kit {

enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

// The bar of a navigation container: it shows the top item of its stack, that
// is the title (or title view), the left and right items as buttons or their
// custom views, and the system back button when the item below has one to
// offer. Everything it shows is a subview, so the test driver finds and taps
// it like any other view; views a screen adds to the bar itself stay.
class NavigationBar : public View {
  public:
    static constexpr double barHeight = 44;

    NavigationBar();
    ~NavigationBar() override;

    std::string className() const override { return "UINavigationBar"; }

    // Look.
    std::optional<Color> barTintColor;
    Color tintColor = defaultTintColor();
    bool translucent = true;
    BarStyle barStyle = BarStyle::Default;
    std::shared_ptr<const Image> backgroundImage;
    std::shared_ptr<const Image> shadowImage;
    // The title look set on this bar; titleTextAttributes() also applies the
    // application-wide appearance.
    std::optional<TextAttributes> ownTitleTextAttributes;
    void setTitleTextAttributes(TextAttributes attributes);
    TextAttributes titleTextAttributes() const;

    static Color defaultTintColor() { return Color::rgb(0, 122, 255); }
    // What a bar with no tint and no background shows: the platform's light
    // grey (translucent bars let some of the page through).
    static Color plainBarColor() { return Color::rgb(247, 247, 247); }
    // The look every bar takes unless it sets its own (the platform's appearance proxy).
    struct Appearance {
        std::optional<TextAttributes> titleTextAttributes;
    };
    static Appearance& appearance();
    static void resetAppearance();

    // The stack of items, bottom first; the last is shown.
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const;
    std::shared_ptr<NavigationItem> backItem() const;

    // The views showing the top item (for tests and the driver); null when none.
    std::shared_ptr<View> titleView() const { return titleView_; }
    std::shared_ptr<View> backButton() const { return backButton_; }
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }
    // The title the bar shows ("" when a title view stands in for it).
    std::string displayedTitle() const;
    // The back button's title: the back item of the item below, else that
    // item's title, else "Back"; empty when no back button shows.
    std::string backButtonTitle() const;

    // Run when the system back button is pressed (the navigation container
    // installs its back-button hook here).
    std::function<void()> onBackPressed;
    void pressBack();

    // Rebuilds the views of the top item.
    void reloadItems();
    void layoutSubviews() override;
    void describeExtra(Json& out) const override;

  private:
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);
    void removeItemViews();
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<View> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    // Views taken off the bar at the last reload, kept alive until the next one.
    std::vector<std::shared_ptr<View>> retired_;
};

}  // namespace kit

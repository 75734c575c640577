#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/view.h"

namespace kit {

// What a controller shows in its navigation bar while it is on top: title or
// title view, left and right items, and what the back button reads for the
// controller above it. Every change is reported to the bar showing the item.
class NavigationItem : public Object {
  public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}
    ~NavigationItem() override;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // The first of the left (right) items, or null.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // Left items from the outside in; right items from the outside in (right edge first).
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

    // The item the back button shows when a controller is pushed above this one.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);
    // Whether the back button shows beside the left items instead of giving way to them.
    bool leftItemsSupplementBackButton = false;

    // The space between the bar's edges and the outermost items (points).
    double leftMargin = 16;
    double rightMargin = 16;

    // The bar showing this item hears every change through this handler.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  private:
    void changed();
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> backItem_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

}  // namespace kit

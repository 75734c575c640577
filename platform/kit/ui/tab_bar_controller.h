#pragma once

#include <memory>
#include <vector>

#include "kit/ui/tab_bar.h"
#include "kit/ui/view_controller.h"

namespace kit {

class TabBarController;

class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& /*tabs*/, ViewController& /*controller*/) {
        return true;
    }
    virtual void didSelectViewController(TabBarController& /*tabs*/, ViewController& /*controller*/) {}
};

// Tabs: one child shows at a time above the tab bar. Switching tabs runs the
// appearance callbacks of the old and the new child while the container is on
// screen. The tab bar hides while the shown tab is a navigation stack with a
// pushed screen that hides the bottom bar.
class TabBarController : public ViewController {
  public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);

    // -1 when there are no tabs.
    int selectedIndex() const { return selected_; }
    // Selects from code (no delegate questions). An index out of range or the
    // selected one does nothing.
    virtual void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    // A user's tap on the tab bar's button at `index`: asks the delegate, then
    // selects through setSelectedIndex and reports the selection. Tapping the
    // selected tab of a navigation stack pops it to its root.
    void userSelectedTab(int index);

    std::weak_ptr<TabBarControllerDelegate> delegate;
    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

    // Hides or shows the tab bar for the shown tab's navigation stack.
    void updateTabBarVisibility();

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    void layoutChildViews() override;

  private:
    void showSelected();
    Rect childFrame() const;
    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::shared_ptr<TabBar> tabBar_;
    int selected_ = -1;
};

}  // namespace kit

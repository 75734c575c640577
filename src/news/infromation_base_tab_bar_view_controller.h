#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "screen/plain_view_controller.h"

namespace mw {

// A bare switcher of child screens: one child's view shows at a time.
class InfromationBaseTabBarViewController : public PlainViewController {
  public:
    ~InfromationBaseTabBarViewController() override;

    // Makes every screen a child, in order, and shows the first.
    void setViewControllers(const std::vector<std::shared_ptr<kit::ViewController>>& controllers);
    // Shows child `index` in place of the one showing; an index past the
    // children changes nothing.
    void selecteViewControllerWithIndex(std::size_t index);

    std::vector<std::shared_ptr<kit::ViewController>> subViewControllers;
    std::weak_ptr<kit::ViewController> selectedViewController;
    std::size_t selectedIndex = 0;
};

}  // namespace mw

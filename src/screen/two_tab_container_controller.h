#pragma once

#include <memory>
#include <string>
#include <utility>

#include "kit/ui/button.h"
#include "kit/ui/color.h"
#include "kit/ui/control.h"
#include "screen/plain_view_controller.h"

namespace mw {

// Two tab buttons side by side under the bar, over two child screens. Both
// children are made, and so load, at once, and live as long as the
// container: a tab switch cross-fades them and the one left keeps its state;
// the shown tab's button does nothing. The selected tab shows its title in
// white on green, the other in black on the page. The containers differ in
// their texts, the unselected tab's background, the gesture a tab answers
// (given to the constructor), their children (`makeChildren`) and what back
// does (`backClick`).
class TwoTabContainerController : public PlainViewController {
  public:
    static constexpr int kFirstTag = 1;
    static constexpr int kSecondTag = 2;
    static constexpr double kTabTop = 64;
    static constexpr double kTabHeight = 40;
    static constexpr double kSwapDuration = 0.1;

    ~TwoTabContainerController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();

    // A tab button (kFirstTag or kSecondTag).
    void btnClick(kit::Control& sender);
    // Swaps the shown child for `newController` with a short cross-fade;
    // currentVC follows once the fade has finished.
    void replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                           const std::shared_ptr<kit::ViewController>& newController);
    virtual void backClick() = 0;

    // The tab button with `tag`; null before the view is built.
    std::shared_ptr<kit::Button> tabButton(int tag) const;

    std::shared_ptr<kit::ViewController> currentVC;

  protected:
    struct Look {
        std::string title;
        std::string firstTitle;
        std::string secondTitle;
        // The unselected tab's background image name.
        std::string normalBackground;
        kit::ControlEvent tapEvent;
    };

    explicit TwoTabContainerController(Look look);

    // The two children, the first shown first; asked once, as the view is built.
    virtual std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>>
    makeChildren() = 0;

  private:
    // Paints each tab for its state: the selected one's backdrop.
    void showSelection();

    Look look_;
    std::shared_ptr<kit::ViewController> first_;
    std::shared_ptr<kit::ViewController> second_;
    std::shared_ptr<kit::Button> firstButton_;
    std::shared_ptr<kit::Button> secondButton_;
};

}  // namespace mw

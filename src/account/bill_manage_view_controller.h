#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/invest_scroll_view.h"
#include "account/invest_scroll_view_delegate.h"
#include "kit/ui/control.h"
#include "screen/base_vc.h"

namespace mw {

class BorrowingBillViewController;
class FinancialBillsViewController;

// The user's investments, titled "我的投资", opened from the side menu as the
// container's content: a three-button switch ("投资记录", "回款中的标",
// "已回款的标") over three pages (InvestScrollView). A touch on the switch
// moves the pages; a swipe of the pages moves the switch. The first page
// loads at once, the others the first time they show. Without a user the
// pages send nothing and the screen asks for a login.
class BillManageViewController : public BaseVC, public InvestScrollViewDelegate {
  public:
    static constexpr double kHeaderHeight = 64;
    static constexpr double kSwitchInset = 38;
    static constexpr double kSwitchTop = 18;
    static constexpr double kSwitchHeight = 29;
    static constexpr double kSwapDuration = 0.25;

    ~BillManageViewController() override;

    void viewDidLoad() override;
    void initView();

    // A switch button (tags from 1, one per title), on touch-down.
    void btnClick(kit::Control& sender);
    // InvestScrollViewDelegate: a swipe landed on `page`.
    void scrollViewDidScroll(InvestScrollView& scrollView, std::int64_t page) override;

    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
    void backClick();
    // Swaps two child screens in 0.25 s with no look of its own; currentVC
    // follows the one that shows when it ends. The switch moves the pages
    // instead, so nothing sends it.
    void replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                           const std::shared_ptr<kit::ViewController>& newController);

    std::vector<std::string> btnTitleArr{"投资记录", "回款中的标", "已回款的标"};
    std::shared_ptr<InvestScrollView> investScrollV;
    // Declared; nothing sets them.
    std::shared_ptr<FinancialBillsViewController> finacialBillView;
    std::shared_ptr<BorrowingBillViewController> borrowBillView;
    std::shared_ptr<kit::ViewController> currentVC;

  private:
    // Lights the button with tag `selected` (from 1) and dims the others.
    void lightSwitch(std::int64_t selected);
};

}  // namespace mw

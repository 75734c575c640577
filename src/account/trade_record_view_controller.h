#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/capital_scroll_view.h"
#include "account/capital_scroll_view_delegate.h"
#include "account/fund_record_view_controller.h"
#include "kit/ui/button.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"

namespace mw {

// The user's fund flows, titled "资金明细": an income and an expense page
// under a two-button switch. A tap on the switch moves the pages; a swipe of
// the pages moves the switch. Each page loads itself (CapitalTableView); the
// expense page only once it is first shown.
class TradeRecordViewController : public BaseVC, public CapitalScrollViewDelegate {
  public:
    static constexpr double kHeaderHeight = 84;
    static constexpr double kSwitchWidth = 151;
    static constexpr double kSwitchHeight = 29;
    static constexpr double kSwapDuration = 0.1;

    ~TradeRecordViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();

    // A switch button (tags from 1, one per title).
    void btnClick(kit::Control& sender);
    // CapitalScrollViewDelegate: a swipe landed on `page`.
    void scrollViewDidScroll(CapitalScrollView& scrollView, std::int64_t page) override;

    // A blue bar titled "资金流水" with a white back item acting through
    // backClick. The screen's own loading does not use it.
    void initNavigationBar();
    // The side menu opens over the tabs again. No control sends it.
    void backClick();
    // Swaps two child screens with a 0.1 s cross-dissolve; currentVC follows
    // the one that shows when it ends. Nothing sends it.
    void replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                           const std::shared_ptr<kit::ViewController>& newController);

    std::vector<std::string> btnTitleArr;
    std::shared_ptr<CapitalScrollView> capitalScrollV;
    // Declared; the pages have their own clients.
    std::shared_ptr<NetWorkClient> requestClient;
    // Declared; nothing sets them.
    std::shared_ptr<FundRecordViewController> fundRecordView1;
    std::shared_ptr<FundRecordViewController> fundRecordView2;
    std::shared_ptr<kit::ViewController> currentVC;

  private:
    // Lights the button with tag `selected` (from 1) and dims the others.
    void lightSwitch(std::int64_t selected);
};

}  // namespace mw

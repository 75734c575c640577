#pragma once

#include <array>
#include <memory>

#include "account/financial_statistics.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/month_pager.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "理财统计": the signed-in lender's investment figures for each of the last
// twelve months, one month per page, fetched at once (operation 61) when the
// screen loads. The month buttons take touches only once the figures are in.
// Shown in a navigation container of its own: back dismisses it.
class FinancialStatisticsViewController : public PlainViewController,
                                          public HTTPClientDelegate,
                                          public kit::ScrollViewDelegate {
  public:
    static constexpr const char* kOperation = "61";
    static constexpr int kRequestStatistics = 1;
    static constexpr double kPanelHeight = 350;
    static constexpr double kPagesTop = 136;
    static constexpr double kPagesHeight = 270;

    ~FinancialStatisticsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    void backClick();
    // The month buttons (tag 1 back, 2 forward).
    void butClick(kit::Control& sender);
    // The titles and the caption; kept for the pager's callers.
    void update();
    // A swipe come to rest: the month follows the page the pages rest on. The
    // screen is not the pages' delegate and they take no touches, so only a
    // caller of its own sends it.
    void scrollViewDidEndDecelerating(kit::ScrollView& pages) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // The month on show and the paging controls.
    MonthPager pager;
    // One record per page, the oldest month first.
    std::array<FinancialStatistics, MonthPager::kPageCount> collectionArrays{};
    std::shared_ptr<kit::Button> leftBtn;
    std::shared_ptr<kit::Button> rightBtn;
    std::shared_ptr<kit::Label> yearlabel;
    std::shared_ptr<kit::ScrollView> scrollView;
    // The labels of the last page built.
    std::shared_ptr<kit::Label> bidNum;
    std::shared_ptr<kit::Label> avgBorrowAmount;
    std::shared_ptr<kit::Label> avgDeadline;
    std::shared_ptr<kit::Label> avgbidAmount;
    std::shared_ptr<kit::Label> bidAmountSum;
    std::shared_ptr<kit::Label> avgReturnRate;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    void showStatistics(const kit::Value& reply);
};

}  // namespace mw

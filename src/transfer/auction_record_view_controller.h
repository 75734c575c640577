#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "invest/tender_records.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "竞拍记录": every bid on a creditor right on sale, one per section, from a
// single request (operation 32, page 1 only) when the page loads. While the
// auction is open a signed-in user gets the bid bar to the bidding screen.
class AuctionRecordViewController : public PlainViewController,
                                    public HTTPClientDelegate,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "32";
    // The bids' tag.
    static constexpr int kBids = 32;
    static constexpr double kHeadingHeight = 104;
    static constexpr double kRowHeight = 35;
    static constexpr double kSectionGap = 2;
    static constexpr const char* kCellIdentifier = "cellid";
    // A bid without a usable time.
    static constexpr const char* kNoTime = "00-00";
    // The bid whose loan page a share carries: a fixed text, not an id.
    static constexpr const char* kShareBidId = "竞拍记录";

    ~AuctionRecordViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The transfer, sent as "creditorId".
    std::string creditorId;
    // 1 once the auction's time ran out, else 0.
    std::int64_t outTimeNum = 0;

    std::vector<TenderRecords> listDataArr;
    std::vector<std::string> titleArr;
    std::shared_ptr<kit::TableView> listView;
    // The bid bar's button; none when the bar is not offered.
    std::shared_ptr<kit::Button> tenderBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // Opens the bidding screen for this transfer (the re-login prompt
    // without a user).
    void tenderBtnClick();
    // Shares the loan page (the re-login prompt without a user). No control
    // of the page sends it.
    void ShareClick();

    // One bid of the reply: its "name", its "offer_price" as sent, its day
    // ("yyyy-MM-dd", device zone) or kNoTime without a usable time.
    static TenderRecords recordOf(const kit::Value& bid);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw

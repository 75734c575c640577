#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/end_time_countdown.h"
#include "screen/plain_view_controller.h"
#include "user/user_info.h"

namespace mw {

// "转让详情": one creditor right on sale. Its title and number, the principal
// still to collect, the base price and the highest bid, the time left with a
// live countdown, the reason for the transfer, a row on the transferring
// user (follow, report, write), two rows that fold open the right's figures
// or open its bids, a favourite star, and "我要竞拍" while the auction lasts.
//
// The transfer is loaded (operation 31) when the view loads, and again each
// time the screen shows while no detail has come: leaving the screen cancels
// the request in flight, so a page opened from here before the answer would
// otherwise leave it empty for good. Reading it needs no login, following,
// keeping and the pages behind the row's buttons do. The screen is its
// scroll view's delegate through its table delegate.
class DetailsOfCreditorViewController : public PlainViewController,
                                        public HTTPClientDelegate,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
  public:
    // The kinds of request, carried as their tasks' tags.
    static constexpr int kLoadDetail = 1;
    static constexpr int kAddFavourite = 2;
    static constexpr int kFollow = 3;
    static constexpr int kUnfollow = 4;
    static constexpr int kRemoveFavourite = 5;
    // The table's rows: the user, the figures (folding), the bids.
    static constexpr int kUserSection = 0;
    static constexpr int kSnapshotSection = 1;
    static constexpr int kRecordsSection = 2;
    static constexpr int kUserArrowTag = 100;
    static constexpr double kBarHeight = 60;

    ~DetailsOfCreditorViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The transfer, sent as "id" and handed to every page opened from here.
    std::string creditorId;
    // The market's title and highest bid ("¥%.1f"); kept, not shown.
    std::string titleString;
    std::string rulingPriceStr;

    // 1 once the auction time has run out (or had before the load), else 0;
    // handed to the bids and the borrower.
    std::int64_t outTimeNum = 0;
    // Follow state of the transferring user and its record; favourite state
    // of the transfer and its record.
    int attentionNum = 0;
    std::string attentionId;
    int collectNum = 0;
    std::string collectId;
    // The status text of "creditorStatus" ("竞拍中", "等待认购", "已成功",
    // "等待确认"); no label shows it.
    std::string statusStr;
    std::string debtNo;
    // What the user row shows.
    std::string borrowerId;
    std::string borrowername;
    std::string borrowerheadImg;
    // The level picture's path; "no" when the reply has none.
    std::string creditRating;
    std::string VipStr;
    std::string BorrowsucceedStr;
    std::string BorrowfailStr;
    std::string repaymentnormalStr;
    std::string repaymentabnormalStr;
    // The transfer's signed id ("sign"): kept as a favourite by it, and the
    // report names it.
    std::string borrowid;
    // The transferring user's signed id: followed and reported by it.
    std::string debtUserIdSign;
    // The figures the folding row shows, formatted.
    std::string borrowingStr;
    std::string principalStr;
    std::string YearRateStr;
    std::string interestStr;
    std::string receivedStr;
    std::string remainingStr;
    std::string collectedStr;
    std::string timeStr;
    bool isoverdue = false;
    // The titles of the two lower rows.
    std::vector<std::string> tableArr;

    // The view tree.
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> numberLabel;
    std::shared_ptr<kit::Button> collectBtn;
    std::shared_ptr<kit::Label> principalLabel;
    std::shared_ptr<kit::Label> basePriceLabel;
    std::shared_ptr<kit::Label> maxPriceLabel;
    // The countdown block: the red box, its clock and caption, the time left.
    std::shared_ptr<kit::View> timeBox;
    std::shared_ptr<kit::ImageView> clockImage;
    std::shared_ptr<kit::Label> timeCaption;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::TextView> reasonView;
    std::shared_ptr<kit::FoldingTableView> listView;
    // "我要竞拍" and the bar holding it.
    std::shared_ptr<kit::View> bottomBar;
    std::shared_ptr<kit::Button> auctionBtn;
    // The follow button the last follow action came from.
    std::shared_ptr<kit::Button> attBtn;
    // The countdown, once the load gave an end time.
    std::shared_ptr<EndTimeCountdown> countdown;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    // Starts the countdown to `endTime` ("yyyy-MM-dd HH:mm:ss", GMT+0800).
    void timeDown(const std::string& endTime);

    // ---- Actions. Those that need a user show the re-login prompt without
    // one and send nothing; "我要竞拍" shows the login-first prompt.
    void attentionBtnClick(kit::Control& sender);
    void ReportBtnClick();
    void MailBtnClick();
    void collectBtnClick(kit::Control& sender);
    void auctionBtnClick();
    // No control of this screen sends it.
    void ShareClick();
    void backClick();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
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
    NetWorkClient& client();
    // Operation 31, with the user when there is one.
    void requestDetail();
    // The signed-in user; without one, the re-login prompt shows and null comes back.
    std::shared_ptr<UserInfo> userOrLoginPrompt();
    std::shared_ptr<kit::DataTask> send(kit::Parameters parameters, int tag);
    void showDetail(const kit::Value& reply);
    void showActionReply(const kit::Value& reply, int tag);
    // The auction is over: the countdown block and the bar go, the reason and
    // the table move up.
    void timeRanOut();
    std::shared_ptr<kit::TableViewCell> userCell(kit::TableView& table);
    std::shared_ptr<kit::TableViewCell> linkCell(kit::TableView& table, int section);
    void openSnapshot(const kit::IndexPath& indexPath);

    // Following (or unfollowing) the user and keeping (or dropping) the
    // transfer: each toggles on its reply, so one request of each at a time;
    // after one whose answer was lost, none of its kind until the detail has
    // been read again.
    RequestGate followGate_;
    RequestGate keepGate_;
    // The detail's load while it is out, and whether a detail has come.
    RequestGate loadGate_{RequestGate::Kind::Load};
    bool detailShown_ = false;
};

}  // namespace mw

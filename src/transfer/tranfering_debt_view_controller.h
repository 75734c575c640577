#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/end_time_countdown.h"
#include "transfer/outcome_view_controller.h"

namespace mw {

// "详情" of one of the user's own transfers while its auction runs: the time
// left, the highest bid so far (operation 47 by the sign, when the view loads
// and after a close whose answer was lost) and "成交", which closes the deal
// at that bid (operation 158, after a confirmation and only for a logged-in
// user). Three link rows open the bids placed on it, the transfer's details
// and the loan behind it.
//
// A closed deal stays closed: the screen leaves 0.6 s later and then posts
// "markupSuccess", on which the user's transfers list reloads. Each reply is
// read by the request that produced it, so a details reply that comes in late
// is never taken for the close.
class TranferingDebtViewController : public OutcomeViewController,
                                     public HTTPClientDelegate,
                                     public kit::AlertViewDelegate {
  public:
    // The kinds of request, carried as the task's tag.
    static constexpr int kRequestDetails = 47;
    static constexpr int kRequestClose = 158;
    static constexpr const char* kClosedNotification = "markupSuccess";
    static constexpr const char* kNoBid = "对不起！该债权暂时没有用户参与竞拍，暂时不能成交";
    static constexpr const char* kAlreadyClosed = "该债权已经成交";
    // The link table is taller than the outcome pages' two rows.
    static constexpr double kLinksRise = 115;
    static constexpr double kLinksHeight = 110;
    // How many characters of the end time are read ("yyyy-MM-dd HH:mm:ss").
    static constexpr std::size_t kEndTimeLength = 19;
    // How long the success banner shows before the screen leaves.
    static constexpr double kLeaveDelay = 0.6;

    TranferingDebtViewController();
    ~TranferingDebtViewController() override;

    const std::string& handedOn() const override { return sign; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push. Only the sign is used; the
    // other two come with the row.
    std::string sign;
    std::string bidName;
    std::string receivedAmount;

    std::shared_ptr<kit::Label> bidRemainTime;
    std::shared_ptr<kit::Label> hightestBid;
    std::shared_ptr<kit::Button> dealBtn;
    std::vector<std::shared_ptr<kit::Label>> captionLabels;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

    std::vector<std::string> titlyArr;
    // The deal may still be closed.
    bool dealStatu = true;
    // The highest bid as the server sent it: what the close checks and asks about.
    std::string hightestBidValue;
    // Runs from the first details reply with an end time; null before.
    std::shared_ptr<EndTimeCountdown> countdown;

    // Seconds left in the auction (0 before any end time came).
    double time() const { return countdown ? countdown->time() : 0; }

    void initData();
    void initView();
    // The details; the re-login prompt instead without a user.
    void requestData();
    // "成交": the checks, then the confirmation.
    void dealBtnClick();
    // Sends the close; the re-login prompt instead without a user.
    void requestClose();
    // Starts the countdown to `endText`.
    void timeDown(const std::string& endText);

    // Section 0 the bids placed on the transfer, then the details rows.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // kit::AlertViewDelegate: "确定" closes the deal.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

  private:
    NetWorkClient& client();
    void showDetails(const kit::Value& reply);
    void dealClosed(const kit::Value& reply);

    // One close at a time, and none once the deal is closed: no second
    // confirmation comes while one is out. After a close whose answer was
    // lost, none until the details have been read again.
    RequestGate closeGate_;
};

}  // namespace mw

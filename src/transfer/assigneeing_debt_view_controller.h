#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "详情" of a creditor right whose auction the user takes part in and which is
// still running: how it is transferred, the principal to collect, the highest
// bid and the user's own (operation 55 by the sign id, once when the view
// loads), and "加价", which raises the user's bid through the raise-bid card
// (operation 58 for the transfer's sign, with the deal password ciphered as
// every bid sends it). An accepted raise closes the screen. Two link rows
// open the right's details and its loan.
//
// Each reply is read by the request that produced it, so a details reply that
// comes in after the card was opened is still taken as details.
class AssigneeingDebtViewController : public PlainViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public HTTPClientDelegate {
  public:
    // The kinds of request, carried as the task's tag.
    static constexpr int kRequestDetails = 55;
    static constexpr int kRequestRaise = 58;
    static constexpr const char* kCellIdentifier = "cellid";

    ~AssigneeingDebtViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push: the user's part in the
    // auction (the details and the linked screens) and the transfer (the raise).
    std::string signId;
    std::string sign;

    std::shared_ptr<kit::Label> assigneeStatus;
    std::shared_ptr<kit::Label> assigneeWay;
    std::shared_ptr<kit::Label> collectCapital;
    std::shared_ptr<kit::Label> hightestBid;
    std::shared_ptr<kit::Label> myBid;
    std::shared_ptr<kit::Button> addBtn;
    std::shared_ptr<kit::TableView> tableView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

    std::vector<std::string> titlyArr;
    std::vector<std::string> dataArr;
    // The last details as the server sent them: what the raise card shows.
    std::string collectCapitalValue;
    std::string hightestBidValue;
    std::string myBidValue;
    // The last card's two fields as typed, which the next card starts with.
    std::string newBidValue;
    std::string dealpwd;
    // The request requestData() sends next: details until the card opens.
    int isOPT = kRequestDetails;

    void initData();
    void initView();
    void initNavigationBar();
    // Sends the request of isOPT; the re-login prompt instead without a user
    // or a sign id.
    void requestData();
    // "加价": opens the raise card.
    void addBtnClick();
    void backClick();

    // kit::TableViewDataSource / kit::TableViewDelegate: the two links.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

  private:
    NetWorkClient& client();
    void showDetails(const kit::Value& reply);
    void raiseAccepted(const kit::Value& reply);

    // One raise at a time, and none once one was accepted: no card opens
    // meanwhile. After a raise whose answer was lost the ledger of changes
    // answers the card's "确定", while the details are read again.
    RequestGate raiseGate_;
};

}  // namespace mw

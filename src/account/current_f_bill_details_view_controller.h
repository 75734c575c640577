#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "本期理财账单明细": the figures of a bill's current period as ten text
// lines (operation 37, loaded once). Each line shows its caption until a
// successful reply follows it with the value as the server sent it (nothing
// for a missing or null one); a null due date, repayment way or principal
// keeps its caption.
class CurrentFBillDetailsViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "37";
    static constexpr int kLoadPeriod = 37;

    ~CurrentFBillDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initView();
    void initNavigationBar();
    void requestData();
    void backClick();

    // Inputs, set by the opener before the view loads.
    // Sent as "user_id".
    std::string userId;
    // Sent as "billId".
    std::string billId;

    std::shared_ptr<kit::Label> repayAmount;
    std::shared_ptr<kit::Label> expiryDate;
    std::shared_ptr<kit::Label> repayWay;
    std::shared_ptr<kit::Label> repayCapital;
    std::shared_ptr<kit::Label> annualRate;
    std::shared_ptr<kit::Label> interestSum;
    std::shared_ptr<kit::Label> receivedAmount;
    std::shared_ptr<kit::Label> receivedNum;
    std::shared_ptr<kit::Label> remainNum;
    std::shared_ptr<kit::Label> remainAmount;
    std::shared_ptr<NetWorkClient> requestClient;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    NetWorkClient& client();
};

}  // namespace mw

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "借款标详细情况": the loan behind one of the lender's bills, as eight text
// lines (operation 38, loaded once). Each line shows its caption until a
// successful reply fills it with the value as the server sent it: a missing
// or null value shows nothing after the caption; only a null title leaves
// its caption.
class BorrowingFBillDetailViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "38";
    static constexpr int kLoadLoan = 38;

    ~BorrowingFBillDetailViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the view loads.
    void setBillId(const std::string& value) { billId = value; }
    void setKId(const std::string& value) { kId = value; }
    // The bill; sent as "billId".
    std::string billId;
    // The user; sent as "id".
    std::string kId;

    std::shared_ptr<kit::Label> borrowTitle;
    std::shared_ptr<kit::Label> borrowAmount;
    std::shared_ptr<kit::Label> interestSum;
    std::shared_ptr<kit::Label> borrowNum;
    std::shared_ptr<kit::Label> annualRate;
    std::shared_ptr<kit::Label> eachPayment;
    std::shared_ptr<kit::Label> paidPeriods;
    std::shared_ptr<kit::Label> remainPeriods;
    std::shared_ptr<NetWorkClient> requestClient;

    void initView();
    void initNavigationBar();
    void loadData();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  protected:
    // The user sent as "id".
    virtual std::string userIdSent() const { return kId; }
    // A line's text from its caption and the reply's value (a value that is
    // not text or a number shows as nothing); nullopt keeps the caption.
    virtual std::optional<std::string> lineText(const std::string& caption, const std::string& key,
                                                const kit::Value& value) const;

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw

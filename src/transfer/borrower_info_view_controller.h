#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "借款人信息": the personal facts of the borrower behind a creditor right on
// sale (operation 3 for the borrower's id), one line each in a column: masked
// name and identity number, sex, age, then the household province and
// place, education, marriage, house and car looked up in the reply's lists.
// The facts are another user's, so the page asks a signed-out user to log in
// and sends nothing. While the auction is open a signed-in user gets the bid
// bar to the bidding screen.
class BorrowerInfoViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "3";
    // The facts' tag.
    static constexpr int kFacts = 3;
    static constexpr double kLinesTop = 70;
    static constexpr double kLineStep = 35;
    // The bid whose loan page a share carries, always the same.
    static constexpr const char* kShareBidId = "1122";

    ~BorrowerInfoViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The borrower, sent as "id".
    std::string borrowerID;
    // The transfer, for the bidding screen.
    std::string creditorId;
    // 1 once the auction's time ran out, else 0.
    std::int64_t outTimeNum = 0;

    // The lines shown, in order (see borrowerInfoLines).
    std::vector<std::string> dataArr;
    // One label per line.
    std::vector<std::shared_ptr<kit::Label>> lineLabels;
    // The bid bar's button; none when the bar is not offered.
    std::shared_ptr<kit::Button> tenderBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // Opens the bidding screen for the transfer (the re-login prompt without
    // a user).
    void tenderBtnClick();
    // Shares the loan page (the re-login prompt without a user). No control
    // of the page sends it.
    void ShareClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw

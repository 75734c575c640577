#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/base_vc.h"
#include "common/button_layer.h"
#include "common/end_time_countdown.h"
#include "home/investment.h"
#include "kit/foundation/json.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// The detail of one bid, titled "标的详情": a header with the open amount, the
// term, the rate, the progress, the bid amount and, while the bid is open, the
// countdown to its end; rows to the borrower's facts, the project and the
// tender records; and "立即投资", which opens the tender screen for a
// logged-in user. The bid is loaded once (operation 11) when the screen loads;
// no login is needed to read it.
class BorrowingDetailsViewController : public BaseVC,
                                       public HTTPClientDelegate,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
  public:
    // The load of the bid, carried as its task's tag.
    static constexpr int kLoadBid = 1;
    // The countdown runs this much past the end the server gives.
    static constexpr double kCountdownGrace = 30;
    static constexpr double kLinkRowHeight = 44;

    ~BorrowingDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The bid to load.
    std::string borrowID;
    // The opener's summary of the bid: without one, or below 100 %, the invest
    // button is built (hidden until the bid has loaded). Replaced by the summary
    // of the loaded bid.
    std::shared_ptr<Investment> borrowModel;
    // The opener's list kind; changes nothing here.
    std::int64_t stateNum = 0;
    // Kept, never shown.
    std::string titleString;
    std::string timeString;
    double progressnum = 0;
    double rate = 0;

    // From the loaded bid, handed on to the pages the rows and the button open.
    // Empty until the load answers.
    std::vector<std::string> tableArr;
    // The bid's id as the server gives it, and its number.
    std::string borrowId;
    std::string noId;
    // The borrower's signed id.
    std::string borrowerId;
    // Subscription progress, percent.
    double paceNum = 0;
    std::string borrowDetails;
    std::vector<std::string> imgpathArr;
    std::vector<std::string> investigateImgArr;
    // Name, sex, age, province and city of registration, education, marital
    // status; a fact the reply lacks is empty text.
    std::vector<std::string> borrowerInfoArr;
    // The server's present time, when the reply gives one.
    std::optional<std::string> currentTime;
    // Follow and favourite state of the borrower and the bid.
    int attentionNum = 0;
    std::string attentionId;
    int collectNum = 0;
    std::string collectId;
    std::string bidIdSign;
    std::string borrowername;
    std::string borrowImgUrl;

    std::shared_ptr<kit::TableView> borrowTableV;
    // Null when the opener's bid was already full.
    std::shared_ptr<ButtonLayer> investBtn;
    // The countdown label of the header built last (none for a full bid).
    std::shared_ptr<kit::Label> dateLabel2;
    // The countdown to the bid's end, once the load gave one.
    std::shared_ptr<EndTimeCountdown> countdown;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void requestData();
    void tenderBtnClick();
    // Starts the countdown to `endTime` ("yyyy-MM-dd HH:mm:ss", GMT+0800).
    void timeDown(const std::string& endTime);

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    void showBid(const kit::Value& reply);
    static std::shared_ptr<Investment> bidSummary(const kit::Value& reply);
    void openBorrowerInformation();
    void openProjectDetail();
    void openTenderRecords();
    bool bidIsFull() const;
};

}  // namespace mw

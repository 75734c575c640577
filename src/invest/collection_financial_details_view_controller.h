#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/attributed_string.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/folding_table_view.h"
#include "kit/widgets/striped_progress_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The older layout of a bid's detail, titled "借款详情": the bid in a fixed
// header of labels with the time left, the borrower's row (follow, report,
// mail, the borrower's page) and seven sections in a folding table. The first
// five fold a side page open under themselves (description, required
// materials, risk control, history, tender award); the last two open the
// tender records and the questions to the borrower. The bid is loaded once
// (operation 11, without a user) when the screen loads; "查看账单" does nothing.
//
// Follow and favourite always ask the server to add (operations 71 and 72)
// and only show its answer: this screen keeps no follow state.
class CollectionFinancialDetailsViewController : public PlainViewController,
                                                 public HTTPClientDelegate,
                                                 public kit::TableViewDataSource,
                                                 public kit::TableViewDelegate {
  public:
    // The kinds of request, carried as their tasks' tags.
    static constexpr int kLoadBid = 1;
    static constexpr int kCollectBid = 2;
    static constexpr int kFollowBorrower = 3;
    // The sections: the borrower's row, five folding pages, two openers.
    enum Section {
        kBorrowerSection = 0,
        kDescriptionSection = 1,
        kMaterialSection = 2,
        kRiskControlSection = 3,
        kHistorySection = 4,
        kAwardSection = 5,
        kTenderRecordsSection = 6,
        kQuestionsSection = 7,
    };
    // Shown while under an hour is left, once the end has passed, or when the end does not read.
    static constexpr const char* kNoTimeLeft = "0天0时0分";
    // The decorative arrow of the borrower's row.
    static constexpr int kMoreMarkTag = 100;

    ~CollectionFinancialDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the view loads.
    // The bid to load; shown after "编号:" and carried by the share link.
    std::string borrowID;
    // Kept, never read.
    std::string titleString;
    std::string timeString;
    double progressnum = 0;
    double rate = 0;

    // From the load; empty until it answers.
    std::int64_t statuNum = 0;
    std::string bidIdSign;
    std::string VipStr;
    std::string borrowDetails;
    std::string CBOAuditStr;
    // The borrower's signed id and the bid's id as the server gives it.
    std::string borrowerId;
    std::string borrowId;
    std::string borrowerheadImg;
    std::string borrowername;
    std::string creditRating;
    std::string BorrowsucceedStr;
    std::string BorrowfailStr;
    std::string repaymentnormalStr;
    std::string repaymentabnormalStr;
    kit::AttributedString borrowRecordStr;
    kit::AttributedString repayRecordStr;
    // The required materials, one entry each per element of the reply's "list".
    std::vector<std::string> AuditdataArr;
    std::vector<std::string> auditStatusArr;
    // Nothing where the reply names no picture.
    std::vector<std::optional<std::string>> imgpathArr;
    std::vector<std::string> isVisibleArray;
    // The borrower's history.
    std::string registrationTime;
    std::string SuccessBorrowNum;
    std::string NormalRepaymentNum;
    std::string OverdueRepamentNum;
    std::string reimbursementAmount;
    std::string BorrowingAmount;
    std::string FinancialBidNum;
    std::string paymentAmount;
    std::string awardString;

    // The five field titles and the seven section titles.
    std::vector<std::string> titleArr;
    std::vector<std::string> tableArr;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> borrowIdLabel;
    std::shared_ptr<kit::ImageView> stateImg;
    std::shared_ptr<kit::Label> usageLabel;
    std::shared_ptr<kit::ImageView> typeImg;
    std::shared_ptr<kit::Button> collectBtn;
    std::shared_ptr<kit::StripedProgressView> progressView;
    std::shared_ptr<kit::Label> progressLabel;
    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> rateLabel;
    std::shared_ptr<kit::Label> wayLabel;
    std::shared_ptr<kit::Label> organizationtextLabel;
    std::shared_ptr<kit::Label> organizationLabel;
    std::shared_ptr<kit::Label> deadlineLabel;
    std::shared_ptr<kit::Label> dateLabel;
    std::shared_ptr<kit::Label> dateLabel2;
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<kit::Button> tenderBtn;
    // The picture overlay, made anew on each picture tap.
    std::shared_ptr<kit::View> scrollPanel;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // "查看账单": does nothing.
    void tenderBtnClick();

    // Actions of the borrower's row and the favourite button; those that
    // need a user show the re-login prompt without one.
    void attentionBtnClick();
    void collectBtnClick();
    void headBtnClick();
    void MailBtnClick();
    void ReportBtnClick();
    // No control sends these two.
    void CalculateBtnClick();
    void ShareClick();
    // A material's picture over the whole screen; a tap on it closes it.
    void LookBtnClick(kit::Button& sender);
    void tapClick();

    // "%i天%i时%i分" of the time from `now` (seconds since 1970) to the end
    // written in the first 19 characters of `remainTime` ("yyyy-MM-dd
    // HH:mm:ss", GMT+0800), counted in whole seconds.
    static std::string remainingTimeText(std::string_view remainTime, double now);
    // "贷款记录: %@ 次成功, %@ 次失败" and the like: system 12 and dark grey,
    // the two counts in green.
    static kit::AttributedString recordText(std::string_view format, const std::string& first,
                                            const std::string& second);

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
    void requestData();
    // The request sent; null when none went (no user, or no network).
    std::shared_ptr<kit::DataTask> sendAsUser(const char* operation, const char* key,
                                              const std::string& value, int tag);
    void showBid(const kit::Value& reply);
    std::shared_ptr<kit::View> sidePage(int section);
    std::shared_ptr<kit::TableViewCell> borrowerCell(kit::TableView& tableView);
    std::shared_ptr<kit::TableViewCell> sectionCell(kit::TableView& tableView, int section);
    void push(const std::shared_ptr<kit::ViewController>& screen, bool animated);

    // Following the borrower and keeping the bid: one request of each at a time.
    RequestGate followGate_;
    RequestGate keepGate_;
};

}  // namespace mw

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "borrow/borrowing_bill_detail.h"
#include "kit/foundation/json.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/paged_list.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "账单详情": one of the borrower's bills as a short letter (operation 88) —
// the loan's title, a greeting, the platform and its hotline, the due date,
// the bill number and date, and in a fixed bar the account total and the
// available balance. "还  款" asks for the deal password and repays the bill
// (operation 89); three rows show this period in a fold, the loan summary and
// the repayment history.
//
// Opened by the bill list (pushed) or by a bill push (the root of a presented
// container, which back and the return after a repayment then close).
class BillingDetailsViewController : public PlainViewController,
                                     public HTTPClientDelegate,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public kit::AlertViewDelegate {
  public:
    static constexpr const char* kLoadOperation = "88";
    static constexpr const char* kRepayOperation = "89";
    static constexpr int kRepayBill = 89;
    // Posted after an accepted repayment, with the screen as its object.
    static constexpr const char* kRepaidNotification = "BorrowingBillSuccess";
    static constexpr const char* kRepayTitle = "还  款";
    static constexpr const char* kPasswordTitle = "请输入交易密码";
    // From the success banner to the way back.
    static constexpr double kReturnDelay = 0.6;
    static constexpr double kContentHeight = 510;
    static constexpr double kBottomGap = 60;
    static constexpr double kBarHeight = 90;
    static constexpr double kRowHeight = 35;
    static constexpr double kSectionGap = 3;
    static constexpr double kFoldHeight = 90;
    static constexpr const char* kCellIdentifier = "cellid1";
    static constexpr const char* kNotice =
        "       "
        "尊敬的客户,为确保您还款准确,"
        "请您仔细阅读下面需还款明细栏目中各账户本期应还款金额及本期最低还款额等信息。";

    ~BillingDetailsViewController() override;

    // Set by the opener before the view loads.
    std::string billId;
    // True: the bill is shown without "还  款".
    bool isPay = false;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void loadData();
    void headerRereshing();
    // Sends the bill's `page`, which carries it as its tag, and answers the
    // task sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Fills the labels from the bill loaded last.
    void setView();
    // "还  款": with a user and a loaded bill, the deal-password alert.
    void repayBtnClick();
    // Operation 89 with the enciphered deal password; needs a user and a bill.
    void requestRepayment(const std::string& dealPassword);
    // Pops; closes the presented container this screen is the root of.
    void backClick();

    // "本期借款账单明细", "借款标详细情况", "历史还款记录".
    std::array<std::string, 3> tableArr;
    // None until the first successful load; replaced by every later one.
    std::optional<BorrowingBillDetail> borrowingBillDetail;
    std::shared_ptr<NetWorkClient> requestClient;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<kit::Label> billTitleLabel;
    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> contentLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> billIdLabel;
    std::shared_ptr<kit::Label> billIdDateLabel;
    std::shared_ptr<kit::Label> platformLabel;
    std::shared_ptr<kit::Label> hotlineLabel;
    std::shared_ptr<kit::Label> amountLabel;
    std::shared_ptr<kit::Label> balanceLabel;
    // None when isPay.
    std::shared_ptr<kit::Button> repayButton;

    // HTTPClientDelegate.
    void startRequest() override {}
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
    // How a change this screen sent ended: accepted (by its answer or found
    // done after a lost reply) or refused, it ends here; the rest the ledger
    // of changes says.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;

    // The deal-password alert.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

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
    void repaymentAccepted(const std::string& words);
    NetWorkClient& client();
    // Dismissing when this screen is the root of a presented container.
    bool isPresentedRoot() const;
    void returnAfterRepayment();
    void openCurrentPeriod(const kit::IndexPath& indexPath);

    // The repayment: no second password alert nor a second repayment while
    // one is on its way or its reply was lost and the bill not read back
    // since, and none once it has been accepted.
    RequestGate repayGate_;
    // A pull-down gives up the bill's load out (never the repayment) before
    // it asks again.
    PagedList list{[this](const PageCursor::Page& page) { return requestData(page); }};
};

}  // namespace mw

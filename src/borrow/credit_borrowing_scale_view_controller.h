#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "borrow/publish_loan_decision.h"
#include "borrow/requirements_view.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// A loan product as a borrower sees it before applying (operation 19): the
// credit-line range, the materials that must be audited and those that may be
// added to raise the limit, and a short folding list with the description
// page, the application conditions and the repayment process. "发布借款" leads
// on by the product reply's flags (PublishLoanDecision).
//
// The page asks again each time it comes into view; the flags keep the last
// successful reply's values, and "发布借款" does nothing before the first.
class CreditBorrowingScaleViewController : public PlainViewController,
                                           public HTTPClientDelegate,
                                           public kit::TableViewDataSource,
                                           public kit::TableViewDelegate {
  public:
    static constexpr const char* kProductOperation = "19";
    static constexpr int kRequestProduct = 19;
    static constexpr const char* kPrompt = "【财富提示】:每提交一份可选审核材料，可提高借款额度2000-5000元。";
    // The layout for up to this many optional materials (four lines of two).
    static constexpr std::size_t kMaterialsInPlace = 8;
    static constexpr double kContentHeight = 545;
    static constexpr double kPromptTop = 190;
    static constexpr double kListTop = 235;

    ~CreditBorrowingScaleViewController() override;

    // Inputs, set by the opener.
    std::string productId;
    std::string titleStr;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Asks for the product.
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // "发布借款".
    void publishClick();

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

    const std::array<std::string, 3> dataArr{"产品描述", "申请条件", "还款流程"};
    // The optional materials of the last reply, "<n>.<name>".
    std::vector<std::string> titleArr;
    std::string applyconditons;
    std::int64_t isBaseInfo = PublishLoanDecision::kNoReply;
    std::int64_t isEmail = PublishLoanDecision::kNoReply;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> RangeLabel2;
    std::shared_ptr<kit::Label> dataLabel1;
    std::shared_ptr<kit::Label> PromptLabel;
    // The labels of titleArr, in its order.
    std::vector<std::shared_ptr<kit::Label>> materialLabels;
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<RequirementsView> requireView;
    std::shared_ptr<NetWorkClient> requestClient;

    const PublishLoanDecision decision{PublishLoanDecision::creditLinePage()};

  private:
    void showMaterials();
};

}  // namespace mw

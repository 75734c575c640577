#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "borrow/credit_score_rule.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_list.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The credit-point rules (operation 114): six fixed rows, how many points a
// bill, a bid, a tender or an overdue bill is worth, the size of the
// audit-subject library and the credit one point brings. The first row leads
// on to the audit subjects' points. The second tab of the credit rules.
class CreditScoreRuleViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "信用积分规则";
    static constexpr const char* kOperation = "114";
    static constexpr double kHeightLeft = 104;
    static constexpr double kSectionGap = 2;
    static constexpr int kRuleCount = 6;

    // A row: its title, the text its figure is shown in, and the figure.
    struct Row {
        const char* title;
        const char* format;
        std::int64_t CreditScoreRule::*field;
    };
    static const Row& rowAt(int section);

    ~CreditScoreRuleViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    // Its own bar, which shows only when the page is not inside the rules.
    void initNavigationBar();
    void backClick();

    void headerRereshing();
    // Sends the list's `page`, which carries it as its tag, and answers the
    // task sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // "查看积分明细": the audit subjects' points, pushed over the rules.
    void applysubjectsBtnClick();

    // HTTPClientDelegate.
    void startRequest() override {}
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

    // The rules of the last accepted reply; all 0 before one.
    std::shared_ptr<CreditScoreRule> bean;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();

    // A pull-down gives up the load out before it asks again.
    PagedList list{[this](const PageCursor::Page& page) { return requestData(page); }};
};

}  // namespace mw

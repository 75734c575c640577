#pragma once

#include <memory>
#include <vector>

#include "borrow/credit_rating_rule.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The credit-rating rules (operation 113): one row per rating level with its
// name and picture; a tap folds open what the level takes (minimum points and
// audit items, whether overdue bills cost points, the required items) and the
// credit suggestion. The first tab of the credit rules.
//
// The table is redrawn 1.5 s after each request whatever came back, and at
// once when a reply has been stored, so it never counts rows it does not hold.
class CreditRatingRuleViewController : public PlainViewController,
                                       public HTTPClientDelegate,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "信用积分规则";
    static constexpr const char* kOperation = "113";
    static constexpr double kReloadDelay = 1.5;
    // The table leaves this much of the page's height to the bar and the tabs.
    static constexpr double kHeightLeft = 104;
    static constexpr double kFoldHeight = 140;
    static constexpr double kSectionGap = 2;

    ~CreditRatingRuleViewController() override;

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
    // Folds open the rules of the level in the row's section.
    void moreBtnClick(const kit::IndexPath& indexPath);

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
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    std::shared_ptr<NetWorkClient> client();

    // A pull-down gives up the load out before it asks again; each reply
    // holds every level.
    PagedRows<std::shared_ptr<CreditRatingRule>> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) {
            return rowsOf<std::shared_ptr<CreditRatingRule>>(reply["list"], &CreditRatingRule::fromItem);
        },
        {},
        {.replaces = PagedRows<std::shared_ptr<CreditRatingRule>>::Replaces::EachPage,
         .emptyPageWords = {},
         .redraw = {}}};

  public:
    // The levels in reply order.
    std::vector<std::shared_ptr<CreditRatingRule>>& dataArrays = list.rows();
    std::shared_ptr<kit::FoldingTableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

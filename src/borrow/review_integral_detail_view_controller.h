#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "borrow/review_integral_detail.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "审核科目积分明细": the subjects of the audit-subject library (operation
// 142), page by page, each with its name, number, kind of material and
// description; a tap folds open its terms (validity, audit cycle, points, fee
// and the credit limit it brings).
//
// The pages are counted by a PageCursor: a page-1 reply replaces the rows, any
// other adds its rows (a page past the end adds none, and the next pull-up
// asks for the one after it), a pull-up that fails asks for the same page
// again, and a page of the list before a pull-down is dropped when it comes.
// The table is redrawn 1.5 s after each request whatever came back, and at
// once when a reply has been stored, so it never counts rows it does not hold.
//
// Pushed by the point rules with `returnType` "积分规则" (back pops); with any
// other it is the root of a presented container (back dismisses).
class ReviewIntegralDetailViewController : public PlainViewController,
                                           public HTTPClientDelegate,
                                           public kit::TableViewDataSource,
                                           public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "审核科目积分明细";
    static constexpr const char* kOperation = "142";
    static constexpr const char* kPushedFromRules = "积分规则";
    static constexpr double kReloadDelay = 1.5;
    static constexpr double kFoldHeight = 120;
    static constexpr double kSectionGap = 2;

    ~ReviewIntegralDetailViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    // Page 1, replacing the rows: the first load and the pull-down.
    void headerRereshing();
    // The page after the last one received, added after the rows; nothing
    // while a page is out (its reply ends the pull).
    void footerRereshing();
    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Folds open the terms of the subject in the row's section.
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

    // How the screen was opened (set by the opener).
    std::string returnType;
    PagedRows<std::shared_ptr<ReviewIntegralDetail>> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) {
            return std::optional<ReviewIntegralDetail::List>(ReviewIntegralDetail::fromIntegralReply(reply));
        }};
    // The subjects in server order, across the pages since the last page 1.
    ReviewIntegralDetail::List& dataArrays = list.rows();
    // The pages read into the rows that show.
    const PageCursor& cursor = list.cursor();
    std::shared_ptr<kit::FoldingTableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw

/*
 * Declares the page that is its own table data source, table delegate and network delegate. The
 * view callbacks drive it: loading builds the table, appearing sends the request and disappearing
 * cancels it, while the reply fills the arrays that the table callbacks read.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "帮助中心", first level: the help columns (operation 74), asked for at
// every appearance; a column opens its article titles.
class MoreHelpViewController : public PlainViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public HTTPClientDelegate {
  public:
    // The .cpp also writes this number as text in the OPT parameter; the two have to agree.
    static constexpr int kRequestColumns = 74;
    static constexpr double kRowHeight = 40;
    // A column takes 2 + 40 + 2 = 44 with its gaps, so six fit (264) and a seventh (308) needs
    // scrolling.
    static constexpr double kTableHeight = 280;

    ~MoreHelpViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Empty because the columns come from the server; viewDidLoad() still calls it ahead of
    // initView().
    void initData() {}
    void initView();
    void initContent();
    // Pops.
    void backClick();

    // One section per column, one row each.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    // Opens the column whose index is the section number; an index beyond the list is ignored.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The column names and identifiers, index-aligned.
    std::vector<std::string> titleArrays;
    std::vector<std::string> idArrays;
    // Null until the view is loaded, so code that may run earlier has to call view() first.
    std::shared_ptr<kit::TableView> helpTableView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

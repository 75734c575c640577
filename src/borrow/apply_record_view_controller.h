#pragma once

#include <memory>
#include <vector>

#include "borrow/apply_record.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "申请记录": the borrower's over-limit credit applications (operation 121),
// one section each with the amount, the audit state and the date; a row
// opens the application's details. The whole list comes in one reply and
// replaces the one shown; pulling down asks again.
class ApplyRecordViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "121";
    static constexpr double kRowHeight = 60;
    // The table is redrawn this long after asking, whatever the answer.
    static constexpr double kReloadDelay = 1.5;

    ~ApplyRecordViewController() override;

    // The picture of an application's audit state; empty for a state that
    // has none.
    static std::string stateImageName(std::int64_t status);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    void headerRereshing();
    // Sends the list's `page`, which carries it as its tag, and answers the
    // task sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Back: to the root of the stack at once, past the application form.
    void backClick();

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
    void reloadList();

    // A pull-down gives up the load out before it asks again; each reply is
    // the whole list.
    PagedRows<ApplyRecord> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) {
            return rowsOf<ApplyRecord>(reply["list"], &ApplyRecord::fromListItem);
        },
        {},
        {.replaces = PagedRows<ApplyRecord>::Replaces::EachPage, .emptyPageWords = {}, .redraw = {}}};

  public:
    // One application per section, in reply order.
    std::vector<ApplyRecord>& dataArrays = list.rows();
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

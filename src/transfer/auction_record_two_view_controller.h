#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"
#include "transfer/auction_record_two.h"

namespace mw {

// "竞拍记录" of the user's own transfer in auction: the bids others placed on
// it, one per section, page by page (operation 52 by the transfer's sign),
// page 1 at load and on a pull down, the next page on a pull up. Needs a
// signed-in user.
//
// Every request carries its page of the page cursor and a reply is read by it:
// page 1 replaces the rows (until it arrives the table keeps showing the rows
// it has), a further page is added only when the cursor waits for it, so a
// page that failed, was refused or came back empty is asked for again by the
// next pull up instead of being skipped, and one overtaken by a reload is
// dropped.
class AuctionRecordTwoViewController : public PlainViewController,
                                       public HTTPClientDelegate,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "52";
    static constexpr double kTableTop = 106;
    static constexpr double kRowHeight = 35;
    static constexpr double kSectionGap = 2;
    static constexpr const char* kCellIdentifier = "cellid";

    ~AuctionRecordTwoViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Input, set by the opener before the push: the transfer's sign, sent as
    // "sign".
    std::string creditorId;

    std::vector<std::string> titleArr;
    PagedRows<AuctionRecordTwo> list{[this](const PageCursor::Page& page) { return requestData(page); },
                                     [](const kit::Value& reply) { return readPage(reply); }};
    // The rows held, in reply order.
    std::vector<AuctionRecordTwo>& collectionArrays = list.rows();
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // Page 1 again; the rows stay until it arrives.
    void headerRereshing();
    // The page after the rows held.
    void footerRereshing();

    // HTTPClientDelegate.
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
    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // The bids of a page; none where the reply holds no list.
    static std::optional<std::vector<AuctionRecordTwo>> readPage(const kit::Value& reply);
};

}  // namespace mw

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "info/latest_notice_model.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"
#include "screen/paged_rows.h"

namespace mw {

// "最新公告": the platform's notices, 20 a page (operation 165), loaded when
// the screen first shows and again from page 1 on a pull-down; a pull-up
// appends the next page. A row opens the notice's own web page.
//
// The pages are counted by a PageCursor: a pull-down starts a new list whose
// page 1 replaces the rows, a later page adds to them, and a page of a list
// shown before is dropped when it comes. An empty later page is asked again
// by the next pull-up. A refusal shows its message and keeps the rows; an
// empty page shows "没有更多数据". A failure, a missing network and a request
// cancelled by leaving the screen only end the refresh controls; the next
// pull-up asks for the same page.
class MoreNoticeVC : public BaseVC,
                     public HTTPClientDelegate,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "165";
    static constexpr const char* kPageSize = "20";
    static constexpr double kRowHeight = 44;

    ~MoreNoticeVC() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The pull-down: page 1.
    void getNetData();
    // The pull-up: the next page.
    void getMoreData();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    PagedRows<LatestNoticeModel> list{[this](const PageCursor::Page& page) { return requestPage(page); },
                                      [](const kit::Value& reply) { return readPage(reply); },
                                      {.emptyLaterPage = PagedList::EmptyLaterPage::AskedAgainFromPageOne},
                                      {.emptyPageWords = "没有更多数据", .redraw = nullptr}};
    std::vector<LatestNoticeModel>& dataArray = list.rows();
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestPage(const PageCursor::Page& page);
    // The notices of a page.
    static std::optional<std::vector<LatestNoticeModel>> readPage(const kit::Value& reply);
};

}  // namespace mw

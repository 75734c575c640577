#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "invest/tender_records.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"
#include "screen/paged_list.h"

namespace mw {

// Who invested in a bid, how much and on which day, titled "投标记录": pages
// of operation 12, the first at once, again from page 1 on a pull down, the
// next page on a pull up. No login is needed and no HUD shows.
//
// The page counts 18 records per page whatever the reply held: a page is read
// (the next pull-up asks the one after it) only while the server reports more
// records than the pages before it counted, and otherwise asked again by the
// next pull-up. The pull-up goes once the first total it reads is 18 or less.
// A page asked for by a list a pull-down has replaced since is dropped.
class TenderRecordsViewController : public BaseVC,
                                    public HTTPClientDelegate,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate {
  public:
    // The kinds of page request: a reload from page 1 replaces the rows, a
    // pull-up adds to them.
    static constexpr int kReload = 1;
    static constexpr int kLoadMore = 2;
    static constexpr std::int64_t kCountedPerReply = 18;
    static constexpr double kRowHeight = 35;
    static constexpr double kColumnTitleHeight = 44;
    static constexpr const char* kCellIdentifier = "cellid";

    ~TenderRecordsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The bid, sent as "borrowId".
    std::string borrowID;
    // The bid's progress, percent; kept, not shown.
    double paceNum = 0;

    std::vector<TenderRecords> listDataArr;
    // The total the server reported last.
    std::int64_t totalNumber = 0;
    PagedList list{[this](const PageCursor::Page& page) { return requestPage(page); }};
    // The pages read into the list that shows; the next pull-up asks for
    // cursor.nextNumber().
    const PageCursor& cursor = list.cursor();

    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    // Page 1 again.
    void headerRereshing();
    // The next page; nothing while a page is out.
    void footerRereshing();
    // Opens the tender screen for this bid (the re-login prompt without a
    // user). No control of the page sends it.
    void tenderBtnClick();
    // The page's own bar look with a back item; no code of the page runs it.
    void initNavigationBar();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestPage(const PageCursor::Page& page);
};

}  // namespace mw

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/cached_page_reader.h"
#include "home/sort_item_grop.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/parameters.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/basic_view_controller.h"
#include "screen/paged_list.h"
#include "screen/sort_item.h"
#include "transfer/credit_screen_view_controller.h"
#include "transfer/creditor_transfer.h"

namespace mw {

// The market of creditor rights on sale (operation 30), built as a tab root:
// page by page as transfer cards, sorted by the bar above the list, searched
// from the bar's search field, and narrowed by the filter that "screen2"
// carries (rate band, principal band, product id), which then stays in force
// for every page-1 reload; a search runs without it. Every appearance, pull
// down and "AuctionRefresh" reloads page 1. A card opens the transfer's
// detail, its button the bidding (or the login prompt).
//
// Every sort, search, filter and reload starts a new list in the page
// cursor, so a page answered for an earlier list (a plain page 2 after a
// search) is dropped rather than mixed into the one that shows. A pull-up
// whose page failed, was refused or came back empty is asked again. Only
// reloads are cached, each under the name of its own parameters, and the
// cache is shown only when such a reload fails.
class TransferViewController : public BasicViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public kit::SearchBarDelegate,
                               public HTTPClientDelegate {
  public:
    // The list's modes.
    enum class Mode { Plain = 0, Search = 1, Filter = 2 };
    // What a page was asked for by; it travels as the page's kind.
    enum class RequestKind {
        // Page 1 from a pull-down, a sort tap, an appearance or a finished
        // bid, with the filter in force if any: the only reply cached.
        Reload,
        // Page 1 of a newly received filter.
        Filter,
        Search,
        // A pull-up.
        NextPage,
    };

    static constexpr const char* kServiceOperation = "30";
    static constexpr int kSortItemCount = 5;
    static constexpr double kRowHeight = 190;
    static constexpr double kSectionGap = 2;
    static constexpr double kSortBarHeight = 40;

    ~TransferViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // With the status bar hidden the view is moved under where it would be,
    // and the bar's text, when it shows again, is light.
    void viewDidLayoutSubviews() override;
    void initData();
    void initView();
    void initNavigationBar();

    // Requests.
    // Page 1 in `orderType`, under the filter in force if any; ends a search.
    void requestData(const std::string& orderType);
    void headerRereshing();
    void footerRereshing();
    void transferScreen(const kit::Notification& notification);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // A reply (from the server, or the cache of a failed reload) read as
    // `page` of the list that shows.
    void processData(const kit::Json& reply, const PageCursor::Page& page, bool isCache);
    // Reads the cached reply of a failed reload off the main loop and shows
    // it as its page while the list still waits for that page; without one,
    // the next pull asks for the page again.
    void readCache(const PageCursor::Page& page);
    void hiddenRefreshView();

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Controls.
    void itemClick(SortItem& item);
    void auctionBtnClick(kit::Control& sender);
    void leftClick();
    void panGestureRecognized(kit::PanGestureRecognizer& recognizer);
    // The right bar item: nothing opens from it.
    void ScreenClick();

    // SearchBarDelegate.
    void searchBarSearchButtonClicked(kit::SearchBar& searchBar) override;

    // The sort items' directions start over, as in a new process (tests).
    static void resetSortDirections();
    // The market cache's folder: the caches folder itself.
    static std::string cachePathFor(const std::string& fileName);

    std::vector<std::shared_ptr<SortItem>> sortArrays;
    std::shared_ptr<SortItemGrop> sortGrop;
    // The cards shown, one per section, in reply order.
    std::vector<CreditorTransfer> dataArrays;
    // The pages of the list that shows.
    PagedList list{[this](const PageCursor::Page& page) { return sendPage(page); },
                   {.standIn = [this](const PageCursor::Page& page) { return unanswered(page); }}};
    const PageCursor& cursor = list.cursor();
    // The mode of the last page-1 request.
    Mode num = Mode::Plain;
    std::shared_ptr<kit::View> sortContentView;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::SearchBar> searchBar;
    std::shared_ptr<kit::PanGestureRecognizer> panGesture;
    // The filter, made with the view and kept as long as the market, in a
    // container of its own. No control of the market shows it: its choice
    // arrives only as "screen2".
    std::shared_ptr<CreditScreenViewController> ScreenView;
    std::shared_ptr<kit::NavigationController> ScreenViewNV;
    // The filter in force (empty: none).
    std::vector<std::string> dataArr;
    // The cache name of the last reload.
    std::string transferFileName;
    std::string orderStr = "0";

  private:
    kit::Parameters listParameters(Mode mode, const std::string& orderType, std::int64_t page,
                                   const std::string& keywords) const;
    // Sends `page` in the list's mode: page 1 in the order the list was
    // started with, later pages in the order in force.
    std::shared_ptr<kit::DataTask> sendPage(const PageCursor::Page& page);
    // Page 1 again in the mode the filter says, search cleared: the kind of
    // its request. It names the reload's cache.
    RequestKind startReload(const std::string& orderType);
    // A page of the list that shows brought no reply: a reload shows its
    // cache (answers true).
    bool unanswered(const PageCursor::Page& page);
    void buildSortBar();
    void styleNavigationBar();
    void presentLogin();
    const CreditorTransfer* recordAt(std::int64_t index) const;

    // The order code page 1 of the list that shows was asked with.
    std::string listOrder_ = "0";
    CachedPageReader cachedPage_;
};

}  // namespace mw

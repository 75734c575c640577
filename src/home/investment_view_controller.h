#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/cached_page_reader.h"
#include "home/sort_item_grop.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/parameters.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/basic_view_controller.h"
#include "screen/investment.h"
#include "screen/paged_list.h"
#include "screen/sort_item.h"

namespace mw {

class BorrowingDetailsViewController;

// The Investment tab root: every bid, page by page, as bid cards.
// It reloads page 1 whenever it appears and on a pull down, adds the next page
// on a pull up, searches by keyword from the search bar in its navigation bar,
// and narrows the list by the filter that "screen1" carries (an array of five
// texts: rate band, amount band, progress band, loan type id, time; a filter
// stays in force until the next one). A row opens the bid's detail, the
// card's button the tender screen (or the login prompt when nobody is logged in).
//
// The pages are counted by a PagedList: a reload, a search and a filter each
// start a new list, and a page of a list shown before is dropped when it
// comes; a page that failed, was refused or came back empty is asked again by
// the next pull-up. A pull down while pages are out gives them up (cancelled,
// they show nothing) rather than wait for a reply that may never come. Only
// plain page-1 reloads are cached, and the cache is shown only when such a
// reload fails. The bids of a reply are shown when the table is redrawn,
// half a second later: until then a row and its button act on the bid they
// show.
class InvestmentViewController : public BasicViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::SearchBarDelegate,
                                 public HTTPClientDelegate {
  public:
    // The list's modes, kept so that the next page is asked in the same one.
    enum class Mode { Plain, Search, Screened };
    // What a page request asks for, carried as its page's kind.
    enum class Request {
        // Page 1 without search or filter: the only reply the list caches.
        Reload,
        // The page after those read, in whatever mode the list is in.
        NextPage,
        Search,
        // Page 1 under a filter (a reload while a filter is in force, too).
        Filter,
    };

    static constexpr const char* kServiceOperation = "10";
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr int kSortItemCount = 5;
    // The room the filter panel leaves free at its left edge.
    static constexpr double kScreenPanelLeftMargin = 60;

    ~InvestmentViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // With the status bar hidden the page keeps clear of where the bar
    // would be, under the light bar style.
    void viewDidLayoutSubviews() override;
    void initData();
    void initView();
    void initNavigationBar();

    // Requests.
    // Page 1 again in plain mode, or screened while a filter is in force;
    // ends a search.
    void requestData(const std::string& orderType);
    void headerRereshing();
    void footerRereshing();
    void investScreen(const kit::Notification& notification);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // A reply (from the server, or the cache of a failed reload) read as
    // `page` of the list that shows.
    void processData(const kit::Json& reply, const PageCursor::Page& page, bool isCache);
    // Reads the cached reply of a plain reload off the main loop and shows it
    // as `page` while the list still waits for that page; without one, the
    // next pull asks for the page again.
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
    void tenderBtnClick(kit::Control& sender);
    void leftClick();
    void panGestureRecognized(kit::PanGestureRecognizer& recognizer);
    void changeLoginImage(const kit::Notification& notification);
    void changeExitImage(const kit::Notification& notification);
    // A sort item's tap: its order code, page 1 again.
    void itemClick(SortItem& item);
    void textResignFirstResponder();
    // The filter panel (with the filter in force) as the right-hand menu of
    // the side-menu container around the list, shown; nothing where no
    // container around it has a right-hand menu (the main container has none).
    void ScreenClick();
    // The interest calculator preset from the bid of the sender's row.
    void repaymentcalculatorBtnClick(kit::Control& sender);

    // SearchBarDelegate.
    bool searchBarShouldBeginEditing(kit::SearchBar& searchBar) override;
    void searchBarTextDidEndEditing(kit::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(kit::SearchBar& searchBar) override;

    // The sort items' directions start over, as in a new process (tests).
    static void resetSortDirections();

    // The bids the table shows, one per section, in reply order.
    std::vector<std::shared_ptr<Investment>> dataArrays;
    // The filter in force (empty: none).
    std::vector<std::string> screenArr;
    std::string orderStr = "0";
    // The mode of the last reload, search or filter.
    Mode num = Mode::Plain;

    std::shared_ptr<NetWorkClient> requestClient1;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<kit::SearchBar> searchBar;
    std::shared_ptr<kit::TapGestureRecognizer> tapGesture;
    std::shared_ptr<kit::PanGestureRecognizer> panGesture;
    std::shared_ptr<kit::Button> leftButton;
    std::string accountImageStr;
    // The sort bar: built, wired, and kept off screen.
    std::vector<std::shared_ptr<SortItem>> sortArrays;
    std::shared_ptr<SortItemGrop> sortGrop;
    std::shared_ptr<kit::View> sortContentView;
    // The detail pushed last.
    std::shared_ptr<BorrowingDetailsViewController> BorrowingDetailsView;

  private:
    // The parameters of operation 10 in `mode` for `page`.
    kit::Parameters listParameters(Mode mode, const std::string& orderType, std::int64_t page,
                                   const std::string& keywords) const;
    // Sends `page` in the list's mode: page 1 in the order the list was
    // started with, later pages in the order in force.
    std::shared_ptr<kit::DataTask> sendPage(const PageCursor::Page& page);
    // Page 1 again in the mode the filter says, search cleared: the kind of
    // its request.
    Request startReload(const std::string& orderType);
    // A page that brought no reply: a plain reload shows the cache in its
    // place (answers true), any other page is asked again by the next pull.
    bool unanswered(const PageCursor::Page& page);
    // The delayed redraw: the table takes the bids of the replies read since.
    void showNextBids();
    void buildSortBar();
    std::shared_ptr<Investment> bidAt(std::int64_t index) const;

    PagedList list{[this](const PageCursor::Page& page) { return sendPage(page); },
                   {.standIn = [this](const PageCursor::Page& page) { return unanswered(page); }}};
    // The order code of the list that shows, which names a reload's cache.
    std::string listOrder_ = "0";
    // The bids the table takes at its next redraw; nothing when it shows them.
    std::optional<std::vector<std::shared_ptr<Investment>>> nextBids_;
    CachedPageReader cachedPage_;
};

}  // namespace mw

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/basic_view_controller.h"
#include "home/bid_list_request.h"
#include "home/investment.h"
#include "home/sort_item.h"
#include "home/sort_item_grop.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/parameters.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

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
// Every request carries its BidListRequest as its tag, and its reply is read
// by that. Only plain page-1 reloads are cached, and the cache is shown only
// when such a reload fails.
class InvestmentViewController : public BasicViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::SearchBarDelegate,
                                 public HTTPClientDelegate {
  public:
    // The list's modes, kept so that the next page is asked in the same one.
    enum class Mode { Plain, Search, Screened };

    static constexpr const char* kServiceOperation = "10";
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr int kSortItemCount = 5;

    ~InvestmentViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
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

    // A reply (from the server, or the cache of a failed reload) read as the
    // reply of `request`.
    void processData(const kit::Json& reply, const BidListRequest& request, bool isCache);
    // Shows the cached reply of a plain reload; nothing when there is none.
    void readCache(const BidListRequest& request);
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
    // The filter panel is not part of this client: nothing opens.
    void ScreenClick();
    // The interest calculator preset from the bid of the sender's row.
    void repaymentcalculatorBtnClick(kit::Control& sender);

    // SearchBarDelegate.
    bool searchBarShouldBeginEditing(kit::SearchBar& searchBar) override;
    void searchBarTextDidEndEditing(kit::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(kit::SearchBar& searchBar) override;

    // The sort items' directions start over, as in a new process (tests).
    static void resetSortDirections();

    // The bids shown, one per section, in reply order.
    std::vector<std::shared_ptr<Investment>> dataArrays;
    // The filter in force (empty: none).
    std::vector<std::string> screenArr;
    std::string orderStr = "0";
    // The page last asked for.
    std::int64_t currPage = 1;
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
    void send(const kit::Parameters& parameters, const BidListRequest& request);
    void buildSortBar();
    std::shared_ptr<Investment> bidAt(std::int64_t index) const;

    // The request being handed to the client, for a network error that
    // reports before any task exists.
    std::optional<BidListRequest> sending_;
};

}  // namespace mw

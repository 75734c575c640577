/*
 * Shows the transfer market as a pageable list with search, sort and filter. An action first
 * records what is wanted in `num`, `listOrder_` and `dataArr`, then asks `list` for a page;
 * sendPage() builds the request from those fields, so they must be set before the list is asked. A
 * reply is matched to its page and goes to processData(), which fills `dataArrays` and reports the
 * outcome to `list`. A stored reply takes the same way, marked as cached. The table draws straight
 * from `dataArrays`, one section for each record.
 */
#include "transfer/transfer_view_controller.h"

#include <filesystem>
#include <numeric>

#include "common/cache_util.h"
#include "common/filter_value.h"
#include "common/sandbox_file.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/account_button.h"
#include "screen/banners.h"
#include "screen/bar_button_item.h"
#include "screen/base_navigation_vc.h"
#include "screen/data_helper.h"
#include "screen/framed_form_look.h"
#include "screen/hidden_status_bar.h"
#include "screen/list_search_bar.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/sort_order.h"
#include "screen/theme.h"
#include "signin/login_view_controller.h"
#include "transfer/auction_view_controller.h"
#include "transfer/creditor_transfer_table_view_cell.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Every market shares the sort directions, and they outlive it.
SortOrder& marketSortOrder() {
    static SortOrder order(TransferViewController::kSortItemCount);
    return order;
}

}  // namespace

TransferViewController::~TransferViewController() = default;

// Resets only the shared directions; the order text a living market holds in `orderStr` stays as
// it is.
void TransferViewController::resetSortDirections() {
    marketSortOrder().reset();
}

// Saving and reading a stored page both build the path here, so they meet at the same file.
std::string TransferViewController::cachePathFor(const std::string& fileName) {
    return (SandboxFile::GetCachePath() / fileName).string();
}

// ---- Life

void TransferViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto self = sharedAs<TransferViewController>();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(self, "screen2", &TransferViewController::transferScreen);
    // The closure holds the screen weakly; a strong pointer kept by the notification center would
    // stop the screen from ever being destroyed.
    std::weak_ptr<TransferViewController> weak = self;
    center.addObserver(std::weak_ptr<const void>(self), "AuctionRefresh", [weak](const kit::Notification&) {
        if (auto screen = weak.lock()) screen->headerRereshing();
    });
    // The state is set to its start values before the controls are built. No page is asked for
    // here: the first request comes from viewWillAppear().
    initData();
    initView();
}

void TransferViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    // Undoes the hiding in auctionBtnClick(), so the tabs are back when the user returns from an
    // auction.
    if (auto tabs = tabBarController()) tabs->tabBar()->hidden = false;
    // The view may have been built before the screen had its container.
    styleNavigationBar();
    // Each appearance reloads page 1 in the current order. Since a reload empties the search
    // field, coming back from a pushed page ends a search.
    headerRereshing();
}

void TransferViewController::viewWillDisappear(bool animated) {
    BasicViewController::viewWillDisappear(animated);
    // A reply for a screen on its way out is not needed, as the next appearance asks again. The
    // client is missing if nothing has been sent yet.
    if (requestClient) requestClient->cancel();
}

void TransferViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    keepClearOfHiddenStatusBar(*view());
}

void TransferViewController::initData() {
    // With no filter stored and order "0", the first reload goes out as a plain list.
    dataArrays.clear();
    dataArr.clear();
    // Written as assign(): GCC 12 at -O2 reports a bogus overflow for the literal form here.
    orderStr.assign(1, '0');
    num = Mode::Plain;
}

void TransferViewController::initView() {
    setTitle(kit::Bundle::main().localizedString("Tab_Transfer"));
    view()->backgroundColor = kPageBackground;
    initNavigationBar();

    auto self = sharedAs<TransferViewController>();
    // The search field must exist before any load, because startReload() and, during a search,
    // sendPage() use it without a check.
    searchBar =
        makeListSearchBar(kit::Rect(0, 0, 200, 35), std::static_pointer_cast<kit::SearchBarDelegate>(self));
    navigationItem()->setTitleView(searchBar);

    panGesture = kit::make<kit::PanGestureRecognizer>(self, &TransferViewController::panGestureRecognized);
    view()->addGestureRecognizer(panGesture);

    // The sort bar sits right under the navigation bar, the list under it.
    const kit::Size screen = mainScreenSize();
    const double appHeight = screen.height - kit::Application::statusBarHeight;
    buildSortBar();
    view()->addSubview(sortContentView);
    // The table takes what the status, navigation, sort and tab bars leave of the height, with 5
    // points free at each side: a 320 wide screen gives a 310 wide table.
    tableView = kit::make<kit::TableView>(
        kit::Rect(5, kSortBarHeight, screen.width - 10,
                  appHeight - kit::NavigationBar::barHeight - kit::TabBar::barHeight - kSortBarHeight),
        kit::TableViewStyle::Grouped);
    tableView->showsVerticalScrollIndicator = false;
    tableView->setBackgroundView(nullptr);
    tableView->backgroundColor = kPageBackground;
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &TransferViewController::headerRereshing);
    kit::LoadMoreFooter::attach(*tableView, self, &TransferViewController::footerRereshing);

    // Its view, and so its products request, waits until it first shows.
    ScreenView = kit::make<CreditScreenViewController>();
    ScreenViewNV = kit::make<kit::NavigationController>(ScreenView);
}

void TransferViewController::styleNavigationBar() {
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

void TransferViewController::initNavigationBar() {
    styleNavigationBar();
    auto self = sharedAs<TransferViewController>();
    const auto account = kit::Image::named(AccountButton::kLoggedOutImage);
    // The logged-out picture is only the starting look; leftClick() checks at each tap whether
    // there is a user.
    navigationItem()->setLeftBarButtonItem(
        BarButtonItem::barItemWithImage(account, account, self, &TransferViewController::leftClick));
    auto right = kit::make<kit::BarButtonItem>(std::string(), kit::BarButtonItemStyle::Done);
    right->tintColor = kit::Color::whiteColor();
    right->setTargetAction(self, &TransferViewController::ScreenClick);
    navigationItem()->setRightBarButtonItem(right);
}

void TransferViewController::buildSortBar() {
    const double width = mainScreenSize().width;
    const kit::Font font = kit::Font::systemFont(14);
    const std::array<const char*, kSortItemCount> keys{"Sort_Default", "Sort_Capital", "Sort_Rate",
                                                       "Sort_Time", "Sort_Quality_Creditor"};
    constexpr double kArrowRoom = 12;

    std::vector<std::string> names;
    std::vector<double> nameWidths;
    for (const char* key : keys) {
        names.push_back(kit::Bundle::main().localizedString(key));
        nameWidths.push_back(DataHelper::widthWithString(names.back(), font));
    }
    const double namesWidth = std::accumulate(nameWidths.begin(), nameWidths.end(), 0.0);
    // The space left over is shared out as one gap before, between and after the five items. With
    // a width of 320 and names of 200 in all, the four arrows take 48, and the remaining 72 make
    // six gaps of 12.
    const double gap = (width - (namesWidth + kArrowRoom * (kSortItemCount - 1))) / (kSortItemCount + 1);

    sortContentView = kit::make<kit::View>(kit::Rect(0, 0, width, kSortBarHeight));
    sortContentView->backgroundColor = kit::Color::whiteColor();
    sortArrays.clear();
    double slot = gap;
    for (int i = 0; i < kSortItemCount; ++i) {
        // The first item draws no arrow, so its slot is just its name; the others get 12 points
        // more.
        const double slotWidth = i == 0 ? nameWidths[i] : nameWidths[i] + kArrowRoom;
        const double x = slot + (i == 0 ? 2 : 6);
        auto item = kit::make<SortItem>(kit::Rect(x, 0, slotWidth, kSortBarHeight), names[i], "sort_desc",
                                        i == 0 ? SortItem::kNoArrow : SortItem::kArrowAsDrawn);
        // The tag equals the item's place in `sortArrays`, which is filled in the same order.
        item->tag = i;
        if (i == 0) item->nameLabel->textColor = SortOrder::chosenNameColor();
        sortContentView->addSubview(item);
        sortArrays.push_back(item);
        if (i + 1 < kSortItemCount) {
            // The line stands 9 points past the slot's end, inside the gap, and the last item gets
            // none.
            auto separator = kit::make<kit::View>(kit::Rect(slot + slotWidth + 9, 11, 0.2, 18));
            separator->backgroundColor = kit::Color::lightGrayColor();
            sortContentView->addSubview(separator);
        }
        // The next slot starts from the slot's own edge, not from `x`, so the small shift of 2 or
        // 6 points does not add up along the bar.
        slot += slotWidth + gap;
    }
    // The group hears a tap first, so the market's own states come last.
    sortGrop = kit::make<SortItemGrop>(kit::Rect(0, 36, 320, 4), sortArrays, 0);
    sortContentView->addSubview(sortGrop);
    auto self = sharedAs<TransferViewController>();
    for (const auto& item : sortArrays)
        item->addTarget(self, &TransferViewController::itemClick, kit::ControlEvent::TouchUpInside);
}

// ---- Requests

kit::Parameters TransferViewController::listParameters(Mode mode, const std::string& orderType,
                                                       std::int64_t page, const std::string& keywords) const {
    // The stored filter counts only in Filter mode, read by position: 0 is the rate, 1 the amount,
    // 2 the product. In the other modes rate and amount go out as "0", even while a filter is kept
    // in `dataArr`.
    const bool filtered = mode == Mode::Filter;
    kit::Parameters parameters{
        {"OPT", kServiceOperation},
        {"body", ""},
        {"apr", filtered ? filterValue(dataArr, 0) : "0"},
        {"debtAmount", filtered ? filterValue(dataArr, 1) : "0"},
    };
    // A first search page goes without the product; its later pages carry it empty.
    if (!(mode == Mode::Search && page == 1))
        parameters.emplace("loanType", filtered ? filterValue(dataArr, 2) : "");
    parameters.emplace("orderType", orderType);
    // The mode decides, not the argument: keywords passed outside a search are dropped.
    parameters.emplace("keywords", mode == Mode::Search ? keywords : "");
    parameters.emplace("currPage", kit::format("%ld", page));
    return parameters;
}

std::shared_ptr<kit::DataTask> TransferViewController::sendPage(const PageCursor::Page& page) {
    // The client is made at the first send and then reused, with this screen as its delegate, so
    // replies arrive in the httpResponse methods below.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<TransferViewController>());
    }
    const std::string keywords = num == Mode::Search ? searchBar->text() : std::string();
    // Page 1 goes out in the order recorded when the list was asked for, later pages in the
    // current sort. After a sort tap both are the same, since itemClick() stores the order before
    // requesting.
    kit::Parameters parameters =
        listParameters(num, page.number == 1 ? listOrder_ : orderStr, page.number, keywords);
    // Without a network nothing goes out (networkError has been told).
    return requestClient->requestGet(kServicePath, parameters, PageCursor::tag(page));
}

// Prepares the fields for a fresh page 1 and must run before the list is asked. A search ends
// here: its text is cleared, and the list falls back to the stored filter or, with none, to the
// plain list. The cache name is made from the same parameters as page 1, filter and order
// included, so a stored reply belongs to that very request.
TransferViewController::RequestKind TransferViewController::startReload(const std::string& orderType) {
    searchBar->setText("");
    num = dataArr.empty() ? Mode::Plain : Mode::Filter;
    listOrder_ = orderType;
    // Named before the client adds its time and signature.
    transferFileName = CacheUtil::creatCacheFileName(listParameters(num, orderType, 1, ""));
    return RequestKind::Reload;
}

void TransferViewController::requestData(const std::string& orderType) {
    list.reload(static_cast<int>(startReload(orderType)));
}

// Serves the pull-down, each appearance and the "AuctionRefresh" notification, and keeps the
// current sort.
void TransferViewController::headerRereshing() {
    list.pull(static_cast<int>(startReload(orderStr)));
}

// Touches neither mode, filter nor order, so the next page continues the list that is showing.
void TransferViewController::footerRereshing() {
    list.more(static_cast<int>(RequestKind::NextPage));
}

void TransferViewController::transferScreen(const kit::Notification& notification) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a
    // notification without exactly a vector of strings is ignored.
    const auto* filter = std::any_cast<std::vector<std::string>>(&notification.object);
    if (filter == nullptr) return;
    // The filter is kept, so later reloads stay filtered. An empty one goes out in Filter mode
    // once, and the next reload returns to the plain list.
    dataArr = *filter;
    num = Mode::Filter;
    listOrder_ = orderStr;
    list.reload(static_cast<int>(RequestKind::Filter));
}

void TransferViewController::searchBarSearchButtonClicked(kit::SearchBar& bar) {
    // The keyboard goes away even when the text is empty, in which case the list and its mode stay
    // as they are.
    bar.resignFirstResponder();
    const std::string text = bar.text();
    if (text.empty()) return;
    // `dataArr` is left alone, so the pull-down that ends this search brings an earlier filter
    // back.
    num = Mode::Search;
    listOrder_ = orderStr;
    list.reload(static_cast<int>(RequestKind::Search));
}

// ---- Replies

void TransferViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    // The refresh controls stop even if the reply turns out to belong to an earlier list.
    hiddenRefreshView();
    const auto page = list.pageOf(task);
    // A page of an earlier list: the one that shows has been asked for since.
    if (!page) return;
    processData(reply, *page, false);
}

void TransferViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Error& error) {
    // A reload that failed shows its cache: the list's stand-in reads it.
    list.failed(task, error);
}

void TransferViewController::networkError() {
    // A page that could not be sent is the list's: it ends the controls, and
    // its stand-in reads the stored reply.
    hiddenRefreshView();
}

// Only a reload with a cache name can be answered from storage. For a filter, a search or a later
// page this returns false and reads nothing.
bool TransferViewController::unanswered(const PageCursor::Page& page) {
    if (page.kind != static_cast<int>(RequestKind::Reload) || transferFileName.empty()) return false;
    readCache(page);
    return true;
}

// Live and stored replies both end here. Each way out tells `list` what became of the page,
// through refused() or read(), and a new branch must do the same.
void TransferViewController::processData(const kit::Json& reply, const PageCursor::Page& page, bool isCache) {
    hiddenRefreshView();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        if (!isCache) showErrorBanner(replyMessage(answer));
        // The rows on screen stay as they were, and a refused stored reply shows no banner.
        list.refused(page);
        return;
    }
    // The cursor wants only the reload that named the cache last.
    if (!isCache && page.kind == static_cast<int>(RequestKind::Reload) && !transferFileName.empty()) {
        // Reached only after the success check, so a refused answer does not replace the stored
        // page, and a reply that came from the cache is not stored again.
        requestClient->keepReplyAs(cachePathFor(transferFileName));
    }

    const std::vector<kit::Value> items = answer["list"].items();
    const bool firstPage = page.number == 1;
    // A cached page is shown quietly: it is no search's or filter's success.
    const bool announce = !isCache && firstPage;
    if (items.empty()) {
        // An empty later page changes nothing, and the next pull-up asks for
        // the page after it.
        if (!firstPage) {
            list.read(page, 0);
            return;
        }
        if (announce && num == Mode::Filter) showErrorBanner("无筛选结果");
        if (announce && num == Mode::Search) showErrorBanner("无搜索结果");
        // An empty first page is a valid answer, so the old rows must go; otherwise they would
        // pass for matches of the new search or filter.
        dataArrays.clear();
        tableView->reloadData();
        list.read(page, 0);
        return;
    }
    if (firstPage) {
        // Page 1 replaces the rows, while later pages skip this and are appended below.
        dataArrays.clear();
        if (announce && num == Mode::Filter) showSuccessBanner("筛选成功");
        if (announce && num == Mode::Search) showSuccessBanner("搜索成功");
    }
    // The clock is read once, so all records of this page are built against the same moment.
    const double now = kit::Clock::current().now();
    for (const kit::Value& item : items) {
        if (item.isObject()) dataArrays.push_back(CreditorTransfer::fromMarketItem(item, now));
    }
    tableView->reloadData();
    // The list is told how many items the server sent, not how many rows were added: ten items
    // with one that is no object give nine rows but report ten.
    list.read(page, items.size());
}

void TransferViewController::readCache(const PageCursor::Page& page) {
    // Without a name there is no file to read, so the page is dropped rather than left pending.
    if (transferFileName.empty()) {
        list.drop(page);
        return;
    }
    // The stored reply comes back through processData(), so it is checked and parsed by the same
    // code as a live one.
    cachedPage_.readPage(cachePathFor(transferFileName), sharedAs<TransferViewController>(),
                         &TransferViewController::list, page, &TransferViewController::processData);
}

void TransferViewController::hiddenRefreshView() {
    list.endRefreshing();
}

// ---- Table

const CreditorTransfer* TransferViewController::recordAt(std::int64_t index) const {
    // An index outside the rows gives null, so a button tag or section left from a longer list
    // does no harm: with three records, 0 to 2 are valid, while -1 and 3 give null. The pointer
    // holds only until `dataArrays` next changes.
    if (index < 0 || static_cast<std::size_t>(index) >= dataArrays.size()) return nullptr;
    return &dataArrays[static_cast<std::size_t>(index)];
}

int TransferViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Each record is a section with a single row, so the section number is the record's index, and
    // the space between cards comes from section headers and footers.
    return static_cast<int>(dataArrays.size());
}

int TransferViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> TransferViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The name includes the section, as in "cate_cell0", so a cell is reused only for the section
    // it was made for, and its fixed look is set just once.
    const std::string identifier = kit::format("cate_cell%ld", static_cast<long>(indexPath.section));
    auto cell =
        std::dynamic_pointer_cast<CreditorTransferTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<CreditorTransferTableViewCell>(kit::TableViewCellStyle::Subtitle, identifier);
        cell->separatorInset = kit::EdgeInsets{0, 14, 0, 14};
        cell->layer.borderWidth = 0.5;
        cell->layer.borderColor = kit::Color::lightGrayColor();
        cell->layer.cornerRadius = 10;
        cell->clipsToBounds = true;
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->showsReorderControl = true;
    }
    const CreditorTransfer* record = recordAt(indexPath.section);
    if (!record) return cell;
    cell->fillCellWithObject(*record);
    auto self = sharedAs<TransferViewController>();
    // A reused cell may still carry the target from its last filling. It is removed first, so a
    // tap does not count twice and a button switched off below keeps no old action.
    cell->tenderBtn->removeTarget(self, &TransferViewController::auctionBtnClick,
                                  kit::ControlEvent::TouchUpInside);
    if (record->time == "0") {
        cell->tenderBtn->userInteractionEnabled = false;
    } else {
        cell->tenderBtn->userInteractionEnabled = true;
        // The tag carries the record's index to auctionBtnClick(), so it is renewed whenever the
        // cell is filled.
        cell->tenderBtn->tag = indexPath.section;
        cell->tenderBtn->addTarget(self, &TransferViewController::auctionBtnClick,
                                   kit::ControlEvent::TouchUpInside);
    }
    return cell;
}

double TransferViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double TransferViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double TransferViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void TransferViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const CreditorTransfer* record = recordAt(indexPath.section);
    if (!record) return;
    auto detail = kit::make<DetailsOfCreditorViewController>();
    detail->titleString = record->title;
    // The price is shown with one decimal: 1234.56 becomes "¥1234.6".
    detail->rulingPriceStr = kit::format("¥%.1f", record->currentPrincipal);
    detail->creditorId = kit::format("%ld", static_cast<long>(record->creditorId));
    detail->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// ---- Controls

void TransferViewController::itemClick(SortItem& item) {
    // A tap that yields no order sends no request. Otherwise the order is stored before the
    // reload, so pull-downs and later pages keep to it.
    if (auto order = marketSortOrder().tap(item, sortArrays)) {
        orderStr = std::move(*order);
        requestData(orderStr);
    }
    tableView->reloadData();
}

void TransferViewController::auctionBtnClick(kit::Control& sender) {
    // The login check comes before anything else, so a visitor without an account neither loses
    // the tab bar nor reaches the auction.
    if (!currentUser()) {
        ReLogin::goLogin(sharedAs<TransferViewController>());
        return;
    }
    const CreditorTransfer* record = recordAt(sender.tag);
    if (!record) return;
    // Hidden only once a record is found, since just a new appearance of this screen shows the bar
    // again.
    if (auto tabs = tabBarController()) tabs->tabBar()->hidden = true;
    auto auction = kit::make<AuctionViewController>();
    auction->creditorId = kit::format("%ld", static_cast<long>(record->creditorId));
    if (auto navigation = navigationController()) navigation->pushViewController(auction, true);
}

void TransferViewController::presentLogin() {
    // A pan reports many times during one drag, so without this check a single swipe would try to
    // present the login page repeatedly.
    if (presentedViewController()) return;
    presentViewController(kit::make<BaseNavigationVC>(kit::make<LoginViewController>()), true);
}

void TransferViewController::leftClick() {
    if (!currentUser()) {
        presentLogin();
        return;
    }
    AccountButton::open(*this);
}

// Follows the same rule as leftClick(): without a user the login page opens, otherwise the swipe's
// velocity goes to the account button's handling.
void TransferViewController::panGestureRecognized(kit::PanGestureRecognizer& recognizer) {
    if (!currentUser()) {
        presentLogin();
        return;
    }
    AccountButton::swipe(*this, recognizer.velocityInView(view().get()));
}

void TransferViewController::ScreenClick() {}

}  // namespace mw

/*
 * Runs a paged list of bids that is plain, filtered or searched. A load first settles the mode in
 * num and the order in listOrder_, and sendPage turns both into the request for a page. The reply
 * is matched to its page through its task and goes to processData, which collects the rows in
 * nextBids_; half a second later showNextBids moves them to dataArrays, which the table and the
 * taps read. Replies to plain reloads are also stored, and readCache brings them back when such a
 * reload goes unanswered.
 */
#include "home/investment_view_controller.h"

#include <numeric>

#include "calculator/interestcalculator_view_controller.h"
#include "common/cache_util.h"
#include "common/filter_value.h"
#include "home/bid_info_cell.h"
#include "home/screen_view_one_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/account_button.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/hidden_status_bar.h"
#include "screen/list_search_bar.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/right_menu.h"
#include "screen/sort_order.h"
#include "screen/theme.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Used for the header and the footer alike, so two neighbouring cards stand 8 points apart.
constexpr double kSectionGap = 4;
// The table shows a reply's rows once the pull indicator has gone.
constexpr double kReloadDelay = 0.5;
// The pull-up indicator ends this long after its request, answered or not.
constexpr double kFooterEndDelay = 1.0;

// The sort directions outlive the screen, as long as the process.
SortOrder& sortOrder() {
    static SortOrder order(InvestmentViewController::kSortItemCount);
    return order;
}

}  // namespace

InvestmentViewController::~InvestmentViewController() = default;

// The directions are shared by every instance of this screen, so this resets them for all of them
// at once.
void InvestmentViewController::resetSortDirections() {
    sortOrder().reset();
}

// ---- Life

void InvestmentViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto self = sharedAs<InvestmentViewController>();
    auto& center = kit::NotificationCenter::defaultCenter();
    // The callback holds the screen weakly: a shared pointer captured here would keep the screen
    // alive for as long as the notification center holds the callback.
    std::weak_ptr<InvestmentViewController> weak = self;
    center.addObserver(std::weak_ptr<const void>(self), "investRefresh", [weak](const kit::Notification&) {
        if (auto screen = weak.lock()) screen->headerRereshing();
    });
    center.addObserver(self, "screen1", &InvestmentViewController::investScreen);
    center.addObserver(self, "loginSuccess", &InvestmentViewController::changeLoginImage);
    center.addObserver(self, "exitSuccess", &InvestmentViewController::changeExitImage);
    // initData goes first: initView attaches the list and the refresh header to the table made
    // there, and its first load sends the order set there.
    initData();
    initView();
}

// The reload goes through startReload, so coming back to this screen also ends a search and clears
// its text. A filter survives, because screenArr is kept.
void InvestmentViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    // Back from a detail, a tender or another tab, the list is as fresh as page 1 now.
    requestData(orderStr);
}

void InvestmentViewController::viewWillDisappear(bool animated) {
    BasicViewController::viewWillDisappear(animated);
    // The client is made by the first sendPage, so it can still be null here.
    if (requestClient1) requestClient1->cancel();
}

void InvestmentViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    keepClearOfHiddenStatusBar(*view());
}

void InvestmentViewController::initData() {
    screenArr.clear();
    dataArrays.clear();
    // Sent as orderType until a tap on a sort item puts another value here.
    orderStr = "0";

    const kit::Size screen = mainScreenSize();
    const double appHeight = screen.height - kit::Application::statusBarHeight;
    tableView = kit::make<kit::TableView>(
        kit::Rect(10, 0, screen.width - 20,
                  appHeight - kit::NavigationBar::barHeight - kit::TabBar::barHeight),
        kit::TableViewStyle::Grouped);
    auto self = sharedAs<InvestmentViewController>();
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    tableView->setBackgroundView(nullptr);
    tableView->backgroundColor = kPageBackground;
    view()->addSubview(tableView);

    buildSortBar();
}

// Spreads the items over the width with equal gaps, one before each item and one after the last.
// With five items, names 152 points wide in total and a width of 320, the gap is (320 - (152 + 12
// * 4)) / 6 = 20.
void InvestmentViewController::buildSortBar() {
    const double width = mainScreenSize().width;
    const kit::Font font = kit::Font::systemFont(14);
    const std::array<const char*, kSortItemCount> keys{"Sort_Default", "Sort_Money", "Sort_Rate",
                                                       "Sort_Progress", "Sort_Quality"};
    constexpr double kArrowRoom = 12;
    constexpr double kBarHeight = 40;

    std::vector<std::string> names;
    std::vector<double> nameWidths;
    for (const char* key : keys) {
        names.push_back(kit::Bundle::main().localizedString(key));
        nameWidths.push_back(DataHelper::widthWithString(names.back(), font));
    }
    const double namesWidth = std::accumulate(nameWidths.begin(), nameWidths.end(), 0.0);
    const double gap = (width - (namesWidth + kArrowRoom * (kSortItemCount - 1))) / (kSortItemCount + 1);

    // Never placed on screen: the list starts at the top, under the navigation bar.
    sortContentView = kit::make<kit::View>(kit::Rect(0, 0, width, kBarHeight));
    auto self = sharedAs<InvestmentViewController>();
    sortArrays.clear();
    double slot = gap;
    for (int i = 0; i < kSortItemCount; ++i) {
        // The first item has no arrow, so it gets the bare width of its name. The others are 12
        // points wider and also start 12 points further right, which puts the separator 2 points
        // behind their right edge.
        const double slotWidth = i == 0 ? nameWidths[i] : nameWidths[i] + kArrowRoom;
        const double x = i == 0 ? slot : slot + kArrowRoom;
        auto item = kit::make<SortItem>(kit::Rect(x, 0, slotWidth, kBarHeight), names[i], "sort_desc",
                                        i == 0 ? SortItem::kNoArrow : SortItem::kArrowAsDrawn);
        item->tag = i;
        if (i == 0) item->nameLabel->textColor = SortOrder::chosenNameColor();
        item->addTarget(self, &InvestmentViewController::itemClick, kit::ControlEvent::TouchUpInside);
        sortContentView->addSubview(item);
        sortArrays.push_back(item);
        if (i + 1 < kSortItemCount) {
            auto separator = kit::make<kit::View>(kit::Rect(slot + slotWidth + 14, 11, 0.2, 18));
            separator->backgroundColor = kit::Color::lightGrayColor();
            sortContentView->addSubview(separator);
        }
        slot += slotWidth + gap;
    }
    // Takes the finished sortArrays, so it has to be made after the loop. It lies along the bottom
    // 4 points of the 40-point bar.
    sortGrop = kit::make<SortItemGrop>(kit::Rect(0, 36, width, 4), sortArrays, 0);
    sortContentView->addSubview(sortGrop);
}

void InvestmentViewController::initView() {
    const kit::Size screen = mainScreenSize();
    searchBar = makeListSearchBar(
        kit::Rect(0, 50, screen.width - 120, 40),
        std::static_pointer_cast<kit::SearchBarDelegate>(sharedAs<InvestmentViewController>()));
    navigationItem()->setTitleView(searchBar);

    initNavigationBar();

    auto self = sharedAs<InvestmentViewController>();
    // Only made here. searchBarShouldBeginEditing puts it on the table, so that it acts only while
    // the search field is being edited.
    tapGesture =
        kit::make<kit::TapGestureRecognizer>(self, &InvestmentViewController::textResignFirstResponder);
    // The tap that ends editing still reaches the row under it.
    tapGesture->cancelsTouchesInView = false;
    panGesture = kit::make<kit::PanGestureRecognizer>(self, &InvestmentViewController::panGestureRecognized);
    view()->addGestureRecognizer(panGesture);

    list.showIn(tableView);
    auto header = kit::RefreshHeader::attach(*tableView, self, &InvestmentViewController::headerRereshing);
    header->beginRefreshing();
    // The first load takes the same way as a pull-down. It clears the search field and sends
    // orderStr, so the search bar above and the values from initData must exist by now.
    headerRereshing();
    kit::LoadMoreFooter::attach(*tableView, self, &InvestmentViewController::footerRereshing);
}

void InvestmentViewController::initNavigationBar() {
    accountImageStr = AccountButton::currentImageName();
    leftButton = AccountButton::make(accountImageStr);
    leftButton->addTarget(sharedAs<InvestmentViewController>(), &InvestmentViewController::leftClick,
                          kit::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(leftButton)));
}

// ---- Requests

kit::Parameters InvestmentViewController::listParameters(Mode mode, const std::string& orderType,
                                                         std::int64_t page,
                                                         const std::string& keywords) const {
    // The filter's four values count only in Screened mode, in the fixed order apr, amount,
    // loanSchedule, loanType; the other modes send 0 for the first three and -1 for the last. A
    // search therefore covers the unfiltered list even while screenArr holds a filter. The cache
    // path is built from this result too, so a changed parameter here can also change which stored
    // page is found.
    const bool screened = mode == Mode::Screened;
    return {
        {"OPT", kServiceOperation},
        {"body", ""},
        {"apr", screened ? filterValue(screenArr, 0) : "0"},
        {"amount", screened ? filterValue(screenArr, 1) : "0"},
        {"loanSchedule", screened ? filterValue(screenArr, 2) : "0"},
        {"startDate", ""},
        {"endDate", ""},
        {"loanType", screened ? filterValue(screenArr, 3) : "-1"},
        {"minLevelStr", "-1"},
        {"maxLevelStr", "-1"},
        {"orderType", orderType},
        {"keywords", mode == Mode::Search ? keywords : ""},
        {"currPage", kit::format("%ld", page)},
    };
}

// Makes the client on first use and sends one page with the mode and order set beforehand. The tag
// carries the page along with the task, and the task is handed back so that the reply can be
// matched to the page later.
std::shared_ptr<kit::DataTask> InvestmentViewController::sendPage(const PageCursor::Page& page) {
    if (!requestClient1) {
        requestClient1 = kit::make<NetWorkClient>();
        requestClient1->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<InvestmentViewController>());
    }
    // A search goes on with whatever the field holds now.
    const std::string keywords = num == Mode::Search ? searchBar->text() : std::string();
    // Page 1 takes the order its load was started with, later pages the current orderStr.
    kit::Parameters parameters =
        listParameters(num, page.number == 1 ? listOrder_ : orderStr, page.number, keywords);
    // Not sent: no network, which networkError() has told.
    return requestClient1->requestGet(kServicePath, parameters, PageCursor::tag(page));
}

// Answers whether the stored page stands in for a page that got no reply. Only the plain reload
// has a stored page; a filter, a search or a next page answers false and leaves the rows alone.
bool InvestmentViewController::unanswered(const PageCursor::Page& page) {
    if (page.kind != static_cast<int>(Request::Reload)) return false;
    readCache(page);
    return true;
}

// Ends a search and settles num and listOrder_ for the load that follows; the result tells the
// list which kind of request it is. While a filter is set the list stays filtered and orderType is
// not used: the order is then orderStr.
InvestmentViewController::Request InvestmentViewController::startReload(const std::string& orderType) {
    searchBar->resignFirstResponder();
    searchBar->setText("");
    if (screenArr.empty()) {
        num = Mode::Plain;
        listOrder_ = orderType;
        return Request::Reload;
    }
    num = Mode::Screened;
    listOrder_ = orderStr;
    return Request::Filter;
}

void InvestmentViewController::requestData(const std::string& orderType) {
    // As the argument, startReload runs before the list is asked to reload, so sendPage finds the
    // new mode and order. Setting them afterwards would send page 1 with the old ones.
    list.reload(static_cast<int>(startReload(orderType)));
}

void InvestmentViewController::headerRereshing() {
    list.pull(static_cast<int>(startReload(orderStr)));
}

void InvestmentViewController::footerRereshing() {
    // While a page is out, its reply comes first; the indicator still ends below.
    list.more(static_cast<int>(Request::NextPage));
    std::weak_ptr<InvestmentViewController> weak = sharedAs<InvestmentViewController>();
    // Holds the screen weakly, so a screen closed within that second is not kept alive just to end
    // its indicator.
    kit::dispatchAfter(kFooterEndDelay, [weak] {
        auto screen = weak.lock();
        if (!screen || !screen->tableView) return;
        if (auto footer = kit::LoadMoreFooter::of(*screen->tableView)) footer->endRefreshing();
    });
}

// Empty text only closes the keyboard and keeps the current list and mode. Otherwise the text
// stays in the field, because sendPage reads it there for every page of the search. The filter is
// kept but not sent, and the next pull-down returns to it.
void InvestmentViewController::searchBarSearchButtonClicked(kit::SearchBar& bar) {
    const std::string text = bar.text();
    bar.resignFirstResponder();
    if (text.empty()) return;
    num = Mode::Search;
    listOrder_ = orderStr;
    list.reload(static_cast<int>(Request::Search));
}

// Takes over the filter carried by the notification; an object of any other type is ignored. It
// sets the mode itself instead of calling startReload, so even an empty filter is sent as a Filter
// request, while the reload after that counts as a plain one.
void InvestmentViewController::investScreen(const kit::Notification& notification) {
    const auto* filter = std::any_cast<std::vector<std::string>>(&notification.object);
    if (filter == nullptr) return;
    screenArr = *filter;
    num = Mode::Screened;
    searchBar->setText("");
    listOrder_ = orderStr;
    list.reload(static_cast<int>(Request::Filter));
}

// ---- Replies

void InvestmentViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    const auto page = list.pageOf(task);
    // A page of a list shown before: it only ends the indicators.
    if (!page) {
        hiddenRefreshView();
        return;
    }
    processData(reply, *page, false);
}

void InvestmentViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Error& error) {
    // A failed plain reload shows the stored page through the list's stand-in;
    // nothing is told.
    list.failed(task, error);
}

void InvestmentViewController::networkError() {
    showErrorBanner("无可用网络");
}

// Takes fresh and stored replies alike. Each way out tells the list how the page ended: refused,
// read with 0 items, or read with the number of items. A new early return has to do the same, or
// the list is not told the outcome.
void InvestmentViewController::processData(const kit::Json& reply, const PageCursor::Page& page,
                                           bool isCache) {
    hiddenRefreshView();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        list.refused(page);
        // A refused stored page stays silent; only the server's own answer gives a message.
        if (!isCache) showErrorBanner(replyMessage(answer));
        return;
    }
    const auto request = static_cast<Request>(page.kind);
    // Only the plain first page is stored. The path must be built from the same parameters as in
    // readCache, or the page would not be found again. The order is one of them, so it has to be
    // the order this reply was asked with.
    if (!isCache && request == Request::Reload) {
        requestClient1->keepReplyAs(CacheUtil::listCachePath(listParameters(Mode::Plain, listOrder_, 1, "")));
    }

    // Page 1 starts the list again, whichever pull asked for it.
    const bool replacesList = page.number == 1;
    const std::vector<kit::Value> items = answer["list"].items();
    if (items.empty()) {
        // The list has no end: the next pull-up asks for the page after this
        // one. An empty later page changes nothing; an empty page 1 empties
        // the list.
        list.read(page, 0);
        if (!replacesList) return;
        if (request == Request::Filter) showErrorBanner("无筛选结果");
        if (request == Request::Search) showErrorBanner("无搜索结果");
        // Drops rows still waiting for their redraw. Otherwise the pending showNextBids would
        // bring them back into the list emptied here.
        nextBids_.reset();
        dataArrays.clear();
        tableView->reloadData();
        return;
    }
    if (replacesList) {
        if (request == Request::Filter) showSuccessBanner("筛选成功");
        if (request == Request::Search) showSuccessBanner("搜索成功");
    }
    // The bids shown stay until the redraw, so that a tap meanwhile acts on
    // the bid under the finger.
    if (replacesList) {
        // Page 1 starts from nothing, which also drops rows that were still waiting. A later page
        // adds to the waiting rows, or to a copy of those shown when none wait: with 10 shown,
        // page 2 with 10 more makes 20, and a page 3 that arrives before the redraw makes 30.
        nextBids_.emplace();
    } else if (!nextBids_) {
        nextBids_ = dataArrays;
    }
    for (const kit::Value& item : items) nextBids_->push_back(Investment::fromListItem(item));
    list.read(page, items.size());

    std::weak_ptr<InvestmentViewController> weak = sharedAs<InvestmentViewController>();
    kit::dispatchAfter(kReloadDelay, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->showNextBids();
        screen->hiddenRefreshView();
    });
}

// Several redraws can be pending at once. The first one takes all the rows collected so far; those
// after it find nothing waiting and only reload the table.
void InvestmentViewController::showNextBids() {
    if (nextBids_) {
        dataArrays = std::move(*nextBids_);
        // Moving the vector out leaves the optional set. Without the reset the next page would be
        // added to a moved-from vector instead of to a copy of the rows shown.
        nextBids_.reset();
    }
    tableView->reloadData();
}

// Reads the page stored for the current order and names processData as its receiver, so a stored
// reply takes the same way to the table as a fresh one.
void InvestmentViewController::readCache(const PageCursor::Page& page) {
    cachedPage_.readPage(CacheUtil::listCachePath(listParameters(Mode::Plain, listOrder_, 1, "")),
                         sharedAs<InvestmentViewController>(), &InvestmentViewController::list, page,
                         &InvestmentViewController::processData);
}

void InvestmentViewController::hiddenRefreshView() {
    list.endRefreshing();
}

// ---- Table

std::shared_ptr<Investment> InvestmentViewController::bidAt(std::int64_t index) const {
    // Covers negative indexes as well as those past the end: with 3 bids, -1 and 3 both give null.
    // The callers take null as nothing to show or open.
    if (index < 0 || static_cast<std::size_t>(index) >= dataArrays.size()) return nullptr;
    return dataArrays[static_cast<std::size_t>(index)];
}

// One section per bid with a single row in it, so a section's number is also the bid's index in
// dataArrays.
int InvestmentViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int InvestmentViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> InvestmentViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = BidInfoCell::dequeueCard(table, kCellIdentifier);
    auto bid = bidAt(indexPath.section);
    if (!bid) return cell;
    // tenderBtnClick finds its bid through the button's tag, so that tag has to be the section
    // passed here. The target is added only when showBid answers true.
    if (cell->showBid(bid, indexPath.section)) {
        cell->investBtn->addTarget(sharedAs<InvestmentViewController>(),
                                   &InvestmentViewController::tenderBtnClick,
                                   kit::ControlEvent::TouchUpInside);
    }
    return cell;
}

double InvestmentViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return BidInfoCell::kRowHeight;
}

double InvestmentViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double InvestmentViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void InvestmentViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                       const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto bid = bidAt(indexPath.section);
    if (!bid) return;
    BorrowingDetailsView = kit::make<BorrowingDetailsViewController>();
    BorrowingDetailsView->titleString = bid->title;
    BorrowingDetailsView->borrowID = bid->borrowId;
    BorrowingDetailsView->progressnum = bid->progress;
    BorrowingDetailsView->rate = bid->rate;
    BorrowingDetailsView->timeString = bid->time;
    BorrowingDetailsView->stateNum = 0;
    // Set before the push, since the navigation controller looks at it while pushing.
    BorrowingDetailsView->hidesBottomBarWhenPushed = true;
    BorrowingDetailsView->borrowModel = bid;
    if (auto navigation = navigationController()) navigation->pushViewController(BorrowingDetailsView, true);
}

// ---- Controls

void InvestmentViewController::tenderBtnClick(kit::Control& sender) {
    // The login comes before the bid is looked up, and the bid is not handed on to it.
    if (!currentUser()) {
        ReLogin::goLogin(sharedAs<InvestmentViewController>());
        return;
    }
    auto bid = bidAt(sender.tag);
    if (!bid) return;
    auto tender = kit::make<TenderOnceViewController>();
    tender->borrowId = bid->borrowId;
    tender->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(tender, true);
}

void InvestmentViewController::leftClick() {
    AccountButton::open(*this);
}

void InvestmentViewController::panGestureRecognized(kit::PanGestureRecognizer& recognizer) {
    AccountButton::swipe(*this, recognizer.velocityInView(view().get()));
}

void InvestmentViewController::changeLoginImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedInImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void InvestmentViewController::changeExitImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedOutImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void InvestmentViewController::itemClick(SortItem& item) {
    // An empty result means there is no new order to load, and the table is only redrawn. With a
    // new order the reload goes through startReload, so sorting also ends a search, while a filter
    // stays.
    if (auto order = sortOrder().tap(item, sortArrays)) {
        orderStr = std::move(*order);
        requestData(orderStr);
    }
    tableView->reloadData();
}

void InvestmentViewController::textResignFirstResponder() {
    searchBar->resignFirstResponder();
    tableView->removeGestureRecognizer(tapGesture.get());
}

void InvestmentViewController::ScreenClick() {
    auto panel = kit::make<ScreenViewOneController>();
    panel->leftMargin = kScreenPanelLeftMargin;
    // Hands over the filter in use, so the panel can start from it. A new choice comes back
    // through the screen1 notification to investScreen.
    if (!screenArr.empty()) panel->oldScreenArr = screenArr;
    auto menu = kit::make<kit::NavigationController>(panel);
    if (auto container = changeRightMenuViewController(*this, menu)) container->presentMenuViewController();
}

void InvestmentViewController::repaymentcalculatorBtnClick(kit::Control& sender) {
    // Finds its bid as tenderBtnClick does, by a tag that is the bid's index, but asks for no
    // login.
    auto bid = bidAt(sender.tag);
    if (!bid) return;
    auto calculator = InterestcalculatorViewController::presetFor(*bid);
    if (auto navigation = navigationController()) navigation->pushViewController(calculator, true);
}

// ---- Search editing

bool InvestmentViewController::searchBarShouldBeginEditing(kit::SearchBar&) {
    // On the table only during editing, so that a tap on the list closes the keyboard.
    tableView->addGestureRecognizer(tapGesture);
    return true;
}

void InvestmentViewController::searchBarTextDidEndEditing(kit::SearchBar&) {
    // However editing ended, a tap on the list is a tap on a row again.
    tableView->removeGestureRecognizer(tapGesture.get());
}

}  // namespace mw

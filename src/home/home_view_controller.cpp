/*
 * Drives a page with a banner strip, a heading and one card per bid, all lying in a single scroll
 * view. Loads start from requestData or a pull; requestPage sends the request and has the stored
 * page read in the meantime. Stored and fresh replies both pass through processData, which refills
 * the banners and bids, sizes the page and reloads the table. cacheFileName and
 * shownCacheFileName_ together decide whether the stored page is still worth reading. The version
 * check uses the same client and is told apart by its task's tag.
 */
#include "home/home_view_controller.h"

#include <algorithm>
#include <map>

#include "common/cache_util.h"
#include "common/sandbox_file.h"
#include "home/ad_web_view_controller.h"
#include "home/bid_info_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/account_button.h"
#include "screen/banners.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr const char* kBidCellIdentifier = "cellStr";
constexpr const char* kServerDataError = "服务器返回数据错误！";
// What the table's height allows per bid and besides the bids.
constexpr double kTableHeightPerBid = 190;
constexpr double kTableHeightExtra = 165;
// What the page's content height adds below the bids' rows.
constexpr double kContentExtra = 69;

// The version check runs once per process.
bool versionCheckPending = true;

double screenHeight() {
    return mainScreenSize().height;
}

}  // namespace

HomeViewController::~HomeViewController() = default;

void HomeViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto self = sharedAs<HomeViewController>();
    std::weak_ptr<HomeViewController> weak = self;
    auto& center = kit::NotificationCenter::defaultCenter();
    // The observer and the callback both hold the screen weakly, so this registration does not
    // keep it alive.
    center.addObserver(std::weak_ptr<const void>(self), "investRefresh", [weak](const kit::Notification&) {
        if (auto screen = weak.lock()) screen->headerRereshing();
    });
    center.addObserver(self, "loginSuccess", &HomeViewController::changeLoginImage);
    center.addObserver(self, "exitSuccess", &HomeViewController::changeExitImage);
    // The order matters. initView hands adArrays to the banner strip, so the data is reset before
    // it, and requestData comes last because a reply or the stored page is laid out in views that
    // initView makes.
    initData();
    initView();
    requestData();
}

void HomeViewController::initData() {
    dataArrays.clear();
    adArrays.clear();
    tempArrays.clear();
    // Page loads, the version check and the storing of replies all go through this client, so
    // nothing may be requested before initData has run.
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<HomeViewController>());
}

void HomeViewController::initNavigationBar() {
    setTitle("首页");
    // The picture is chosen from the current state here, because the login and exit notifications
    // only report changes that come after the observers were added.
    accountImageStr = AccountButton::currentImageName();
    leftButton = AccountButton::make(accountImageStr);
    leftButton->addTarget(sharedAs<HomeViewController>(), &HomeViewController::leftClick,
                          kit::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(leftButton)));
}

void HomeViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<HomeViewController>();
    auto& app = kit::Application::shared();
    const double width = mainScreenSize().width;
    // The scroll view gets what is left of the screen below the status bar and the navigation bar.
    const double applicationHeight = screenHeight() - app.statusBarFrame().height();

    scrollContent =
        kit::make<kit::ScrollView>(kit::Rect(0, 0, width, applicationHeight - kit::NavigationBar::barHeight));
    scrollContent->showsHorizontalScrollIndicator = false;
    scrollContent->showsVerticalScrollIndicator = false;
    scrollContent->backgroundColor = kPageBackground;
    // The content is as tall as the whole screen and so taller than the scroll view's own frame,
    // which lets the page be pulled before there are any bids.
    scrollContent->setContentSize(app.mainScreenSize());
    scrollContent->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    view()->addSubview(scrollContent);
    list.showIn(scrollContent);
    refreshHeader = kit::RefreshHeader::attach(*scrollContent, self, &HomeViewController::headerRereshing);

    adScrollView =
        kit::make<AdScrollView>(kit::Rect(0, 0, width, kBannerHeight),
                                std::static_pointer_cast<FocusImageFrameDelegate>(self), adArrays, true);
    adScrollView->contentMode = kit::ContentMode::ScaleAspectFit;
    scrollContent->addSubview(adScrollView);

    recommendV =
        UIInitView(scrollContent, kit::Color::clear(), kit::Rect(0, kBannerHeight, width, kRecommendHeight));
    auto icon = kit::make<kit::ImageView>(kit::Rect(20, 11, 18, 18));
    icon->image = kit::Image::named("recommend");
    recommendV->addSubview(icon);
    UIInitLabel(kit::Rect(48, 11, 100, 18),
                LabelLook{.font = kit::Font::systemFont(14), .textColor = kTitleText}, std::string("推荐"),
                recommendV.get());

    // The table starts right under the heading with a margin of 10 on both sides. Its height is
    // provisional, since layoutForBids sets a new one once there are bids.
    const double tableTop = recommendV->frame().maxY();
    tableView = kit::make<HomeBidTableView>(kit::Rect(10, tableTop, width - 20, screenHeight() - tableTop),
                                            kit::TableViewStyle::Grouped);
    UIInitTableView(scrollContent, self, self, kit::TableViewCellSeparatorStyle::SingleLine, tableView);
    tableView->backgroundColor = kPageBackground;
    // The page scrolls; the cards scroll with it.
    tableView->scrollEnabled = false;

    // The recognizer sits on the screen's whole view, so swipes count on the banners and cards
    // too.
    panGesture = kit::make<kit::PanGestureRecognizer>(self, &HomeViewController::panGestureRecognized);
    view()->addGestureRecognizer(panGesture);
}

kit::Parameters HomeViewController::homeListParameters() {
    // No user id even for a logged-in user: the list is the same for everyone.
    return {{"OPT", "122"}, {"body", ""}, {"id", ""}, {"deviceType", "ios"}};
}

void HomeViewController::requestData() {
    list.reload();
}

std::shared_ptr<kit::DataTask> HomeViewController::requestPage(const PageCursor::Page& page) {
    kit::Parameters parameters = homeListParameters();
    // Named before signing, so the time and signature never enter the name.
    cacheFileName = CacheUtil::creatCacheFileName(parameters);
    // The tag ties the task to its page: httpResponseSuccess later asks the list which page the
    // task belongs to.
    const auto task = requestClient->requestGet(kServicePath, parameters, PageCursor::tag(page));
    // The stored page shows while the request runs, or instead of one that
    // could not be sent for want of network.
    readCache();
    return task;
}

void HomeViewController::headerRereshing() {
    list.pull();
}

void HomeViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                             const kit::Json& reply) {
    // Without a task there is no tag to tell a page from the version check.
    if (!task) return;
    if (PagedList::isPage(task)) {
        // A reply for which the list names no page is dropped, and what is on screen stays.
        if (const auto page = list.pageOf(task)) {
            // Read or not, the next pull asks for the page again: it is the only one.
            list.read(*page, 1);
            processData(reply, false);
        }
        return;
    }
    // Of the remaining replies only the version check's is handled. A code below kUpdateCode ends
    // it without a word to the user.
    if (!task->hasTag(kVersionCheckTag)) return;
    const kit::Value answer(reply);
    if (replyInteger(answer["code"]) < kUpdateCode) return;
    auto alert = kit::make<kit::AlertView>(
        "版本更新", kit::format("有最新的版本%@，是否前往更新？", displayText(answer["version"])),
        std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<HomeViewController>()), "下次更新",
        std::vector<std::string>{"马上更新"});
    // alertViewClickedButtonAtIndex recognises this alert by its tag.
    alert->tag = kUpdateAlertTag;
    alert->show();
}

void HomeViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                             const kit::Error& error) {
    switch (list.failed(task, error)) {
        case PagedList::Failure::Failed:
            // This has an effect only if the stored page is not on screen yet, as readCache
            // returns early otherwise.
            readCache();
            return;
        case PagedList::Failure::NotAPage:
            // The version check: whatever failed, the pull-down ends.
            list.endRefreshing();
            return;
        case PagedList::Failure::GivenUp:
            // The newer load ends the pull-down.
            return;
        case PagedList::Failure::Cancelled:
            // The page stays as it is: the stored page has been read since
            // the load started.
            return;
    }
}

void HomeViewController::networkError() {
    // A page that could not be sent is the list's, which reads the stored
    // page; the version check's pull ends here too.
    list.endRefreshing();
}

void HomeViewController::readCache() {
    // There is nothing to read before the first request has set the name. Once a page of that name
    // has been shown, stored or fresh, the stored one is not read again, so a pull does not put
    // older bids over newer ones.
    if (cacheFileName.empty() || cacheFileName == shownCacheFileName_) return;
    cachedPage_.readReply(SandboxFile::GetPathForCaches(CacheUtil::kListCacheFolder) / cacheFileName,
                          sharedAs<HomeViewController>(), &HomeViewController::processData);
}

// Takes a reply from the server or, with isCache set, from the stored page. Code -1 is the one
// that carries a page to show, -2 sends the user to log in again, and other codes leave the page
// as it was.
void HomeViewController::processData(const kit::Json& reply, bool isCache) {
    const kit::Value answer(reply);
    const std::string code = displayText(answer["error"]);
    if (code == "-2") {
        ReLogin::outTheTimeRelogin(sharedAs<HomeViewController>());
        // Left refreshing, the header would ignore every later pull.
        list.endRefreshing();
        return;
    }
    if (code != "-1") {
        // A stored page with such a code leaves the pull-down alone; only a fresh reply ends it
        // here.
        if (!isCache) list.endRefreshing();
        return;
    }
    if (!isCache) {
        // Storing waits until the code has been checked, so a reply with an error code does not
        // replace the last good page.
        requestClient->keepReplyAs(SandboxFile::GetPathForCaches(CacheUtil::kListCacheFolder) /
                                   cacheFileName);
        cachedPage_.freshPageShown();
    }
    // Set for stored and fresh pages alike, but only past the code checks, so a rejected reply
    // does not keep readCache from showing the stored page.
    shownCacheFileName_ = cacheFileName;

    const kit::Value ads = answer["homeAds"];
    // Missing banners bring up the error banner, yet the bids below are still processed. An empty
    // array is no error and keeps the banners already shown.
    if (ads.isNull()) {
        showErrorBanner(kServerDataError);
    } else if (ads.isArray() && ads.size() > 0) {
        adArrays.clear();
        tempArrays.clear();
        // Positions count from 1 in the order of the reply; readData then changes the tags of the
        // first and last banner when there are two or more.
        std::int64_t position = 1;
        for (const kit::Value& banner : ads.items()) {
            auto item = kit::make<AdvertiseGallery>();
            item->title = displayText(banner["title"]);
            item->image = imageAddress(banner["image_filename"]);
            // urlStr stays unset when the address is missing or not a string, and a tap on that
            // banner then opens nothing.
            if (banner["url"].isString()) item->urlStr = banner["url"].json()->get<std::string>();
            item->tag = position++;
            tempArrays.push_back(item);
        }
        // readData appends to adArrays, so without the clearing above each reply would add its
        // banners to the earlier ones.
        readData();
        adScrollView->changeImageViewsContent(adArrays);
    }

    // Unlike the banners, the bids are replaced even when the reply brings none, which empties the
    // table.
    dataArrays.clear();
    for (const kit::Value& item : answer["qualityBids"].items())
        dataArrays.push_back(Investment::fromListItem(item));
    // The sizes come before the reload because the table builds only the cards within its own
    // bounds and the page's visible part. With the old height, cards below it would be left out.
    layoutForBids();
    tableView->reloadData();
    list.endRefreshing();
}

void HomeViewController::layoutForBids() {
    const double bids = static_cast<double>(dataArrays.size());
    if (!dataArrays.empty()) {
        // Ten bids make the table 10 * 190 + 165 = 2065 high. Without bids the frame stays as it
        // is.
        const kit::Rect frame = tableView->frame();
        tableView->setFrame(
            kit::Rect(frame.x(), frame.y(), frame.width(), bids * kTableHeightPerBid + kTableHeightExtra));
    }
    double height = bids * BidInfoCell::kRowHeight + adScrollView->frame().height() + kContentExtra +
                    recommendV->frame().height();
    // That counts a card's row alone, not its section's header and footer:
    // past a few bids the last cards would lie under the tab bar or beyond
    // the content's end. The page then reaches the last card's section and
    // the tab bar's height more.
    if (!dataArrays.empty()) {
        const double cardsEnd =
            tableView->frame().y() + bids * (kSectionHeader + BidInfoCell::kRowHeight + kSectionFooter);
        height = std::max(height, cardsEnd + kit::TabBar::barHeight);
    }
    // Never shorter than the screen, so the page can always be pulled down.
    if (height <= screenHeight()) height = screenHeight() + 10;
    // On a screen 667 high, a content height of 667 or less has become 677 by now, while 668 stays
    // as it is.
    scrollContent->setContentSize({mainScreenSize().width, height});
}

// Copies the banners into adArrays with each end repeating the one from the other end: A, B, C
// become C, A, B, C, A. Two banners A, B become B, A, B, A, and a single one stays alone. Both
// adArrays and the tags are changed, so it should run once per filled tempArrays.
void HomeViewController::readData() {
    const auto banners = tempArrays.size();
    if (banners >= 2) {
        tempArrays.back()->tag = -1;
        adArrays.push_back(tempArrays.back());
    }
    adArrays.insert(adArrays.end(), tempArrays.begin(), tempArrays.end());
    if (banners >= 2) {
        tempArrays.front()->tag = static_cast<std::int64_t>(banners);
        adArrays.push_back(tempArrays.front());
    }
}

// Each bid is a section of its own with a single row, so the section headers and footers make the
// gaps between cards. Elsewhere the section, not the row, is therefore the index into dataArrays.
int HomeViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int HomeViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> HomeViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = BidInfoCell::dequeueCard(table, kBidCellIdentifier);
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section >= dataArrays.size()) return cell;
    // The button's target is added only when showBid returns true. tenderBtnClick later reads the
    // bid's section from the button's tag.
    if (cell->showBid(dataArrays[section], indexPath.section)) {
        cell->investBtn->addTarget(sharedAs<HomeViewController>(), &HomeViewController::tenderBtnClick,
                                   kit::ControlEvent::TouchUpInside);
    }
    return cell;
}

double HomeViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return BidInfoCell::kRowHeight;
}

double HomeViewController::heightForHeaderInSection(kit::TableView&, int) {
    // This height and the footer's also enter the sum in layoutForBids that finds the end of the
    // last card. The two places have to stay in step, or the content ends too early or too late.
    return kSectionHeader;
}

double HomeViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionFooter;
}

void HomeViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto section = static_cast<std::size_t>(indexPath.section);
    auto navigation = navigationController();
    // The bounds test comes before the bid is read, and without a navigation container there is
    // nowhere to push the detail.
    if (section >= dataArrays.size() || !navigation) return;
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->borrowID = dataArrays[section]->borrowId;
    detail->borrowModel = dataArrays[section];
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, true);
}

void HomeViewController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // The scroll view gets its delegate before initView has made the table, so a scroll reported
    // in between finds no table yet. The table does not scroll itself and depends on this call to
    // build the cards that come into sight.
    if (&scrollView == scrollContent.get() && tableView) tableView->pageDidScroll();
}

void HomeViewController::tenderBtnClick(kit::Button& sender) {
    // The login comes before anything else, and nothing about the pressed bid is handed on to it.
    if (!currentUser()) {
        ReLogin::goLogin(sharedAs<HomeViewController>());
        return;
    }
    const auto section = static_cast<std::size_t>(sender.tag);
    auto navigation = navigationController();
    // The tag is tested for a negative value as well, and a section beyond the current bids opens
    // nothing.
    if (sender.tag < 0 || section >= dataArrays.size() || !navigation) return;
    auto tender = kit::make<TenderOnceViewController>();
    tender->borrowId = dataArrays[section]->borrowId;
    tender->investModel = dataArrays[section];
    tender->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(tender, true);
}

void HomeViewController::foucusImageFrame(AdScrollView&, const std::shared_ptr<AdvertiseGallery>& item) {
    auto navigation = navigationController();
    // urlStr is optional, so it is tested for being set before its text is looked at. Banners
    // without an address can be shown but lead nowhere.
    if (!item || !item->urlStr || item->urlStr->empty() || !navigation) return;
    auto page = kit::make<AdWebViewController>();
    page->urlStr = *item->urlStr;
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}

void HomeViewController::leftClick() {
    AccountButton::open(*this);
}

void HomeViewController::panGestureRecognized(kit::PanGestureRecognizer& recognizer) {
    AccountButton::swipe(*this, recognizer.velocityInView(view().get()));
}

void HomeViewController::changeLoginImage(const kit::Notification&) {
    // The picture is set from the event itself instead of asking for the current state, so it does
    // not depend on whether the user record has been updated by the time the notification arrives.
    accountImageStr = AccountButton::kLoggedInImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void HomeViewController::changeExitImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedOutImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void HomeViewController::upload() {
    if (!versionCheckPending) return;
    // Cleared before the request goes out, so a check that fails is not repeated until
    // resetVersionCheck is called. The request needs the client, so initData must have run.
    versionCheckPending = false;
    requestClient->requestGet(kServicePath, {{"OPT", "127"}, {"body", ""}, {"deviceType", "2"}},
                              kVersionCheckTag);
}

void HomeViewController::alertViewClickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    // Index 1 is the update button; index 0 is the cancel button, which only closes the alert.
    if (alertView.tag != kUpdateAlertTag || buttonIndex != 1) return;
    const std::string page = downloadPageFor(serverBaseAddress());
    if (!page.empty()) kit::Application::shared().openURL(page);
}

std::string HomeViewController::downloadPageFor(const std::string& serverBaseAddress) {
    // Server base address → the page that offers the new version. No server
    // the client is configured for has one yet, so an update cannot be opened.
    static const std::map<std::string, std::string> kDownloadPages;
    // An address without an entry gives an empty string, which the alert's handler takes as
    // nothing to open.
    const auto found = kDownloadPages.find(serverBaseAddress);
    return found == kDownloadPages.end() ? std::string() : found->second;
}

void HomeViewController::resetVersionCheck() {
    versionCheckPending = true;
}

void HomeViewController::viewWillDisappear(bool animated) {
    BasicViewController::viewWillDisappear(animated);
    // What the client still has running is cancelled when the screen goes out of sight, the
    // version check included. The test covers a screen whose initData has not run.
    if (requestClient) requestClient->cancel();
}

}  // namespace mw

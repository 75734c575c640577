/*
 * Drives the home page from outside, inside a real tab controller and window, and checks what a
 * user would see and what goes over the wire. A test opens the page, answers its requests through
 * a scripted transport, lets the main loop drain and then reads cards, carousel, alerts and
 * navigation stack. Stored pages take part too: a page kept under the list request's parameters
 * can show before, or instead of, the server's reply. The application, the tab controller and the
 * version check are shared by the whole process, so the fixture resets them around each test.
 * Requests stay unanswered until a test answers them, so the order of answering, draining and
 * checking is part of what is tested.
 */
#include "home/home_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "common/cache_util.h"
#include "common/sandbox_file.h"
#include "home/ad_web_view_controller.h"
#include "home/bid_info_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/testing/step_watch.h"
#include "kit/testing/thread_clock.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/web_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/pop_up_progress_view.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/login_view_controller.h"
#include "src/common/hostile_addresses.h"
#include "src/common/wide_stored_pages.h"
#include "src/test_roles.h"

namespace mw {
namespace home_view_controller_test {
namespace {

constexpr const char* kBase = "http://server.test";

// One open bid and one fully subscribed, as the server lists them.
constexpr const char* kOpenBid = R"({"id": "301", "title": "车辆抵押周转", "amount": "500000.00",
    "has_invested_amount": "123456.78", "apr": "12.5", "period": "6", "period_unit": "0",
    "loan_schedule": "24.69", "repay_name": "按月付息", "time": {"time": 1700000000000}})";
// The period of 1 with unit "-1" reads as "1年", and the empty repay_name brings out the default
// "先息后本". The schedule of 100 is what closes the bid to tenders.
constexpr const char* kFullBid = R"({"id": "302", "title": "房产抵押", "amount": "200000.00",
    "has_invested_amount": "200000.00", "apr": "10", "period": "1", "period_unit": "-1",
    "loan_schedule": "100", "repay_name": "", "time": {"time": 1700000000000}})";
// The three entries differ on purpose: relative and absolute picture addresses, and a url that is
// an address, an empty text and a null. Only the first leads to a page when tapped.
constexpr const char* kThreeAds = R"([
    {"title": "新手专享", "image_filename": "/upload/ads/new.jpg", "url": "http://server.test/events/new"},
    {"title": "周年庆", "image_filename": "http://cdn.server.test/ads/year.jpg", "url": ""},
    {"title": "邀请有礼", "image_filename": "/upload/ads/invite.jpg", "url": null}])";

// The stand-in's largest bid, its 99.9 % bid and its longest term, as the server lists them.
constexpr const char* kLargestBid = R"({"id": "2016", "title": "商铺抵押经营借款", "amount": "12500000.55",
    "has_invested_amount": "1575000.07", "apr": "10.5", "period": "3", "period_unit": "-1",
    "loan_schedule": "12.6", "repay_name": "按月付息，到期还本"})";
// A schedule of 99.9 sits just under full, where rounding to the nearest whole would wrongly read
// as 100 %.
constexpr const char* kNearlyFullBid = R"({"id": "2017", "title": "家庭装修消费借款", "amount": "25000.00",
    "has_invested_amount": "24975.00", "apr": "20", "period": "10", "period_unit": "0",
    "loan_schedule": "99.9", "repay_name": "按月等额本息"})";
// Unit "1" stands for days, so this term reads "120天"; with unit "0" the number would be months.
constexpr const char* kLongTermBid = R"({"id": "2022", "title": "外贸订单融资", "amount": "350000.00",
    "has_invested_amount": "233450.00", "apr": "14", "period": "120", "period_unit": "1",
    "loan_schedule": "66.7", "repay_name": "一次性还本付息"})";

// The arguments are pasted in as raw JSON. `ads` must be a complete value such as "[]" or "null",
// while `bids` is the inside of a list: objects joined by commas, or nothing. The "-1" in `error`
// is the code the page accepts as success.
std::string homeReply(const std::string& ads, const std::string& bids) {
    return R"({"error": "-1", "msg": "成功", "homeAds": )" + ads + R"(, "qualityBids": [)" + bids + "]}";
}

// The title goes in unescaped, so it must hold no quote or backslash. The bid has neither
// has_invested_amount nor repay_name, which the page has to cope with.
std::string bidTitled(const std::string& title) {
    return R"({"id": "9", "title": ")" + title + R"(", "amount": "1000", "apr": "9", "period": "3",
        "period_unit": "0", "loan_schedule": "10"})";
}

// These must equal the parameters the page sends for its list, because the stored page is filed
// under a name made from them. If one differs, a page stored by a test is never found and the
// checks on stored pages fail.
kit::Parameters homeListParameters() {
    return {{"OPT", "122"}, {"body", ""}, {"id", ""}, {"deviceType", "ios"}};
}

// Members are built in the order they are declared and destroyed in reverse, so the application
// roles are in place before the transport and the driver exist and outlast both.
class HomeViewControllerTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // Clears what an earlier test left in the process: the application's state, the shared tab
    // controller and the mark that the version check has already run. Without the last, a second
    // test calling upload() would see no request go out.
    HomeViewControllerTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HomeViewController::resetVersionCheck();
        kit::Bundle::main().overrideSetting("serverBaseAddress", kBase);
    }
    // This body runs before the members are destroyed, so the shared tab controller is given up
    // while the transport its pages send through still exists.
    ~HomeViewControllerTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // The Home tab as the app shows it: the tab controller in a window,
    // optionally inside the side-menu container.
    std::shared_ptr<HomeViewController> showHome(bool inSideMenu = false) {
        // Draining lets the read of the stored page and whatever else the opening queued finish.
        // The page's own request is still unanswered on return.
        openHome(inSideMenu);
        drain();
        return home;
    }

    // The same, with nothing yet run of what the opening set off.
    void openHome(bool inSideMenu = false) {
        // A new tab controller for each call lets one test open the page several times, once per
        // case. Pointers taken from an earlier page then refer to the old one.
        TabViewController::resetShared();
        auto tabs = TabViewController::shareTableView();
        window = kit::make<kit::Window>();
        if (inSideMenu) {
            container = kit::make<kit::SideMenuController>(tabs, kit::make<kit::ViewController>());
            window->setRootViewController(container);
        } else {
            window->setRootViewController(tabs);
        }
        window->makeKeyAndVisible();
        // The home page is expected as the root of the first tab's navigation controller. Nothing
        // here checks the casts, so a change in the tab order shows up as a null pointer.
        auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(0));
        home = std::dynamic_pointer_cast<HomeViewController>(navigation->viewControllers().front());
    }

    // An empty UserInfo on the delegate is enough for the page to treat the user as logged in. No
    // notification is posted here; a test that needs the page to hear of the login posts
    // "loginSuccess" itself.
    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        kit::Application::shared().setDelegate(delegate);
    }

    // The home page's own requests among what the tabs send (the investment
    // list loads with them).
    std::vector<std::size_t> homeRequests() const {
        // The numbers are positions in the transport's record, oldest first, and can be passed
        // straight to respond(). Answered and cancelled requests stay in the list, so its size
        // counts all the page has sent so far. "122" is the list and "127" the version check.
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            const auto opt = transport->request(i).parameter("OPT");
            if (opt == "122" || opt == "127") found.push_back(i);
        }
        return found;
    }

    // Answers the newest home request of either kind, so after upload() it reaches the version
    // check and not the list. There must be at least one request, since back() on an empty vector
    // is undefined. The drain makes the page's reaction visible to the next line.
    void answerLast(const std::string& body) {
        transport->respond(homeRequests().back(), 200, "text/plain", body);
        drain();
    }

    // The card of `section`, the page dragged first to bring it into sight
    // when it lies outside (a card is made as it comes into view).
    std::shared_ptr<BidInfoCell> card(int section) {
        // The table does not scroll itself; the page around it does. The row is therefore
        // converted into the scroll view's coordinates before it is compared with the part in
        // view.
        const kit::Rect row = home->tableView->convertRect(
            home->tableView->rectForRowAtIndexPath({section, 0}), home->scrollContent.get());
        const kit::Rect shown = home->scrollContent->bounds();
        if (row.y() < shown.y() || row.maxY() > shown.maxY()) {
            // The last cards cannot reach the top of the screen, so the target is capped at the
            // furthest offset. The drag is relative: with the view at 100 and a row at 920 it
            // covers 820 points, or less if the cap is nearer.
            const double top = std::min(row.y(), home->scrollContent->maximumContentOffset().y);
            EXPECT_TRUE(driver.drag(home->scrollContent, {0, top - shown.y()})) << driver.lastRefusal();
        }
        // Cells are made during layout, so it is forced here before asking for one. The result is
        // null when the row has no cell, and callers check for that.
        home->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<BidInfoCell>(home->tableView->cellForRowAtIndexPath({section, 0}));
    }

    // The bid titles the cards show, in order.
    std::vector<std::string> cardTitles() {
        // Reading the titles may scroll the page: each card is brought into sight in turn, so
        // afterwards the page can stand at the last one. A missing card becomes a visible text in
        // the list, which makes the comparison fail with a readable message instead of a crash.
        std::vector<std::string> titles;
        for (int section = 0; section < home->tableView->numberOfSections(); ++section) {
            auto shown = card(section);
            titles.push_back(shown ? shown->bidNameL->text() : "(no card)");
        }
        return titles;
    }

    // Includes the copies at both ends of the ring. Three banners give five titles and two give
    // four, while a single banner gives one because it is not ringed.
    std::vector<std::string> ringTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : home->adScrollView->imageItems()) titles.push_back(item->title);
        return titles;
    }

    // Returns the home page itself while nothing has been pushed over it, so comparing with `home`
    // checks that a tap opened nothing.
    std::shared_ptr<kit::ViewController> topOfHomeTab() const {
        return home->navigationController()->topViewController();
    }

    // Takes the page's requests and holds each until a test answers or fails it, which is how a
    // test chooses the moment a reply arrives.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    // This and `home` are owning references. They keep the page alive between steps, and a test
    // that wants to see it destroyed must let go of both.
    std::shared_ptr<kit::Window> window;
    // Set only when the page is opened inside the side menu, and null in a test that never does
    // so.
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<HomeViewController> home;
};

// Follows the page through its three sources in turn: the store, a good reply, and a refused reply
// that has to leave both page and store as they were.
TEST_F(HomeViewControllerTest, ShowsTheStoredPageWhileTheRequestRunsThenTheFreshOne) {
    // Written before the page opens, since the page looks into the store as it loads.
    ASSERT_TRUE(CacheUtil::writeListCache(homeListParameters(),
                                          kit::parseJson(homeReply("[]", bidTitled("昨日标")))));
    showHome();

    ASSERT_EQ(homeRequests().size(), 1u);
    const auto& sent = transport->request(homeRequests()[0]);
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), "122");
    EXPECT_EQ(sent.parameter("body"), "");
    EXPECT_EQ(sent.parameter("id"), "");
    EXPECT_EQ(sent.parameter("deviceType"), "ios");
    // The request is still unanswered here, so this title can only have come from the store.
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"昨日标"}));

    const std::string fresh = homeReply(kThreeAds, std::string(kOpenBid) + "," + kFullBid);
    // One accepted reply does two things: it replaces the cards, and it overwrites the stored page
    // with the whole reply, which the next lines compare as parsed JSON.
    answerLast(fresh);
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转", "房产抵押"}));
    EXPECT_EQ(CacheUtil::readListCache(homeListParameters()), kit::parseJson(fresh));
    EXPECT_EQ(home->cacheFileName, CacheUtil::creatCacheFileName(homeListParameters()));

    // A refused reply changes neither the page nor the store.
    ASSERT_TRUE(driver.pullToRefresh(home->scrollContent)) << driver.lastRefusal();
    // The code "3" is neither success nor an expired login. The page ends the pull and keeps the
    // server's message to itself, so no banner shows.
    answerLast(R"({"error": "3", "msg": "系统繁忙"})");
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转", "房产抵押"}));
    EXPECT_EQ(CacheUtil::readListCache(homeListParameters()), kit::parseJson(fresh));
    EXPECT_FALSE(home->refreshHeader->isRefreshing());
    EXPECT_FALSE(driver.banner().visible);
}

// Each case pulls to refresh and then makes that request end differently. Three failures must
// bring out the stored page; a cancellation must not, because then nothing went wrong that the
// page should make up for.
TEST_F(HomeViewControllerTest, FailuresFallBackOnTheStoredPageSilentlyAndACancellationLeavesThePage) {
    struct Case {
        const char* name;
        // Acts on the last request sent, which has to be the pull's. A request sent between the
        // pull and this call would take the failure in its place.
        std::function<void(kit::testing::ScriptedTransport&)> fail;
        bool showsStoredPage;
    };
    const Case cases[] = {
        {"no connection",
         [](auto& t) { t.failLast(kit::Error::net(kit::Error::CannotConnectToHost, "refused")); }, true},
        {"server error", [](auto& t) { t.respondLast(500, "text/html", "<html>oops</html>"); }, true},
        {"not JSON", [](auto& t) { t.respondLast(200, "text/plain", "维护中"); }, true},
        {"cancelled", [](auto& t) { t.failLast(kit::Error::cancelled()); }, false},
    };
    for (const auto& c : cases) {
        // The previous case left a page in the store, and the new page would show it on opening.
        // Emptying the store first means a title seen later comes from this case's failure.
        SandboxFile::deleteDirForCaches("dir");
        showHome();
        ASSERT_TRUE(driver.pullToRefresh(home->scrollContent)) << driver.lastRefusal();
        ASSERT_TRUE(home->refreshHeader->isRefreshing()) << c.name;
        // The pull's own look at the stored page finds none; stored only
        // now, the page shows it only if the failure looks for it.
        drain();
        CacheUtil::writeListCache(homeListParameters(), kit::parseJson(homeReply("[]", bidTitled("存档标"))));
        c.fail(*transport);
        drain();
        // In the cancelled case the stored page exists too, so an empty list shows that the page
        // did not go looking for it.
        EXPECT_EQ(cardTitles(),
                  c.showsStoredPage ? std::vector<std::string>{"存档标"} : std::vector<std::string>{})
            << c.name;
        EXPECT_FALSE(home->refreshHeader->isRefreshing()) << c.name;
        EXPECT_FALSE(driver.banner().visible) << c.name;
        EXPECT_TRUE(driver.alerts().empty()) << c.name;
    }
}

// A page can be accepted for storing and still be refused when read. The home page must then open
// empty without keeping the main loop busy, and recover with the next good reply.
TEST_F(HomeViewControllerTest, AStoredPageTooWideToReadOpensAnEmptyPageAtOnce) {
    ASSERT_TRUE(CacheUtil::writeListCache(
        homeListParameters(),
        testing::withTooWideMember(kit::parseJson(homeReply(kThreeAds, bidTitled("昨日标"))))));
    // Opening and draining both happen inside the measured block, so the read of the stored page
    // is counted if any of it runs on the main loop.
    const auto work = kit::testing::workOf("the home page shown", [&] { showHome(); });
    // The stored page is read and refused aside: the main loop parses none of it.
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::JsonBytesParsed), 0u)
        << kit::MainLoopTurn::describe(work);
    // The server has not answered yet, so an empty page here means that the stored one was refused
    // as a whole, banners included.
    EXPECT_TRUE(cardTitles().empty());
    EXPECT_TRUE(ringTitles().empty());

    // The server's page shows as ever, and is stored in its place.
    const std::string fresh = homeReply("[]", kOpenBid);
    answerLast(fresh);
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转"}));
    EXPECT_EQ(CacheUtil::readListCache(homeListParameters()), kit::parseJson(fresh));
}

// Two sources race for the page. The stored page is wide but readable, which keeps its read going
// long enough for the server's reply to arrive first; the late result must then be dropped.
TEST_F(HomeViewControllerTest, AStoredPageReadAfterTheServersPageNeverReplacesIt) {
    ASSERT_TRUE(CacheUtil::writeListCache(homeListParameters(), testing::withWideMembers(kit::parseJson(
                                                                    homeReply("[]", bidTitled("昨日标"))))));
    const std::string fresh = homeReply(kThreeAds, kOpenBid);
    // Uses openHome() and not showHome(), because the drain in the latter would finish the stored
    // read before the reply could overtake it.
    const auto work = kit::testing::workOf("the home page opened", [&] {
        openHome();
        // The server's page arrives while the stored one is read.
        ASSERT_EQ(homeRequests().size(), 1u);
        transport->respond(homeRequests().back(), 200, "text/plain", fresh);
        drain();
    });
    // The zero covers both pages, since the server's reply is handled inside the measured block as
    // well. Neither may be parsed on the main loop.
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::JsonBytesParsed), 0u)
        << kit::MainLoopTurn::describe(work);
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转"}));
    // The stored page had no banners and the fresh one has three, which ring to five, so the count
    // shows that the carousel kept the server's data too.
    EXPECT_EQ(ringTitles().size(), 5u);
    EXPECT_EQ(CacheUtil::readListCache(homeListParameters()), kit::parseJson(fresh));
}

// Offline, the store is the only source. The page must neither send a request nor leave the
// refresh header spinning for a reply that cannot come.
TEST_F(HomeViewControllerTest, WithoutNetworkTheStoredPageShowsAndNothingIsSent) {
    CacheUtil::writeListCache(homeListParameters(), kit::parseJson(homeReply(kThreeAds, kOpenBid)));
    kit::Reachability::setNetworkAvailable(false);
    showHome();
    // Counts the home page's two kinds of request only; what the other tabs do without a network
    // is not checked here.
    EXPECT_EQ(homeRequests().size(), 0u);
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转"}));
    EXPECT_EQ(ringTitles().size(), 5u);
    // The home page says nothing; the banner that shows is the investment
    // list's, which loads with the tabs.
    EXPECT_TRUE(!driver.banner().visible || driver.banner().text == "无可用网络");

    // Without a stored page it stays empty, and a pull ends at once.
    SandboxFile::deleteDirForCaches("dir");
    showHome();
    EXPECT_TRUE(cardTitles().empty());
    EXPECT_TRUE(driver.pullToRefresh(home->scrollContent));
    // Checked without a drain after the pull, so the header must have stopped by the time the pull
    // returns.
    EXPECT_FALSE(home->refreshHeader->isRefreshing());
}

// Reads every figure of one open and one full card. The pair covers both button states, two units
// of term, and a repayment text given and missing.
TEST_F(HomeViewControllerTest, CardsShowTheBidsFigures) {
    showHome();
    answerLast(homeReply("[]", std::string(kOpenBid) + "," + kFullBid));
    auto open = card(0);
    ASSERT_NE(open, nullptr);
    // 500000.00 − 123456.78 left, in whole yuan.
    EXPECT_EQ(open->surplusMoneyL->attributedText()->string(), "￥376,543");
    EXPECT_EQ(open->deadlineL->attributedText()->string(), "6个月");
    EXPECT_EQ(open->yearInterestL->attributedText()->string(), "12.5%");
    EXPECT_EQ(open->allMoneyL->text(), "￥500,000");
    EXPECT_EQ(open->repaymentL->text(), "按月付息");
    // The bar takes a fraction while the server sends a percentage: 24.69 divided by 100 is
    // 0.2469.
    EXPECT_DOUBLE_EQ(open->progressView->progress(), 0.2469);
    EXPECT_EQ(open->investBtn->currentTitle(), "立即投资");
    EXPECT_TRUE(open->investBtn->userInteractionEnabled);
    // The tag holds the card's section, which ties the button to its bid in the list. The second
    // card below carries 1.
    EXPECT_EQ(open->investBtn->tag, 0);
    EXPECT_EQ(open->layer.cornerRadius, 10);
    EXPECT_EQ(open->layer.borderWidth, 0.5);
    EXPECT_EQ(open->selectionStyle, kit::TableViewCellSelectionStyle::None);

    auto full = card(1);
    ASSERT_NE(full, nullptr);
    // 200000.00 less 200000.00 leaves nothing, shown as a zero amount and not as an empty text.
    EXPECT_EQ(full->surplusMoneyL->attributedText()->string(), "￥0");
    EXPECT_EQ(full->deadlineL->attributedText()->string(), "1年");
    // The server's "10" gains a decimal, so rates line up with "12.5%" on the card above.
    EXPECT_EQ(full->yearInterestL->attributedText()->string(), "10.0%");
    EXPECT_EQ(full->repaymentL->text(), "先息后本");
    EXPECT_DOUBLE_EQ(full->progressView->progress(), 1.0);
    EXPECT_EQ(full->investBtn->currentTitle(), "已结束");
    EXPECT_EQ(full->investBtn->tag, 1);
    EXPECT_FALSE(full->investBtn->userInteractionEnabled);

    // The button takes no touches: a tap on it is a tap on the card, which opens the detail.
    ASSERT_TRUE(driver.tap(full->investBtn));
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(topOfHomeTab());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "302");
    EXPECT_EQ(detail->borrowModel->title, "房产抵押");
}

// Looks for cut-off or overlapping texts using the widest values: an eight-digit amount, a long
// repayment text and a term of 120 days, next to a full bid.
TEST_F(HomeViewControllerTest, CardsHoldTheirFiguresAndTagsWholeOnEveryScreenWidth) {
    // The page is opened anew for each size, because the screen has to be set before the page is
    // laid out.
    for (const kit::Size size : {kit::Size{375, 667}, kit::Size{320, 568}, kit::Size{414, 736}}) {
        kit::Application::shared().setMainScreenSize(size);
        showHome();
        answerLast(homeReply(
            "[]", std::string(kLargestBid) + "," + kNearlyFullBid + "," + kLongTermBid + "," + kFullBid));
        const double cardWidth = home->tableView->frame().width();
        for (int section = 0; section < 4; ++section) {
            auto shown = card(section);
            ASSERT_NE(shown, nullptr) << size.width;
            const std::shared_ptr<kit::Label> labels[] = {
                shown->bidNameL,      shown->repaymentL,    shown->surplusMoneyL,
                shown->deadlineL,     shown->yearInterestL, shown->showRepaymentL,
                shown->showDeadlineL, shown->showInterestL, shown->allMoneyL};
            for (const auto& label : labels) {
                const kit::Rect frame = label->frame();
                // This is the width the text asks for when no limit is given; comparing it with
                // the frame shows whether the label has to shorten it.
                const double textWidth = label->sizeThatFits({}).width;
                EXPECT_LE(textWidth, frame.width()) << size.width << " " << label->text();
                EXPECT_GE(frame.x(), 0) << size.width << " " << label->text();
                // The text as drawn in its frame ends inside the card, which clips the rest.
                const double textEnd =
                    label->textAlignment == kit::TextAlignment::Left     ? frame.x() + textWidth
                    : label->textAlignment == kit::TextAlignment::Center ? frame.midX() + textWidth / 2
                                                                         : frame.maxX();
                // A label's frame may reach past the card as long as its text does not, so the end
                // of the text is measured according to its alignment. For centred text that is the
                // middle of the frame plus half the text's width.
                EXPECT_LE(textEnd, cardWidth) << size.width << " " << label->text();
            }
            // Neighbours in a row keep apart.
            EXPECT_LE(shown->bidNameL->frame().maxX(), shown->repaymentL->frame().x()) << size.width;
            EXPECT_LE(shown->surplusMoneyL->frame().maxX(), shown->deadlineL->frame().x()) << size.width;
            EXPECT_LE(shown->deadlineL->frame().maxX(), shown->yearInterestL->frame().x()) << size.width;
            EXPECT_LE(shown->progressView->frame().maxX(), shown->allMoneyL->frame().x()) << size.width;
            // The total keeps its place under the tag wherever its text fits there whole.
            const double partX = size.width - 98;
            // On the 320-point screen the card is 300 wide and partX is 222, which leaves 78
            // points. A total that fits into 78 must sit exactly at (222, 105); a wider one may be
            // moved, and then only the checks above apply.
            if (shown->allMoneyL->sizeThatFits({}).width <= cardWidth - partX) {
                EXPECT_EQ(shown->allMoneyL->frame(), kit::Rect(partX, 105, 80, 30))
                    << size.width << " " << shown->allMoneyL->text();
            }
        }
        // 12500000.55 less 1575000.07 is 10925000.48, shown without its fraction. The total below
        // shows that fractions are cut and not rounded: 12500000.55 reads 12,500,000, where
        // rounding would give 12,500,001.
        EXPECT_EQ(card(0)->surplusMoneyL->text(), "￥10,925,000");
        EXPECT_EQ(card(0)->allMoneyL->text(), "￥12,500,000");
        EXPECT_EQ(card(0)->repaymentL->text(), "按月付息，到期还本");
        EXPECT_EQ(card(2)->deadlineL->text(), "120天");
    }
}

// The shown percentage and the button must agree. At 99.9 the label is cut to "99%" and the bid
// still takes tenders; only a full 100 closes it.
TEST_F(HomeViewControllerTest, ANearlyFullBidReadsBelowAHundredAndStillTakesTenders) {
    showHome();
    answerLast(homeReply("[]", std::string(kNearlyFullBid) + "," + kFullBid));
    // The login comes after the cards are filled, so the button has to look for the user when it
    // is tapped.
    logIn();
    auto nearlyFull = card(0);
    ASSERT_NE(nearlyFull, nullptr);
    EXPECT_EQ(nearlyFull->progressView->popUpLabel()->text(), "99%");
    EXPECT_EQ(nearlyFull->investBtn->currentTitle(), "立即投资");
    auto full = card(1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->progressView->popUpLabel()->text(), "100%");
    EXPECT_EQ(full->investBtn->currentTitle(), "已结束");

    // A tap on the open bid's button leads to the tender screen, unlike the full bid's button,
    // whose tap falls through to the card and opens the detail.
    ASSERT_TRUE(driver.tap(nearlyFull->investBtn));
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(topOfHomeTab());
    ASSERT_NE(tender, nullptr);
    EXPECT_EQ(tender->borrowId, "2017");
}

// The carousel wraps by placing a copy of the last banner in front and of the first behind. The
// test pins down that order, the picture addresses, and what happens with no banner or just one.
TEST_F(HomeViewControllerTest, BannersAreRingedForTheCarousel) {
    showHome();
    answerLast(homeReply(kThreeAds, ""));
    // Positions 1 to 3 are the real banners; position 0 repeats the last and position 4 the first.
    EXPECT_EQ(ringTitles(),
              (std::vector<std::string>{"邀请有礼", "新手专享", "周年庆", "邀请有礼", "新手专享"}));
    // The dots count the banners and not the ring, so five pages still show three dots.
    EXPECT_EQ(home->adScrollView->pageControl->numberOfPages(), 3);
    ASSERT_EQ(home->tempArrays.size(), 3u);
    // A path is completed with the server's base address, while the full address on the next line
    // is kept as it came.
    EXPECT_EQ(home->tempArrays[0]->image, "http://server.test/upload/ads/new.jpg");
    EXPECT_EQ(home->tempArrays[1]->image, "http://cdn.server.test/ads/year.jpg");
    // The wrap-around copies are the banners themselves, marked at the ends.
    EXPECT_EQ(home->adArrays.front(), home->tempArrays.back());
    // Copy and banner are one object, so a mark set for an end of the ring is also seen on the
    // banner itself. These tags are therefore not the banners' plain positions.
    EXPECT_EQ(home->tempArrays[0]->tag, 3);
    EXPECT_EQ(home->tempArrays[1]->tag, 2);
    EXPECT_EQ(home->tempArrays[2]->tag, -1);

    // None (empty or missing) keeps what shows.
    for (const char* reply :
         {R"({"error": "-1", "homeAds": [], "qualityBids": []})", R"({"error": "-1", "qualityBids": []})"}) {
        // Calls the page's own loading method directly, which sends a new request without the
        // gesture of a pull. answerLast() then finds that request as the newest.
        home->requestData();
        answerLast(reply);
        EXPECT_EQ(ringTitles().size(), 5u) << reply;
    }

    home->requestData();
    answerLast(
        homeReply(R"([{"title": "唯一", "image_filename": "/a.jpg", "url": "http://server.test/a"}])", ""));
    // A single banner has nothing to wrap to, so no copies are added and the ring has one entry.
    EXPECT_EQ(ringTitles(), (std::vector<std::string>{"唯一"}));
    EXPECT_EQ(home->adScrollView->pageControl->numberOfPages(), 1);
}

// Steps the clock through one full round and checks the title and the dot after each step, then
// where the strip stands once it has wrapped.
TEST_F(HomeViewControllerTest, BannersAdvanceEveryFiveSecondsAndWrapAround) {
    showHome();
    answerLast(homeReply(kThreeAds, kOpenBid));
    auto carousel = home->adScrollView;
    auto showing = [&] { return carousel->currentItem() ? carousel->currentItem()->title : "(none)"; };
    // Before the first step the strip stands at the very start of the ring, on the copy of the
    // last banner, while the dot already says 0. The first step then moves to the real first
    // banner and the dot stays.
    EXPECT_EQ(showing(), "邀请有礼");
    EXPECT_EQ(carousel->pageControl->currentPage(), 0);
    // The fourth step goes from the last banner to the copy of the first one, so title and dot
    // return to where the round began.
    const std::vector<std::pair<std::string, int>> expected{
        {"新手专享", 0}, {"周年庆", 1}, {"邀请有礼", 2}, {"新手专享", 0}};
    for (const auto& [title, dot] : expected) {
        advance(5);
        EXPECT_EQ(showing(), title);
        EXPECT_EQ(carousel->pageControl->currentPage(), dot) << title;
    }
    // Page 1 again: the copy of the first banner handed back to it.
    EXPECT_EQ(carousel->scrollView->contentOffset().x, carousel->frame().width());
}

// The ring shows the first and the last banner twice, yet each banner's
// picture is fetched once; a refresh while they are still on their way
// fetches only the address it brings anew, and every page gets its picture.
TEST_F(HomeViewControllerTest, EachBannerPictureIsFetchedOncePerRefresh) {
    // Lets the pictures go out through the transport, where they can be counted next to the page's
    // own requests.
    kit::ImageLoader::setFetchingEnabled(true);
    // Whatever does not go to the service path counts as a picture. Sorting makes the comparison
    // independent of the order in which the views ask.
    const auto picturesSent = [&] {
        std::vector<std::string> addresses;
        for (const auto& sent : transport->requests()) {
            if (sent.path != "/app/services") addresses.push_back(sent.address);
        }
        std::sort(addresses.begin(), addresses.end());
        return addresses;
    };
    showHome();
    answerLast(homeReply(kThreeAds, ""));
    ASSERT_EQ(ringTitles().size(), 5u);
    // Five views share three addresses, so a view showing a copy must join the fetch already
    // running for its banner.
    EXPECT_EQ(picturesSent(), (std::vector<std::string>{"http://cdn.server.test/ads/year.jpg",
                                                        "http://server.test/upload/ads/invite.jpg",
                                                        "http://server.test/upload/ads/new.jpg"}));

    ASSERT_TRUE(driver.pullToRefresh(home->scrollContent)) << driver.lastRefusal();
    answerLast(homeReply(R"([
        {"title": "新手专享", "image_filename": "/upload/ads/new.jpg", "url": ""},
        {"title": "春季", "image_filename": "/upload/ads/spring.jpg", "url": ""}])",
                         ""));
    ASSERT_EQ(ringTitles().size(), 4u);
    // The list covers both replies: the three pictures of the first plus the spring one. new.jpg
    // is wanted again while its first fetch is still unanswered, and still appears once.
    EXPECT_EQ(picturesSent(),
              (std::vector<std::string>{
                  "http://cdn.server.test/ads/year.jpg", "http://server.test/upload/ads/invite.jpg",
                  "http://server.test/upload/ads/new.jpg", "http://server.test/upload/ads/spring.jpg"}));

    for (std::size_t i = 0; i < transport->count(); ++i) {
        // Some of the recorded requests may no longer be waiting, for instance the page's own or
        // those of banners that have gone, so only pending ones are answered.
        if (transport->request(i).path != "/app/services" && transport->isPending(i)) {
            transport->respond(i, 200, "image/jpeg", "\xFF\xD8\xFF-picture");
        }
    }
    drain();
    for (const auto& page : home->adScrollView->imageViews) {
        const auto record = kit::ImageLoader::record(*page);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->loaded) << record->url;
        ASSERT_NE(page->image, nullptr);
        // The picture's name must match the address recorded for that view, which would show a
        // picture delivered to the wrong page of the ring.
        EXPECT_EQ(page->image->name(), record->url);
    }
}

// Taps three banners: two without an address, which must open nothing, and one with, which must
// open a web page with its own bar and a way back.
TEST_F(HomeViewControllerTest, ABannerTapOpensItsPage) {
    showHome();
    answerLast(homeReply(kThreeAds, ""));
    auto carousel = home->adScrollView;
    auto strip = carousel->scrollView;
    // One page of the strip is as wide as the carousel, so page n of the ring lies at an offset of
    // n times this width.
    const double width = carousel->frame().width();

    // Page 2 is "周年庆" with "" and page 3 "邀请有礼" with null: nothing opens.
    for (double page : {2.0, 3.0}) {
        driver.scroll(strip, {page * width, 0});
        EXPECT_TRUE(driver.tap(strip));
        EXPECT_EQ(topOfHomeTab(), home) << page;
    }

    // Page 1 is the first real banner, since page 0 holds the copy of the last.
    driver.scroll(strip, {width, 0});
    ASSERT_TRUE(driver.tap(strip));
    // Gives the push a second to finish. It stays below the carousel's five-second step.
    advance(1);
    auto page = std::dynamic_pointer_cast<AdWebViewController>(topOfHomeTab());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->urlStr, "http://server.test/events/new");
    EXPECT_EQ(page->webView->request().url, "http://server.test/events/new");
    EXPECT_TRUE(page->webView->scalesPageToFit);
    EXPECT_EQ(page->webView->frame(), page->view()->bounds());
    EXPECT_EQ(page->title(), "Marrowell");
    const auto& bar = home->navigationController()->navigationBar();
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
    EXPECT_EQ(bar->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 18));
    // The tab bar is gone while the banner page is on top and has to come back after the pop, as
    // the last line of the test checks.
    EXPECT_TRUE(TabViewController::shareTableView()->tabBar()->hidden);

    // The back arrow pops it; the bar the container shares keeps the page's
    // look for the Home tab, until a screen sets its own.
    auto back = page->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());
    ASSERT_TRUE(driver.tap(bar->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(topOfHomeTab(), home);
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
    EXPECT_EQ(bar->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 18));
    EXPECT_FALSE(TabViewController::shareTableView()->tabBar()->hidden);
}

// The code "-2" is handled apart from other refusals: it brings up a prompt, where "3" in the
// first test stays silent. The page and its banners must survive it.
TEST_F(HomeViewControllerTest, AnExpiredLoginBringsTheReLoginPromptAndKeepsThePage) {
    showHome();
    answerLast(homeReply(kThreeAds, kOpenBid));
    SandboxFile::deleteDirForCaches("dir");  // nothing stored ends the pull before the reply
    ASSERT_TRUE(driver.pullToRefresh(home->scrollContent)) << driver.lastRefusal();
    ASSERT_TRUE(home->refreshHeader->isRefreshing());
    answerLast(R"({"error": "-2", "msg": "登录超时"})");
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "登录提示");
    EXPECT_EQ(alert->message, "亲，未登录或登录过期，请重新登录！");
    // The store was emptied before the pull, so these cards are the ones already on the page and
    // not a stored copy shown again.
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转"}));
    EXPECT_EQ(ringTitles().size(), 5u);
    // The pull-down ends, so the next pull works.
    EXPECT_FALSE(home->refreshHeader->isRefreshing());
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    // Confirming presents the login over the home page instead of pushing it onto the tab's stack.
    EXPECT_NE(std::dynamic_pointer_cast<kit::NavigationController>(home->presentedViewController()), nullptr);
}

// Taps the same card twice, before and after a login, without reloading the list in between. The
// user is looked up at the moment of the tap.
TEST_F(HomeViewControllerTest, TheInvestButtonAsksForALoginFirst) {
    showHome();
    answerLast(homeReply("[]", kOpenBid));
    ASSERT_TRUE(driver.tap(card(0)->investBtn));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "请先登录！");
    EXPECT_EQ(topOfHomeTab(), home);
    // The alert is closed first so that the next tap lands on the card.
    ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();

    logIn();
    ASSERT_TRUE(driver.tap(card(0)->investBtn));
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(topOfHomeTab());
    ASSERT_NE(tender, nullptr);
    EXPECT_EQ(tender->borrowId, "301");
    // The tender screen gets the very object from the page's list, not an equal copy, as the
    // comparison of the pointers shows.
    EXPECT_EQ(tender->investModel, home->dataArrays[0]);
    EXPECT_TRUE(tender->hidesBottomBarWhenPushed);
    EXPECT_TRUE(driver.alerts().empty());
}

// Posts the notification directly in place of going through a tender; the page listens for it and
// asks for its list again.
TEST_F(HomeViewControllerTest, AnAcceptedTenderReloadsTheList) {
    showHome();
    answerLast(homeReply("[]", kOpenBid));
    kit::NotificationCenter::defaultCenter().post("investRefresh");
    // No drain stands before this check, so the request has to go out while the notification is
    // being delivered.
    ASSERT_EQ(homeRequests().size(), 2u);
    EXPECT_EQ(transport->request(homeRequests().back()).parameter("OPT"), "122");
    answerLast(homeReply("[]", std::string(kOpenBid) + "," + bidTitled("新标")));
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转", "新标"}));
}

// Pins the heights on a 320 by 568 screen before any reply, with two bids, and after the list has
// become empty.
TEST_F(HomeViewControllerTest, ContentHeightFollowsTheBids) {
    kit::Application::shared().setMainScreenSize({320, 568});
    showHome();
    // Before any reply the table fills the screen below the 200 points of carousel and heading:
    // 568 less 200 is 368.
    EXPECT_EQ(home->tableView->frame(), kit::Rect(10, 200, 300, 368));
    answerLast(homeReply("[]", std::string(kOpenBid) + "," + kFullBid));
    // A short list gets more room than the sum used in the long-list test, where 200 + 2 × 180 +
    // 49 would give 609.
    EXPECT_EQ(home->scrollContent->contentSize(), (kit::Size{320, 621}));
    // The table's height is 190 a bid plus 165, so two bids give 380 + 165 = 545.
    EXPECT_EQ(home->tableView->frame(), kit::Rect(10, 200, 300, 545));
    EXPECT_EQ(home->scrollContent->frame(), kit::Rect(0, 0, 320, 568 - 20 - 44));

    // No bids: the table keeps its height, the page stays one pull longer than the screen.
    home->requestData();
    answerLast(homeReply("[]", ""));
    EXPECT_EQ(home->tableView->numberOfSections(), 0);
    EXPECT_EQ(home->tableView->frame().height(), 545);
    // 578 is 10 points more than the screen's 568. The content height falls back although the
    // table keeps the 545 of the two earlier bids.
    EXPECT_EQ(home->scrollContent->contentSize(), (kit::Size{320, 578}));
}

// A 568-pt screen shows four 180-pt cards at most, part of a fifth; a reload
// may make the ones it brings into sight again.
constexpr std::size_t kCardsInSight = 10;

// Guards against work that grows with the length of the list. The reply, the jump to the end and
// the pull are each measured on their own, and then the cards at the end, the start and the middle
// are matched with their bids.
TEST_F(HomeViewControllerTest, AReplyOfThousandsOfBidsMakesOnlyTheCardsInSight) {
    showHome();
    std::string bids;
    // The titles carry the index, so a card that was reused but still shows another bid is noticed
    // at once.
    for (int i = 0; i < 3000; ++i) bids += (i == 0 ? "" : ",") + bidTitled("标" + std::to_string(i));
    auto work = kit::testing::workOf("the reply", [&] { answerLast(homeReply("[]", bids)); });
    // The cards in sight are made, not 3,000: a turn's work is what the
    // screen shows, whatever the reply's length.
    EXPECT_LE(kit::at(work, kit::MainLoopTurn::Work::CellsMade), kCardsInSight)
        << kit::MainLoopTurn::describe(work);
    ASSERT_EQ(home->tableView->numberOfSections(), 3000);
    // The height must come from the number of bids, since most of the cards do not exist yet.
    EXPECT_EQ(home->tableView->frame().height(), 3000 * 190 + 165);
    // The page reaches past the last card by the tab bar's height (176 pt a
    // bid would end it short of the cards, which take 180 with their gaps).
    EXPECT_EQ(home->scrollContent->contentSize().height, 200 + 3000 * 180 + 49);

    // The page scrolled down to the end shows the last bid, and a scroll
    // through the cards in between holds the main loop no longer.
    std::shared_ptr<BidInfoCell> last;
    // card() covers the whole distance in one drag, so the cards passed on the way count in this
    // measurement.
    work = kit::testing::workOf("the scroll", [&] { last = card(2999); });
    EXPECT_LE(kit::at(work, kit::MainLoopTurn::Work::CellsMade), kCardsInSight)
        << kit::MainLoopTurn::describe(work);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->bidNameL->text(), "标2999");
    EXPECT_EQ(last->investBtn->tag, 2999);
    // Scrolled to the end, the last card lies whole above the tab bar.
    const auto bar = TabViewController::shareTableView()->tabBar();
    // Passing no view to convertRect() gives window coordinates for both, which makes the card and
    // the tab bar comparable although they sit in different branches of the view tree.
    EXPECT_LE(last->convertRect(last->bounds(), nullptr).maxY(),
              bar->convertRect(bar->bounds(), nullptr).y());
    EXPECT_TRUE(driver.canTouch(*last->investBtn)) << driver.lastRefusal();

    // A pull shows the stored reply while the request runs.
    work = kit::testing::workOf("the pull", [&] { ASSERT_TRUE(driver.pullToRefresh(home->scrollContent)); });
    EXPECT_LE(kit::at(work, kit::MainLoopTurn::Work::CellsMade), kCardsInSight)
        << kit::MainLoopTurn::describe(work);
    EXPECT_EQ(home->tableView->numberOfSections(), 3000);
    // Scrolls back up from wherever the page stands, so the first card is made or refilled again
    // after the long way down.
    auto first = card(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bidNameL->text(), "标0");

    // A card in the middle opens its own bid.
    auto middle = card(1500);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->bidNameL->text(), "标1500");
    ASSERT_TRUE(driver.tap(middle)) << driver.lastRefusal();
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(topOfHomeTab());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowModel->title, "标1500");
}

// Feeds replies whose shape is wrong in one place each. The page must fall back to an empty list
// or to default figures, and still open a detail when such a card is tapped.
TEST_F(HomeViewControllerTest, BadRepliesShowTheEmptyOrDefaultCase) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> titles;
        // Kept apart from the titles because both can occur together: a null homeAds brings the
        // error banner while the bids still show.
        std::string banner;  // "" when none shows
        std::string term;    // of the first card
        std::string remaining;
        std::string rate;
    };
    // The defaults follow a pattern: numbers that cannot be read count as 0, a missing or null
    // unit means days, and a null term leaves the unit alone, "天". A list entry that is no object
    // still takes up a card, while text in place of the whole list gives none.
    const Case cases[] = {
        {"missing qualityBids", R"({"error": "-1", "homeAds": []})", {}, "", "", "", ""},
        {"qualityBids not a list",
         R"({"error": "-1", "homeAds": [], "qualityBids": "none"})",
         {},
         "",
         "",
         "",
         ""},
        {"null homeAds",
         homeReply("null", kOpenBid),
         {"车辆抵押周转"},
         "服务器返回数据错误！",
         "6个月",
         "￥376,543",
         "12.5%"},
        {"text where numbers belong",
         homeReply("[]", R"({"id": "9", "title": "坏数", "amount": "五十万", "has_invested_amount": "abc",
                            "apr": "高", "period": "6", "period_unit": "0", "loan_schedule": "进行中"})"),
         {"坏数"},
         "",
         "6个月",
         "￥0",
         "0.0%"},
        {"missing period_unit",
         homeReply("[]", R"({"id": "9", "title": "无单位", "amount": 3000, "apr": 8,
                                                    "period": 30, "loan_schedule": 5})"),
         {"无单位"},
         "",
         "30天",
         "￥3,000",
         "8.0%"},
        {"null members",
         homeReply("[]", R"({"id": null, "title": null, "amount": null, "apr": null,
                                             "period": null, "period_unit": null, "loan_schedule": null})"),
         {""},
         "",
         "天",
         "￥0",
         "0.0%"},
        {"a bid that is not an object", homeReply("[]", R"("301")"), {""}, "", "天", "￥0", "0.0%"},
        {"banners that are not objects", homeReply(R"(["a", 5])", ""), {}, "", "", "", ""},
    };
    for (const auto& c : cases) {
        advance(10);  // the last case's banner is gone
        // Without this the new page would show the previous case's reply from the store.
        SandboxFile::deleteDirForCaches("dir");
        showHome();
        answerLast(c.reply);
        EXPECT_EQ(cardTitles(), c.titles) << c.name;
        const auto banner = driver.banner();
        // The banner's text is looked at only while it is visible, so an old text left in a hidden
        // banner does not count.
        EXPECT_EQ(banner.visible ? banner.text : "", c.banner) << c.name;
        // The term, amount and rate belong to the first card, so a case without cards ends here.
        if (c.titles.empty()) continue;
        auto first = card(0);
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->deadlineL->attributedText()->string(), c.term) << c.name;
        EXPECT_EQ(first->surplusMoneyL->attributedText()->string(), c.remaining) << c.name;
        EXPECT_EQ(first->yearInterestL->attributedText()->string(), c.rate) << c.name;
        // Tapping such a card opens a detail without an id rather than crashing.
        EXPECT_TRUE(driver.tapRow(home->tableView, 0, 0)) << c.name;
    }
}

// Two requests of different kinds are under way at once, and the older one is answered after the
// newer has been sent. Each reply must be read as what its own request asked for.
TEST_F(HomeViewControllerTest, RepliesAreReadByTheRequestThatAskedNotTheLatest) {
    showHome();
    // Sends the version check while the list's request is still waiting.
    home->upload();
    ASSERT_EQ(homeRequests().size(), 2u);
    EXPECT_EQ(transport->request(homeRequests().back()).parameter("OPT"), "127");
    // The version check names the device "2", where the list's request says "ios".
    EXPECT_EQ(transport->request(homeRequests().back()).parameter("deviceType"), "2");
    // The list's reply arrives after the version check went out.
    transport->respond(homeRequests()[0], 200, "text/plain", homeReply("[]", kOpenBid));
    drain();
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转"}));
    // Had the list's reply been taken for the version check's, an update prompt could show here
    // and the cards would be missing.
    EXPECT_TRUE(driver.alerts().empty());

    transport->respond(homeRequests()[1], 200, "text/plain",
                       R"({"error": "-1", "version": "2.1.0", "code": 5})");
    drain();
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "版本更新");
    EXPECT_EQ(alert->message, "有最新的版本2.1.0，是否前往更新？");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"下次更新", "马上更新"}));
    // The tag tells the update prompt from the page's other alerts.
    EXPECT_EQ(alert->tag, HomeViewController::kUpdateAlertTag);
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"车辆抵押周转"}));
    // This server has no download page: nothing opens.
    ASSERT_TRUE(driver.tapAlertButton("马上更新"));
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());

    // Once per process.
    home->upload();
    // The count stays at two because a second check in the same process sends nothing. The fixture
    // clears that mark for each test.
    EXPECT_EQ(homeRequests().size(), 2u);
}

// Code 4 stays silent where code 5 in the test above prompts. The decision rests on `code`, given
// here as text and there as a number, and not on the version's name.
TEST_F(HomeViewControllerTest, AnOlderVersionCodeOffersNoUpdate) {
    showHome();
    home->upload();
    answerLast(R"({"error": "-1", "version": "1.0.1", "code": "4"})");
    EXPECT_TRUE(driver.alerts().empty());
}

// Opens a bid while a pull is still under way. The request is dropped, and the cancellation must
// not look like a failure: no banner, no alert, and no header left spinning.
TEST_F(HomeViewControllerTest, LeavingThePageCancelsItsRequestSilently) {
    showHome();
    answerLast(homeReply("[]", kOpenBid));
    ASSERT_TRUE(driver.pullToRefresh(home->scrollContent)) << driver.lastRefusal();
    ASSERT_EQ(homeRequests().size(), 2u);
    ASSERT_TRUE(driver.tapRow(home->tableView, 0, 0));
    drain();
    // Index 1 is the pull's request; the one at 0 was answered before.
    EXPECT_TRUE(transport->wasCancelled(homeRequests()[1]));
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_FALSE(home->refreshHeader->isRefreshing());
    EXPECT_TRUE(TabViewController::shareTableView()->tabBar()->hidden);
}

// Checks the parts of the page in place on a screen 375 points wide: title, heading, frames and
// which of the nested views scrolls.
TEST_F(HomeViewControllerTest, ThePageInAWindow) {
    showHome();
    answerLast(homeReply(kThreeAds, std::string(kOpenBid) + "," + kFullBid));
    auto navigation = home->navigationController();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "首页");
    auto recommend = driver.findByText("推荐");
    ASSERT_NE(recommend, nullptr);
    EXPECT_TRUE(recommend->isDescendantOf(home->recommendV.get()));
    EXPECT_EQ(home->recommendV->frame(), kit::Rect(0, 160, 375, 40));
    EXPECT_NE(driver.findByImage("recommend"), nullptr);
    // One bid is open and one full, so each button title appears once. A card made twice would
    // show up as a higher count.
    EXPECT_EQ(driver.findAllByText("立即投资").size(), 1u);
    EXPECT_EQ(driver.findAllByText("已结束").size(), 1u);
    EXPECT_EQ(home->adScrollView->frame(), kit::Rect(0, 0, 375, 160));
    EXPECT_EQ(home->adScrollView->superview(), home->scrollContent);
    // The page around the table does the scrolling; with both scrolling, a drag could move the
    // cards without moving the banners.
    EXPECT_FALSE(home->tableView->scrollEnabled);

    // The page's state is in the view tree the front end draws from.
    const kit::Json views = driver.dumpViews();
    EXPECT_NE(views.dump().find("\"AdScrollView\""), std::string::npos);
    // Three banners and the two copies make the five.
    EXPECT_NE(views.dump().find("\"ring\":5"), std::string::npos);

    // A pull reloads the page.
    ASSERT_TRUE(driver.pullToRefresh(home->scrollContent));
    EXPECT_EQ(homeRequests().size(), 2u);
}

// Goes through the three states of the account button: nobody logged in, logged in, and logged out
// again. The side menu opens only in the middle one.
TEST_F(HomeViewControllerTest, AccountButtonAndPanOpenTheSideMenuForAUser) {
    showHome(true);
    auto button =
        std::dynamic_pointer_cast<kit::Button>(home->navigationItem()->leftBarButtonItem()->customView);
    ASSERT_EQ(button, home->leftButton);
    EXPECT_EQ(button->currentImage()->name(), "ic_account_normal");

    // Nobody logged in: a pan does nothing, the button opens the login screen.
    EXPECT_TRUE(driver.pan(home->view(), {120, 0}, {600, 0}));
    EXPECT_FALSE(container->isMenuVisible());
    ASSERT_TRUE(driver.tap(button));
    auto login = std::dynamic_pointer_cast<kit::NavigationController>(home->presentedViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(login->topViewController()), nullptr);
    // Removes the login screen so that the taps and pans that follow reach the home page again.
    login->dismissViewController(false);
    drain();

    logIn();
    // The picture changes through this notification, not through the new delegate alone, and is
    // checked without a drain.
    kit::NotificationCenter::defaultCenter().post("loginSuccess");
    EXPECT_EQ(button->currentImage()->name(), "ic_account_hight");
    // Only a release heading straight to the right opens the menu.
    EXPECT_TRUE(driver.pan(home->view(), {120, 30}, {600, 40}));
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_TRUE(driver.pan(home->view(), {-120, 0}, {-600, 0}));
    // A pan with some downward movement and one to the left have both left the menu shut; the same
    // distance straight to the right opens it.
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_TRUE(driver.pan(home->view(), {120, 0}, {600, 0}));
    EXPECT_TRUE(container->isMenuVisible());
    container->hideMenuViewController();
    // Gives the closing menu a second to finish, so that the tap reaches the button and the next
    // check sees a menu opened anew.
    advance(1);
    ASSERT_TRUE(driver.tap(button));
    EXPECT_TRUE(container->isMenuVisible());

    kit::NotificationCenter::defaultCenter().post("exitSuccess");
    EXPECT_EQ(button->currentImage()->name(), "ic_account_normal");
}

// The banner's address comes from the server's list: only a web address is
// loaded, and a link in the page leads nowhere else.
TEST_F(HomeViewControllerTest, ABannerPageLoadsOnlyAWebAddressAndItsLinksStayOnTheWeb) {
    // The address is turned into a JSON text by the library, quotes included, because these
    // addresses may hold characters that would break a hand-written literal.
    const auto banner = [](const std::string& url) {
        return homeReply(
            R"([{"title": "活动", "image_filename": "/a.jpg", "url": )" + kit::Json(url).dump() + "}]", "");
    };
    for (const auto& address : testing::hostileAddresses()) {
        showHome();
        answerLast(banner(address));
        // A single banner is not ringed, so it is on show at once and needs no scrolling first.
        ASSERT_TRUE(driver.tap(home->adScrollView->scrollView)) << address;
        advance(1);
        auto page = std::dynamic_pointer_cast<AdWebViewController>(topOfHomeTab());
        // An empty address opens no page at all.
        ASSERT_EQ(page == nullptr, address.empty()) << address;
        if (page) {
            // The page itself may open, but its web view must not have started a single load.
            EXPECT_TRUE(page->webView->loads().empty()) << address;
        }
    }

    showHome();
    // The scheme is in capitals to show that it is compared without regard to case. The address is
    // then loaded as written.
    answerLast(banner("HTTPS://server.test/events/new"));
    ASSERT_TRUE(driver.tap(home->adScrollView->scrollView));
    advance(1);
    auto page = std::dynamic_pointer_cast<AdWebViewController>(topOfHomeTab());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->webView->request().url, "HTTPS://server.test/events/new");
    // The same addresses are tried again as links followed inside the open page, where navigate()
    // must turn them down. An ordinary web link after them still goes through.
    for (const auto& address : testing::hostileAddresses())
        EXPECT_FALSE(page->webView->navigate(kit::WebRequest(address))) << address;
    EXPECT_TRUE(page->webView->navigate(kit::WebRequest("http://server.test/events/rules")));
    EXPECT_EQ(page->webView->request().url, "http://server.test/events/rules");
}

// Looks for references that keep the page alive after the tabs are gone, for example from the
// carousel's timer or from an open banner page.
TEST_F(HomeViewControllerTest, ThePageAndItsCarouselGoWithTheTabs) {
    showHome();
    answerLast(homeReply(kThreeAds, kOpenBid));
    driver.scroll(home->adScrollView->scrollView, {home->adScrollView->frame().width(), 0});
    ASSERT_TRUE(driver.tap(home->adScrollView->scrollView));  // a banner page on the stack too
    // Weak pointers watch the three objects without keeping them alive.
    std::weak_ptr<HomeViewController> weakHome = home;
    std::weak_ptr<AdScrollView> weakCarousel = home->adScrollView;
    std::weak_ptr<kit::ViewController> weakPage = topOfHomeTab();
    // Makes sure a banner page is really on the stack; otherwise the last check would watch the
    // home page twice.
    ASSERT_NE(std::dynamic_pointer_cast<AdWebViewController>(weakPage.lock()), nullptr);
    // The owners are let go one after another: the test's own pointers, the shared tab controller
    // and the application. Any one of them left in place could keep the page alive.
    home.reset();
    window.reset();
    TabViewController::resetShared();
    kit::Application::shared().reset();
    // Ten seconds cover two carousel steps, so a timer still running has its chance to fire, and
    // anything released with a delay is gone before the checks.
    advance(10);
    EXPECT_TRUE(weakHome.expired());
    EXPECT_TRUE(weakCarousel.expired());
    EXPECT_TRUE(weakPage.expired());
}

}  // namespace
}  // namespace home_view_controller_test
}  // namespace mw

/*
 * Drives the loan detail screen through a real window and navigation container, with scripted
 * replies in place of a server. A test opens the screen, which sends request 11 for the bid, then
 * answers or fails that request and reads back the rows, header, button, banner and countdown. The
 * fixture keeps the screen last opened in `detail`, and the helpers read from it, so a screen has
 * to be opened before they are used. Time moves when a test advances it, which makes the countdown
 * texts exact to the second. The later tests cover loads that bring no bid, pulls that ask again,
 * and badly typed values.
 */
#include "invest/borrowing_details_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "invest/bid_detail_header_view.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/project_detail_vc.h"
#include "invest/tender_once_view_controller.h"
#include "invest/tender_records_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/touch_screen.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace borrowing_details_view_controller_test {
namespace {

using Json = kit::Json;
using Names = std::vector<std::string>;
using Text = std::optional<std::string>;

// 2024-07-01 15:30:00 in GMT+0800.
constexpr double kEndMilliseconds = 1719819000000.0;
// The expected frames are worked out from this size. With a height of 667 the table is 667 − 84 −
// 64 = 519 high while the button has its place, and the button starts at 667 − 128 = 539.
constexpr double kScreenWidth = 375;
constexpr double kScreenHeight = 667;

// An open bid as operation 11 answers it; the countdown starts at 30 min 30 s.
Json openBid() {
    // The values are picked to show conversions: 24.69 must appear as "25%" but fill the bar to
    // 0.2469, and the amounts carry decimals that the header drops. `currenttime` is 1800 s before
    // the end time and the countdown adds 30 s of grace, which gives the 1830 s the tests start
    // from.
    return Json::parse(R"({
        "error": "-1", "msg": "",
        "borrowTitle": "车辆抵押短期周转", "schedules": 24.69, "borrowAmount": "500000.00",
        "annualRate": "12.5", "period": 6, "periodUnit": "0", "paymentMode": "按月付息，到期还本",
        "hasinvestAmount": "376543.22", "borrowid": 2003, "no": "JK2024070003",
        "bidUserIdSign": "u-sign-77", "bidIdSign": "b-sign-2003", "imageFilename": "/images/bid3.png",
        "borrowDetails": "借款用于车辆周转。",
        "bidAttachmentsList": [{"fileName": "/images/pledge1.png"}, {"fileName": "/images/pledge2.png"}],
        "bidInvestigationList": [{"fileName": "/images/survey1.png"}],
        "borrowername": "张三", "borrowerSex": "男", "borrowerAge": 35,
        "borrowerRegistPlacePro": "浙江", "borrowerRegistPlaceCity": "杭州", "borrowerEdu": "本科",
        "borrowerMaritalStatus": "已婚", "attentionId": "", "attentionBidId": null,
        "currenttime": "2024-07-01 15:00:00", "remainTime": {"time": 1719819000000}
    })");
}

// The reply is taken by value, so calls can be nested to change several fields and each caller's
// own object stays as it was. A null value leaves the key present with null in it, which is a
// different case from `without`.
Json with(Json reply, const std::string& key, Json value) {
    reply[key] = std::move(value);
    return reply;
}

// Takes the key out altogether, so the screen meets a field that is absent and not one that is
// null.
Json without(Json reply, const std::string& key) {
    reply.erase(key);
    return reply;
}

// The progress decides at opening whether the invest button is built: below 100 it is built
// hidden, at 100 or more it is left out. The title differs from the one in `openBid`, so a test
// can tell whether the screen shows the list's summary or the loaded bid.
std::shared_ptr<Investment> listBid(double progress) {
    auto bid = kit::make<Investment>();
    bid->borrowId = "2003";
    bid->title = "列表里的标";
    bid->progress = progress;
    return bid;
}

// The detail pushed onto a navigation container in the window.
class BidDetailTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The window gets its container and becomes key before any screen is pushed, so that a screen
    // opened later really appears, lays out and starts its load.
    BidDetailTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The progress display, the banner and the application are shared objects that outlive a test.
    // Without this clearing, a banner or a logged-in user from one test would still be there for
    // the next one's checks.
    ~BidDetailTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Puts a delegate with user 1024 in place of the current one. The load carries the user id of
    // the moment it is sent, so call this before `open` when the request has to name the user; the
    // invest button looks for the user when it is tapped, so there a later call is enough.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        kit::Application::shared().setDelegate(app);
    }

    // Without a model the screen opens as from a push notification, with an id and no summary. The
    // returned pointer and `detail` are the same screen, and a second call makes `detail` let go
    // of the one before.
    std::shared_ptr<BorrowingDetailsViewController> open(std::shared_ptr<Investment> model = nullptr,
                                                         const std::string& id = "2003") {
        auto screen = kit::make<BorrowingDetailsViewController>();
        // Both inputs are set before the push, because the push makes the screen appear, and that
        // is when it builds the button and sends its request.
        screen->borrowID = id;
        screen->borrowModel = std::move(model);
        navigation->pushViewController(screen, false);
        drain();
        detail = screen;
        return screen;
    }
    // Replies to the most recent request only. When a test has caused several, as
    // `loseAFollowsAnswer` does, this answers the last of them, and the drain lets the screen take
    // in the reply before the next check.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }

    // Finds the header afresh in the cell of row 0 at each call, since a reload builds a new one
    // and a pointer kept from before would show the old view. Gives null when the table has no
    // rows, as before an answer or after a failed load.
    std::shared_ptr<BidDetailHeaderView> header() {
        detail->borrowTableV->layoutIfNeeded();
        auto cell = detail->borrowTableV->cellForRowAtIndexPath({0, 0});
        if (!cell) return nullptr;
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<BidDetailHeaderView>(view)) return found;
        }
        return nullptr;
    }
    Names rowTitles() {
        detail->borrowTableV->layoutIfNeeded();
        Names titles;
        // Row 0 holds the header view, so titles are read from row 1 on. A row whose cell is not
        // there gives "(none)", which keeps the list's length equal to the number of rows and
        // makes a comparison fail visibly.
        for (int row = 1; row < detail->borrowTableV->numberOfRowsInSection(0); ++row) {
            auto cell = detail->borrowTableV->cellForRowAtIndexPath({0, row});
            titles.push_back(cell ? cell->textLabel()->text() : "(none)");
        }
        return titles;
    }
    // The words on the empty page after a load that brought no bid; "" when none show.
    std::string failureWords() {
        // The label may exist and still be hidden, for instance after a pull has started a new
        // load, so visibility in the whole view tree is asked before its text.
        const auto& label = detail->loadFailureLabel;
        if (!label || !label->isVisibleInTree()) return "";
        return label->text();
    }
    // A person's pull on the page; answers whether it was taken.
    [[nodiscard]] bool pull() {
        // The result is kept before the drain, because draining runs the load that the pull
        // started and the page may have changed by then. False means the page refused the pull, as
        // it does while a bid is shown.
        const bool taken = driver.pullToRefresh(detail->borrowTableV);
        drain();
        return taken;
    }
    bool refreshing() const {
        auto header = kit::RefreshHeader::of(*detail->borrowTableV);
        return header && header->isRefreshing();
    }
    // A finger put on the page near its top and drawn `down` points down,
    // as the touch screen takes it from wherever it lands.
    void dragDownThePage(double down) {
        window->layoutIfNeeded();
        const auto& page = detail->borrowTableV;
        // The page's bounds are turned into the window's coordinates, because the touch is given
        // to the window and not to the table. Starting 40 points below the top edge puts the
        // finger inside the page.
        const kit::Rect onScreen = page->convertRect(page->bounds(), nullptr);
        const kit::Point from{onScreen.midX(), onScreen.minY() + 40};
        kit::TouchScreen::drag(*window, from, {from.x, from.y + down});
        drain();
    }
    // A follow whose answer never came: the screen reads the bid back, a
    // load after the first one.
    void loseAFollowsAnswer() {
        logIn();
        // The handler is given a button of the test's own, so the header's layout plays no part.
        // After this helper two more requests have been sent: 71 for the follow, which is failed,
        // and 11 for the bid, which is left open for the caller to answer or fail.
        auto follow = kit::Button::withType(kit::ButtonType::Custom);
        detail->view()->addSubview(follow);
        detail->attentionBtnClick(*follow);
        // A failed ASSERT leaves this helper but not the test that called it, so a caller that
        // depends on the new request should check for it, as the offline test does with its count
        // of 3.
        ASSERT_EQ(transport->last().parameter("OPT"), Text("71"));
        transport->failLast(kit::Error::timedOut());
        drain();
        ASSERT_EQ(transport->last().parameter("OPT"), Text("11"));
    }
    // Keeps two cases apart: "(no label)" when the header has no countdown strip or is missing,
    // and an empty text when the label is there but no end time was given.
    std::string countdownText() {
        auto shown = header();
        return shown && shown->dateLabel ? shown->dateLabel->text() : "(no label)";
    }
    // Gives null when the top screen is of another type, so one call checks both that a push
    // happened and that it led to the expected page.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Has to stay declared before `navigation`, which is built from it; members are initialised in
    // the order of their declaration.
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<BorrowingDetailsViewController> detail;
    kit::testing::Driver driver;
};

// One opening sends one request, with or without a user. The first screen is left with its request
// unanswered, and the count of 2 after the second opening shows that leaving sent nothing more.
TEST_F(BidDetailTest, LoadsTheBidOnceWithTheUserOrNone) {
    open(listBid(30), "2003");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("11"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("borrowId"), Text("2003"));
    // Logged out, the user's id is sent empty.
    EXPECT_EQ(sent.parameter("userId"), Text(""));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "标的详情");
    const auto hud = driver.hud();
    EXPECT_TRUE(hud.shown);
    EXPECT_EQ(hud.label, "加载中...");

    // Before the answer: no rows, the button built and hidden.
    EXPECT_EQ(detail->borrowTableV->numberOfRowsInSection(0), 0);
    // The button exists from the start because the list gave a progress of 30, but stays hidden
    // until the loaded bid confirms that it is open.
    ASSERT_NE(detail->investBtn, nullptr);
    EXPECT_TRUE(detail->investBtn->hidden);
    EXPECT_EQ(detail->investBtn->frame(), kit::Rect(38, kScreenHeight - 128, kScreenWidth - 76, 44));
    // Made H − 84 high in the full-screen view, it flexes with the view to under the bar.
    EXPECT_EQ(detail->view()->frame().height(), kScreenHeight - 64);
    EXPECT_EQ(detail->borrowTableV->frame(), kit::Rect(0, 0, kScreenWidth, kScreenHeight - 84 - 64));
    // The page does not move under a finger on this screen; it only takes a pull.
    ASSERT_TRUE(driver.drag(detail->borrowTableV, {0, 200})) << driver.lastRefusal();
    EXPECT_EQ(detail->borrowTableV->contentOffset().y, 0);

    navigation->popViewController(false);
    drain();
    logIn();
    open(nullptr, "2005");
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->last().parameter("borrowId"), Text("2005"));
    EXPECT_EQ(transport->last().parameter("userId"), Text("1024"));
}

TEST_F(BidDetailTest, ShowsTheHeaderTheRowsAndTheButton) {
    open(listBid(30));
    answer(openBid());
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
    // The array holds five entries while the table has four rows: the blank first entry stands for
    // the header row, and the blank last one has no row of its own. Indexes 1 to 3 therefore match
    // the row numbers that a tap reports.
    EXPECT_EQ(detail->tableArr, (Names{"", "借款人信息", "项目详情", "投标记录", ""}));
    EXPECT_FALSE(detail->investBtn->hidden);

    auto shown = header();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frame(), kit::Rect(0, 0, kScreenWidth, BidDetailHeaderView::kOpenHeight));
    // The open header is 175 points plus the 72 points of the countdown strip, 247 in all. The row
    // height and the header's own height have to change together, or the strip would be cut off or
    // leave a gap.
    EXPECT_EQ(detail->borrowTableV->rectForRowAtIndexPath({0, 0}).height(), 247);
    EXPECT_EQ(detail->borrowTableV->rectForRowAtIndexPath({0, 1}).height(), 44);
    EXPECT_EQ(shown->titleLabel->text(), "车辆抵押短期周转");
    EXPECT_EQ(shown->titleLabel->numberOfLines(), 2);
    EXPECT_EQ(shown->repayLabel->text(), "按月付息，到期还本");
    // Wider than its place of 80 pt, the badge grows to the left from it.
    EXPECT_EQ(shown->repayLabel->frame().maxX(), kScreenWidth - 20);
    EXPECT_EQ(shown->repayLabel->frame().y(), 17.5);
    EXPECT_EQ(shown->repayLabel->frame().height(), 20);
    // The open amount in whole yuan; the figures large and red, the rest in the label's own look.
    const auto surplus = shown->surplusLabel->attributedText();
    ASSERT_TRUE(surplus.has_value());
    EXPECT_EQ(surplus->string(), "￥376,543");
    // Index 0 is the currency sign, which has no font of its own in the string and falls back to
    // the label's. Indexes 1 to 7 are "376,543", so 1 and 7 check both ends of the styled range.
    EXPECT_EQ(surplus->fontAt(0), std::nullopt);
    EXPECT_EQ(surplus->fontAt(1), kit::Font::systemFont(20));
    EXPECT_EQ(surplus->colorAt(7), kit::Color::rgb(231, 46, 60));
    EXPECT_EQ(shown->surplusLabel->textColor, kit::Color::rgb(215, 0, 41));
    EXPECT_EQ(shown->surplusLabel->frame(), kit::Rect(10, 50, (kScreenWidth - 20) / 3, 20));
    EXPECT_EQ(shown->termLabel->attributedText()->string(), "6个月");
    EXPECT_EQ(shown->termLabel->attributedText()->fontAt(0), kit::Font::systemFont(20));
    EXPECT_EQ(shown->termLabel->attributedText()->fontAt(1), std::nullopt);
    EXPECT_EQ(shown->rateLabel->attributedText()->string(), "12.5%");
    // In "12.5%" index 3 is the last digit and index 4 the percent sign, so the large font must
    // stop exactly between them. The term is checked the same way around the 6 in "6个月".
    EXPECT_EQ(shown->rateLabel->attributedText()->fontAt(3), kit::Font::systemFont(20));
    EXPECT_EQ(shown->rateLabel->attributedText()->fontAt(4), std::nullopt);
    for (const char* caption : {"剩余金额", "借款期限", "年利率", "融资金额", "剩余时间"}) {
        EXPECT_NE(kit::testing::Driver(shown).findByText(caption), nullptr) << caption;
    }
    EXPECT_DOUBLE_EQ(shown->progressView->progress(), 0.2469);
    EXPECT_FALSE(shown->progressView->isPopUpViewVisible());
    EXPECT_EQ(shown->progressView->frame(), kit::Rect(10, 125, kScreenWidth - 120, 10));
    EXPECT_EQ(shown->percentLabel->text(), "25%");
    EXPECT_EQ(shown->amountLabel->text(), "￥500,000");
    ASSERT_NE(shown->countdownStrip, nullptr);
    EXPECT_EQ(shown->countdownStrip->frame(), kit::Rect(0, 175, kScreenWidth, 72));
    EXPECT_EQ(shown->dateLabel->text(), "0天0小时30分30秒");

    // The bid summary is the loaded one.
    EXPECT_EQ(detail->borrowModel->title, "车辆抵押短期周转");
    EXPECT_EQ(detail->borrowModel->progressStr, "24.69");
    EXPECT_EQ(detail->borrowModel->surplusMoney, 376543.22);
    EXPECT_EQ(detail->borrowId, "2003");
    EXPECT_EQ(detail->noId, "JK2024070003");
}

// The fields are of type Json so that a case can send the same fact as a number, a text or null.
// Units "0", "-1" and "1" give months, years and days, "2" gives days as well, and -1 as a number
// reads like its text. An empty or null repayment mode falls back to "先息后本".
TEST_F(BidDetailTest, HeaderTextsByUnitRepaymentAndNumbers) {
    struct Case {
        Json unit;
        Json payment;
        Json period;
        Json rate;
        Json open;
        Json amount;
        const char* term;
        const char* badge;
        const char* rateText;
        const char* openText;
        const char* amountText;
    };
    // Amounts lose their decimals and are not rounded: 999.99 shows as "￥999". 16777217 is one
    // more than 2 to the power 24, the first whole number a 32-bit float cannot hold, so that case
    // fails if an amount passes through a float. A rate of 9.95 shows as "9.9%", because the
    // nearest double lies just below 9.95.
    const Case cases[] = {
        {"0", "按月等额本息", "6", "12.5", "376543.22", "500000", "6个月", "按月等额本息", "12.5%",
         "￥376,543", "￥500,000"},
        {"-1", "", "1", 10, 0, "1000000.00", "1年", "先息后本", "10.0%", "￥0", "￥1,000,000"},
        {"1", nullptr, 30, "9.95", "16777217.75", 16777217.75, "30天", "先息后本", "9.9%", "￥16,777,217",
         "￥16,777,217"},
        {"2", "一次性还本付息", "12", "0", "999.99", "999.99", "12天", "一次性还本付息", "0.0%", "￥999",
         "￥999"},
        {-1, "按季付息", "3", "8", "1234567", "7654321", "3年", "按季付息", "8.0%", "￥1,234,567",
         "￥7,654,321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        open(listBid(30));
        Json reply = openBid();
        reply["periodUnit"] = c.unit;
        reply["paymentMode"] = c.payment;
        reply["period"] = c.period;
        reply["annualRate"] = c.rate;
        reply["hasinvestAmount"] = c.open;
        reply["borrowAmount"] = c.amount;
        answer(reply);
        auto shown = header();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->termLabel->attributedText()->string(), c.term);
        EXPECT_EQ(shown->repayLabel->text(), c.badge);
        EXPECT_EQ(shown->rateLabel->attributedText()->string(), c.rateText);
        EXPECT_EQ(shown->surplusLabel->attributedText()->string(), c.openText);
        EXPECT_EQ(shown->amountLabel->text(), c.amountText);
        navigation->popViewController(false);
        drain();
    }
}

// As drawn: the repayment badge holds its text whole, at its place of 80 pt
// when the text fits there and grown to the left when not, and the title
// stops short of it, on every screen size.
TEST_F(BidDetailTest, TheRepaymentBadgeShowsWholeBesideTheTitleOnEveryScreenSize) {
    for (const kit::Size size : {kit::Size{320, 568}, kit::Size{375, 667}, kit::Size{414, 736}}) {
        // The size is set before the window and container are built again, since the frames follow
        // the screen size at the time of building. A new opener goes with the new container, so
        // the old one's root is not shared between two.
        kit::Application::shared().setMainScreenSize(size);
        window = kit::make<kit::Window>();
        navigation = kit::make<BaseNavigationVC>(opener = kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        for (const char* payment :
             {"按月付息，到期还本", "按季付息，到期还本", "一次性还本付息", "按月等额本息", "", "等额本息"}) {
            SCOPED_TRACE(std::string(payment) + " " + std::to_string(size.width));
            open(listBid(30));
            answer(with(with(openBid(), "paymentMode", payment), "borrowTitle",
                        "个人消费周转借款用于装修新房和购置家具家电"));
            auto shown = header();
            ASSERT_NE(shown, nullptr);
            const auto& badge = shown->repayLabel;
            const kit::Rect frame = badge->frame();
            EXPECT_LE(badge->sizeThatFits({}).width, frame.width());
            EXPECT_EQ(frame.maxX(), size.width - 20);
            // A text that fits keeps the badge at exactly 80 points. On a 320-point screen it then
            // runs from 220 to 300, and a longer text moves the left edge while the right one
            // stays at 300.
            if (badge->sizeThatFits({}).width <= 80) {
                EXPECT_EQ(frame, kit::Rect(size.width - 100, 17.5, 80, 20));
            }
            // However far the badge grows, at least 100 points stay between the title's left edge
            // and the badge, so the title is never squeezed out.
            EXPECT_GE(frame.x(), shown->titleLabel->frame().x() + 100);
            EXPECT_LE(shown->titleLabel->frame().maxX(), frame.x());
            // The title still takes its two lines, cut at the end when longer.
            EXPECT_EQ(shown->titleLabel->numberOfLines(), 2);
            navigation->popViewController(false);
            drain();
        }
    }
}

// A bid counts as full from a progress of 100 up. The answer decides the header's height, but
// whether the button exists is decided at opening by the list's progress, which is why an open
// answer cannot bring the button back on a screen opened as full.
TEST_F(BidDetailTest, AFullBidHasAShortHeaderAFullTableAndNoButton) {
    // Opened open, answered full: the button stays hidden.
    open(listBid(30));
    answer(with(openBid(), "schedules", "100"));
    auto shown = header();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frame().height(), BidDetailHeaderView::kFullHeight);
    EXPECT_EQ(detail->borrowTableV->rectForRowAtIndexPath({0, 0}).height(), 175);
    EXPECT_EQ(shown->countdownStrip, nullptr);
    EXPECT_EQ(shown->dateLabel, nullptr);
    EXPECT_EQ(kit::testing::Driver(shown).findByText("剩余时间"), nullptr);
    // With no button to leave room for, the table grows from 519 to the whole 667 points.
    EXPECT_EQ(detail->borrowTableV->frame(), kit::Rect(0, 0, kScreenWidth, kScreenHeight));
    ASSERT_NE(detail->investBtn, nullptr);
    EXPECT_TRUE(detail->investBtn->hidden);
    EXPECT_FALSE(driver.canTouch(*detail->investBtn));
    navigation->popViewController(false);
    drain();

    // Opened from a list as full: never built, even when the bid turns out open.
    for (double progress : {100.0, 120.0}) {
        open(listBid(progress));
        EXPECT_EQ(detail->investBtn, nullptr);
        // The whole screen's height, flexed with the view to under the bar.
        EXPECT_EQ(detail->borrowTableV->frame(), detail->view()->bounds());
        answer(openBid());
        EXPECT_EQ(detail->investBtn, nullptr);
        EXPECT_EQ(driver.findButton("立即投资"), nullptr);
        EXPECT_EQ(header()->frame().height(), BidDetailHeaderView::kOpenHeight);
        navigation->popViewController(false);
        drain();
    }

    // Opened without a summary (a push notification): built hidden, shown once the bid loads.
    open(nullptr);
    ASSERT_NE(detail->investBtn, nullptr);
    EXPECT_TRUE(detail->investBtn->hidden);
    answer(openBid());
    EXPECT_FALSE(detail->investBtn->hidden);
    EXPECT_NE(driver.findButton("立即投资"), nullptr);
}

TEST_F(BidDetailTest, TheCountdownIsTheSameInEveryDeviceZone) {
    // The server's `currenttime` is a text without a zone, while the end is an absolute number of
    // milliseconds. The text must be read as GMT+0800 whatever the device is set to; read in the
    // device's zone, the GMT pass would be eight hours off.
    for (const auto& zone : {kit::TimeZone::gmt8(), kit::TimeZone::fixed(0)}) {
        SCOPED_TRACE(zone.identifier());
        kit::ScopedDeviceTimeZone device(zone);
        open(listBid(30));
        answer(openBid());
        EXPECT_EQ(countdownText(), "0天0小时30分30秒");
        advance(1);
        EXPECT_EQ(countdownText(), "0天0小时30分29秒");

        // Ten seconds past its end: 20 s of grace left, then "已过期" and no more ticks.
        navigation->popViewController(false);
        drain();
        open(listBid(30));
        // The time left is the end plus 30 s minus the current time, here 30 − 10 = 20 s. At
        // 15:30:30 the same sum gives 0, and the countdown is over without a first tick.
        answer(with(openBid(), "currenttime", "2024-07-01 15:30:10"));
        EXPECT_EQ(countdownText(), "0天0小时0分20秒");
        advance(19);
        EXPECT_EQ(countdownText(), "0天0小时0分1秒");
        advance(1);
        EXPECT_EQ(countdownText(), "已过期");
        EXPECT_FALSE(detail->countdown->isRunning());

        // Thirty seconds or more past it: over at once.
        for (const char* now : {"2024-07-01 15:30:30", "2024-07-02 09:00:00"}) {
            navigation->popViewController(false);
            drain();
            open(listBid(30));
            answer(with(openBid(), "currenttime", now));
            EXPECT_EQ(countdownText(), "已过期") << now;
            EXPECT_FALSE(detail->countdown->isRunning()) << now;
        }
        navigation->popViewController(false);
        drain();
    }
}

// The time left is the clock's: a trip to the background, with no tick,
// counts at the next tick.
TEST_F(BidDetailTest, TimeAwayWithoutTicksCountsOnReturn) {
    struct Case {
        double away;
        const char* shown;  // at the tick on return
        const char* next;   // a tick later
    };
    // 1830 s are left at the load, 1829 at the first tick.
    const Case cases[] = {
        {600, "0天0小时20分29秒", "0天0小时20分28秒"},
        {1828, "0天0小时0分1秒", "已过期"},
        {1829, "已过期", "已过期"},
        {86400, "已过期", "已过期"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        open(listBid(30));
        answer(openBid());
        advance(1);
        ASSERT_EQ(countdownText(), "0天0小时30分29秒");
        spendInBackground(c.away);
        EXPECT_EQ(countdownText(), c.shown);
        advance(1);
        EXPECT_EQ(countdownText(), c.next);
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(BidDetailTest, ARebuiltHeaderShowsTheCurrentCountdownAndTheTicksFollowIt) {
    open(listBid(30));
    answer(openBid());
    advance(5);
    auto first = header();
    EXPECT_EQ(first->dateLabel->text(), "0天0小时30分25秒");
    detail->borrowTableV->reloadData();
    auto second = header();
    // `first` keeps the old header alive, so the new one cannot have been given the same address
    // and the comparison does prove a rebuild.
    ASSERT_NE(second, first);
    EXPECT_EQ(second->dateLabel->text(), "0天0小时30分25秒");
    advance(1);
    EXPECT_EQ(second->dateLabel->text(), "0天0小时30分24秒");
    // The screen writes each tick into `dateLabel2`, so that pointer has to move to the new
    // header's label. If it kept the old one, the countdown would run on in a view nobody sees.
    EXPECT_EQ(detail->dateLabel2, second->dateLabel);
}

TEST_F(BidDetailTest, WithoutACurrentTimeTheClientsClockCounts) {
    // The manual clock reads 2023-11-15 06:13:20 in GMT+0800: the end is 1 h ahead.
    const double end = (clock().now() + 3600) * 1000;
    open(listBid(30));
    // Absent, a number and an unreadable text are all passed over in favour of the client's clock.
    // The number is a moment in July 2024, later than this end, so if it were used the label would
    // read "已过期" and not 1 h plus the 30 s of grace.
    for (const Json& now : {Json(), Json(1719817200000.0), Json("yesterday")}) {
        Json reply = with(openBid(), "remainTime", {{"time", end}});
        if (now.is_null())
            reply.erase("currenttime");
        else
            reply["currenttime"] = now;
        // Takes away the screen of the pass before. The opening ahead of the loop is there so that
        // the first pass has one to remove too.
        navigation->popViewController(false);
        drain();
        open(listBid(30));
        answer(reply);
        EXPECT_EQ(countdownText(), "0天1小时0分30秒") << now.dump();
    }
}

TEST_F(BidDetailTest, NoEndTimeNoCountdown) {
    // The end is read only from `time` inside an object, so a bare numeric text in place of the
    // object does not count, though the same text under `time` does. The header still has its
    // strip and label in these cases, and the label stays empty through later ticks.
    for (const Json& remain : {Json(nullptr), Json::array({kEndMilliseconds}), Json("1719819000000"),
                               Json::object({{"time", nullptr}}), Json::object({{"time", "soon"}}),
                               Json::object({{"time", Json::array()}})}) {
        SCOPED_TRACE(remain.dump());
        open(listBid(30));
        answer(with(openBid(), "remainTime", remain));
        EXPECT_EQ(detail->countdown, nullptr);
        EXPECT_EQ(countdownText(), "");
        advance(2);
        EXPECT_EQ(countdownText(), "");
        navigation->popViewController(false);
        drain();
    }
    open(listBid(30));
    answer(without(openBid(), "remainTime"));
    EXPECT_EQ(detail->countdown, nullptr);
    EXPECT_EQ(countdownText(), "");

    // A numeric text counts as the number it reads.
    navigation->popViewController(false);
    drain();
    open(listBid(30));
    answer(with(openBid(), "remainTime", {{"time", "1719819000000"}}));
    EXPECT_EQ(countdownText(), "0天0小时30分30秒");
}

TEST_F(BidDetailTest, TheCountdownStopsWhenTheScreenIsGone) {
    open(listBid(30));
    answer(openBid());
    std::weak_ptr<EndTimeCountdown> countdown = detail->countdown;
    std::weak_ptr<BorrowingDetailsViewController> screen = detail;
    navigation->popViewController(false);
    drain();
    // The fixture's own pointer has to go as well, or the screen would live on after the pop. A
    // second then passes, so a tick that was still due gets its chance to run, before both are
    // expected to be gone; a timer that held the screen would keep them alive.
    detail.reset();
    advance(1);
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(countdown.expired());
}

// The same button on the same screen is tapped twice, first without and then with a user. The
// refusal leaves the detail on top, and no reload is needed after logging in.
TEST_F(BidDetailTest, InvestingNeedsAUser) {
    open(listBid(30));
    answer(openBid());
    ASSERT_TRUE(driver.tapButton("立即投资"));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "登录提示");
    EXPECT_EQ(alert->message, "请先登录！");
    EXPECT_EQ(top<BorrowingDetailsViewController>(), detail);
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    logIn();
    ASSERT_TRUE(driver.tapButton("立即投资"));
    auto tender = top<TenderOnceViewController>();
    ASSERT_NE(tender, nullptr);
    // The id and the number the server gave for the bid.
    EXPECT_EQ(tender->borrowId, "2003");
    EXPECT_EQ(tender->noId, "JK2024070003");
}

TEST_F(BidDetailTest, EachRowOpensItsPageWithItsInputs) {
    open(listBid(30));
    answer(openBid());
    // The header row opens nothing.
    ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 0));
    EXPECT_EQ(top<BorrowingDetailsViewController>(), detail);

    ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 1));
    auto borrower = top<BorrowerInformationViewController>();
    ASSERT_NE(borrower, nullptr);
    EXPECT_EQ(borrower->borrowerID, "u-sign-77");
    EXPECT_EQ(borrower->borrowId, "2003");
    EXPECT_DOUBLE_EQ(borrower->paceNum, 24.69);
    EXPECT_EQ(borrower->borowerInfoArr, (Names{"张三", "男", "35", "浙江", "杭州", "本科", "已婚"}));
    // Checked while the borrower page is still on top, so the selection is cleared by the tap
    // itself and not on the way back.
    EXPECT_FALSE(detail->borrowTableV->indexPathForSelectedRow());
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 2));
    auto project = top<ProjectDetailVC>();
    ASSERT_NE(project, nullptr);
    // The project page gets the description with leading spaces as an indent, which the server's
    // text does not have.
    EXPECT_EQ(project->contentStr, "    借款用于车辆周转。");
    EXPECT_EQ(project->pledgeImgArr, (Names{"/images/pledge1.png", "/images/pledge2.png"}));
    EXPECT_EQ(project->investigateImgArr, (Names{"/images/survey1.png"}));
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 3));
    auto records = top<TenderRecordsViewController>();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->borrowID, "2003");
    EXPECT_DOUBLE_EQ(records->paceNum, 24.69);
    navigation->popViewController(false);
    drain();

    // Empty lists and missing facts hand on empty ones.
    open(listBid(30));
    Json sparse = openBid();
    sparse["bidAttachmentsList"] = Json::array();
    sparse["bidInvestigationList"] = Json::array();
    sparse.erase("borrowerEdu");
    sparse["borrowerAge"] = nullptr;
    answer(sparse);
    ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 2));
    EXPECT_TRUE(top<ProjectDetailVC>()->pledgeImgArr.empty());
    EXPECT_TRUE(top<ProjectDetailVC>()->investigateImgArr.empty());
    navigation->popViewController(false);
    drain();
    ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 1));
    // Missing and null facts become empty texts in their places. The list has to keep its seven
    // positions, because dropping an entry would move the later ones under the wrong headings.
    EXPECT_EQ(top<BorrowerInformationViewController>()->borowerInfoArr,
              (Names{"张三", "男", "", "浙江", "杭州", "", "已婚"}));
}

// A refusal on the first load raises a banner with the server's words, while a lost reply raises
// none and leaves the reason to the page itself. Without a network no request is sent at all, and
// the progress display does not stay up.
TEST_F(BidDetailTest, RefusalsFailuresAndNoNetwork) {
    open(listBid(30));
    answer(Json{{"error", "3"}, {"msg", "标的不存在"}});
    EXPECT_FALSE(driver.hud().shown);
    auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "标的不存在");
    EXPECT_EQ(detail->borrowTableV->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(detail->investBtn->hidden);
    navigation->popViewController(false);
    drain();
    kit::Banner::shared()->dismiss();

    open(listBid(30));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(detail->borrowTableV->numberOfRowsInSection(0), 0);

    // Leaving cancels the load; nothing shows.
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(driver.banner().visible);

    kit::Reachability::setNetworkAvailable(false);
    const auto sent = transport->count();
    open(listBid(30));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(detail->borrowTableV->numberOfRowsInSection(0), 0);
}

// ---- The bad day: the bid did not come.

// A load that brings no bid, as the transport ends it, and what the screen
// then says.
struct NoBid {
    const char* what;
    std::function<void(kit::testing::ScriptedTransport&)> fail;
    const char* said;
};

TEST_F(BidDetailTest, OpenedOfflineThePageSaysSoAndAPullLoadsTheBidOnceTheNetworkIsBack) {
    kit::Reachability::setNetworkAvailable(false);
    open(listBid(30));
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(failureWords(), "无可用网络\n下拉可重新加载");
    EXPECT_EQ(detail->borrowTableV->numberOfRowsInSection(0), 0);

    // Still offline: the pull is taken, says so again and ends.
    kit::Banner::shared()->dismiss();
    // The refresh must end even though no request goes out. If it kept spinning, the next pull,
    // made once the network is back, might not be taken.
    ASSERT_TRUE(pull()) << driver.lastRefusal();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(failureWords(), "无可用网络\n下拉可重新加载");
    EXPECT_FALSE(refreshing());

    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(pull()) << driver.lastRefusal();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("11"));
    EXPECT_EQ(transport->last().parameter("borrowId"), Text("2003"));
    // The old reason disappears as soon as the new load starts, before its answer has come.
    EXPECT_EQ(failureWords(), "");
    answer(openBid());
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(failureWords(), "");
    EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
    EXPECT_TRUE(driver.canTouch(*detail->investBtn));

    // Over the bid the page takes no pull.
    EXPECT_FALSE(pull());
    EXPECT_EQ(transport->count(), 1u);
    // A load after the first shows the bid anew, not its rows and pictures twice.
    loseAFollowsAnswer();
    // One load by the pull, the follow, and the load that reads the bid back. The picture lists
    // checked below must be replaced by this answer and not added to, or each picture would be
    // listed twice.
    ASSERT_EQ(transport->count(), 3u);
    answer(with(openBid(), "borrowTitle", "车辆抵押短期周转（续）"));
    EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
    EXPECT_EQ(header()->titleLabel->text(), "车辆抵押短期周转（续）");
    EXPECT_EQ(detail->imgpathArr, (Names{"/images/pledge1.png", "/images/pledge2.png"}));
    EXPECT_EQ(detail->investigateImgArr, (Names{"/images/survey1.png"}));
}

TEST_F(BidDetailTest, EveryLoadThatBringsNoBidSaysWhyOnTheEmptyPageAndAPullMendsIt) {
    // An unreadable reply is worded like a lost one. A refusal shows the server's own message, and
    // one whose message is null gets a general text, so the page is never left blank without a
    // reason.
    const NoBid cases[] = {
        {"a lost reply", [](auto& t) { t.failLast(kit::Error::timedOut()); }, "网络异常\n下拉可重新加载"},
        {"a reply that cannot be read", [](auto& t) { t.respondLast(200, "text/plain", "{\"error\": "); },
         "网络异常\n下拉可重新加载"},
        {"a refusal",
         [](auto& t) { t.respondLast(200, "text/plain", R"({"error":"3","msg":"标的不存在"})"); },
         "标的不存在\n下拉可重新加载"},
        {"a refusal without words",
         [](auto& t) { t.respondLast(200, "text/plain", R"({"error":"3","msg":null})"); },
         "标的详情未能加载\n下拉可重新加载"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(listBid(30));
        EXPECT_EQ(failureWords(), "");
        c.fail(*transport);
        drain();
        EXPECT_FALSE(driver.hud().shown);
        EXPECT_EQ(failureWords(), c.said);
        EXPECT_EQ(detail->borrowTableV->numberOfRowsInSection(0), 0);
        EXPECT_FALSE(driver.canTouch(*detail->investBtn));

        const auto sent = transport->count();
        ASSERT_TRUE(pull()) << driver.lastRefusal();
        // Exactly one more request per pull; a second one would leave the first unanswered and the
        // display waiting.
        ASSERT_EQ(transport->count(), sent + 1);
        answer(openBid());
        EXPECT_EQ(failureWords(), "");
        EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
        navigation->popViewController(false);
        drain();
        kit::Banner::shared()->dismiss();
    }
}

// Both cases run on the one screen opened here, so the bid has to survive two failed loads in a
// row. Unlike on the first load, a lost reply does raise a banner now, because the page with its
// reason is not shown over a bid.
TEST_F(BidDetailTest, ALoadAfterTheFirstThatBringsNoBidKeepsTheBidShownAndSaysWhatHappened) {
    open(listBid(30));
    answer(openBid());
    const NoBid cases[] = {
        {"a lost reply", [](auto& t) { t.failLast(kit::Error::timedOut()); }, "网络异常"},
        {"a refusal",
         [](auto& t) { t.respondLast(200, "text/plain", R"({"error":"3","msg":"服务器维护中"})"); },
         "服务器维护中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Banner::shared()->dismiss();
        loseAFollowsAnswer();
        c.fail(*transport);
        drain();
        EXPECT_FALSE(refreshing());
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, c.said);
        EXPECT_EQ(failureWords(), "");
        EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
        EXPECT_EQ(header()->titleLabel->text(), "车辆抵押短期周转");
    }
}

// A finger drawn down the page: while it shows no bid the drag is a pull,
// which asks for the bid again; over a bid it asks for nothing and the page,
// which fits this screen, keeps still.
TEST_F(BidDetailTest, ADragDownThePageAsksForTheBidOnlyWhileNoneShows) {
    struct Case {
        const char* what;
        Json reply;
        bool asksAgain;
    };
    const Case cases[] = {
        {"a bid shown", openBid(), false},
        {"the page empty", Json{{"error", "3"}, {"msg", "标的不存在"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(listBid(30));
        answer(c.reply);
        kit::Banner::shared()->dismiss();
        // Counted after the first answer, so the difference is what the drag alone caused.
        const std::size_t sent = transport->count();
        dragDownThePage(200);
        ASSERT_EQ(transport->count(), sent + (c.asksAgain ? 1 : 0));
        if (c.asksAgain) {
            EXPECT_EQ(transport->last().parameter("OPT"), Text("11"));
            EXPECT_EQ(transport->last().parameter("borrowId"), Text("2003"));
            answer(openBid());
            EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
        }
        // The bid shown, from either start: a drag moves nothing and asks for nothing.
        advance(1);
        const std::size_t shown = transport->count();
        dragDownThePage(200);
        // A second passes before the counts are compared, so a request or a movement that starts
        // late would be noticed too.
        advance(1);
        EXPECT_EQ(transport->count(), shown);
        EXPECT_EQ(detail->borrowTableV->contentOffset().y, 0);
        EXPECT_EQ(header()->titleLabel->text(), "车辆抵押短期周转");
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(BidDetailTest, ALoadGivenUpAsTheScreenWentAwayShowsNothingAndIsAskedAgainOnItsReturn) {
    open(listBid(30));
    ASSERT_EQ(transport->count(), 1u);
    // Something covers the screen before the bid has come: its load is given up.
    auto cover = kit::make<kit::ViewController>();
    navigation->presentViewController(cover, false);
    drain();
    // Index 0 is the first request. Its cancelling ends the load without a bid, but it must not be
    // told as a failure: no banner now, and no words on the page on return.
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(transport->count(), 1u);

    cover->dismissViewController(false);
    drain();
    // The screen asks again on coming back because it still has no bid. Without this the page
    // would stay empty, since the given-up load will not be answered.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->last().parameter("borrowId"), Text("2003"));
    EXPECT_EQ(failureWords(), "");
    answer(openBid());
    EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));

    // Once the bid shows, coming back asks for nothing more.
    navigation->presentViewController(cover, false);
    drain();
    cover->dismissViewController(false);
    drain();
    EXPECT_EQ(transport->count(), 2u);
}

// Each of the 17 fields is sent in five bad forms, 85 loads in all. Whatever the field, the three
// rows and the header must still appear, a tick must pass and the project page must open.
TEST_F(BidDetailTest, BadValuesReadAsTheEmptyCase) {
    const std::vector<std::pair<std::string, Json>> bad = {{"missing", nullptr},
                                                           {"null", nullptr},
                                                           {"text", "not a number"},
                                                           {"array", Json::array({1, 2})},
                                                           {"object", Json::object({{"a", 1}})}};
    for (const char* key :
         {"schedules", "remainTime", "bidAttachmentsList", "bidInvestigationList", "currenttime",
          "borrowAmount", "hasinvestAmount", "annualRate", "period", "periodUnit", "paymentMode",
          "borrowTitle", "borrowid", "no", "borrowerAge", "borrowername", "borrowDetails"}) {
        for (const auto& [kind, value] : bad) {
            SCOPED_TRACE(std::string(key) + " " + kind);
            open(listBid(30));
            // For "missing" the paired null is not used; the key itself is removed. The other four
            // kinds put their value in its place.
            answer(kind == "missing" ? without(openBid(), key) : with(openBid(), key, value));
            EXPECT_EQ(rowTitles(), (Names{"借款人信息", "项目详情", "投标记录"}));
            auto shown = header();
            ASSERT_NE(shown, nullptr);
            advance(1);
            ASSERT_TRUE(driver.tapRow(detail->borrowTableV, 2));
            // Two pops per pass: the first leaves the project page, the second the detail itself,
            // so the next load starts from the opener again.
            navigation->popViewController(false);
            drain();
            navigation->popViewController(false);
            drain();
        }
    }

    // The empty cases themselves.
    open(listBid(30));
    Json reply = openBid();
    // An unreadable progress counts as 0, so the bid is taken as open and the button is shown. An
    // object in place of a list gives no pictures, and neither do list entries that are null, a
    // number, a text or an object without `fileName`.
    reply["schedules"] = Json::array();
    reply["bidAttachmentsList"] = Json::object({{"fileName", "x.png"}});
    reply["bidInvestigationList"] = Json::array({Json::object({{"name", "x"}}), nullptr, 7, "y"});
    reply["borrowid"] = Json::object();
    answer(reply);
    EXPECT_EQ(header()->percentLabel->text(), "0%");
    EXPECT_DOUBLE_EQ(header()->progressView->progress(), 0);
    EXPECT_FALSE(detail->investBtn->hidden);
    EXPECT_TRUE(detail->imgpathArr.empty());
    EXPECT_TRUE(detail->investigateImgArr.empty());
    // `borrowId` holds the id from the answer, not `borrowID`, which the opener set to "2003". The
    // bad answer leaves it empty and the opener's id is not used to fill it.
    EXPECT_EQ(detail->borrowId, "");

    // A number sent as text reads as that number.
    navigation->popViewController(false);
    drain();
    open(listBid(30));
    // The text "100" must reach the same comparison as the number would, which shows in the short
    // header. The amount 1234.5 loses its half yuan like the other amounts.
    answer(with(with(openBid(), "schedules", "100"), "borrowAmount", "1234.5"));
    EXPECT_EQ(header()->frame().height(), BidDetailHeaderView::kFullHeight);
    EXPECT_EQ(header()->amountLabel->text(), "￥1,234");
}

}  // namespace
}  // namespace borrowing_details_view_controller_test
}  // namespace mw

/*
 * Drives the earnings poster screen through simulated taps and scripted replies, and checks the
 * request it sends, the labels it shows, the content it shares and where its button lies. A test
 * usually opens the screen, which sends its request at once, then answers or fails that request
 * and reads the labels, the banner or the newest share sheet. The user's name and picture come
 * from the fixture's app object, while the income comes from the reply. The share kit and the
 * network flag are reached through static calls, so what a test does to them outlasts a single
 * screen.
 */
#include "info/share_earnings_view_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tab_view_controller.h"
#include "events_fixture.h"
#include "kit/net/error.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/widgets/share_sheet.h"
#include "screen/main_screen.h"

namespace mw {
namespace share_earnings_view_controller_test {
namespace {

using kit::Json;

// The sum is taken as raw JSON so that a test can pass a number, a text, null or an array. The
// code "-1" marks success here, as the refusal further down carries "-8".
Json income(const Json& sum) {
    return {{"error", "-1"}, {"msg", ""}, {"sum_income", sum}};
}

// Sets up a named user with a picture and connects the share channels before any screen exists. A
// test that needs another name or picture changes it before calling open().
class ShareEarningsTest : public testing::EventsTestCase {
  protected:
    ShareEarningsTest() {
        app->userInfo->userName = "demo";
        app->userInfo->userImg = "http://server.test/images/avatar.png";
        auto& kit = kit::ShareKit::shared();
        kit.registerApp("key");
        kit.connectWeChat("wx-id", "wx-secret");
        kit.connectMail();
    }
    // Pushes the poster over a plain root screen, so that there is something to go back to. With
    // the network up, the request is waiting on the transport when this returns. It may be called
    // again within a test: both members then point to the new screen and its navigation.
    void open() {
        auto overview = kit::make<kit::ViewController>();
        navigation = showInWindow(overview);
        poster = kit::make<ShareEarningsViewController>();
        navigation->pushViewController(poster, false);
        drain();
    }
    // Taps the page's button and returns a reference to the content of the sheet that appears, not
    // a copy. Read it before sharing again, because the next call closes this sheet and
    // lastSheet() moves on.
    const kit::ShareContent& share() {
        // The sheet of a share before is closed first, as a user would.
        if (const auto before = kit::ShareKit::shared().lastSheet(); before && before->isShowing()) {
            EXPECT_TRUE(driver.tapButton(kit::ShareSheet::kCancelTitle));
            drain();
        }
        EXPECT_TRUE(driver.tap(poster->shareButton));
        drain();
        return kit::ShareKit::shared().lastSheet()->content();
    }

    std::shared_ptr<ShareEarningsViewController> poster;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(ShareEarningsTest, TheIncomeArrivesAndTheShareCarriesIt) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "165"}, {"body", ""}, {"id", "10086"}}));
    EXPECT_EQ(poster->title(), "晒收益 才够壕");
    EXPECT_EQ(poster->captionLabel->text(), "demo的累计收益");
    EXPECT_EQ(poster->profitLabel->text(), "0.00");

    respondLast(income(1234.56));
    EXPECT_EQ(poster->profitLabel->text(), "1234.56");
    const auto& content = share();
    // The link repeats the income as the label shows it. The picture's address is percent-encoded,
    // ":" as %3A and "/" as %2F, since it is itself a link inside a parameter.
    EXPECT_EQ(content.url,
              "http://server.test/app/shareIncome?recommend=demo&income=1234.56"
              "&avator=http%3A%2F%2Fserver.test%2Fimages%2Favatar.png");
    EXPECT_EQ(content.text, "我赚了1234.56元，你也来赚钱吧！");
    EXPECT_EQ(content.title, "晒收益，才够壕");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.description, "");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);
    ASSERT_TRUE(content.image);
    EXPECT_EQ(content.image->describe(), "rich_icon");

    ASSERT_TRUE(content.weChatSession);
    const auto& chat = *content.weChatSession;
    EXPECT_EQ(chat.text, "我赚了1234.56元，你也来赚钱吧！");
    EXPECT_EQ(chat.title, "晒收益，才够壕");
    EXPECT_EQ(chat.url, content.url);
    EXPECT_EQ(chat.thumbImage->describe(), "rich_icon");
    ASSERT_TRUE(content.weChatTimeline);
    const auto& timeline = *content.weChatTimeline;
    // The timeline carries the income sentence as its title, where the chat carries it as its
    // text.
    EXPECT_EQ(timeline.title, "我赚了1234.56元，你也来赚钱吧！");
    EXPECT_FALSE(timeline.text);  // the general text
    EXPECT_FALSE(timeline.url);   // the general link
    EXPECT_EQ(timeline.thumbImage->describe(), "rich_icon");
    EXPECT_TRUE(kit::ShareKit::shared().lastSheet()->statusBarTips());
}

// Shares twice, once while the request is still pending and once after it was refused. Neither
// case has a sum, so the initial "0.00" goes into the link and the sentence.
TEST_F(ShareEarningsTest, BeforeTheReplyOrAfterARefusalTheShareSaysZero) {
    open();
    EXPECT_NE(share().url.find("&income=0.00&"), std::string::npos);
    respondLast({{"error", "-8"}, {"msg", "请先登录"}});
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(share().text, "我赚了0.00元，你也来赚钱吧！");
}

TEST_F(ShareEarningsTest, TheMultipliersNeverChange) {
    open();
    EXPECT_EQ(poster->monthProfitLabel->text(), "5");
    EXPECT_EQ(poster->yearProfitLabel->text(), "4");
    // The reply offers "9" for both multipliers, which differs from the labels' 5 and 4, so the
    // test would fail if the screen began to read them.
    respondLast({{"error", "-1"}, {"sum_income", "88.00"}, {"monthProfit", "9"}, {"yearProfit", "9"}});
    EXPECT_EQ(poster->monthProfitLabel->text(), "5");
    EXPECT_EQ(poster->yearProfitLabel->text(), "4");
}

// Each value holds "&" or "=", which must arrive as %26 and %3D. Otherwise "张三&income=9999" would
// end the name early and add a second income parameter to the link.
TEST_F(ShareEarningsTest, NameIncomeAndPictureCannotRewriteTheLink) {
    app->userInfo->userName = "张三&income=9999";
    app->userInfo->userImg = "http://server.test/a.png?x=1&income=1";
    open();
    respondLast(income("12.5&x"));
    EXPECT_EQ(share().url,
              "http://server.test/app/shareIncome?recommend=%E5%BC%A0%E4%B8%89%26income%3D9999"
              "&income=12.5%26x&avator=http%3A%2F%2Fserver.test%2Fa.png%3Fx%3D1%26income%3D1");
}

TEST_F(ShareEarningsTest, AMissingOrUnreadableSumKeepsZero) {
    struct Case {
        Json reply;
        const char* shown;
    };
    // A missing, null or array sum leaves the initial "0.00". The number 0 shows as "0", which
    // tells a received zero from the initial text, and a text such as "3,000.00" is shown
    // unchanged.
    const Case cases[] = {
        {{{"error", "-1"}}, "0.00"},      {income(nullptr), "0.00"},
        {income(Json::array()), "0.00"},  {income(0), "0"},
        {income("3,000.00"), "3,000.00"},
    };
    // A new screen is opened for each case, so a "0.00" cannot be left over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        open();
        respondLast(c.reply);
        EXPECT_EQ(poster->profitLabel->text(), c.shown);
    }
}

TEST_F(ShareEarningsTest, NetworkAndShareFailures) {
    // The network goes down before open(), because the request would otherwise be sent while the
    // screen opens.
    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(poster->profitLabel->text(), "0.00");
    kit::Reachability::setNetworkAvailable(true);

    // A transport failure shows nothing.
    dismissBanner();
    open();
    transport->failLast(kit::Error::net(kit::Error::TimedOut, "timed out"));
    drain();
    EXPECT_EQ(bannerText(), "");

    // The bar's share and the page's button share alike; a failure tells its description.
    auto bar = poster->navigationItem()->rightBarButtonItem();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    drain();
    auto& kit = kit::ShareKit::shared();
    // Holding this pointer keeps the first sheet alive, so a later sheet cannot reuse its address
    // and the inequality below does show that a second sheet was made.
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    // The outcome is scripted before the mail button is tapped, since the tap is what starts the
    // share.
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(bannerText(), "授权失败");
    ASSERT_TRUE(driver.tap(poster->shareButton));
    drain();
    EXPECT_NE(kit.lastSheet(), sheet);
    kit.scriptCancel();
    ASSERT_TRUE(driver.tapButton("邮件"));
    // Clears the "授权失败" banner of the first share, which would otherwise still be read below.
    dismissBanner();
    drain();
    EXPECT_EQ(bannerText(), "");
}

TEST_F(ShareEarningsTest, LeavingCancelsTheRequestAndBackPops) {
    open();
    auto back = poster->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    // The pop is animated, so the clock must pass the whole transition before the top screen is
    // compared.
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(navigation->topViewController(), poster);
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_EQ(bannerText(), "");
}

TEST_F(ShareEarningsTest, UnderAnOpaqueBarTheButtonStaysOnTheScreen) {
    open();
    // The bar is made opaque before a second poster is built and pushed, so that this poster gets
    // its first layout under such a bar.
    navigation->navigationBar()->translucent = false;
    poster = kit::make<ShareEarningsViewController>();
    navigation->pushViewController(poster, false);
    drain();
    const kit::Rect onScreen = poster->shareButton->convertRect(poster->shareButton->bounds(), nullptr);
    EXPECT_LE(onScreen.maxY(), mainScreenSize().height);
}

// Pushed over a tab (as the gallery and any tab's screen would push it), the
// poster takes the whole screen: its button and footer lie on the screen and
// no tab bar covers them, on every screen size.
TEST_F(ShareEarningsTest, PushedOverATabTheButtonAndFooterShowAboveNoTabBar) {
    for (const kit::Size size : {kit::Size{320, 568}, kit::Size{375, 667}, kit::Size{414, 736}}) {
        kit::Application::shared().setMainScreenSize(size);
        // Drops the shared tab controller, so that the next one is built for the current screen
        // size and not kept from the size before.
        TabViewController::resetShared();
        auto tabs = TabViewController::shareTableView();
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        drain();
        auto tab = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(0));
        ASSERT_NE(tab, nullptr);
        poster = kit::make<ShareEarningsViewController>();
        tab->pushViewController(poster, false);
        drain();

        const auto bar = tabs->tabBar();
        const bool barShows = !bar->hidden && bar->window() != nullptr;
        // The lowest allowed edge is the top of the tab bar if it shows, and the screen's height
        // if not, for example 568 on the smallest size.
        const double bottom = barShows ? bar->convertRect(bar->bounds(), nullptr).y() : size.height;
        const auto footer = driver.findByText("    邀请好友        开启财富之旅");
        ASSERT_NE(footer, nullptr) << size.width;
        // The button is cast to the base view type because a braced list in a range loop needs
        // elements of one type.
        for (const auto& view : {std::static_pointer_cast<kit::View>(poster->shareButton), footer}) {
            const kit::Rect onScreen = view->convertRect(view->bounds(), nullptr);
            EXPECT_LE(onScreen.maxY(), bottom) << size.width << " " << kit::testing::Driver::textOf(*view);
        }
        EXPECT_TRUE(driver.canTouch(*poster->shareButton)) << size.width;
        ASSERT_TRUE(driver.tap(poster->shareButton)) << size.width << " " << driver.lastRefusal();
        drain();
        ASSERT_TRUE(kit::ShareKit::shared().lastSheet());
        EXPECT_TRUE(driver.tapButton(kit::ShareSheet::kCancelTitle)) << driver.lastRefusal();
        drain();
        // This test never answers the income request, so it is dropped here before the next size
        // starts.
        transport->abandonPending();
    }
}

}  // namespace
}  // namespace share_earnings_view_controller_test
}  // namespace mw

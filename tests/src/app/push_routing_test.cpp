#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "borrow/billing_details_view_controller.h"
#include "info/info_news_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/testing/nested_json.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/screen_lock.h"
#include "signin/gesture_lock_view_controller.h"
#include "signin/open_lock_view_controller.h"
#include "start_up_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace push_routing_test {
namespace {

// A push as the push service delivers it. The ids are moved in: copying a
// deeply nested one recurses once a level, past the stack of a sanitizer build.
kit::Json push(const std::string& type, kit::Json id = "31", kit::Json billId = "B-2024-0007",
               kit::Json bidId = "905", int badge = 3) {
    kit::Json payload = kit::Json::object();
    payload["aps"] = {{"alert", "您有一条新消息"}, {"badge", badge}};
    payload["type"] = type;
    payload["title"] = "平台公告";
    payload["description"] = "新标上线，欢迎投资";
    if (!id.is_discarded()) payload["id"] = std::move(id);
    if (!billId.is_discarded()) payload["billId"] = std::move(billId);
    if (!bidId.is_discarded()) payload["bidId"] = std::move(bidId);
    return payload;
}

// A key left out of the payload.
const kit::Json kAbsent = kit::Json(kit::Json::value_t::discarded);

using kit::testing::nestedArrays;

class PushRoutingTest : public testing::StartUpTest {
  protected:
    // Running in the main container, nobody locked.
    void launchUnlocked() {
        rememberLaunched();
        launch();
        advance(1);
        // Someone logged in: the bill detail asks for its bill instead of
        // prompting a login.
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        delegate->userInfo = user;
    }

    // The id the presented detail shows, and its kind; "" when none is presented.
    std::pair<std::string, std::string> presented() const {
        if (auto news = presentedDetail<InfoNewsViewController>()) return {"news", news->newsId};
        if (auto bill = presentedDetail<BillingDetailsViewController>()) return {"bill", bill->billId};
        if (auto bid = presentedDetail<BorrowingDetailsViewController>()) return {"bid", bid->borrowID};
        return {"", ""};
    }

    // What the return lock does once its gesture is drawn and the login
    // with it is accepted: it releases the lock and goes.
    void letInByTheReturnLock() {
        const auto lock = kit::ScreenLock::shared().screen();
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(kit::ScreenLock::shared().releaseToOwner(*lock));
        lock->dismissViewController(false);
        advance(1);
    }

    void closePresented() {
        if (root() && root()->presentedViewController()) root()->dismissViewController(false);
        drain();
    }

    kit::testing::Driver driver;
};

TEST_F(PushRoutingTest, APushWhileNotActiveOpensTheDetailOfItsTypeAtOnce) {
    launchUnlocked();
    struct Case {
        const char* type;
        std::pair<std::string, std::string> opens;
    };
    const Case cases[] = {
        {"1", {"news", "31"}},
        {"2", {"bill", "B-2024-0007"}},
        {"3", {"bid", "905"}},
        {"5", {"", ""}},  // any other type opens nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        app.resignActive();
        app.deliverRemoteNotification(push(c.type));
        EXPECT_EQ(presented(), c.opens);
        EXPECT_TRUE(driver.alerts().empty());
        EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
        EXPECT_EQ(delegate->typeStr, c.type);
        if (!c.opens.first.empty()) {
            EXPECT_TRUE(root()->presentedViewController()->presentedAnimated());
        }
        closePresented();
        app.becomeActive();
    }
    EXPECT_EQ(delegate->idNum, "31");
    EXPECT_EQ(delegate->billidNum, "B-2024-0007");
    EXPECT_EQ(delegate->bidNum, "905");

    // What the details were set to beyond their id.
    app.enterBackground();  // not active, and no unlock is offered
    app.deliverRemoteNotification(push("1", 4096));
    auto news = presentedDetail<InfoNewsViewController>();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->newsId, "4096");
    EXPECT_EQ(news->typeStr, "推送");
    closePresented();
    app.deliverRemoteNotification(push("2"));
    EXPECT_FALSE(presentedDetail<BillingDetailsViewController>()->isPay);
    closePresented();
    app.deliverRemoteNotification(push("3"));
    EXPECT_EQ(presentedDetail<BorrowingDetailsViewController>()->stateNum, 0);
}

TEST_F(PushRoutingTest, APushWithoutAllThreeIdsIsDroppedBadgeIncluded) {
    launchUnlocked();
    app.deliverRemoteNotification(push("1", "8"));  // a complete one first
    ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();
    const kit::Json variants[] = {
        push("1", kAbsent),
        push("1", nullptr),
        push("2", "8", kAbsent),
        push("2", "8", nullptr),
        push("3", "8", "B-1", kAbsent),
        push("3", "8", "B-1", nullptr),
        // An id is one text or number; anything else is no id.
        push("1", kit::Json::array({8})),
        push("1", true),
        push("2", "8", kit::Json::object({{"billId", "B-1"}})),
        push("3", "8", "B-1", nestedArrays(3000, 905)),
    };
    for (const bool active : {true, false}) {
        if (!active) app.resignActive();
        for (std::size_t variant = 0; variant < std::size(variants); ++variant) {
            // Named by its place: writing out the deepest one recurses past a
            // sanitizer build's stack.
            SCOPED_TRACE("variant " + std::to_string(variant));
            const kit::Json& payload = variants[variant];
            app.setApplicationIconBadgeNumber(4);
            app.deliverRemoteNotification(payload);
            EXPECT_EQ(app.applicationIconBadgeNumber(), 4);
            EXPECT_EQ(presented().first, "");
            EXPECT_TRUE(driver.alerts().empty());
            EXPECT_EQ(delegate->typeStr, "1");
            EXPECT_EQ(delegate->idNum, "8");
        }
    }
}

TEST_F(PushRoutingTest, APushWhileActiveAsksFirstAndTheBadgeIsClearedEitherWay) {
    launchUnlocked();
    app.setApplicationIconBadgeNumber(2);
    app.deliverRemoteNotification(push("3"));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(presented().first, "");
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "平台公告");
    EXPECT_EQ(alert->message, "新标上线，欢迎投资");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));

    EXPECT_TRUE(driver.tapAlertButton("取消"));
    drain();
    EXPECT_EQ(presented().first, "");

    // No title or description: an alert with empty texts, never "(null)".
    kit::Json bare = push("3");
    bare.erase("title");
    bare["description"] = nullptr;
    app.deliverRemoteNotification(bare);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "");
    EXPECT_EQ(driver.topAlert()->message, "");
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"bid", "905"}));
    EXPECT_TRUE(root()->presentedViewController()->presentedAnimated());
}

// The alert's texts and the type are one text or number each; a list, an
// object or a flag in their place reads as missing, however deep it nests.
TEST_F(PushRoutingTest, APushWhoseTextsAreNoTextsShowsThemEmpty) {
    launchUnlocked();
    kit::Json payload = push("3");
    payload["title"] = nestedArrays(3000, "平台公告");
    payload["description"] = kit::Json::object({{"text", "新标上线"}});
    app.deliverRemoteNotification(payload);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "");
    EXPECT_EQ(driver.topAlert()->message, "");
    ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
    EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"bid", "905"}));
    closePresented();

    payload = push("1");
    payload["title"] = true;
    payload["description"] = 2024;
    app.deliverRemoteNotification(payload);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "");
    EXPECT_EQ(driver.topAlert()->message, "2024");
    ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();

    // A type that is no text opens nothing and still clears the badge.
    // An array, not an initializer list, whose elements would be copied.
    kit::Json types[] = {kit::Json::array({"1"}), nestedArrays(3000, "1"), kit::Json(true)};
    for (kit::Json& type : types) {
        payload = push("1");
        payload["type"] = std::move(type);
        app.setApplicationIconBadgeNumber(4);
        app.deliverRemoteNotification(payload);
        EXPECT_TRUE(driver.alerts().empty());
        EXPECT_EQ(presented().first, "");
        EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
        EXPECT_EQ(delegate->typeStr, std::nullopt);
    }
}

TEST_F(PushRoutingTest, EachAlertOpensTheDetailOfItsOwnPush) {
    launchUnlocked();
    app.deliverRemoteNotification(push("3", "1", "B-1", "501"));
    app.deliverRemoteNotification(push("1", "88"));
    app.deliverRemoteNotification(push("2", "1", "B-77"));
    const auto alerts = driver.alerts();
    ASSERT_EQ(alerts.size(), 3u);
    // The delegate holds the last push's values; the alerts keep their own.
    EXPECT_EQ(delegate->typeStr, "2");

    alerts[0]->tapButtonAtIndex(1);
    EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"bid", "501"}));
    closePresented();
    alerts[2]->tapButtonAtIndex(1);
    EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"bill", "B-77"}));
    closePresented();
    alerts[1]->tapButtonAtIndex(1);
    EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"news", "88"}));
    EXPECT_TRUE(driver.alerts().empty());
}

// While the client is locked a push opens nothing and asks nothing, then or
// later: over the lock (or a login it leads to) its detail would act for
// whoever holds the phone, and kept for later it would reach whoever gets
// past the lock, owner or not. The badge is cleared all the same.
TEST_F(PushRoutingTest, APushWhileLockedOpensNothingAndAsksNothingAfterAnyUnlock) {
    const auto nothingRouted = [this] {
        EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
        EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"", ""}));
        EXPECT_TRUE(driver.alerts().empty());
        EXPECT_EQ(delegate->idNum, std::nullopt);
        EXPECT_EQ(delegate->billidNum, std::nullopt);
        EXPECT_EQ(delegate->bidNum, std::nullopt);
    };
    // The unlock at launch, opened by a push too.
    rememberLaunched();
    rememberLogin(true);
    app.setApplicationIconBadgeNumber(6);
    launch({{"remoteNotification", push("1", "30")}});
    ASSERT_NE(std::dynamic_pointer_cast<GestureLockViewController>(root()), nullptr);
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "in front" : "in the background");
        if (!active) app.resignActive();
        app.setApplicationIconBadgeNumber(6);
        app.deliverRemoteNotification(push("1", active ? "31" : "32"));
        EXPECT_EQ(root()->presentedViewController(), nullptr);
        nothingRouted();
    }
    app.becomeActive();
    // What the launch unlock's gesture ends on.
    ASSERT_TRUE(kit::ScreenLock::shared().releaseToOwner(*root()));
    ASSERT_TRUE(delegate->showMainContainer(*root()));
    advance(1);
    nothingRouted();

    // The unlock on return, presented over the main container, and the
    // login it leads to.
    defaults->setGesturesPasswordWithAccount("lender01", "0,4,8,5");
    for (const bool byTheLogin : {false, true}) {
        SCOPED_TRACE(byTheLogin ? "the login of the return lock" : "the return lock");
        app.enterBackground();
        advance(1);
        ASSERT_NE(std::dynamic_pointer_cast<OpenLockViewController>(topScreen()), nullptr);
        app.deliverRemoteNotification(push("3"));
        app.becomeActive();
        if (byTheLogin) {
            ASSERT_TRUE(driver.tapButton("登录其他账户")) << driver.lastRefusal();
            advance(1);
        }
        app.deliverRemoteNotification(push("2"));
        nothingRouted();
        letInByTheReturnLock();
        nothingRouted();
    }
}

TEST_F(PushRoutingTest, TheBackButtonOfAPushedDetailClosesItsContainer) {
    launchUnlocked();
    for (const char* type : {"1", "2", "3"}) {
        SCOPED_TRACE(type);
        app.resignActive();
        app.deliverRemoteNotification(push(type));
        app.becomeActive();
        advance(1);
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(root()->presentedViewController());
        ASSERT_NE(navigation, nullptr);
        auto detail = navigation->topViewController();
        auto item = detail->navigationItem()->leftBarButtonItem();
        ASSERT_NE(item, nullptr);
        if (std::string(type) != "3") {
            // The news and the borrower's pages have the bare white arrow.
            ASSERT_NE(item->image, nullptr);
            EXPECT_EQ(item->image->name(), "nav_back");
            EXPECT_TRUE(driver.tap(driver.findByImage("nav_back")));
        } else {
            EXPECT_EQ(kit::testing::Driver::textOf(*item->customView), "返回");
            EXPECT_TRUE(driver.tap(item->customView));
        }
        advance(1);
        EXPECT_EQ(root()->presentedViewController(), nullptr);
        EXPECT_EQ(delegate->window()->topViewController(), root());
    }
}

// A detail a push opened is presented over the root, which then presents no
// second screen: the next push's detail goes over whatever shows, and its back
// comes back to the one beneath.
TEST_F(PushRoutingTest, APushOpensItsDetailOverADetailAnEarlierPushOpened) {
    launchUnlocked();
    struct Case {
        const char* first;
        bool active;
    };
    const Case cases[] = {{"2", true}, {"1", true}, {"3", true}, {"2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + (c.active ? " active" : " not active"));
        app.deliverRemoteNotification(push(c.first, "31", "B-2024-0007", "701"));
        ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
        advance(1);
        auto beneath = topScreen();
        ASSERT_NE(beneath, nullptr);

        if (!c.active) app.resignActive();
        app.deliverRemoteNotification(push("3", "31", "B-2024-0007", "905"));
        if (c.active) {
            ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
        }
        advance(1);
        auto bid = std::dynamic_pointer_cast<BorrowingDetailsViewController>(topScreen());
        ASSERT_NE(bid, nullptr);
        EXPECT_EQ(bid->borrowID, "905");
        if (!c.active) app.becomeActive();

        // Its back takes it away, the earlier detail still beneath.
        auto item = bid->navigationItem()->leftBarButtonItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(driver.tap(item->customView)) << driver.lastRefusal();
        advance(1);
        EXPECT_EQ(topScreen(), beneath);
        closePresented();
        EXPECT_EQ(root()->presentedViewController(), nullptr);
    }
}

// A push's alert left up when the lock comes goes under it, with no button
// pressed: its confirm button would open the detail over the lock. It
// comes back once the lock has let the person in.
TEST_F(PushRoutingTest, APushAlertLeftUpWaitsUnderTheLockAndComesBackAfter) {
    launchUnlocked();
    app.deliverRemoteNotification(push("3"));
    ASSERT_NE(driver.topAlert(), nullptr);
    rememberLogin(true);
    app.enterBackground();
    app.becomeActive();
    advance(1);
    ASSERT_NE(std::dynamic_pointer_cast<OpenLockViewController>(topScreen()), nullptr);
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_FALSE(driver.tapAlertButton("确定"));
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<OpenLockViewController>(topScreen()), nullptr);

    letInByTheReturnLock();
    ASSERT_EQ(driver.alerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
    advance(1);
    EXPECT_EQ(presented(), (std::pair<std::string, std::string>{"bid", "905"}));
}

// ---- The background lock

TEST_F(PushRoutingTest, GoingToTheBackgroundPutsOneUnlockInFrontWhenItIsOffered) {
    rememberLaunched();
    rememberLogin(false);  // no gesture: nothing to unlock with
    launch();
    app.enterBackground();
    EXPECT_EQ(root()->presentedViewController(), nullptr);
    app.becomeActive();

    defaults->setGesturesPasswordWithAccount("lender01", "0,4,8,5");
    app.setStatusBarStyle(kit::StatusBarStyle::Default);
    app.enterBackground();
    auto lock = root()->presentedViewController();
    ASSERT_NE(std::dynamic_pointer_cast<OpenLockViewController>(topScreen()), nullptr);
    EXPECT_TRUE(lock->presentedAnimated());
    EXPECT_EQ(app.statusBarStyle(), kit::StatusBarStyle::LightContent);
    EXPECT_EQ(delegate->openLockView, nullptr);

    // Out and back again without unlocking: still the one.
    app.becomeActive();
    app.enterBackground();
    advance(1);
    EXPECT_EQ(root()->presentedViewController(), lock);
    EXPECT_EQ(lock->presentedViewController(), nullptr);
}

TEST_F(PushRoutingTest, TheUnlockOnReturnGoesOverAPresentedScreen) {
    launchUnlocked();
    app.resignActive();
    app.deliverRemoteNotification(push("1"));
    advance(1);
    auto detail = root()->presentedViewController();
    ASSERT_NE(detail, nullptr);

    rememberLogin(true);
    app.enterBackground();
    advance(1);
    EXPECT_EQ(root()->presentedViewController(), detail);
    auto lock = detail->presentedViewController();
    ASSERT_NE(lock, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<OpenLockViewController>(topScreen()), nullptr);
    app.becomeActive();
    app.enterBackground();
    EXPECT_EQ(lock->presentedViewController(), nullptr);
}

TEST_F(PushRoutingTest, TheUnlockAtLaunchIsNotCoveredByASecondOne) {
    rememberLaunched();
    rememberLogin(true);
    launch();
    app.enterBackground();
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<GestureLockViewController>(root()), nullptr);
    EXPECT_EQ(root()->presentedViewController(), nullptr);
}

// A detail a push opens is the root of its own container: its title shows in
// a colour of its own on the bar, whatever the root's white style gives.
TEST_F(PushRoutingTest, ADetailOpenedByAPushShowsItsTitleOnItsBar) {
    launchUnlocked();
    for (const char* type : {"1", "2", "3"}) {
        SCOPED_TRACE(type);
        app.resignActive();
        app.deliverRemoteNotification(push(type));
        advance(1);
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(root()->presentedViewController());
        ASSERT_NE(navigation, nullptr);
        const auto& bar = navigation->navigationBar();
        auto title = std::dynamic_pointer_cast<kit::Label>(bar->titleView());
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->text().empty());
        EXPECT_NE(title->textColor, bar->barTintColor.value_or(kit::Color::clear())) << title->text();
        closePresented();
        app.becomeActive();
    }
}

}  // namespace
}  // namespace push_routing_test
}  // namespace mw

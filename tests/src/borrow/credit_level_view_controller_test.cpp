// The credit level page: what it asks, what it shows of the reply, and where
// its three actions lead.

#include "borrow/credit_level_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "borrow/apply_over_borrow_view_controller.h"
#include "borrow/integral_detail_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace credit_level_view_controller_test {
namespace {

using Text = std::optional<std::string>;

// Builds a reply that the page accepts, marked by error "-1"; the failure test sends other codes.
// The comma goes in only when there are members, so an empty text still gives valid JSON. Pass
// members without a comma at either end.
std::string levelReply(const std::string& members) {
    return R"({"error": "-1", "msg": "")" + std::string(members.empty() ? "" : ", ") + members + "}";
}

// Mixes kinds on purpose: lastCreditLine comes as a text and the others as plain numbers, so the
// one reply covers both ways of reading a number. The fractions in 85.5 and 5000.8 show padding in
// the points and cutting in the limit.
constexpr const char* kDemoMembers = R"("creditRating": "/images/credit_level.png", "creditScore": 85.5,
    "lastCreditLine": "20000", "creditLimit": 5000.8, "overCreditLine": 5000)";

// The page as the root of a navigation container presented over the window's
// root, as a borrower would reach it; the user is set up before it shows.
class CreditLevelTest : public testing::NetTestCase {
  protected:
    // The shared application outlives a single test, so it is reset before this test's delegate is
    // set. The root must be in a visible window before show() can present over it, hence the drain
    // at the end.
    CreditLevelTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window = kit::make<kit::Window>();
        root = kit::make<kit::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        drain();
    }
    // Runs before the fixture's members are destroyed, so the page and window still exist while
    // unanswered requests are dropped.
    ~CreditLevelTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
    }

    // Puts a new user object in place instead of changing the old one, so a test can call it again
    // while the page shows. Passing std::nullopt gives a user without an id.
    void logIn(Text id = "10086", Text name = "zhang_wei") {
        auto user = kit::make<UserInfo>();
        user->userId = std::move(id);
        user->userName = std::move(name);
        app->userInfo = user;
    }
    // Call logIn() first when the page should send its request, as the request goes out during
    // this drain. Each call makes a new page and container, so a loop has to dismiss the previous
    // container before calling it again.
    void show() {
        page = kit::make<CreditLevelViewController>();
        navigation = kit::make<BaseNavigationVC>(page);
        root->presentViewController(navigation, false);
        drain();
    }
    // Answers the newest request. The check comes first because count() is unsigned: with no
    // request, count() - 1 would wrap to a huge index. A failed ASSERT here leaves this helper
    // only, and the calling test runs on.
    void answer(const std::string& body) {
        ASSERT_GT(transport->count(), 0u);
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }
    // The points, the limit and the credit lines as shown.
    std::string points() const { return page->creditIntegrallabel->text(); }
    std::string limit() const { return page->creditLimitlabel->text(); }
    std::string lines() const { return page->overCreditLinelabel->text(); }
    // Reads the address from the image loader's record for the picture view. No record gives
    // std::nullopt, which keeps "no picture was asked for" apart from a picture with some address.
    std::optional<std::string> ratingAddress() const {
        const auto record = kit::ImageLoader::record(*page->creditLevel);
        if (!record) return std::nullopt;
        return record->url;
    }

    // Made in its initializer because the constructor body already hands it to the application.
    // The page and navigation pointers below stay null until show() runs.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<CreditLevelViewController> page;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// Follows one whole visit in order: the page before any reply, the request, the filled page, then
// a return from a pushed page. The early checks must stay ahead of answer(), since that is what
// fills the labels and creates the unit.
TEST_F(CreditLevelTest, AsksForTheUsersLevelAndShowsIt) {
    logIn();
    show();
    EXPECT_EQ(page->title(), "信用等级");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(page->userName->text(), "尊敬的会员：zhang_wei");
    // Nothing shows before the reply, the unit neither.
    EXPECT_EQ(points(), "");
    EXPECT_EQ(limit(), "");
    EXPECT_EQ(page->unitLabel, nullptr);
    EXPECT_FALSE(ratingAddress());

    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->request(0);
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("112"));
    // An empty Text differs from std::nullopt, so this requires the parameter to be sent with an
    // empty value and not left out.
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));

    answer(levelReply(kDemoMembers));
    EXPECT_EQ(points(), "85.50");
    // Whole yuan, cut.
    EXPECT_EQ(limit(), "5000");
    EXPECT_EQ(lines(), "【标准信用额度:20000元,超额申请信用额度:5000元】");
    EXPECT_EQ(ratingAddress(), std::string(kBase) + "/images/credit_level.png");
    ASSERT_TRUE(page->creditLevelModel);
    EXPECT_EQ(page->creditLevelModel->creditScore, 85.5);
    EXPECT_EQ(page->creditLevelModel->lastCreditLine, 20000);
    // The model keeps the fraction that the label drops: 5000.8 is stored and "5000" is shown.
    // Cutting therefore belongs to the display, and code reading the model gets the full value.
    EXPECT_EQ(page->creditLevelModel->creditLimit, 5000.8);
    EXPECT_EQ(page->creditLevelModel->overCreditLine, 5000);
    EXPECT_FALSE(driver.banner().visible);

    // Showing again after a pushed page comes back asks nothing more.
    ASSERT_TRUE(driver.tapButton("积分明细"));
    advance(1);
    navigation->popViewController(false);
    drain();
    // The count also covers the pushed categories page, which sends nothing itself, so the single
    // request is still the one from the first showing.
    EXPECT_EQ(transport->count(), 1u);
}

// The points in two decimals, exactly as sent, with the unit 5 points after
// the measured text; the rest of the reply by its keys.
TEST_F(CreditLevelTest, ReplyMembersAsTheyCome) {
    // One reply and the three texts it must produce. The expected points serve twice, as the
    // label's text and as the text measured to place the unit.
    struct Case {
        const char* name;
        std::string members;
        std::string points;
        std::string limit;
        std::string lines;
    };
    // Texts are read by their leading digits: "20000.99" gives 20000, "2500元" gives 2500 and "高"
    // gives 0. The limit 16777217 is 2^24 + 1, which a 32-bit float cannot hold; passing through
    // one would show 16777216.
    const Case cases[] = {
        {"numbers",
         R"("creditScore": 85.5, "creditLimit": 5000, "lastCreditLine": 20000, "overCreditLine": 0)", "85.50",
         "5000", "【标准信用额度:20000元,超额申请信用额度:0元】"},
        {"texts", R"("creditScore": "120", "creditLimit": "3000.99", "lastCreditLine": "20000.99",
                     "overCreditLine": "2500元")",
         "120.00", "3000", "【标准信用额度:20000元,超额申请信用额度:2500元】"},
        // More than seven significant digits stay exact.
        {"many digits", R"("creditScore": 12345678.91, "creditLimit": 16777217)", "12345678.91", "16777217",
         "【标准信用额度:0元,超额申请信用额度:0元】"},
        {"nothing", "", "0.00", "0", "【标准信用额度:0元,超额申请信用额度:0元】"},
        {"null and wrong kinds",
         R"("creditScore": null, "creditLimit": [], "lastCreditLine": {"a": 1}, "overCreditLine": "高",
            "creditRating": 7)",
         "0.00", "0", "【标准信用额度:0元,超额申请信用额度:0元】"},
    };
    // Has to match the font the page measures with, or the expected position of the unit below
    // would be off.
    const kit::Font bold16 = kit::Font::boldSystemFont(16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        show();
        answer(levelReply(c.members));
        EXPECT_EQ(points(), c.points);
        EXPECT_EQ(limit(), c.limit);
        EXPECT_EQ(lines(), c.lines);
        ASSERT_NE(page->unitLabel, nullptr);
        EXPECT_EQ(page->unitLabel->text(), "分");
        EXPECT_EQ(page->unitLabel->superview(), page->view());
        const kit::Rect unit = page->unitLabel->frame();
        // The position follows the text: "12345678.91" is wider than "0.00" and pushes the unit
        // further right. EXPECT_EQ compares the doubles exactly, without a tolerance.
        EXPECT_EQ(unit.x(), 90 + kit::textWidth(c.points, bold16) + 5);
        EXPECT_EQ(unit.y(), page->creditIntegrallabel->frame().y());
        // Exactly one unit may be found, so neither a second label on this page nor one left from
        // the previous case goes unnoticed.
        EXPECT_EQ(driver.findAllByText("分").size(), 1u);
        // Clears the root's presented container, so that the next case's show() can present a new
        // one.
        navigation->dismissViewController(false);
        drain();
    }
}

TEST_F(CreditLevelTest, RatingPictureAddress) {
    struct Case {
        const char* name;
        std::string member;
        // The full address the loader must be given, or std::nullopt when no picture may be
        // requested at all.
        std::optional<std::string> address;
    };
    const std::string base = kBase;
    const Case cases[] = {
        {"http", R"("creditRating": "http://cdn.test/a.png")", "http://cdn.test/a.png"},
        {"https", R"("creditRating": "https://cdn.test/a.png")", "https://cdn.test/a.png"},
        {"server path", R"("creditRating": "/images/credit_level.png")", base + "/images/credit_level.png"},
        {"missing", "", std::nullopt},
        {"null", R"("creditRating": null)", std::nullopt},
        {"empty", R"("creditRating": "")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        show();
        answer(levelReply(c.member));
        EXPECT_EQ(ratingAddress(), c.address);
        // The model holds the completed address, not the raw member: "/images/credit_level.png" is
        // stored with the server base in front. Missing, null and empty members all end as an
        // empty text.
        EXPECT_EQ(page->creditLevelModel->creditRating, c.address.value_or(""));
        if (c.address) {
            EXPECT_EQ(kit::ImageLoader::record(*page->creditLevel)->placeholder, std::nullopt);
        }
        navigation->dismissViewController(false);
        drain();
    }
}

// Each case fails the page's one request in a different way, then checks that labels, unit and
// picture are as they were before a reply. No case may raise an alert; a refusal shows in the
// banner and the others show nothing.
TEST_F(CreditLevelTest, FailuresLeaveThePageAsBuilt) {
    struct Case {
        const char* name;
        // Takes the transport as an argument, so the lambdas in the table need no capture.
        std::function<void(kit::testing::ScriptedTransport&)> fail;
        // The error banner's text; nothing for no banner.
        std::optional<std::string> banner;
    };
    // std::string() and std::nullopt mean different things here. A refusal without "msg" still
    // shows a banner, with an empty text, while a body that is not JSON, a lost connection and a
    // cancelled request show none.
    const Case cases[] = {
        {"refused",
         [](auto& t) { t.respondLast(200, "text/plain", R"({"error": "-8", "msg": "请先登录"})"); },
         "请先登录"},
        {"refused without a message", [](auto& t) { t.respondLast(200, "text/plain", R"({"error": 3})"); },
         std::string()},
        {"not JSON", [](auto& t) { t.respondLast(200, "text/plain", "维护中"); }, std::nullopt},
        {"no connection",
         [](auto& t) { t.failLast(kit::Error::net(kit::Error::CannotConnectToHost, "refused")); },
         std::nullopt},
        {"cancelled", [](auto& t) { t.failLast(kit::Error::cancelled()); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        show();
        c.fail(*transport);
        drain();
        EXPECT_EQ(driver.banner().visible, c.banner.has_value());
        if (c.banner) {
            EXPECT_EQ(driver.banner().text, *c.banner);
        }
        EXPECT_EQ(points(), "");
        EXPECT_EQ(limit(), "");
        EXPECT_EQ(lines(), "");
        EXPECT_EQ(page->unitLabel, nullptr);
        EXPECT_FALSE(ratingAddress());
        EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
        navigation->dismissViewController(false);
        // Gives the banner time to go. One left over from "refused without a message" would make
        // the "not JSON" case fail, since that case expects none.
        advance(5);
    }
}

TEST_F(CreditLevelTest, OfflineShowsTheBannerAndSendsNothing) {
    logIn();
    // Must come before show(), because the page decides whether to send while it is being shown.
    kit::Reachability::setNetworkAvailable(false);
    show();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(points(), "");
}

TEST_F(CreditLevelTest, WithoutAUserThePromptShowsAndNothingIsSent) {
    show();
    EXPECT_EQ(transport->count(), 0u);
    // ASSERT rather than EXPECT, as the next line dereferences the alert.
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    // Nobody to greet by name.
    EXPECT_EQ(page->userName->text(), "尊敬的会员：");
    // Closing the prompt must not start the request or fill the page, which the checks after it
    // confirm.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    advance(1);
    EXPECT_EQ(points(), "");
    EXPECT_EQ(page->unitLabel, nullptr);
}

// Every case loads the page with a complete user and changes the user afterwards. This shows that
// the button looks at the user at the moment of the tap, not at the one who was there when the
// page loaded.
TEST_F(CreditLevelTest, ApplyNeedsAUserWithAnId) {
    struct Case {
        const char* name;
        bool user;
        Text id;
        bool opens;
    };
    const Case cases[] = {
        {"user with an id", true, "10086", true},
        {"user without an id", true, std::nullopt, false},
        {"user with an empty id", true, "", false},
        {"nobody", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        show();
        answer(levelReply(kDemoMembers));
        // The user may change while the page shows.
        if (c.user) {
            logIn(c.id);
        } else {
            app->userInfo = nullptr;
        }
        // Taken just before the tap, so the later comparison shows that neither opening the form
        // nor prompting sends a request.
        const std::size_t sent = transport->count();
        ASSERT_TRUE(driver.tapButton("申请超额借款"));
        advance(1);
        if (c.opens) {
            EXPECT_TRUE(
                std::dynamic_pointer_cast<ApplyOverBorrowViewController>(navigation->topViewController()));
            EXPECT_EQ(driver.topAlert(), nullptr);
        } else {
            EXPECT_EQ(navigation->topViewController(), page);
            ASSERT_NE(driver.topAlert(), nullptr);
            EXPECT_EQ(driver.topAlert()->title, "登录提示");
            // Closes the prompt before the container is dismissed, so it is not still up when the
            // next case looks at the top alert.
            ASSERT_TRUE(driver.tapAlertButton("取消"));
        }
        EXPECT_EQ(transport->count(), sent);
        navigation->dismissViewController(false);
        advance(1);
    }
}

// The same back picture does two things: on the pushed page it returns to the credit level page,
// and on that page, the container's root, it dismisses the whole container.
TEST_F(CreditLevelTest, PointsOpenTheCategoriesAndBackDismissesTheContainer) {
    logIn();
    show();
    answer(levelReply(kDemoMembers));

    ASSERT_TRUE(driver.tapButton("积分明细"));
    advance(1);
    auto categories =
        std::dynamic_pointer_cast<IntegralDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->title(), "积分明细");
    // Its back comes back here.
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    // A second tap pushes a new page.
    ASSERT_TRUE(driver.tapButton("积分明细"));
    advance(1);
    // The test still holds the first categories page, so a new page cannot reuse its address and
    // the pointers differ only if a new page was really made.
    EXPECT_NE(navigation->topViewController(), categories);
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// A reply still on its way when the page goes is cancelled and shows nothing.
TEST_F(CreditLevelTest, LeavingCancelsTheRequest) {
    // The request is left unanswered on purpose, so that it is still running when the back button
    // is tapped.
    logIn();
    show();
    ASSERT_EQ(transport->count(), 1u);
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    // The transport keeps a request's record after the page has gone, so its state can still be
    // read by index.
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace credit_level_view_controller_test
}  // namespace mw

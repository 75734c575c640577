/*
 * Drives the account overview screen through a scripted transport, covering its figures, its
 * layout and the ways out of it. open() builds the controller hierarchy and lets the screen send
 * its request, which answer() or a simulated failure then completes. Accepted replies update seven
 * labels and hasBankStr, and the latter decides where the withdraw button leads. The application,
 * tab controller, HUD and banner are shared state, so the fixture resets them around each test.
 */
#include "account/capital_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/trade_record_view_controller.h"
#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "funds/recharge_view_controller.h"
#include "funds/withdrawal_view_controller.h"
#include "info/share_earnings_view_controller.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace capital_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// Mixes text and numbers with differing decimals, so the display has to bring them to one form:
// "128650.5" becomes 128,650.50 and 1000 becomes 1,000.00. It is constant; tests copy it before
// changing a key.
const Json kFigures = {{"error", "-1"},
                       {"msg", ""},
                       {"totalProfit", "8562.35"},
                       {"back_amount", 1234.5},
                       {"freeze_amount", "92129.75"},
                       {"account_sum", "128650.5"},
                       {"allInvestAmount", 16777217},
                       {"receivingProfit", "3210.5"},
                       {"receivingCorpus", 1000},
                       {"hasBanks", "1"}};

// The overview as the side menu shows it: the root of a navigation container
// that is the side-menu container's content.
class CapitalViewTest : public testing::NetTestCase {
  protected:
    // Only the shared state and the user are prepared here. The screen waits for open(), so a test
    // can still remove the user before the first load.
    CapitalViewTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        serveTime(R"({"time":"2024-07-04 10:00:00"})");
        kit::Application::shared().setDelegate(app);
        logIn();
    }
    // A test may end with the HUD or a banner showing, or with the shared tab controller created
    // by the back button; none of it may reach the next test.
    ~CapitalViewTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        // The share screen's caption is expected to begin with this name.
        user->userName = "lender88";
        app->userInfo = user;
    }
    // Each call builds a new screen and makes it the window's content, but the transport goes on
    // counting. After a second open() the newest request is therefore at count() - 1, not at 0.
    void open() {
        screen = kit::make<CapitalViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
    }
    void answer(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    // The figures in grid order, the accumulated earnings last.
    std::vector<std::string> figures() const {
        // The order matches keys[] in the zero-value test, where one index picks both the reply
        // key and the label it feeds.
        return {screen->availabelLabel->text(), screen->freeZingLabel->text(),
                screen->amountLabel->text(),    screen->allInvestL->text(),
                screen->waitProfitL->text(),    screen->receivableLabel->text(),
                screen->profitLabel->text()};
    }
    std::shared_ptr<kit::ViewController> top() const { return navigation->topViewController(); }
    // Moves time on after a tap or an animated pop, so that the top controller is read once the
    // transition is over.
    void settle() { advance(1); }
    // Counts only requests with OPT "164", since a pushed screen may send requests of its own
    // through the same transport.
    std::size_t figureRequests() const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == Text("164")) ++count;
        }
        return count;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<CapitalViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    kit::testing::Driver driver;
};

TEST_F(CapitalViewTest, OpeningAsksForTheFiguresUnderAHud) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "我的账户");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->request(0);
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("164"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("userId"), Text("10086"));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "加载中...");
    // Before any reply the labels already show a formatted zero rather than being empty.
    EXPECT_EQ(figures(), std::vector<std::string>(7, "0.00"));

    answer(0, kFigures);
    EXPECT_FALSE(driver.hud().shown);
    // Exact in double precision: 2^24 + 1 keeps its last unit.
    EXPECT_EQ(figures(), (std::vector<std::string>{"1,234.50", "92,129.75", "128,650.50", "16,777,217.00",
                                                   "3,210.50", "1,000.00", "8,562.35"}));
    EXPECT_EQ(screen->hasBankStr, "1");
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(CapitalViewTest, TheGridFollowsTheScreen) {
    open();
    const double width = 375;
    const double height = 647;
    struct Cell {
        const char* caption;
        // A pointer to member, so the table names the label without holding it; it is applied to
        // the screen inside the loop.
        std::shared_ptr<kit::Label> CapitalViewController::*figure;
    };
    const Cell cells[] = {{"可用余额(元)", &CapitalViewController::availabelLabel},
                          {"冻结金额(元)", &CapitalViewController::freeZingLabel},
                          {"账户总额(元)", &CapitalViewController::amountLabel},
                          {"累计投资(元)", &CapitalViewController::allInvestL},
                          {"待收收益(元)", &CapitalViewController::waitProfitL},
                          {"待收本金(元)", &CapitalViewController::receivableLabel}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cells[i].caption);
        auto caption = driver.findByText(cells[i].caption);
        ASSERT_NE(caption, nullptr);
        // Two columns, with rows 76 apart. For i = 3 the column is 1 and the row is 1, so the
        // caption sits at x = 187.5, y = 96, and its figure 20 lower at y = 116.
        const kit::Rect expected((i % 2) * width / 2, (i / 2) * 76 + 20, width / 2, 20);
        EXPECT_EQ(caption->frame(), expected);
        EXPECT_EQ(((*screen).*cells[i].figure)->frame(),
                  kit::Rect(expected.x(), expected.y() + 20, width / 2, 20));
        // The captions share one panel below the top 120 points; its height is 647 - 44 - 120 - 40
        // = 443.
        EXPECT_EQ(caption->superview()->frame(), kit::Rect(0, 120, width, height - 44 - 120 - 40));
    }
    EXPECT_EQ(screen->profitLabel->frame(), kit::Rect(0, 44, width, 40));
    auto recharge = driver.findButton("充值");
    auto withdraw = driver.findButton("提现");
    ASSERT_NE(recharge, nullptr);
    ASSERT_NE(withdraw, nullptr);
    // Inside the bar the first button ends at 186.5 and the second starts at 188.5, leaving a gap
    // of 2 around the middle. The bar itself starts at 647 - 88 = 559.
    EXPECT_EQ(recharge->frame(), kit::Rect(0, 1, width / 2 - 1, 43));
    EXPECT_EQ(withdraw->frame(), kit::Rect(width / 2 + 1, 1, width / 2, 43));
    EXPECT_EQ(recharge->superview()->frame(), kit::Rect(0, height - 88, width, 44));
}

// Each figure reads its own key; a key missing, null or of another kind
// shows 0.00 and leaves the others as they came.
TEST_F(CapitalViewTest, AFigureWithoutAReadableValueShowsZero) {
    // In the order of figures(), so that keys[k] feeds the label at position k.
    const char* keys[] = {"back_amount",     "freeze_amount",   "account_sum", "allInvestAmount",
                          "receivingProfit", "receivingCorpus", "totalProfit"};
    const std::vector<std::pair<std::string, std::optional<Json>>> bad = {
        {"missing", std::nullopt},  {"null", Json(nullptr)}, {"array", Json::array({1})},
        {"object", Json{{"a", 1}}}, {"true", Json(true)},    {"word", Json("abc")}};
    open();
    answer(0, kFigures);
    // The good figures serve as the baseline; each bad reply may differ from them in one position
    // only.
    const std::vector<std::string> shown = figures();
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        for (const auto& [label, value] : bad) {
            SCOPED_TRACE(std::string(keys[k]) + " " + label);
            Json reply = kFigures;
            if (value) {
                reply[keys[k]] = *value;
            } else {
                reply.erase(keys[k]);
            }
            // Reloads the same screen instead of opening a new one. A bad value must therefore
            // replace what the label showed before, and the figure zeroed for the previous key
            // must come back.
            screen->getAccountMoney();
            answer(transport->count() - 1, reply);
            std::vector<std::string> expected = shown;
            // For back_amount the first entry turns to "0.00" while "92,129.75" and the rest stay.
            expected[k] = "0.00";
            EXPECT_EQ(figures(), expected);
        }
    }
}

// "提现" goes by the last accepted "hasBanks": only "0" (text or number) or
// no reply yet means no card. A reply without it reads as a bound card.
TEST_F(CapitalViewTest, WithdrawOpensTheCardFormUntilACardIsKnown) {
    struct Case {
        const char* label;
        // Holds three situations: nullopt makes the load fail, the text "<missing>" stands for a
        // reply with the key erased, and any other value, null included, is put into the reply.
        std::optional<Json> hasBanks;  // nullopt: no reply at all
        bool cardForm;
    };
    const Case cases[] = {
        {"no reply yet (the load failed)", std::nullopt, true},
        {"text 0", Json("0"), true},
        {"number 0", Json(0), true},
        {"text 1", Json("1"), false},
        {"number 1", Json(1), false},
        {"null", Json(nullptr), false},
        {"missing", Json("<missing>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A banner left by the previous case would make the later check for no banner fail.
        kit::Banner::shared()->dismiss();
        open();
        if (!c.hasBanks) {
            transport->fail(transport->count() - 1, kit::Error::timedOut());
            drain();
            // The failed load puts up a banner of its own. It is cleared so that the one read
            // after the tap can only come from the tap.
            kit::Banner::shared()->dismiss();
        } else {
            Json reply = kFigures;
            if (*c.hasBanks == Json("<missing>")) {
                reply.erase("hasBanks");
            } else {
                reply["hasBanks"] = *c.hasBanks;
            }
            answer(transport->count() - 1, reply);
        }
        ASSERT_TRUE(driver.tapButton("提现"));
        // Copied before settle() moves time on, so it records what the tap itself put up.
        const auto banner = driver.banner();
        settle();
        if (c.cardForm) {
            auto form = std::dynamic_pointer_cast<AddBankVCardViewController>(top());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->editType, 0);
            EXPECT_TRUE(banner.visible);
            EXPECT_EQ(banner.text, "请先绑定银行卡");
            EXPECT_EQ(banner.kind, kit::BannerKind::Text);
        } else {
            EXPECT_NE(std::dynamic_pointer_cast<WithdrawalViewController>(top()), nullptr);
            EXPECT_FALSE(banner.visible);
        }
    }
}

// A refusal keeps what an earlier reply said, the card's state too.
TEST_F(CapitalViewTest, ARefusalShowsItsMessageAndChangesNothing) {
    open();
    answer(0, kFigures);
    const auto shown = figures();
    screen->getAccountMoney();
    // The refused reply contradicts the earlier one on purpose. Were it read, the first figure
    // would become 1.00 and hasBankStr "0".
    answer(1, {{"error", "-8"}, {"msg", "请先登录"}, {"back_amount", "1"}, {"hasBanks", "0"}});
    EXPECT_EQ(figures(), shown);
    EXPECT_EQ(screen->hasBankStr, "1");
    EXPECT_EQ(driver.banner().text, "请先登录");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_FALSE(driver.hud().shown);
}

TEST_F(CapitalViewTest, FailuresShowTheirBannerAndLeavingShowsNothing) {
    open();
    transport->fail(0, kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(driver.banner().text, "网络异常");
    EXPECT_EQ(figures(), std::vector<std::string>(7, "0.00"));

    kit::Banner::shared()->dismiss();
    kit::Reachability::setNetworkAvailable(false);
    screen->getAccountMoney();
    drain();
    // Still the one request from open(): without a network the attempt never reaches the
    // transport.
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    // The next part needs a request that really starts, so that leaving has something to cancel.
    kit::Reachability::setNetworkAvailable(true);

    // Leaving while the figures load: the request is cancelled, silently.
    kit::Banner::shared()->dismiss();
    screen->getAccountMoney();
    // Confirms that loading is under way; without this, the hidden HUD at the end would prove
    // nothing.
    ASSERT_TRUE(driver.hud().shown);
    ASSERT_TRUE(driver.tapButton("资金明细"));
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<TradeRecordViewController>(top()), nullptr);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_FALSE(driver.banner().visible);
}

// Every screen pushed from here, once left, has the figures asked for again.
TEST_F(CapitalViewTest, ReturningFromEachPushedScreenReloadsTheFigures) {
    struct Case {
        const char* label;
        // Performs the tap that leaves the screen and returns whether the tap found its target.
        std::function<bool()> go;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> isScreen;
    };
    // The table is built before open() has set the screen. That works because the lambdas capture
    // by reference and look up the member only when they are called.
    const Case cases[] = {
        {"recharge", [&] { return driver.tapButton("充值"); },
         [](const auto& shown) {
             auto recharge = std::dynamic_pointer_cast<RechargeViewController>(shown);
             // The recharge screen is expected to start with "0" for both amounts, not with the
             // figures just loaded here.
             return recharge && recharge->isRequestNet && recharge->allMoney == "0" &&
                    recharge->usableMoney == "0";
         }},
        {"withdrawal", [&] { return driver.tapButton("提现"); },
         [](const auto& shown) {
             return std::dynamic_pointer_cast<WithdrawalViewController>(shown) != nullptr;
         }},
        {"fund flow", [&] { return driver.tapButton("资金明细"); },
         [](const auto& shown) {
             return std::dynamic_pointer_cast<TradeRecordViewController>(shown) != nullptr;
         }},
        {"share", [&] { return driver.tap(screen->profitLabel); },
         [](const auto& shown) {
             auto share = std::dynamic_pointer_cast<ShareEarningsViewController>(shown);
             return share && share->captionLabel->text() == "lender88的累计收益";
         }},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Answers the opening request in the first pass and the reload caused by the previous pop
        // in later ones. The reply says "hasBanks" is "1", which the withdrawal case needs to
        // reach its screen instead of the card form.
        answer(transport->count() - 1, kFigures);
        ASSERT_TRUE(c.go());
        settle();
        EXPECT_TRUE(c.isScreen(top()));
        // Taken after the push and before the pop, so the difference of one belongs to the return
        // alone.
        const std::size_t before = figureRequests();
        navigation->popViewController(true);
        settle();
        ASSERT_EQ(top(), screen);
        EXPECT_EQ(figureRequests(), before + 1);
        // The reload must also be the newest request, because the next pass answers the one at
        // count() - 1.
        EXPECT_EQ(transport->last().parameter("OPT"), Text("164"));
        EXPECT_EQ(transport->last().parameter("userId"), Text("10086"));
    }
}

// Nobody logged in: no request names an empty user; the login prompt shows,
// on opening and on a tap of the earnings.
TEST_F(CapitalViewTest, WithoutAUserNothingIsSentAndTheLoginPromptShows) {
    // Removed before open(), so the very first load already finds no user; the delegate itself
    // stays in place.
    app->userInfo.reset();
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    // Closes the first prompt, so that an alert found after the tap on the earnings must be a new
    // one.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    ASSERT_TRUE(driver.tap(screen->profitLabel));
    settle();
    EXPECT_EQ(top(), screen);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_EQ(transport->count(), 0u);
}

// Back opens the menu over the tabs, whatever was shown before.
TEST_F(CapitalViewTest, BackShowsTheMenuWithTheTabs) {
    open();
    auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    // The container's content has been swapped from this test's navigation container to the shared
    // tab controller, which is why the fixture resets that controller too.
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
}

}  // namespace
}  // namespace capital_view_controller_test
}  // namespace mw

/*
 * Drives the real-name form with simulated typing and taps against a scripted server, and checks
 * what it shows, sends and stores. A typical test builds the screen inside a side-menu container
 * with show(), types with fill(), presses the button and then answers or fails the last request by
 * hand. The user held by `app`, which is also the application's delegate, decides whether the form
 * or the read-only rows appear, so tests set it before opening and read it again after a reply.
 * Application, tabs, HUD and reachability are shared by the whole process, so the fixture resets
 * them both before and after a test.
 */
#include "funds/authorise_name_vc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "funds/authorise_name_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/add_bank_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/menu_content.h"
#include "src/common/text_entry.h"

namespace mw {
namespace authorise_name_vc_test {
namespace {

using Params = std::map<std::string, std::string>;

// Eighteen digits, of which the read-only row shows the first four and the last four around four
// fixed stars: 1101****4514, with the ten in between dropped.
constexpr const char* kIdNumber = "110101199003074514";

// The screen as the side menu opens it: in a container of its own as the
// content of the side-menu container, the menu closed.
class AuthoriseNameTest : public kit::testing::TestCase {
  protected:
    // The reset comes before setDelegate(), so the delegate it installs is the one this test works
    // with. `app` already exists here, because members are initialised before the constructor body
    // runs.
    AuthoriseNameTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Runs while the members are still alive, so requests left unanswered are dropped before the
    // screens go. Reachability is put back because one test switches it off.
    ~AuthoriseNameTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
    }

    // Builds a fresh screen, container and window each time, so a test may call it repeatedly. The
    // transport is kept, and its request count runs on across calls.
    void show() {
        screen = kit::make<AuthoriseNameVC>();
        menu = kit::make<kit::ViewController>();
        container = kit::make<kit::SideMenuController>(kit::make<BaseNavigationVC>(screen), menu);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
        screen->authoriseTableV->layoutIfNeeded();
    }

    // The screen opened from the menu again, as the menu row does.
    void reopen() {
        // Needs an earlier show(): it dereferences `menu` and reuses the container built there.
        // The clock then moves by the menu's animation time, so the new content is in place before
        // layout.
        screen = kit::make<AuthoriseNameVC>();
        MenuContent::show(*menu, screen);
        advance(kit::SideMenuController::animationDuration);
        screen->authoriseTableV->layoutIfNeeded();
    }

    // Finds the input by its tag, 100 plus the row, so row 1 is looked up as 101. The result is
    // null when the cell is missing or has no text field under that tag, which is how the
    // read-only face is recognised.
    std::shared_ptr<kit::TextField> field(int row) {
        auto cell = screen->authoriseTableV->cellForRowAtIndexPath({0, row});
        return cell ? std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(100 + row)) : nullptr;
    }
    // Typing replaces what a field held, which the loops that fill one form repeatedly depend on.
    // A failed ASSERT leaves this helper but not the calling test.
    void fill(const std::string& name, const std::string& identity) {
        ASSERT_NE(field(0), nullptr);
        ASSERT_NE(field(1), nullptr);
        ASSERT_TRUE(testing::enterText(driver, field(0), name));
        ASSERT_TRUE(testing::enterText(driver, field(1), identity));
    }
    [[nodiscard]] bool pressSure() { return driver.tap(screen->sureBtn); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    Params lastSent() const {
        Params params;
        // These two keys are left out so that the remaining parameters can be compared with an
        // exact map, where an extra or missing one fails the test.
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // The two read-only rows as shown.
    std::vector<std::pair<std::string, std::string>> infoRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int row = 0; row < screen->authoriseTableV->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<AuthoriseNameCell>(
                screen->authoriseTableV->cellForRowAtIndexPath({0, row}));
            // One cell of another class empties the whole result, so a form can't pass for a
            // partly filled read-only list.
            if (!cell) return {};
            rows.emplace_back(cell->titleL->text(), cell->infoL->text());
        }
        return rows;
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<AuthoriseNameVC> screen;
    std::shared_ptr<kit::ViewController> menu;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
};

// ---- The face

TEST_F(AuthoriseNameTest, TheFaceFollowsTheCurrentUser) {
    // Optional strings keep "never set" (nullopt) apart from "set but empty"; both must lead to
    // the form.
    struct Case {
        std::optional<std::string> realName;
        std::optional<std::string> identityId;
        bool readOnly;
    };
    const std::vector<Case> cases{
        {"王小明", kIdNumber, true},         {"王小明", "", false},
        {"王小明", std::nullopt, false},     {"", kIdNumber, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Set before show(), so that the new screen opens on this case's user.
        app->userInfo->realName = c.realName;
        app->userInfo->identityId = c.identityId;
        show();
        EXPECT_EQ(screen->title(), "实名认证");
        EXPECT_EQ(screen->isAuthorised, c.readOnly) << c.realName.value_or("-");
        if (c.readOnly) {
            EXPECT_EQ(infoRows(), (std::vector<std::pair<std::string, std::string>>{
                                      {"真实姓名", "王**"}, {"身份证号码", "1101****4514"}}));
            EXPECT_EQ(screen->sureBtn, nullptr);
            EXPECT_EQ(field(0), nullptr);
        } else {
            ASSERT_EQ(screen->authoriseTableV->numberOfRowsInSection(0), 3) << c.realName.value_or("-");
            for (int row = 0; row < 2; ++row) {
                auto cell = std::dynamic_pointer_cast<AddBankCell>(
                    screen->authoriseTableV->cellForRowAtIndexPath({0, row}));
                ASSERT_NE(cell, nullptr);
                const char* title = row == 0 ? "真实姓名" : "身份证号码";
                EXPECT_EQ(cell->titleL->text(), title);
                EXPECT_EQ(cell->writeText->placeholder, title);
                EXPECT_EQ(cell->writeText->keyboardType, kit::KeyboardType::Default);
                // The input stays empty even where the user already has a name, as in the cases
                // with a name but no identity number.
                EXPECT_EQ(cell->writeText->text(), "");
            }
            ASSERT_NE(screen->sureBtn, nullptr);
            EXPECT_EQ(screen->sureBtn->currentTitle(), "确定");
        }
        EXPECT_EQ(transport->count(), 0u);  // nothing asked on opening
    }
}

// ---- 确定

TEST_F(AuthoriseNameTest, ANameOfAnythingButChineseCharactersIsRefusedBeforeSending) {
    show();
    // A single Latin letter, digit, space or middle dot among the characters is enough for
    // refusal. The last entry shows that a leading space isn't trimmed away first.
    for (const char* name : {"Wang", "王a", "王1", "王 明", "王·明", "", " 王明"}) {
        // Lets the previous pass's banner run out, so the one read below belongs to this name.
        advance(10);
        fill(name, kIdNumber);
        ASSERT_TRUE(pressSure());
        EXPECT_EQ(bannerText(), "请输入中文名字") << name;
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error) << name;
        EXPECT_EQ(transport->count(), 0u) << name;
    }
}

TEST_F(AuthoriseNameTest, AnyIdentityTextIsSentAsTypedWithoutBody) {
    show();
    // The identity number isn't checked on the device: empty text, letters and surrounding spaces
    // all reach the server unchanged.
    for (const char* identity : {kIdNumber, "", "abc", " 12 3 "}) {
        fill("王小明", identity);
        ASSERT_TRUE(pressSure());
        EXPECT_EQ(
            lastSent(),
            (Params{{"OPT", "173"}, {"userId", "10086"}, {"real_name", "王小明"}, {"id_number", identity}}));
        EXPECT_TRUE(driver.hud().shown);
        EXPECT_EQ(driver.hud().label, "加载中...");
        // A refusal keeps the form open, which lets the next pass fill the same screen again.
        respondLast(R"({"error": "-3", "msg": "身份证号码有误"})");
        EXPECT_FALSE(driver.hud().shown);
    }
}

TEST_F(AuthoriseNameTest, SuccessUpdatesTheUserShowsTheMenuOverTheTabsAndReopeningShowsTheRows) {
    show();
    fill("王小明", kIdNumber);
    ASSERT_TRUE(pressSure());
    // Here `error` is a number, while the refusals in the other tests send it as text.
    respondLast(R"({"error": -1, "msg": ""})");
    EXPECT_EQ(bannerText(), "实名认证成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    // The reply carries neither value, so both must come from what was typed.
    EXPECT_EQ(app->userInfo->realName, "王小明");
    EXPECT_EQ(app->userInfo->identityId, kIdNumber);
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    // The form is no longer the container's content, so reopening has to make a new screen.
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());

    reopen();
    EXPECT_TRUE(screen->isAuthorised);
    EXPECT_EQ(infoRows(), (std::vector<std::pair<std::string, std::string>>{{"真实姓名", "王**"},
                                                                            {"身份证号码", "1101****4514"}}));
}

TEST_F(AuthoriseNameTest, ARefusalShowsTheServersTextAndKeepsTheForm) {
    show();
    fill("王小明", kIdNumber);
    ASSERT_TRUE(pressSure());
    respondLast(R"({"error": "-2", "msg": "该身份证已被认证"})");
    EXPECT_EQ(bannerText(), "该身份证已被认证");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(field(0)->text(), "王小明");
    EXPECT_EQ(field(1)->text(), kIdNumber);
    // The constructor's user has no name, so a missing value shows that the refusal stored
    // nothing.
    EXPECT_FALSE(app->userInfo->realName.has_value());
    EXPECT_FALSE(container->isMenuVisible());
}

TEST_F(AuthoriseNameTest, BadRepliesAreRefusalsAndNeverCrash) {
    show();
    // Covers absent, null and wrongly typed fields, then replies that aren't objects at all. "-1x"
    // matters most: a number parser that stops at the first bad character would read -1 and take
    // it for success.
    const char* replies[] = {
        R"({})",   R"({"error": null, "msg": null})", R"({"error": "-1x", "msg": 7})", R"([1, 2])", R"("ok")",
        R"(null)",
    };
    for (const char* reply : replies) {
        advance(10);
        fill("王小明", kIdNumber);
        ASSERT_TRUE(pressSure());
        respondLast(reply);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error) << reply;
        EXPECT_FALSE(app->userInfo->realName.has_value()) << reply;
        EXPECT_FALSE(container->isMenuVisible()) << reply;
    }
}

TEST_F(AuthoriseNameTest, FailuresShowTheirBannersACancellationNothingAndTheFormGoesAgain) {
    show();
    fill("王小明", kIdNumber);
    ASSERT_TRUE(pressSure());
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常");
    EXPECT_FALSE(driver.hud().shown);

    // An authentication sent twice is refused by the server: the form takes
    // the next tap at once.
    advance(10);
    // No fill() is needed: the typed text survived the timeout, so the tap alone sends one more
    // request.
    std::size_t before = transport->count();
    ASSERT_TRUE(pressSure());
    EXPECT_EQ(transport->count(), before + 1);

    show();
    fill("王小明", kIdNumber);
    ASSERT_TRUE(pressSure());
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(driver.hud().shown);

    show();
    fill("王小明", kIdNumber);
    // Switched off only after the form is filled, so the press is what meets the missing network.
    // The count is compared with `before` because earlier parts of this test already sent
    // requests.
    kit::Reachability::setNetworkAvailable(false);
    before = transport->count();
    ASSERT_TRUE(pressSure());
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
}

// ---- Leaving

TEST_F(AuthoriseNameTest, BackShowsTheMenuOverTheTabs) {
    // The screen is the root of its own navigation container, so back can't pop it; it ends where
    // a successful authentication does.
    show();
    auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
}

TEST_F(AuthoriseNameTest, WithoutAUserNothingIsSent) {
    show();
    // Swapped after show(), so the screen opened with a user and finds none at the moment of
    // sending. The one alert is the only outcome expected.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    fill("王小明", kIdNumber);
    ASSERT_TRUE(pressSure());
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.alerts().size(), 1u);
}

}  // namespace
}  // namespace authorise_name_vc_test
}  // namespace mw

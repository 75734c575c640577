/*
 * Follows the registration screen from its state request to the face the reply selects: nothing,
 * the bound account's rows, the form, or the authorisation web page. The fixture nests the screen
 * in a navigation container inside a side-menu container and answers its requests through a
 * scripted transport, with replies taking effect on drain(). Tests of the form start with
 * showForm(), which already uses one request, so their counts begin at one. The application, tab
 * controller, HUD and network flag are shared by the process and are reset around each test.
 */
#include "funds/baofoo_register_vc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "funds/authorise_baofoo_vc.h"
#include "funds/authorise_name_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/add_bank_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/theme.h"
#include "src/common/hostile_addresses.h"
#include "src/common/text_entry.h"

namespace mw {
namespace baofoo_register_vc_test {
namespace {

using Params = std::map<std::string, std::string>;

constexpr const char* kPhone = "13800138000";
// Made of the server address and user id that the fixture sets, so a change to either there must
// be repeated here.
constexpr const char* kAuthorisationPage = "http://server.test/authorization?userId=10086";

// A state reply of a user who passed real-name authentication, with `rest` added.
std::string stateReply(const std::string& rest) {
    // `rest` is pasted unescaped after a trailing comma, so it must hold at least one complete
    // JSON member, such as "bindStatus": 0. An empty `rest` would leave the comma dangling before
    // the brace.
    return R"({"error": "-1", "msg": "", "real_name": "王小明", "id_number": "110101199003074514", )" + rest +
           "}";
}

// The screen as the side menu opens it: in a container of its own as the
// content of the side-menu container, the menu closed.
class BaofooRegisterTest : public kit::testing::TestCase {
  protected:
    // The delegate already exists here, since members are built before the constructor's body
    // runs, but it is installed only after the reset. The user must be set before show(), because
    // opening the screen sends the state request with this id.
    BaofooRegisterTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Mirrors the constructor, so that a test that turned the network off or left the HUD up does
    // not pass that on to the next one.
    ~BaofooRegisterTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
    }

    void show() {
        // Each call builds a new screen, containers and window in place of the old ones, so a test
        // can run many cases in a row. The transport lives on through them, which is why such
        // tests compare its count with one taken before the call.
        screen = kit::make<BaofooRegisterVC>();
        navigation = kit::make<BaseNavigationVC>(screen);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
    }
    // Opens the screen and answers its state request with `reply`.
    void showWithState(const std::string& reply) {
        show();
        respondLast(reply);
    }
    // An empty bindStatus together with a real name is what brings up the form; without the name
    // the screen would only ask for real-name authentication.
    void showForm() { showWithState(stateReply(R"("bindStatus": "", "bindAccountStatus": 0)")); }

    // Answers the newest request, lets the handlers run, then lays out the table so that row()
    // sees the new cells. It uses `screen`, so it cannot be called once a test has let the screen
    // go.
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
        screen->registerTableV->layoutIfNeeded();
    }
    // Returns a copy without "_t" and "_s", so callers can compare the whole map or index it with
    // [] without changing the recorded request.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<kit::TableViewCell> row(int index) {
        return screen->registerTableV->cellForRowAtIndexPath({0, index});
    }
    std::shared_ptr<kit::TextField> phoneField() {
        auto cell = row(0);
        return cell ? std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(100)) : nullptr;
    }
    // Null when the code row is not shown. With the box unchecked, row 1 is the tall last row,
    // which has no field tagged 101, so the lookup fails there instead of returning a wrong field.
    std::shared_ptr<kit::TextField> codeField() {
        auto cell = row(1);
        return cell ? std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(101)) : nullptr;
    }
    std::shared_ptr<kit::Button> codeButton() {
        auto cell = row(1);
        if (!cell) return nullptr;
        // Looks only at direct children of the content view and takes the first ButtonLayer, so a
        // button wrapped in another view would not be found.
        for (const auto& sub : cell->contentView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ButtonLayer>(sub)) return button;
        }
        return nullptr;
    }
    // Reports whether the touch reached the box, and callers must check it. The layout afterwards
    // puts the inserted or removed row in place before the next row() call.
    [[nodiscard]] bool tick() {
        const bool ticked = driver.tick(screen->check);
        screen->registerTableV->layoutIfNeeded();
        return ticked;
    }
    std::vector<std::pair<std::string, std::string>> infoRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int index = 0; index < screen->registerTableV->numberOfRowsInSection(0); ++index) {
            auto cell = std::dynamic_pointer_cast<AuthoriseNameCell>(row(index));
            // One cell of another type empties the whole result, so the comparison with the
            // expected rows fails instead of running on a null cell.
            if (!cell) return {};
            rows.emplace_back(cell->titleL->text(), cell->infoL->text());
        }
        return rows;
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    // Held by the fixture as well as by the application, so that a test can take the user away
    // while the screen is open.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<BaofooRegisterVC> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
};

// ---- The state and the faces

TEST_F(BaofooRegisterTest, OpeningAsksForTheStateUnderTheHudAndShowsNothingYet) {
    show();
    EXPECT_EQ(screen->title(), "宝付注册绑定");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "177"}, {"userId", "10086"}}));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "加载中...");
    EXPECT_TRUE(screen->registerTableV->hidden);
    EXPECT_TRUE(screen->authorWebV->hidden);
    // The bar of its own container: the brand-red title on the default style.
    const auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar->barStyle, kit::BarStyle::Default);
    ASSERT_TRUE(bar->ownTitleTextAttributes.has_value());
    EXPECT_EQ(bar->ownTitleTextAttributes->foregroundColor, kBrandRed);
}

// The real name is looked at first: when it is empty, missing or null, even a bound account shows
// only the prompt. After that, bindStatus 1 with account status 1 gives the account rows, 0 gives
// the web page, and an empty text gives the form. Other combinations leave the screen empty.
TEST_F(BaofooRegisterTest, TheStateReplyChoosesTheFace) {
    enum class Face { Empty, NeedsRealName, Bound, Form, Page };
    struct Case {
        const char* name;
        std::string reply;
        Face face;
    };
    // Numbers and texts count alike, so 1 and "1" both mean bound. An empty bindStatus is not the
    // same as a missing or null one: "" opens the form, the other two show nothing. "1" with
    // account status 0 shows nothing either.
    const std::vector<Case> cases{
        {"no real name, bound", R"({"error": "-1", "real_name": "", "id_number": "110101199003074514",
            "bindStatus": "1", "bindAccountStatus": 1, "baofuAccount": "13800138000"})",
         Face::NeedsRealName},
        {"no real name, waiting", R"({"error": "-1", "real_name": "", "bindStatus": "0"})",
         Face::NeedsRealName},
        {"real name missing", R"({"error": "-1", "bindStatus": ""})", Face::NeedsRealName},
        {"real name null", R"({"error": "-1", "real_name": null, "bindStatus": ""})", Face::NeedsRealName},
        {"bound", stateReply(R"("bindStatus": "1", "bindAccountStatus": 1, "baofuAccount": "13800138000",
            "bindTime": "2024-05-01 10:00:00")"),
         Face::Bound},
        {"bound, numbers as text and number", stateReply(R"("bindStatus": 1, "bindAccountStatus": "1")"),
         Face::Bound},
        {"waiting for authorisation", stateReply(R"("bindStatus": "0", "bindAccountStatus": 0)"), Face::Page},
        {"waiting, as a number", stateReply(R"("bindStatus": 0)"), Face::Page},
        {"not registered", stateReply(R"("bindStatus": "", "bindAccountStatus": 0)"), Face::Form},
        {"1 but the account not bound", stateReply(R"("bindStatus": "1", "bindAccountStatus": 0)"),
         Face::Empty},
        {"1 with the account status missing", stateReply(R"("bindStatus": "1")"), Face::Empty},
        {"state missing", stateReply(R"("bindAccountStatus": 1)"), Face::Empty},
        {"state null", stateReply(R"("bindStatus": null, "bindAccountStatus": 1)"), Face::Empty},
    };
    for (const auto& c : cases) {
        advance(10);  // the last banner goes
        const std::size_t before = transport->count();
        showWithState(c.reply);
        const auto& table = screen->registerTableV;
        const auto& page = screen->authorWebV;
        EXPECT_FALSE(driver.hud().shown) << c.name;
        switch (c.face) {
            case Face::Empty:
            case Face::NeedsRealName:
                EXPECT_TRUE(table->hidden) << c.name;
                EXPECT_TRUE(page->hidden) << c.name;
                // The web view must not have started a load at all; being hidden would not show
                // that.
                EXPECT_EQ(page->loads().size(), 0u) << c.name;
                EXPECT_EQ(screen->title(), "宝付注册绑定") << c.name;
                // Only the missing real name is explained to the user; an unexpected state leaves
                // the screen empty without a word.
                EXPECT_EQ(bannerText(), c.face == Face::NeedsRealName ? "请先实名认证" : "") << c.name;
                break;
            case Face::Bound:
                EXPECT_FALSE(table->hidden) << c.name;
                EXPECT_TRUE(page->hidden) << c.name;
                EXPECT_EQ(screen->title(), "宝付账户信息") << c.name;
                EXPECT_EQ(table->numberOfRowsInSection(0), 4) << c.name;
                // The header belongs to the form, where it carries the check box, so the account
                // rows must come without it.
                EXPECT_EQ(table->headerViewForSection(0), nullptr) << c.name;
                break;
            case Face::Form:
                EXPECT_FALSE(table->hidden) << c.name;
                EXPECT_TRUE(page->hidden) << c.name;
                EXPECT_FALSE(table->scrollEnabled) << c.name;
                EXPECT_EQ(screen->title(), "宝付注册绑定") << c.name;
                EXPECT_EQ(table->numberOfRowsInSection(0), 2) << c.name;
                break;
            case Face::Page:
                EXPECT_TRUE(table->hidden) << c.name;
                EXPECT_FALSE(page->hidden) << c.name;
                EXPECT_EQ(screen->title(), "宝付授权") << c.name;
                EXPECT_EQ(page->request().url, kAuthorisationPage) << c.name;
                break;
        }
        if (c.face != Face::NeedsRealName && c.face != Face::Empty) {
            EXPECT_EQ(bannerText(), "") << c.name;
        }
        EXPECT_EQ(transport->count(), before + 1) << c.name;  // asked once, never again
    }
}

// A name keeps its first character and gets one star for each other, so 欧阳小明 becomes 欧*** and 王
// stays whole. An id keeps four characters at each end around four stars, whatever its length: 18
// digits give 1101****4514. An account of 11 digits keeps three and four, giving 138****8000,
// while one of 10 digits is shown as it is.
TEST_F(BaofooRegisterTest, TheBoundFaceShowsTheAccountMasked) {
    struct Case {
        std::string reply;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    const std::vector<Case> cases{
        {stateReply(R"("bindStatus": "1", "bindAccountStatus": 1, "baofuAccount": "13800138000",
            "bindTime": "2024-05-01 10:00:00")"),
         {{"真实姓名", "王**"},
          {"身份证号码", "1101****4514"},
          {"宝付账号", "138****8000"},
          {"绑定时间", "2024-05-01 10:00:00"}}},
        // A 15-character id is masked too; an account of another length is not.
        {R"({"error": "-1", "real_name": "欧阳小明", "id_number": "110101900307451",
            "bindStatus": "1", "bindAccountStatus": 1, "baofuAccount": "1380013800", "bindTime": "昨天"})",
         {{"真实姓名", "欧***"},
          {"身份证号码", "1101****7451"},
          {"宝付账号", "1380013800"},
          {"绑定时间", "昨天"}}},
        // Missing or null values show empty; an account number sent as a number reads as its text.
        {R"({"error": -1, "real_name": "王", "id_number": null, "bindStatus": "1", "bindAccountStatus": 1,
            "baofuAccount": 13800138000})",
         {{"真实姓名", "王"}, {"身份证号码", ""}, {"宝付账号", "138****8000"}, {"绑定时间", ""}}},
    };
    for (const auto& c : cases) {
        showWithState(c.reply);
        EXPECT_EQ(infoRows(), c.rows) << c.reply;
    }
}

TEST_F(BaofooRegisterTest, ARefusedOrFailedStateLeavesTheScreenEmpty) {
    struct Case {
        const char* name;
        // A function instead of a reply text, so that one table can hold both answered requests
        // and failed transfers.
        std::function<void(kit::testing::ScriptedTransport&)> answer;
        const char* banner;
        kit::BannerKind kind;
    };
    const std::vector<Case> cases{
        {"refused",
         [](auto& t) { t.respondLast(200, "text/plain", R"({"error": "-2", "msg": "用户不存在"})"); },
         "用户不存在", kit::BannerKind::Text},
        // The client takes a reply that is no object for a failed transfer.
        {"not an object", [](auto& t) { t.respondLast(200, "text/plain", R"([{"error": "-1"}])"); },
         "网络异常", kit::BannerKind::Error},
        {"timed out", [](auto& t) { t.failLast(kit::Error::timedOut()); }, "网络异常",
         kit::BannerKind::Error},
        {"cancelled", [](auto& t) { t.failLast(kit::Error::cancelled()); }, "", kit::BannerKind::Text},
    };
    for (const auto& c : cases) {
        advance(10);
        show();
        c.answer(*transport);
        drain();
        EXPECT_FALSE(driver.hud().shown) << c.name;
        EXPECT_TRUE(screen->registerTableV->hidden) << c.name;
        EXPECT_TRUE(screen->authorWebV->hidden) << c.name;
        EXPECT_EQ(bannerText(), c.banner) << c.name;
        // A cancelled request shows no banner, so there is no kind to compare, and the one in its
        // case is never read.
        if (*c.banner) {
            EXPECT_EQ(driver.banner().kind, c.kind) << c.name;
        }
    }

    advance(10);
    // The network goes before the screen opens, so the state request itself is held back. The HUD
    // must not stay up then, since no reply would come to take it down.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    show();
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(driver.hud().shown);
}

// ---- The form

TEST_F(BaofooRegisterTest, TheCheckBoxInsertsAndRemovesTheCodeRow) {
    showForm();
    auto phone = std::dynamic_pointer_cast<AddBankCell>(row(0));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->titleL->text(), "手机号码");
    EXPECT_EQ(phone->writeText->placeholder, "手机号码");
    EXPECT_EQ(phone->writeText->keyboardType, kit::KeyboardType::NumberPad);
    ASSERT_NE(screen->check, nullptr);
    EXPECT_EQ(screen->check->title(), "是否有宝付账号");
    EXPECT_FALSE(screen->check->isChecked());
    EXPECT_EQ(screen->registerTableV->headerViewForSection(0), screen->headerView);
    EXPECT_EQ(screen->sureBtn->currentTitle(), "下一步");
    // With the box unchecked this tall row follows the phone directly. Once the code row is
    // inserted, the same height is expected at index 2, which shows that the new row went in
    // between.
    EXPECT_EQ(screen->registerTableV->rectForRowAtIndexPath({0, 1}).height(), 65);

    ASSERT_TRUE(testing::enterText(driver, phoneField(), kPhone));
    ASSERT_TRUE(tick());
    EXPECT_TRUE(screen->isCheck);
    ASSERT_EQ(screen->registerTableV->numberOfRowsInSection(0), 3);
    ASSERT_NE(codeField(), nullptr);
    EXPECT_EQ(codeField()->placeholder, "请输入验证码");
    EXPECT_EQ(codeField()->keyboardType, kit::KeyboardType::NumberPad);
    EXPECT_EQ(codeButton()->currentTitle(), "获取验证码");
    EXPECT_EQ(screen->registerTableV->rectForRowAtIndexPath({0, 2}).height(), 65);
    EXPECT_EQ(phoneField()->text(), kPhone);  // the phone stays as typed

    // The code row comes back as it was left.
    ASSERT_TRUE(testing::enterText(driver, codeField(), "2468"));
    // Kept to compare pointers later: the very same button has to come back, not a fresh one with
    // the same title. The code request shows its countdown on this button, so a new one would lose
    // it.
    auto button = codeButton();
    ASSERT_TRUE(tick());
    EXPECT_FALSE(screen->isCheck);
    EXPECT_EQ(screen->registerTableV->numberOfRowsInSection(0), 2);
    EXPECT_EQ(codeField(), nullptr);
    ASSERT_TRUE(tick());
    EXPECT_EQ(screen->registerTableV->numberOfRowsInSection(0), 3);
    EXPECT_EQ(codeField()->text(), "2468");
    EXPECT_EQ(codeButton(), button);
}

// The phone is checked before the code: "abc" with a blank code gets the phone's message. A code
// of spaces counts as empty, yet " 2468 " is sent with its spaces. Without the box checked, both
// bindCode and has_bf_account go out as "0", and eleven digits with a leading 0 pass as a phone.
TEST_F(BaofooRegisterTest, NextChecksTheFormInOrderAndSendsTheAccountFlags) {
    struct Case {
        bool checked;
        const char* phone;
        const char* code;
        const char* refusal;  // nullptr: sent
        const char* bindCode;
        const char* hasAccount;
    };
    const std::vector<Case> cases{
        {false, "1380013800", "", "请输入有效的手机号码", nullptr, nullptr},
        {false, "", "", "请输入有效的手机号码", nullptr, nullptr},
        {true, "abc", " ", "请输入有效的手机号码", nullptr, nullptr},
        {true, kPhone, "  ", "请输入验证码", nullptr, nullptr},
        {true, kPhone, "", "请输入验证码", nullptr, nullptr},
        {false, kPhone, "", nullptr, "0", "0"},
        {false, "01012345678", "", nullptr, "0", "0"},
        {true, kPhone, " 2468 ", nullptr, " 2468 ", "1"},
    };
    showForm();
    for (const auto& c : cases) {
        advance(10);
        // All cases run on one screen, so the box keeps its state from the case before and is
        // tapped only when it has to change.
        if (screen->isCheck != c.checked) {
            ASSERT_TRUE(tick());
        }
        ASSERT_TRUE(testing::enterText(driver, phoneField(), c.phone));
        if (c.checked) {
            ASSERT_TRUE(testing::enterText(driver, codeField(), c.code));
        }
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.tap(screen->sureBtn));
        if (c.refusal) {
            EXPECT_EQ(bannerText(), c.refusal) << c.phone << "|" << c.code;
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
            // A refused form must not reach the transport, and the next case goes on from the same
            // screen.
            EXPECT_EQ(transport->count(), before);
            continue;
        }
        ASSERT_EQ(transport->count(), before + 1) << c.phone;
        EXPECT_EQ(lastSent(), (Params{{"OPT", "169"},
                                      {"userId", "10086"},
                                      {"realName", "王小明"},
                                      {"idcard", "110101199003074514"},
                                      {"mobile", c.phone},
                                      {"bindCode", c.bindCode},
                                      {"has_bf_account", c.hasAccount}}));
        EXPECT_TRUE(driver.hud().shown);
        EXPECT_EQ(driver.hud().label, "加载中...");
        // The server refuses every registration here on purpose: a success would push the
        // authorisation page and take the form away from the cases that follow.
        respondLast(R"({"error": "-4", "msg": "手机号已被注册"})");
        EXPECT_FALSE(driver.hud().shown);
        EXPECT_EQ(bannerText(), "手机号已被注册");
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(phoneField()->text(), c.phone);
    }
}

TEST_F(BaofooRegisterTest, ARegistrationOpensTheAuthorisationPageAndBackShowsTheFormAgain) {
    showForm();
    ASSERT_TRUE(testing::enterText(driver, phoneField(), kPhone));
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    // The error code comes as a number here and as text in other replies, and both must count as
    // success. The message that comes with it is not shown, as the empty banner below confirms.
    respondLast(R"({"error": -1, "msg": "注册成功"})");
    advance(kit::ViewController::transitionDuration);
    auto page = std::dynamic_pointer_cast<AuthoriseBaofooVC>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "宝付授权");
    EXPECT_EQ(page->authorWebV->request().url, kAuthorisationPage);
    EXPECT_EQ(bannerText(), "");

    auto back = page->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(screen->registerTableV->hidden);
    EXPECT_EQ(phoneField()->text(), kPhone);
    EXPECT_EQ(transport->count(), 2u);  // the state is not asked again
}

TEST_F(BaofooRegisterTest, FailuresOfTheFormShowTheirBanners) {
    showForm();
    ASSERT_TRUE(testing::enterText(driver, phoneField(), kPhone));
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    // A timeout does not tell whether the server carried out the registration, so it differs from
    // a refusal: the screen sends a state request of its own, without a tap.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常");

    // The registration may have gone through: the state is read back before
    // "下一步" registers again, and the form keeps the phone typed.
    ASSERT_EQ(lastSent()["OPT"], BaofooRegisterVC::kStateOperation);
    // The answer says "not registered", which brings up the form once more. The phone must survive
    // that, so the form may not be built anew with empty fields.
    respondLast(stateReply(R"("bindStatus": "", "bindAccountStatus": 0)"));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(phoneField()->text(), kPhone);

    advance(10);
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(driver.hud().shown);
}

// A touch on the form beside its fields (here the check box's header beside
// the box) puts the phone's keyboard away; the page takes such a touch with
// or without a keyboard up, and the form's controls still take their taps.
TEST_F(BaofooRegisterTest, ATouchBesideTheFieldsPutsTheKeyboardAway) {
    showForm();
    // type() leaves the keyboard up, which the next line makes sure of; without it the touch
    // beside the fields would prove nothing.
    ASSERT_TRUE(driver.type(phoneField(), kPhone));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(driver.tapFreeSpace(screen->headerView)) << driver.lastRefusal();
    EXPECT_FALSE(phoneField()->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(phoneField()->text(), kPhone);
    ASSERT_TRUE(driver.tapFreeSpace(screen->headerView)) << driver.lastRefusal();
    EXPECT_FALSE(kit::Keyboard::isVisible());

    // With the keyboard up, the check box and "下一步" still act.
    ASSERT_TRUE(driver.tap(phoneField()));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(tick());
    EXPECT_TRUE(screen->isCheck);
    ASSERT_TRUE(driver.type(codeField(), "2468"));
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    // One request for the state and one for the registration: neither the touches beside the
    // fields nor the check box may send anything.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(lastSent().at("OPT"), "169");
    EXPECT_EQ(lastSent().at("mobile"), kPhone);
    EXPECT_EQ(lastSent().at("bindCode"), "2468");
}

// ---- The code

TEST_F(BaofooRegisterTest, TheCodeNeedsAValidPhoneThenCountsOnAfterTheScreenIsLeft) {
    showForm();
    ASSERT_TRUE(tick());
    auto button = codeButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(testing::enterText(driver, phoneField(), "1234"));
    ASSERT_TRUE(driver.tap(button));
    EXPECT_EQ(bannerText(), "请输入有效的手机号码");
    // The same words come as an error banner here but as a plain text banner from "下一步", so the
    // two checks cannot share one expectation.
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(button->currentTitle(), "获取验证码");

    advance(10);
    ASSERT_TRUE(testing::enterText(driver, phoneField(), kPhone));
    ASSERT_TRUE(driver.tap(button));
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "170"}, {"userId", "10086"}, {"mobile", kPhone}}));
    EXPECT_EQ(driver.hud().label, "加载中...");
    EXPECT_EQ(screen->verifyBtn, button);
    // The countdown starts with the tap: the button is dimmed and locked at 120 while the reply is
    // still pending.
    EXPECT_EQ(button->currentTitle(), "120秒");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 0.4);

    // A success shows nothing; a refusal stops nothing.
    respondLast(R"({"error": "-1", "msg": "短信已发送"})");
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(driver.hud().shown);
    // Ten seconds after the tap, 120 - 10 leaves 110. The menu animation and 50 seconds more bring
    // the count to 60, as the part of a second the animation takes does not complete another step.
    // A further 60 seconds end it.
    advance(10);
    EXPECT_EQ(button->currentTitle(), "110秒");

    // Back on the root: the menu over the tabs, and the count runs on.
    std::weak_ptr<BaofooRegisterVC> left = screen;
    auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
    // The test lets go of its own references, and the side-menu container now shows the tabs. What
    // still holds the screen is the running count, so `left` stays alive until the count ends and
    // expires a second later. The button can be read throughout, because the test keeps its own
    // pointer to it.
    screen.reset();
    navigation.reset();
    advance(50);
    EXPECT_EQ(button->currentTitle(), "60秒");
    EXPECT_FALSE(left.expired());
    advance(60);
    EXPECT_EQ(button->currentTitle(), "重新获取");
    EXPECT_TRUE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 1.0);
    advance(1);
    EXPECT_TRUE(left.expired());
}

// ---- Without a user

TEST_F(BaofooRegisterTest, WithoutAUserNothingIsAsked) {
    // The user is gone before the screen opens, so even the first state request is held back and
    // the login alert takes its place.
    app->userInfo.reset();
    show();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.alerts().size(), 1u);
    EXPECT_TRUE(screen->registerTableV->hidden);
    // Asked for while the window was still being set up, the prompt keeps
    // itself until it is answered.
    EXPECT_TRUE(driver.tapAlertButton("取消"));
}

TEST_F(BaofooRegisterTest, NextWithoutAUserAnyMoreAsksForALogin) {
    showForm();
    ASSERT_TRUE(testing::enterText(driver, phoneField(), kPhone));
    // Here the user disappears after the form is up. The single request counted below is the
    // earlier state request, so the tap itself sent nothing.
    app->userInfo.reset();
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(driver.alerts().size(), 1u);
}

// ---- The authorisation page

TEST_F(BaofooRegisterTest, TheAuthorisationAddressEscapesTheUserId) {
    // A plain id passes unchanged. In the second one the space becomes %20, & becomes %26, =
    // becomes %3D and # becomes %23; left as it is, the & would start another parameter and the #
    // would cut off the rest as a fragment.
    EXPECT_EQ(AuthoriseBaofooVC::authorisationAddress("10086"), kAuthorisationPage);
    EXPECT_EQ(AuthoriseBaofooVC::authorisationAddress("a b&c=d#"),
              "http://server.test/authorization?userId=a%20b%26c%3Dd%23");
}

TEST_F(BaofooRegisterTest, TheAuthorisationPagesOwnBackReturnsToTheRoot) {
    showForm();
    // No control sends clickRight (a registration's reply does), so directly.
    screen->clickRight();
    advance(kit::ViewController::transitionDuration);
    auto page = std::dynamic_pointer_cast<AuthoriseBaofooVC>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    // Moves the web view on to a second address first, so that the tap on back has to leave the
    // screen and not merely step back through the web pages.
    ASSERT_TRUE(page->authorWebV->navigate(kit::WebRequest("http://server.test/authorization/confirm")));
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), screen);
}

// The escrow's pages come from the network: a link in either face of the
// authorisation page opens only a web address.
TEST_F(BaofooRegisterTest, LinksInTheAuthorisationPagesOpenOnlyWebAddresses) {
    // A waiting state shows the web page within the screen itself, and clickRight then pushes the
    // separate page. Both web views exist at the same time, so one loop can put the same addresses
    // to each.
    showWithState(stateReply(R"("bindStatus": "0", "bindAccountStatus": 0)"));
    ASSERT_FALSE(screen->authorWebV->hidden);
    screen->clickRight();
    advance(kit::ViewController::transitionDuration);
    auto own = std::dynamic_pointer_cast<AuthoriseBaofooVC>(navigation->topViewController());
    ASSERT_NE(own, nullptr);
    for (const auto& page : {screen->authorWebV, own->authorWebV}) {
        ASSERT_EQ(page->request().url, kAuthorisationPage);
        for (const auto& address : testing::hostileAddresses())
            EXPECT_FALSE(page->navigate(kit::WebRequest(address))) << address;
        // A refused link must leave the page where it was, not blank it or replace its address.
        EXPECT_EQ(page->request().url, kAuthorisationPage);
        // An https address on another host is accepted, so the rule is about the kind of address
        // and not the host. It also shows that the refusals above do not come from a view that
        // turns down everything.
        EXPECT_TRUE(page->navigate(kit::WebRequest("https://pay.server.test/confirm")));
    }
}

}  // namespace
}  // namespace baofoo_register_vc_test
}  // namespace mw

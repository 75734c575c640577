/*
 * Drives the account profile screen through its interface and checks what it shows and what it
 * sends. A fixture sets up an app delegate and a logged-in user, and opens the screen either as
 * the side menu's content or presented in a navigation container. The tests then tap, type and
 * turn wheels through a driver, answer or fail the recorded requests by hand, and move time
 * forward with advance() and drain(), so nothing happens until a test asks for it. They go from
 * the load through the picker form and the save to the avatar upload. Application, tab controller,
 * image loader and reachability are shared state, so what a test changes there has to be put back.
 */
#include "account/account_info_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "account/two_code_view_controller.h"
#include "account/user_first_cell.h"
#include "account/user_info_cell.h"
#include "app/app_delegate.h"
#include "app/left_menu_view_controller.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/app_default_util.h"

namespace mw {
namespace account_info_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

// The profile of operation 3 as the server sends it, with the six lists.
kit::Json loadReply() {
    // Ids come both as numbers and as strings, and the tests expect them to match across the two:
    // province 110000 owns city 110105, whose province_id is the text "110000", and maritalStatus
    // "2" finds the entry with the number 2. An "error" of "-1" means success.
    return kit::Json::parse(R"({
        "error": "-1", "msg": "",
        "realName": "王小明", "idNo": "110105199001011234", "cellPhone1": "13800138000",
        "cellPhone2": null, "email": "demo@example.com", "isAddBaseInfo": true,
        "sex": "男", "age": 32, "higtestEdu": 5, "maritalStatus": "2",
        "registedPlacePro": 110000, "registedPlaceCity": "110105",
        "housrseStatus": 1, "CarStatus": 2, "familyAddress": "北京市朝阳区建国路88号",
        "provinceList": [{"id": 110000, "name": "北京市"}, {"id": "310000", "name": "上海市"},
                         {"id": 330000, "name": "浙江省"}, {"id": 820000, "name": "澳门特别行政区"}],
        "cityList": [{"id": 110101, "name": "东城区", "province_id": 110000},
                     {"id": 110105, "name": "朝阳区", "province_id": "110000"},
                     {"id": 310101, "name": "黄浦区", "province_id": 310000},
                     {"id": 330100, "name": "杭州市", "province_id": 330000},
                     {"id": 330200, "name": "宁波市", "province_id": 330000}],
        "housesList": [{"id": 1, "name": "有房"}, {"id": 2, "name": "无房"}],
        "carList": [{"id": 1, "name": "有车"}, {"id": 2, "name": "无车"}],
        "maritalsList": [{"id": 1, "name": "未婚"}, {"id": 2, "name": "已婚"},
                         {"id": 3, "name": "离异"}, {"id": 4, "name": "丧偶"}],
        "educationsList": [{"id": 1, "name": "小学"}, {"id": 2, "name": "初中"}, {"id": 3, "name": "高中"},
                           {"id": 4, "name": "大专"}, {"id": 5, "name": "本科"}, {"id": 6, "name": "硕士"},
                           {"id": 7, "name": "博士"}]
    })");
}

// Keeps the screen under test in `profile` and the number of requests sent before it in `base`. A
// test calls showAsContent, showPresented or showLoaded first, because the other helpers work on
// `profile`. Calling one of them again builds a new screen and takes a new `base`, which is how
// the table-driven tests start afresh for each case.
class AccountInfoTest : public testing::NetTestCase {
  protected:
    static constexpr const char* kUploadAddress = "http://server.test/app/uploadUserPhoto";

    // The shared objects are reset first, so a test doesn't depend on what ran before it. The
    // delegate is set after the reset and is therefore the one in place when the screen asks for
    // the user.
    AccountInfoTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        kit::ImageLoader::reset();
        kit::Application::shared().setDelegate(app);
        user = kit::make<UserInfo>();
        user->userId = "10086";
        user->userName = "demo";
        user->userImg = "http://server.test/images/avatar.png";
        user->isLogin = "1";
        app->userInfo = user;
    }
    ~AccountInfoTest() override {
        // Requests a test left unanswered are dropped before the shared objects they might still
        // reach are reset. The camera flag is shared as well, so it goes back to unavailable for
        // the next test.
        transport->abandonPending();
        kit::ImagePickerController::setCameraAvailable(false);
        kit::Application::shared().reset();
        TabViewController::resetShared();
        kit::ImageLoader::reset();
    }

    // As the side menu's header opens it: the container's content.
    void showAsContent() {
        tabs = TabViewController::shareTableView();
        container = kit::make<kit::SideMenuController>(tabs, kit::make<LeftMenuViewController>());
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        // Gives the tabs time to send their own requests, so that they fall before `base` and
        // aren't counted as the profile's.
        advance(1);
        // Must be taken before the profile is created, since opening the profile sends its load.
        base = transport->count();
        profile = kit::make<AccountInfoViewController>();
        container->setContentViewController(kit::make<BaseNavigationVC>(profile));
        advance(1);
        // Lays the table out at once so that its cells are there for rowText to read.
        profile->accountTableView->layoutIfNeeded();
    }

    // As the loan pages and the shortcuts open it: presented in a container of its own.
    // `containerTitle`: the title look the container's bar starts with.
    void showPresented(const std::optional<kit::TextAttributes>& containerTitle = std::nullopt) {
        opener = kit::make<kit::ViewController>();
        window = kit::make<kit::Window>();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        // There are no tabs here to send anything. `tabs` and `container` are left alone and stay
        // null in a test that opens the screen only this way.
        base = transport->count();
        profile = kit::make<AccountInfoViewController>();
        auto navigation = kit::make<kit::NavigationController>(profile);
        // Set before the profile is presented, so the screen meets a bar that already has a look
        // of its own.
        if (containerTitle) navigation->navigationBar()->setTitleTextAttributes(*containerTitle);
        opener->presentViewController(navigation, false);
        advance(1);
    }

    void respondLast(const kit::Json& reply) {
        // Answers the newest request with status 200 and the type text/plain, then lets the main
        // loop handle the reply. The upload tests answer through the transport instead, because an
        // upload reply is accepted as text/html and not as text/plain.
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    void showLoaded(const kit::Json& reply = loadReply()) {
        // Opens the screen, answers its load and lays the table out again, so the rows already
        // show the reply when this returns.
        showAsContent();
        respondLast(reply);
        profile->accountTableView->layoutIfNeeded();
    }

    Params sent(std::size_t index) const {
        Params params;
        // Copies the query without the keys _t and _s, so the remaining parameters can be compared
        // with an exact map.
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Needs at least one request on the transport; with none, count() - 1 is no valid index.
    Params lastSent() const { return sent(transport->count() - 1); }

    // Reads a row of section 1. A missing cell, or one of another type, gives "(no row)", which
    // keeps it apart from a cell whose text is empty.
    std::string rowText(int row) {
        auto cell = std::dynamic_pointer_cast<UserInfoCell>(
            profile->accountTableView->cellForRowAtIndexPath({1, row}));
        return cell ? cell->infoL->text() : "(no row)";
    }
    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        // Covers rows 0 to 4 in order: sex, age, education, marriage and residence. The sixth row
        // of the section has no picked value and is left out.
        for (int row = 0; row < 5; ++row) texts.push_back(rowText(row));
        return texts;
    }
    // Taps a form row and waits until the picker panel has slid in. The time passes even if the
    // tap was refused, and the result must be checked by the caller.
    [[nodiscard]] bool tapFormRow(int row) {
        const bool tapped = driver.tapRow(profile->accountTableView, row, 1);
        advance(AccountInfoViewController::kPanelShowDuration);
        return tapped;
    }
    // Turns one wheel to a row. This changes the pending value; the form takes it over with
    // confirm().
    [[nodiscard]] bool turn(int row, int component = 0) {
        return driver.pickRow(profile->pickerView, row, component);
    }
    // Presses the panel's confirm button and waits until the panel has slid out, so the next row
    // can be tapped.
    [[nodiscard]] bool confirm() {
        const bool tapped = driver.tap(driver.findButton("确定"));
        advance(AccountInfoViewController::kPanelHideDuration);
        return tapped;
    }
    [[nodiscard]] bool cancel() {
        const bool tapped = driver.tap(driver.findButton("取消"));
        advance(AccountInfoViewController::kPanelHideDuration);
        return tapped;
    }
    // "保存", answered with a refusal so that the screen stays; what was sent.
    Params save() {
        const std::size_t before = transport->count();
        // EXPECT is used because the ASSERT macros need a function returning void, and this one
        // returns the parameters.
        EXPECT_TRUE(driver.tapButton("保存"));
        // An empty map tells the caller that the tap sent nothing, as with a blank address.
        if (transport->count() == before) return {};
        Params params = lastSent();
        // The refusal also leaves its text in the banner. A test that looks at the banner
        // afterwards either expects this text or lets time pass first.
        respondLast(kit::Json::parse(R"({"error": "-8", "msg": "保存失败"})"));
        return params;
    }
    // What "保存" sends for the loaded profile with `address` typed.
    static Params loadedProfileSave(const std::string& address) {
        // Values go out as ids, not as the texts shown: 男 becomes "1" and 本科 becomes "5". The
        // residence is sent as the city's id alone, without the province.
        return {{"OPT", "24"},          {"userId", "10086"},       {"age", "32"},
                {"sex", "1"},           {"higtestEdu", "5"},       {"registedPlaceCity", "110105"},
                {"maritalStatus", "2"}, {"familyAddress", address}};
    }
    // The requests the profile sent (the tabs behind it send their own first).
    std::size_t sentByProfile() const { return transport->count() - base; }
    // A hidden banner gives an empty string, so comparing with "" checks that none is shown.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    double panelY() const { return profile->provinceBackView->frame().y(); }

    // Member initializers run before the constructor's body, so the delegate exists when the body
    // hands it to the application.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<UserInfo> user;
    std::shared_ptr<TabViewController> tabs;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<AccountInfoViewController> profile;
    kit::testing::Driver driver;
    // Requests on the transport just before the profile was created; sentByProfile() subtracts it.
    std::size_t base = 0;
};

// ---- The load

TEST_F(AccountInfoTest, OpeningLoadsTheProfileUnderTheHudAndShowsIt) {
    showAsContent();
    EXPECT_EQ(profile->title(), "资料");
    // Stops the test here if nothing was sent, since lastSent() needs a request to read.
    ASSERT_EQ(sentByProfile(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "3"}, {"body", ""}, {"id", "10086"}}));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "加载中...");
    // Before the reply the rows exist but are empty. The text 未设置 appears only once a reply has
    // been taken in.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>(5, "")));

    respondLast(loadReply());
    EXPECT_FALSE(driver.hud().shown);
    // Ids are looked up in the reply's lists: 5 in educationsList gives 本科, "2" in maritalsList
    // gives 已婚, and province 110000 and city "110105" are joined with a comma.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"男", "32", "本科", "已婚", "北京市,朝阳区"}));
    EXPECT_EQ(profile->addressTextF->text(), "北京市朝阳区建国路88号");
    EXPECT_EQ(profile->addressTextF->tag, 105);
    EXPECT_EQ(profile->addressTextF->placeholder, "详细地址");
    // CarStatus 2 and housrseStatus 1 are resolved through carList and housesList in the same way,
    // although no row shows them.
    EXPECT_EQ(profile->carStr, "无车");
    EXPECT_EQ(profile->houseStr, "有房");
    // The second column starts with the cities of 110000.
    EXPECT_EQ(profile->citysArr, (std::vector<std::string>{"东城区", "朝阳区"}));
    EXPECT_EQ(profile->cityIdArr, (std::vector<std::string>{"110101", "110105"}));

    auto& table = *profile->accountTableView;
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.numberOfRowsInSection(1), 6);
    auto header = std::dynamic_pointer_cast<UserFirstCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->accountL->text(), "demo");
    EXPECT_EQ(header->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(header->qrCodeImageV->image, kit::Image::named("twoCode"));
    const auto avatar = kit::ImageLoader::record(*header->headImageV);
    // The loader's record of what was asked for this image view; no picture has to arrive for the
    // check.
    ASSERT_TRUE(avatar.has_value());
    EXPECT_EQ(avatar->url, "http://server.test/images/avatar.png");
    EXPECT_EQ(avatar->placeholder, "default_head");
}

TEST_F(AccountInfoTest, TheLoadedTextsFallBackToNotSet) {
    struct Case {
        const char* name;
        const char* changes;  // laid over the full reply
        std::vector<std::string> rows;
    };
    // An age has to be above zero, and a numeric text such as "41" counts. The residence needs
    // both the province and the city to be found, or the whole row is unset. The city isn't
    // checked against its province, so 330000 with city 110105 shows 浙江省,朝阳区. A list that is null
    // or of the wrong type acts like an empty one.
    const std::vector<Case> cases{
        {"age 0", R"({"age": 0})", {"男", "未设置", "本科", "已婚", "北京市,朝阳区"}},
        {"negative age", R"({"age": -3})", {"男", "未设置", "本科", "已婚", "北京市,朝阳区"}},
        {"age as text", R"({"age": "41"})", {"男", "41", "本科", "已婚", "北京市,朝阳区"}},
        {"sex null", R"({"sex": null})", {"未设置", "32", "本科", "已婚", "北京市,朝阳区"}},
        {"sex 女", R"({"sex": "女"})", {"女", "32", "本科", "已婚", "北京市,朝阳区"}},
        {"unknown education", R"({"higtestEdu": 9})", {"男", "32", "未设置", "已婚", "北京市,朝阳区"}},
        {"marriage null", R"({"maritalStatus": null})", {"男", "32", "本科", "未设置", "北京市,朝阳区"}},
        {"province only", R"({"registedPlaceCity": 999})", {"男", "32", "本科", "已婚", "未设置"}},
        {"city only", R"({"registedPlacePro": 999})", {"男", "32", "本科", "已婚", "未设置"}},
        {"a city of another province",
         R"({"registedPlacePro": 330000})",
         {"男", "32", "本科", "已婚", "浙江省,朝阳区"}},
        {"no lists",
         R"({"provinceList": null, "cityList": "x", "educationsList": 3, "maritalsList": {}})",
         {"男", "32", "未设置", "未设置", "未设置"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Json reply = loadReply();
        const kit::Json changes = kit::Json::parse(c.changes);
        // Replaces whole top-level members of a reply made new for each case, so one case's
        // changes don't reach the next. A null here keeps the key present; a missing key is tested
        // separately.
        for (const auto& [key, value] : changes.items()) reply[key] = value;
        showLoaded(reply);
        EXPECT_EQ(rowTexts(), c.rows);
    }
}

TEST_F(AccountInfoTest, WithoutAUserNothingIsSentAndTheLoginIsOffered) {
    app->userInfo = nullptr;
    showAsContent();
    // The missing user stops the load before any request goes out, and the login alert takes its
    // place.
    EXPECT_EQ(sentByProfile(), 0u);
    ASSERT_NE(kit::AlertView::topAlert(), nullptr);
    EXPECT_EQ(kit::AlertView::topAlert()->message, ReLogin::kExpiredMessage);
    auto header =
        std::dynamic_pointer_cast<UserFirstCell>(profile->accountTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->accountL->text(), "");
    // No image is requested when there is no user to take an address from.
    EXPECT_FALSE(kit::ImageLoader::record(*header->headImageV).has_value());
    EXPECT_EQ(header->qrCodeImageV->image, kit::Image::named("twoCode"));

    // A user without an id is nobody to ask about either.
    kit::AlertView::reset();
    app->userInfo = kit::make<UserInfo>();
    // A blank address is refused on its own account, so one is typed to make sure that the missing
    // id is what stops the save.
    ASSERT_TRUE(driver.type(profile->addressTextF, "北京市朝阳区"));
    ASSERT_TRUE(driver.tapButton("保存"));
    EXPECT_EQ(sentByProfile(), 0u);
    EXPECT_NE(kit::AlertView::topAlert(), nullptr);
    // A 2 × 2 picture at four bytes a pixel, hence 16 bytes.
    profile->saveImage(kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)}));
    // Gives a delayed upload time to go out before the count is checked.
    advance(1);
    EXPECT_EQ(sentByProfile(), 0u);
}

TEST_F(AccountInfoTest, RefusalsFailuresAndLeavingShowWhatTheyShould) {
    showAsContent();
    respondLast(kit::Json::parse(R"({"error": "-3", "msg": "用户不存在"})"));
    EXPECT_EQ(bannerText(), "用户不存在");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>(5, "")));

    // "error" as the number -1 succeeds.
    advance(10);
    kit::Json numeric = loadReply();
    numeric["error"] = -1;
    profile->requestData();
    respondLast(numeric);
    EXPECT_EQ(rowText(0), "男");

    advance(10);
    profile->requestData();
    // Unlike a refusal from the server, an answer that can't be parsed closes the HUD without
    // showing a message.
    transport->failLast(kit::Error::response(kit::Error::CannotParseResponse, "bad"));
    drain();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(bannerText(), "");

    kit::Reachability::setNetworkAvailable(false);
    // Checked right after the call, with no time passing: the missing network is reported at once
    // and no HUD is left behind.
    profile->requestData();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(driver.hud().shown);
    // Reachability is shared, so it's restored before the next load, which has to go out.
    kit::Reachability::setNetworkAvailable(true);

    // Leaving while the load runs cancels it and shows nothing.
    advance(10);
    profile->requestData();
    // The index is kept because wasCancelled() is asked about this request after the screen has
    // gone.
    const std::size_t load = transport->count() - 1;
    ASSERT_TRUE(driver.tapButton("返回"));
    advance(1);
    EXPECT_TRUE(transport->wasCancelled(load));
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(driver.hud().shown);
}

TEST_F(AccountInfoTest, BadMembersOfTheLoadNeverCrash) {
    // The three bodies are a success with no members, a success whose members have wrong types,
    // and an array where an object is expected.
    const std::vector<const char*> replies{
        R"({"error": "-1"})",
        R"({"error": "-1", "age": null, "sex": 5, "higtestEdu": "x", "registedPlacePro": [1],
            "registedPlaceCity": {}, "maritalStatus": true, "familyAddress": 12, "isAddBaseInfo": "1",
            "provinceList": [1, null, {"id": null, "name": null}], "cityList": [{"province_id": []}, "x"],
            "educationsList": [{"name": 3}], "carList": null, "housesList": false})",
        R"([1, 2])",
    };
    for (const char* body : replies) {
        SCOPED_TRACE(body);
        showAsContent();
        // Sends the body text as it stands, without going through a parsed value first.
        transport->respondLast(200, "text/plain", body);
        drain();
        profile->accountTableView->layoutIfNeeded();
        // A number as the sex is a sex all the same.
        if (body == replies[1]) {
            EXPECT_EQ(rowText(0), "5");
        }
        // Runs through all five pickers on what the bad reply left behind. The checks are EXPECT,
        // so a row that fails doesn't keep the later rows from being tried.
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(tapFormRow(row)) << driver.lastRefusal();
            // Each wheel the row shows turns; what the bad members left
            // empty has no row to turn to.
            auto& picker = *profile->pickerView;
            for (int component = 0; component < picker.numberOfComponents(); ++component) {
                if (picker.numberOfRowsInComponent(component) == 0) continue;
                EXPECT_TRUE(turn(0, component)) << driver.lastRefusal();
            }
            EXPECT_TRUE(confirm()) << driver.lastRefusal();
        }
        // What is sent doesn't matter here; the save just has to get through this data without
        // crashing. If something goes out, save() answers it with a refusal.
        save();
    }
}

TEST_F(AccountInfoTest, TheHeaderRowOpensTheReferralPageAndAbsentSexStaysUnset) {
    kit::Json reply = loadReply();
    // Removes the key altogether, where the fallback test sets it to null.
    reply.erase("sex");
    showLoaded(reply);
    EXPECT_EQ(rowText(0), "未设置");
    // An unset sex is sent as "0", not left out. The refusal that save() answers with keeps the
    // screen open for the tap that follows.
    EXPECT_EQ(save().at("sex"), "0");

    ASSERT_TRUE(driver.tapRow(profile->accountTableView, 0, 0));
    advance(1);
    auto referral = std::dynamic_pointer_cast<TwoCodeViewController>(
        profile->navigationController()->topViewController());
    ASSERT_NE(referral, nullptr);
    EXPECT_EQ(referral->backTypeNum, 1);
}

// ---- The form

TEST_F(AccountInfoTest, EachKindChangesTheRowAndTheSaveOnlyWithConfirm) {
    // One turn of a wheel. In the residence picker component 0 is the province and component 1 the
    // city.
    struct Step {
        int row;
        int component;
    };
    // Each case runs twice, once cancelled and once confirmed. The last two fields apply only to
    // the confirmed run; a cancelled one must leave the loaded values.
    struct Case {
        const char* name;
        int formRow;
        std::vector<Step> turns;
        std::string pending;        // the pending text after the turns
        std::string confirmedText;  // the row after 确定
        Params confirmedSent;       // what 保存 then sends differently from the load
    };
    const Params loaded{{"age", "32"},
                        {"sex", "1"},
                        {"higtestEdu", "5"},
                        {"maritalStatus", "2"},
                        {"registedPlaceCity", "110105"}};
    // Opening a picker already makes its current row the pending value, whatever was loaded: age
    // 32 becomes 18 when confirmed without a turn. Ages start at 18, so row 22 is 40. Turning the
    // province goes back to that province's first city, so row 2 gives 杭州市 with 330100, and city
    // row 1 after it gives 宁波市 with 330200. In the last case city row 1 sets 110105, and the
    // province without cities then empties the name but keeps that id.
    const std::vector<Case> cases{
        {"sex preset", 0, {}, "男", "男", {{"sex", "1"}}},
        {"sex turned", 0, {{1, 0}}, "女", "女", {{"sex", "2"}}},
        {"age preset", 1, {}, "18", "18", {{"age", "18"}}},
        {"age turned", 1, {{22, 0}}, "40", "40", {{"age", "40"}}},
        {"education", 2, {{6, 0}}, "博士", "博士", {{"higtestEdu", "7"}}},
        {"marriage", 3, {{0, 0}}, "未婚", "未婚", {{"maritalStatus", "1"}}},
        {"residence preset", 4, {}, "北京市,东城区", "北京市,东城区", {{"registedPlaceCity", "110101"}}},
        {"another province",
         4,
         {{2, 0}},
         "浙江省,杭州市",
         "浙江省,杭州市",
         {{"registedPlaceCity", "330100"}}},
        {"another city",
         4,
         {{2, 0}, {1, 1}},
         "浙江省,宁波市",
         "浙江省,宁波市",
         {{"registedPlaceCity", "330200"}}},
        // A province without cities keeps the city the panel had.
        {"no cities", 4, {{3, 0}}, "澳门特别行政区,", "澳门特别行政区,", {{"registedPlaceCity", "110101"}}},
        {"no cities, then a city",
         4,
         {{1, 1}, {3, 0}},
         "澳门特别行政区,",
         "澳门特别行政区,",
         {{"registedPlaceCity", "110105"}}},
    };
    const std::vector<std::string> loadedRows{"男", "32", "本科", "已婚", "北京市,朝阳区"};
    for (const bool confirmed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (confirmed ? " confirmed" : " cancelled"));
            // A new screen for each case is needed because a picker opens at the row the wheel was
            // last left on. On a reused screen the preset cases wouldn't start at row 0.
            showLoaded();
            // Read before the tap, so that the panel can be checked to return to exactly this
            // place.
            const double hidden = panelY();
            ASSERT_TRUE(tapFormRow(c.formRow));
            // This is 403. The position is relative to the page, whose own top sits at 64 on the
            // screen, hence the last term.
            EXPECT_EQ(panelY(), 667 - 200 - 64);
            for (const Step& step : c.turns) ASSERT_TRUE(turn(step.row, step.component));
            // The order must follow the form rows 0 to 4, because formRow is the index into this
            // array.
            const std::string pending[] = {profile->sexStr, profile->ageStr, profile->educationStr,
                                           profile->marriageStr, profile->cityStr};
            EXPECT_EQ(pending[c.formRow], c.pending);
            // Nothing reaches the rows or the record before 确定.
            EXPECT_EQ(rowTexts(), loadedRows);

            ASSERT_TRUE(confirmed ? confirm() : cancel());
            EXPECT_EQ(panelY(), hidden);
            std::vector<std::string> rows = loadedRows;
            // Starts from the loaded values and lays the case's changes over them, so an unwanted
            // change to another field fails the comparison too.
            Params expected = loaded;
            if (confirmed) {
                rows[static_cast<std::size_t>(c.formRow)] = c.confirmedText;
                for (const auto& [key, value] : c.confirmedSent) expected[key] = value;
            }
            EXPECT_EQ(rowTexts(), rows);
            Params sentNow = save();
            // These three are the same in every case here and are checked by the address test, so
            // only the picked values remain.
            for (const char* key : {"OPT", "userId", "familyAddress"}) sentNow.erase(key);
            EXPECT_EQ(sentNow, expected);
        }
    }
}

TEST_F(AccountInfoTest, ThePickerShowsTheKindOfTheRowTapped) {
    showLoaded();
    struct Case {
        int row;
        int components;
        std::vector<int> rows;
        std::string first;
    };
    // The row counts follow the reply's lists: seven educations, four marital states, and four
    // provinces beside the two cities of the first one. The age wheel has 83 rows from 18, which
    // at one year a row ends at 100.
    const std::vector<Case> cases{{0, 1, {2}, "男"},
                                  {1, 1, {83}, "18"},
                                  {2, 1, {7}, "小学"},
                                  {3, 1, {4}, "未婚"},
                                  {4, 2, {4, 2}, "北京市"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(tapFormRow(c.row)) << driver.lastRefusal();
        auto& picker = *profile->pickerView;
        ASSERT_EQ(picker.numberOfComponents(), c.components);
        for (int component = 0; component < c.components; ++component) {
            EXPECT_EQ(picker.numberOfRowsInComponent(component), c.rows[static_cast<std::size_t>(component)]);
        }
        EXPECT_EQ(picker.visibleTitles(0).front(), c.first);
        // Closes the panel without taking anything over, so the next row can be tapped.
        ASSERT_TRUE(cancel()) << driver.lastRefusal();
    }
}

TEST_F(AccountInfoTest, ATapPresetsFromTheRowThePreviousKindLeft) {
    showLoaded();
    ASSERT_TRUE(tapFormRow(1)) << driver.lastRefusal();
    ASSERT_TRUE(turn(22)) << driver.lastRefusal();  // 40
    ASSERT_TRUE(confirm()) << driver.lastRefusal();
    EXPECT_EQ(rowText(1), "40");
    // Marriage has four entries: row 22 gives the last.
    ASSERT_TRUE(tapFormRow(3)) << driver.lastRefusal();
    // The wheel isn't turned for this kind. The carried-over row 22 is limited to the last index,
    // 3, and the tap alone makes that entry pending; once confirmed it's saved as id 4.
    EXPECT_EQ(profile->marriageStr, "丧偶");
    ASSERT_TRUE(confirm()) << driver.lastRefusal();
    EXPECT_EQ(rowText(3), "丧偶");
    EXPECT_EQ(save().at("maritalStatus"), "4");
}

TEST_F(AccountInfoTest, TheAddressIsRequiredAndSentAsTyped) {
    showLoaded();
    // An address of nothing but white space counts as missing, whether it holds spaces, tabs or
    // line breaks.
    const std::vector<std::string> refused{"", " ", "  \t\n"};
    for (const auto& address : refused) {
        // Lets the banner of the round before go, so that each round has to show its own.
        advance(10);
        // The loaded profile has filled the field, so it's emptied before each attempt.
        ASSERT_TRUE(testing::clearText(driver, profile->addressTextF));
        // Tabs and line breaks come only by pasting.
        if (!address.empty()) {
            ASSERT_TRUE(driver.paste(profile->addressTextF, address));
        }
        // The empty map means that no request was sent: the form refuses the address by itself.
        // Its message is a plain text banner, where a refusal by the server is an error banner.
        EXPECT_EQ(save(), Params{}) << "[" << address << "]";
        EXPECT_EQ(bannerText(), "请填写详细地址");
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    }
    ASSERT_TRUE(testing::clearText(driver, profile->addressTextF));
    // The spaces at both ends matter: blank input is refused, but accepted input is sent
    // untrimmed.
    ASSERT_TRUE(driver.type(profile->addressTextF, " 建国路 1 号 "));
    // What was typed survives the table's reloads.
    ASSERT_TRUE(tapFormRow(0)) << driver.lastRefusal();
    ASSERT_TRUE(confirm()) << driver.lastRefusal();
    EXPECT_EQ(profile->addressTextF->text(), " 建国路 1 号 ");
    EXPECT_EQ(save(), loadedProfileSave(" 建国路 1 号 "));
    // The refusal keeps the form and shows the server's text.
    EXPECT_EQ(bannerText(), "保存失败");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(rowText(0), "男");
}

TEST_F(AccountInfoTest, ASuccessfulSaveShowsTheMenuOverTheTabs) {
    showLoaded();
    // Tapped directly, because the helper save() would answer with a refusal and this test needs a
    // success.
    ASSERT_TRUE(driver.tapButton("保存"));
    EXPECT_TRUE(driver.hud().shown);
    respondLast(kit::Json::parse(R"({"error": "-1", "msg": "保存成功"})"));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_EQ(bannerText(), "保存成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    // After the success the tabs are the container's content again, in place of the profile, with
    // the menu open over them.
    EXPECT_EQ(container->contentViewController(), tabs);
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(AccountInfoTest, APresentedProfileClosesOnBackAndOnASuccessfulSave) {
    showPresented();
    respondLast(loadReply());
    // Makes sure that the screen is really presented, so the null check further down shows that it
    // was closed.
    ASSERT_NE(opener->presentedViewController(), nullptr);
    ASSERT_TRUE(driver.tapButton("保存"));
    respondLast(kit::Json::parse(R"({"error": "-1", "msg": "保存成功"})"));
    advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);

    // The save closed the first screen, so the back button is tried on a second one.
    showPresented();
    respondLast(loadReply());
    // The back button is the custom view of the left bar item, so it's reached through the
    // navigation item.
    auto back =
        std::dynamic_pointer_cast<kit::Button>(profile->navigationItem()->leftBarButtonItem()->customView);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), "返回");
    ASSERT_TRUE(driver.tap(back));
    advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

// A load that never arrived leaves an empty form: "保存" asks for the profile
// again instead of overwriting the stored one with zeros, does nothing while
// that load is out, and saves what it brought once it has come.
TEST_F(AccountInfoTest, ASaveBeforeTheProfileHasLoadedLoadsItAgain) {
    // With a null reply `offline` decides what happened: either the request timed out or none was
    // ever sent.
    struct Case {
        const char* name;
        bool offline;       // the first load could not go
        const char* reply;  // its answer; nullptr: it timed out
    };
    const Case cases[] = {
        {"timed out", false, nullptr},
        {"refused", false, R"({"error": "-3", "msg": "用户不存在"})"},
        {"no network", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Reachability::setNetworkAvailable(!c.offline);
        showAsContent();
        // Only the first load is to fail for lack of a network; the one that the save button
        // starts must be able to go.
        kit::Reachability::setNetworkAvailable(true);
        if (c.reply) {
            respondLast(kit::Json::parse(c.reply));
        } else if (!c.offline) {
            transport->failLast(kit::Error::timedOut());
            drain();
        }
        advance(10);
        // Typed so that the check for a blank address can't be what stops the save.
        ASSERT_TRUE(driver.type(profile->addressTextF, "北京市朝阳区"));
        // Compared with a count taken here, since the offline case has sent no load and the other
        // two have sent one.
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.tapButton("保存"));
        ASSERT_EQ(transport->count(), before + 1);
        // The tap sends operation 3, the load, and not operation 24, the save.
        EXPECT_EQ(lastSent(), (Params{{"OPT", "3"}, {"body", ""}, {"id", "10086"}}));
        EXPECT_TRUE(driver.hud().shown);
        // A second tap while that load is out sends nothing.
        ASSERT_TRUE(driver.tapButton("保存"));
        EXPECT_EQ(transport->count(), before + 1);

        respondLast(loadReply());
        EXPECT_EQ(rowTexts(), (std::vector<std::string>{"男", "32", "本科", "已婚", "北京市,朝阳区"}));
        // The loaded address has replaced the shorter one typed before, and the next tap on the
        // button sends a real save.
        EXPECT_EQ(save(), loadedProfileSave("北京市朝阳区建国路88号"));
    }
}

// The title wears the brand red at 20 points whatever look the container's
// bar had before.
TEST_F(AccountInfoTest, TheTitleIsBrandRedAtTwentyPointsInAnyContainer) {
    // White Arial at 18 points differs from the expected title in both colour and font, so neither
    // check can pass by chance.
    kit::TextAttributes blue;
    blue.foregroundColor = kit::Color::whiteColor();
    blue.font = kit::Font::named("Arial-BoldMT", 18);
    showPresented(blue);
    // No reply has been given at this point: the look doesn't depend on the load.
    const auto title = profile->navigationController()->navigationBar()->titleTextAttributes();
    EXPECT_EQ(title.foregroundColor, kit::Color::rgb(215, 0, 41));
    EXPECT_EQ(title.font, kit::Font::systemFont(20));
}

TEST_F(AccountInfoTest, TheAddressFieldLiftsThePageOnSmallScreens) {
    struct Case {
        double height;
        double lifted;
    };
    // The two small screens differ by 88 points in height and by 88 in the lifted position, so
    // each point of height missing moves the page up by one more. At 667 points the page stays at
    // 64.
    const Case cases[] = {{480, -168}, {568, -80}, {667, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Set before the screen is built, so that the page is laid out for this height.
        kit::Application::shared().setMainScreenSize({320, c.height});
        showLoaded();
        const kit::Rect before = profile->view()->frame();
        ASSERT_TRUE(profile->addressTextF->becomeFirstResponder());
        advance(AccountInfoViewController::kKeyboardDuration);
        EXPECT_EQ(profile->view()->frame().y(), c.height == 667 ? before.y() : c.lifted);
        // The page is moved, not resized, while the field is being edited.
        EXPECT_EQ(profile->view()->frame().size, before.size);
        // Giving up the focus must bring the page back to 64, whether it was lifted or not.
        profile->addressTextF->resignFirstResponder();
        advance(AccountInfoViewController::kKeyboardDuration);
        EXPECT_EQ(profile->view()->frame().y(), 64);
    }
}

// ---- The avatar

TEST_F(AccountInfoTest, TheAvatarSheetOffersTheCameraAndTheAlbum) {
    showLoaded();
    auto header =
        std::dynamic_pointer_cast<UserFirstCell>(profile->accountTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(driver.tap(header->headImageV));
    auto sheet = kit::ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title, "设置头像");
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "我的相册");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");

    // No camera: a plain banner and no picker.
    ASSERT_TRUE(driver.tapActionSheetButton(0));
    EXPECT_EQ(bannerText(), "该设备没有摄像头");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);

    // Opens the same sheet directly, without a tap on the picture.
    profile->changeIcon();
    ASSERT_TRUE(driver.tapActionSheetButton(2));
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);

    struct Case {
        int index;
        kit::ImagePickerSourceType source;
    };
    kit::ImagePickerController::setCameraAvailable(true);
    for (const Case c :
         {Case{0, kit::ImagePickerSourceType::Camera}, Case{1, kit::ImagePickerSourceType::PhotoLibrary}}) {
        profile->changeIcon();
        ASSERT_TRUE(driver.tapActionSheetButton(c.index));
        advance(1);
        auto picker = kit::testing::ImagePickerTester::shown();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->sourceType, c.source);
        EXPECT_TRUE(picker->allowsEditing);
        // Cancelling must close the picker and start no upload; the count after the loop checks
        // the latter for both sources.
        ASSERT_TRUE(kit::testing::ImagePickerTester::cancel());
        advance(1);
        EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);
    }
    // Longer than the half second an upload waits after a pick, so a wrongly started one would
    // show up in the count.
    advance(1);
    EXPECT_EQ(sentByProfile(), 1u);  // the load only
}

TEST_F(AccountInfoTest, ThePickedCropIsUploadedHalfASecondLater) {
    showLoaded();
    // Fixes the device's zone to the one the expected file name is formatted in.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    profile->changeIcon();
    ASSERT_TRUE(driver.tapActionSheetButton(1)) << driver.lastRefusal();
    advance(1);
    // A 40 × 30 picture; the crop keeps its right 20 × 10 (red there, blue elsewhere).
    kit::Bitmap bitmap{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 0)};
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Four bytes a pixel in red, green, blue, alpha order, row by row. The crop's first
            // pixel (20, 10) starts at (10 × 40 + 20) × 4 = 1680.
            auto* pixel = &bitmap.rgba[static_cast<std::size_t>((y * 40 + x) * 4)];
            const bool inCrop = x >= 20 && y >= 10 && y < 20;
            pixel[0] = inCrop ? 255 : 0;
            pixel[2] = inCrop ? 0 : 255;
            pixel[3] = 255;
        }
    }
    const auto picture = kit::Image::withBitmap(bitmap);
    ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture, kit::Rect(20, 10, 20, 10)));
    // At 0.4 seconds the picker has gone but nothing is sent yet; the 0.1 added below reaches the
    // half second.
    advance(0.4);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);
    EXPECT_EQ(sentByProfile(), 1u);
    // Read 0.1 seconds before the request goes out. The name has whole seconds only, so it matches
    // as long as the upload's name is formed within the same second.
    const std::string expectedName =
        kit::formatDate(kit::Clock::current().now(), "yyyyMMddHHmmss", kit::TimeZone::gmt8()) + ".jpg";
    advance(0.1);
    ASSERT_EQ(sentByProfile(), 2u);

    const auto& upload = transport->last();
    EXPECT_EQ(upload.request.method, "POST");
    EXPECT_EQ(upload.request.url, kUploadAddress);
    EXPECT_TRUE(upload.query.empty());  // not signed
    // It changes the profile: it goes out on a connection of its own, never twice.
    EXPECT_TRUE(upload.request.ownConnection);
    const auto parts = upload.formParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[0].bytes, "1");
    EXPECT_EQ(parts[1].name, "userId");
    EXPECT_EQ(parts[1].bytes, "10086");
    EXPECT_EQ(parts[2].name, "imgFile");
    EXPECT_EQ(parts[2].contentType, "image/jpeg");
    ASSERT_TRUE(parts[2].fileName.has_value());
    EXPECT_TRUE(std::regex_match(*parts[2].fileName, std::regex(R"(\d{14}\.jpg)"))) << *parts[2].fileName;
    EXPECT_EQ(*parts[2].fileName, expectedName);
    const auto sentPicture = kit::Image::withData(parts[2].bytes);
    ASSERT_NE(sentPicture, nullptr);
    // The size of the crop and not of the 40 × 30 picture shows that the edited image was sent.
    EXPECT_EQ(sentPicture->pixelWidth(), 20);
    EXPECT_EQ(sentPicture->pixelHeight(), 10);
    // The middle of the crop, which was pure red. JPEG is lossy, so the colour is checked within
    // bounds and not for exactly 255 and 0.
    const auto middle = sentPicture->pixelAt(10, 5);
    EXPECT_GT(middle.red, 200);
    EXPECT_LT(middle.blue, 60);
    // The upload runs without the HUD, unlike the load and the save.
    EXPECT_FALSE(driver.hud().shown);
}

TEST_F(AccountInfoTest, TheUploadReplySetsTheAvatarOrSaysWhatBecameOfIt) {
    struct Case {
        const char* name;
        const char* contentType;
        const char* body;
        std::optional<std::string> avatar;  // nothing: unchanged
        // Whether the "update" notification is posted, which happens after every readable reply in
        // the table, refusals included.
        bool update;
        const char* banner;
    };
    // A relative file name is put behind the server's address, with a slash added where it lacks
    // one, and a full address is kept as it is. The error may be -1 or "-1". A readable refusal
    // leaves the avatar alone and shows no banner. A reply typed text/plain counts as unreadable
    // even if its JSON would be a success.
    const std::vector<Case> cases{
        {"relative", "text/html", R"({"error": -1, "msg": "上传成功", "filename": "/uploads/a.jpg"})",
         "http://server.test/uploads/a.jpg", true, "上传成功"},
        {"no slash", "text/html", R"({"error": "-1", "msg": "ok", "filename": "photo/a.jpg"})",
         "http://server.test/photo/a.jpg", true, "ok"},
        {"full address", "text/html", R"({"error": -1, "msg": "ok", "filename": "https://cdn.test/b.jpg"})",
         "https://cdn.test/b.jpg", true, "ok"},
        {"refused", "text/html", R"({"error": -8, "msg": "只支持JPEG图片"})", std::nullopt, true, ""},
        {"no error", "text/html", R"({"msg": "x", "filename": "/c.jpg"})", std::nullopt, true, ""},
        {"null error", "text/html", R"({"error": null})", std::nullopt, true, ""},
        {"no file name", "text/html", R"({"error": -1, "msg": "ok", "filename": null})", std::nullopt, true,
         "ok"},
        {"file name a number", "text/html", R"({"error": -1, "filename": [1]})", std::nullopt, true, ""},
        {"an array", "text/html", R"([1])", std::nullopt, true, ""},
        // No answer that can be read: the upload may be tried again, and the person is told.
        {"wrong type", "text/plain", R"({"error": -1, "filename": "/d.jpg"})", std::nullopt, false,
         "网络异常，上传头像未完成，请重试"},
        {"not JSON", "text/html", "<html></html>", std::nullopt, false, "网络异常，上传头像未完成，请重试"},
    };
    const std::string original = "http://server.test/images/avatar.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have changed the avatar, so both places that keep its address are
        // put back before the screen is built.
        user->userImg = original;
        AppDefaultUtil::sharedInstance()->setDefaultHeaderImageUrl(original);
        showLoaded();
        advance(10);
        // Cleared after the load, so the log holds just what the upload posts.
        kit::NotificationCenter::defaultCenter().clearLog();
        profile->saveImage(kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)}));
        ASSERT_EQ(transport->last().request.url, kUploadAddress);
        // Answered without the helper: each case has its own content type, and the check that
        // follows must come before the main loop runs.
        transport->respondLast(200, c.contentType, c.body);
        EXPECT_TRUE(transport->wasRead(transport->count() - 1))
            << "the reply was not parsed off the main loop";
        drain();
        const std::string expected = c.avatar.value_or(original);
        // The user record, the stored default and the header's picture must agree on the address,
        // whether it changed or not.
        EXPECT_EQ(user->userImg, expected);
        EXPECT_EQ(AppDefaultUtil::sharedInstance()->getDefaultHeaderImageUrl(), expected);
        const auto posted = kit::NotificationCenter::defaultCenter().postedNames();
        EXPECT_EQ(std::count(posted.begin(), posted.end(), "update"), c.update ? 1 : 0);
        EXPECT_EQ(bannerText(), c.banner);
        auto header = std::dynamic_pointer_cast<UserFirstCell>(
            profile->accountTableView->cellForRowAtIndexPath({0, 0}));
        EXPECT_EQ(kit::ImageLoader::record(*header->headImageV)->url, expected);
        // As the menu's content the profile stays.
        advance(1);
        EXPECT_EQ(profile->navigationController()->viewControllers().front(), profile);
        // A successful upload doesn't bring the tabs back, as a successful save does.
        EXPECT_NE(container->contentViewController(), tabs);
    }
    // A transport failure changes nothing either, and is told.
    showLoaded();
    kit::NotificationCenter::defaultCenter().clearLog();
    profile->saveImage(kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)}));
    transport->failLast(kit::Error::response(kit::Error::CannotParseResponse, "gone"));
    drain();
    // Still the original address, because the last case of the loop put it back and its unreadable
    // reply didn't change it.
    EXPECT_EQ(user->userImg, original);
    EXPECT_TRUE(kit::NotificationCenter::defaultCenter().postedNames().empty());
    EXPECT_EQ(bannerText(), "网络异常，上传头像未完成，请重试");
}

TEST_F(AccountInfoTest, APresentedProfileClosesAfterASuccessfulUpload) {
    showPresented();
    respondLast(loadReply());
    profile->saveImage(kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)}));
    transport->respondLast(200, "text/html", R"({"error": -1, "msg": "ok", "filename": "/uploads/a.jpg"})");
    drain();
    advance(0.5);
    // The closing is delayed: at 0.5 seconds after the reply the screen still stands, and by 0.6
    // it's being dismissed.
    EXPECT_FALSE(profile->isBeingDismissed());
    advance(0.1);
    EXPECT_TRUE(profile->isBeingDismissed());
    // Lets the dismissal finish, since the opener's presented controller is checked to be gone.
    advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);

    // After a refusal it stays.
    showPresented();
    respondLast(loadReply());
    profile->saveImage(kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)}));
    transport->respondLast(200, "text/html", R"({"error": 3, "msg": "no"})");
    drain();
    // Well past the delay after which a success closes the screen, so staying open here isn't a
    // matter of timing.
    advance(1);
    EXPECT_NE(opener->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace account_info_view_controller_test
}  // namespace mw

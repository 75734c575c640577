/*
 * Checks the list of referred members and the record behind it. The MemberTest cases read single
 * rows without a screen; the fixture's tests push the screen, answer its request and look at rows,
 * fold panel and banner. The screen asks for its list at every appearance, so tests trigger a
 * reload by pushing an empty screen over it and popping that again. A good reply replaces the
 * list, while a refusal, a transport failure or a missing network keeps it.
 */
#include "account/extension_member_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/extension_detail_view_controller.h"
#include "account/member.h"
#include "account/member_table_view_cell.h"
#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace extension_member_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Texts = std::vector<std::string>;

// The first millisecond of 15 July 2015 at GMT+0800.
constexpr long long kJul15At0000Gmt8 = 1436889600000;
// 4 August 2015 00:00 at GMT+0800.
constexpr long long kAug04At0000Gmt8 = 1438617600000;

// A null time becomes "time": null instead of an object holding null, which gives a member with no
// registration day. Any other value is wrapped in an object, as the record expects it.
Json member(const std::string& name, const Json& time, bool active = true) {
    return {{"name", name},
            {"time", time.is_null() ? Json(nullptr) : Json{{"time", time}}},
            {"bid_amount", "50000.00"},
            {"invest_amount", 12000.5},
            {"cps_award", "60.00"},
            {"is_active", active}};
}

// The list sits two levels down, under "page" inside "page". The error code "-1" marks a reply the
// screen accepts.
Json reply(const Json& members) {
    return {{"error", "-1"}, {"msg", ""}, {"page", {{"page", members}, {"totalCount", members.size()}}}};
}

// One ordinary member, one that is not active and one without a time, so a single reply covers all
// three.
Json threeMembers() {
    return reply({member("li_na88", kJul15At0000Gmt8), member("zhao_lei", kAug04At0000Gmt8, false),
                  member("wu_qi", nullptr)});
}

// The constructor shows a plain root screen and leaves the list closed, so a test can still change
// the user or the time zone before open() sends the request.
class ExtensionMemberTest : public testing::NetTestCase {
  protected:
    ExtensionMemberTest() {
        kit::Application::shared().reset();
        // Fixes the width at 375, which the arrow's expected position is computed from.
        kit::Application::shared().setMainScreenSize({375, 667});
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Finishes showing the root, so that what open() drains belongs to the member list alone.
        drain();
    }
    ~ExtensionMemberTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As the referral income screen opens it: pushed with nothing set.
    void open() {
        screen = kit::make<ExtensionMemberViewController>();
        navigation->pushViewController(screen, false);
        drain();
    }
    void openWith(const Json& body) {
        open();
        answer(body);
    }
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    std::shared_ptr<MemberTableViewCell> cell(int section) {
        screen->listView->layoutIfNeeded();
        return std::dynamic_pointer_cast<MemberTableViewCell>(
            screen->listView->cellForRowAtIndexPath({section, 0}));
    }
    // The arrow is found by its tag, the section plus the controller's tag base. It gives null
    // when the row has no cell.
    std::shared_ptr<kit::Button> arrow(int section) {
        auto row = cell(section);
        if (!row) return nullptr;
        return std::dynamic_pointer_cast<kit::Button>(
            row->viewWithTag(section + ExtensionMemberViewController::kExpandTagBase));
    }
    // One text per section, name and day with a space between. A member without a day therefore
    // ends in the space, as in "wu_qi ", and a section without a cell reads "(none)" so that it is
    // not skipped unseen.
    Texts names() {
        Texts out;
        for (int section = 0; section < screen->listView->numberOfSections(); ++section) {
            auto row = cell(section);
            out.push_back(row ? row->name->text() + " " + row->dateTime->text() : "(none)");
        }
        return out;
    }
    Texts foldTexts() const {
        Texts out;
        auto content = screen->listView->foldContentView();
        if (!content) return out;
        for (const auto& view : content->subviews()) {
            if (auto label = std::dynamic_pointer_cast<kit::Label>(view)) out.push_back(label->text());
        }
        return out;
    }
    // A banner that is no longer visible counts as empty, so an old message is not mistaken for a
    // new one.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // Row and panel show days in the device's zone, so it is fixed for the expected dates. The GMT
    // test lays another zone over it.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation =
        kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
    std::shared_ptr<ExtensionMemberViewController> screen;
    kit::testing::Driver driver;
};

// ---- The record

// The same instant is another day in another zone; without a time no day.
TEST(MemberTest, DaysAreTheDevicesAndANullTimeLeavesThemEmpty) {
    struct Case {
        kit::TimeZone zone;
        Json time;
        const char* day;
        const char* date;
    };
    // The instant is 2015-07-14 16:00 in GMT, so a GMT device gives the 14th and a GMT+8 device
    // the 15th. Milliseconds sent as text count as well. A bare date text or an object without a
    // time gives two empty strings.
    const Case cases[] = {
        {kit::TimeZone::gmt8(), {{"time", kJul15At0000Gmt8}}, "07-15", "2015-07-15"},
        {kit::TimeZone::fixed(0), {{"time", kJul15At0000Gmt8}}, "07-14", "2015-07-14"},
        {kit::TimeZone::gmt8(), {{"time", std::to_string(kJul15At0000Gmt8)}}, "07-15", "2015-07-15"},
        {kit::TimeZone::gmt8(), nullptr, "", ""},
        {kit::TimeZone::gmt8(), {{"time", nullptr}}, "", ""},
        {kit::TimeZone::gmt8(), "2015-07-15", "", ""},
        {kit::TimeZone::gmt8(), Json::object(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.dump());
        // Must be in force before fromRow(), which already turns the instant into the two day
        // texts.
        kit::ScopedDeviceTimeZone zone(c.zone);
        Json row = {{"name", "li_na88"}, {"time", c.time}};
        const Member read = Member::fromRow(kit::Value(row));
        EXPECT_EQ(read.dateTime, c.day);
        EXPECT_EQ(read.registrationDate, c.date);
        EXPECT_EQ(read.name, "li_na88");
    }
}

TEST(MemberTest, VolumesAsTextAndWrongKindsAsEmpty) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; read through one it would
    // come out as 16777216. Numbers become text without added decimals, and a text keeps its own,
    // as "50000.00" does.
    const Json good = {{"name", "a"},
                       {"bid_amount", "50000.00"},
                       {"invest_amount", 16777217},
                       {"cps_award", 60.5},
                       {"is_active", true}};
    const Member read = Member::fromRow(kit::Value(good));
    EXPECT_EQ(read.loan, "50000.00");
    EXPECT_EQ(read.manage, "16777217");
    EXPECT_EQ(read.bonus, "60.5");
    EXPECT_TRUE(read.isActive);

    // One wrong kind per key. The texts come out empty, so the row has nothing false to show, and
    // a word in place of the flag reads as not active.
    const Json bad = {{"name", nullptr},
                      {"bid_amount", Json::array()},
                      {"invest_amount", nullptr},
                      {"cps_award", Json::object()},
                      {"is_active", "x"}};
    const Member empty = Member::fromRow(kit::Value(bad));
    for (const std::string& text : {empty.name, empty.loan, empty.manage, empty.bonus}) EXPECT_EQ(text, "");
    EXPECT_FALSE(empty.isActive);
}

// ---- The page

TEST_F(ExtensionMemberTest, AsksForTheUsersMembersAndShowsOneSectionEach) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    // The two keys _t and _s are set aside and the rest compared as a whole, so an extra
    // parameter, such as a page number, would fail the test.
    std::vector<std::string> keys;
    for (const auto& [key, value] : transport->last().query)
        if (key != "_t" && key != "_s") keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"OPT", "userId"}));
    EXPECT_EQ(transport->last().parameter("OPT"), Text("163"));
    EXPECT_EQ(transport->last().parameter("userId"), Text("10086"));

    const auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "成功推广的会员");
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(bar->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 16));
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(screen->listView->frame(), screen->view()->bounds());
    EXPECT_EQ(screen->listView->style(), kit::TableViewStyle::Plain);
    EXPECT_EQ(screen->listView->numberOfSections(), 0);

    answer(threeMembers());
    // Rows keep the order of the reply, and the member that is not active is listed like the
    // others.
    EXPECT_EQ(names(), (Texts{"li_na88 07-15", "zhao_lei 08-04", "wu_qi "}));
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({1, 0}).height(), 70);
    const auto row = cell(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reuseIdentifier(), "settingCell");
    EXPECT_EQ(row->style(), kit::TableViewCellStyle::Subtitle);
    EXPECT_EQ(row->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(row->separatorInset, (kit::EdgeInsets{0, 0, 0, 0}));
    const auto button = arrow(1);
    ASSERT_NE(button, nullptr);
    // The arrow starts at 325 and is 28 wide, which leaves 22 points to the right edge.
    EXPECT_EQ(button->frame(), kit::Rect(375 - 50, 36, 28, 28));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "expan_down_btn");
    EXPECT_EQ(button->imageForState(kit::ControlState::Selected)->name(), "expand_up_btn");
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(bannerText(), "");

    // Back pops.
    auto back = screen->navigationItem()->leftBarButtonItem();
    EXPECT_EQ(back->image->name(), "nav_back");
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    driver.advance(1);
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(ExtensionMemberTest, EveryAppearanceAsksAgainAndTheReplyReplacesTheList) {
    openWith(threeMembers());
    // Covering the list sends nothing; the next request comes when it appears again.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    drain();
    EXPECT_EQ(transport->count(), 1u);
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("163"));
    // A single new member after three old ones: the expected list of one shows that the reply
    // replaces the rows and does not add to them.
    answer(reply(Json::array({member("sun_min", kAug04At0000Gmt8)})));
    EXPECT_EQ(names(), (Texts{"sun_min 08-04"}));

    // An empty page empties the list.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    drain();
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(transport->count(), 3u);
    answer(reply(Json::array()));
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
}

TEST_F(ExtensionMemberTest, OnAGmtDeviceTheDaysAreTheFourteenth) {
    // Declared after the fixture's zone and ended before it, so GMT holds for the whole test and
    // GMT+8 returns afterwards. The row and the panel must both move to the 14th.
    kit::ScopedDeviceTimeZone gmt(kit::TimeZone::fixed(0));
    openWith(threeMembers());
    EXPECT_EQ(names()[0], "li_na88 07-14");
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    EXPECT_EQ(foldTexts()[0], "注册时间: 2015-07-14");
}

// A tap folds the detail open under the row, the arrow up and the list still
// until the fold has closed again.
TEST_F(ExtensionMemberTest, ARowFoldsItsDetailOpenAndTheListStaysStillUntilItCloses) {
    openWith(threeMembers());
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    ASSERT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{0, 0}));
    EXPECT_EQ(foldTexts(), (Texts{"注册时间: 2015-07-15", "借款交易额: ￥50000.00", "理财交易额: ￥12000.5",
                                  "CPS奖金: ￥60.00"}));
    EXPECT_EQ(screen->listView->foldContentView()->frame().height(), ExtensionDetailViewController::kHeight);
    // Scrolling stops with the tap, before the fold has finished opening. It is checked again a
    // second later, since the end of the opening must not undo it.
    EXPECT_FALSE(screen->listView->scrollEnabled);
    EXPECT_TRUE(arrow(0)->isSelected());
    driver.advance(1);  // opened
    EXPECT_FALSE(screen->listView->scrollEnabled);
    EXPECT_TRUE(arrow(0)->isSelected());

    // Another row: its fold replaces the first, the list stays still.
    ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
    driver.advance(1);
    EXPECT_FALSE(screen->listView->isFoldOpen());
    EXPECT_TRUE(screen->listView->scrollEnabled);
    EXPECT_FALSE(arrow(0)->isSelected());

    // Row 0 of section 2; tapRow takes the row first.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 2));
    driver.advance(1);
    // The member without a time: an empty date.
    EXPECT_EQ(foldTexts()[0], "注册时间: ");
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 2));  // the open row again
    driver.advance(1);
    EXPECT_TRUE(screen->listView->isFoldOpen());
    // A second tap on the open row does not close it, so the list must stay still and the arrow
    // up. A plain toggle would get out of step here.
    EXPECT_FALSE(screen->listView->scrollEnabled);
    EXPECT_TRUE(arrow(2)->isSelected());

    // A reload closes it: the list moves again.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    drain();
    navigation->popViewController(false);
    drain();
    // The same three members come back, yet the redraw still closes the fold, so scrolling and
    // arrow must return to rest without a tap outside.
    answer(threeMembers());
    driver.advance(1);
    EXPECT_FALSE(screen->listView->isFoldOpen());
    EXPECT_TRUE(screen->listView->scrollEnabled);
    EXPECT_FALSE(arrow(2)->isSelected());
}

// ---- Failures

TEST_F(ExtensionMemberTest, FailuresKeepTheList) {
    openWith(threeMembers());
    const Texts shown = names();
    // Covers the list and uncovers it, which makes the screen ask again while its current rows
    // stay in place.
    const auto again = [this] {
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        drain();
        navigation->popViewController(false);
        drain();
    };

    again();
    // The refusal brings an empty page. Reading it would clear the list, so the old names must
    // still be there.
    answer({{"error", "-2"}, {"msg", "系统繁忙"}, {"page", {{"page", Json::array()}}}});
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(names(), shown);
    // Gives the banner time to go, so that the empty text expected next belongs to the timeout.
    driver.advance(10);

    again();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(names(), shown);

    kit::Reachability::setNetworkAvailable(false);
    // Taken before the list appears again, since offline that appearance must show the message and
    // send nothing.
    const std::size_t sent = transport->count();
    again();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(names(), shown);
    // Needed for the last step, which wants a real request in flight to cancel.
    kit::Reachability::setNetworkAvailable(true);
    driver.advance(10);

    // Leaving cancels the request in flight and shows nothing.
    again();
    // Requests are numbered from zero, so the newest is the count less one.
    const std::size_t last = transport->count() - 1;
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    driver.advance(1);
    EXPECT_TRUE(transport->wasCancelled(last));
    EXPECT_EQ(bannerText(), "");
}

TEST_F(ExtensionMemberTest, WithoutAUserThePromptAndNothingSent) {
    // Must come before open(): the screen looks for the user when it appears, and the constructor
    // has already logged one in.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
}

TEST_F(ExtensionMemberTest, BadRepliesShowWhatTheyCanAndNeverCrash) {
    struct Case {
        Json body;
        int sections;
    };
    // A page of the wrong kind, or an object where the list should be, gives no rows. Inside a
    // list, null, a number, a text and an array are passed over, but an object becomes a row even
    // when it is empty or its members have the wrong kind, hence 2.
    const Case cases[] = {
        {{{"error", "-1"}}, 0},
        {{{"error", -1}, {"page", nullptr}}, 0},
        {{{"error", "-1"}, {"page", "x"}}, 0},
        {{{"error", "-1"}, {"page", {{"page", {{"name", "a"}}}}}}, 0},
        {{{"error", "-1"}, {"page", {{"page", {nullptr, 3, "x", Json::array()}}}}}, 0},
        {{{"error", "-1"}, {"page", {{"page", {Json::object(), {{"name", 5}, {"time", 7}}}}}}}, 2},
        {{{"error", nullptr}, {"msg", nullptr}}, 0},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        // A refused reply keeps the list, so rows from one case would be counted in the next: the
        // sixth leaves two. This first reload takes an accepted empty page, and the second one
        // takes the case itself.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        drain();
        navigation->popViewController(false);
        drain();
        answer(reply(Json::array()));  // start from an empty list
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        drain();
        navigation->popViewController(false);
        drain();
        answer(c.body);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
        for (int section = 0; section < c.sections; ++section) {
            // Opening the fold reads the members the row does not show, such as the volumes, which
            // these records lack. It is closed again so that the next row can be tapped.
            ASSERT_TRUE(driver.tapRow(screen->listView, 0, section));
            driver.advance(1);
            ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
            driver.advance(1);
        }
        // Lets a banner raised by this case go before the next begins.
        driver.advance(10);
    }
}

}  // namespace
}  // namespace extension_member_view_controller_test
}  // namespace mw

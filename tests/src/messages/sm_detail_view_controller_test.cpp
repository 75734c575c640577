/*
 * Tests the screen that shows one message and steps to its neighbours or deletes it. The screen
 * asks the server for a position plus a direction, and the reply brings the message, its real
 * position and whether neighbours exist; these decide what the buttons may do next. A delete is
 * confirmed in an alert and followed by another load, and successes are posted as notifications. A
 * MessageDetailKind supplies the operation numbers, notification and banners, so the same screen
 * serves other boxes. The tests answer each request by hand, which lets them leave one open or
 * answer out of order.
 */
#include "messages/sm_detail_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "messages/message_detail_kind.h"
#include "screen/base_navigation_vc.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace sm_detail_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// 2024-07-02 06:30:45 UTC.
constexpr long long kSent = 1719901845000LL;

// Builds an accepted reply. The position is part of the title, so a label such as "回款通知6" tells
// which reply is on screen. The id is passed as Json because it may arrive as a number or as text.
Json message(int index, const Json& id, bool up, bool down, const std::string& content = "本月利息已到账。") {
    return {{"error", "-1"},
            {"msg", ""},
            {"page",
             {{"title", "回款通知" + std::to_string(index)},
              {"time", {{"time", kSent}}},
              {"id", id},
              {"content", content}}},
            {"index", index},
            {"up", up},
            {"down", down}};
}

// Puts a logged-in user and a navigation container around one screen at a time. Unlike a row's
// opening in a table, open does not remove the screen before it, so tests that open several pop
// each one themselves.
class SMDetailTest : public testing::NetTestCase {
  protected:
    SMDetailTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-02 15:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Cleared once the window is up, so that the log starts with what the screen under test
        // posts.
        kit::NotificationCenter::defaultCenter().clearLog();
    }
    ~SMDetailTest() override {
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // Installs a new delegate that has no user and leaves app alone, so a later logIn can put app
    // back.
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    // As the box opens it for a tapped row.
    void open(int row, MessageDetailKind kind = MessageDetailKind::system()) {
        screen = kit::make<SMDetailViewController>(std::move(kind));
        // Rows count from 0 and positions from 1: open(2) asks for "index" "3".
        screen->setIndex(row + 1);
        navigation->pushViewController(screen, false);
        drain();
    }
    // Answers the newest request. Once a second request is out, use the overload that takes a
    // request number.
    void answer(const Json& reply) { answer(transport->count() - 1, reply); }
    void answer(std::size_t request, const Json& reply) {
        transport->respond(request, 200, "text/plain", reply.dump());
        drain();
    }
    [[nodiscard]] bool tap(const std::shared_ptr<kit::Button>& button) {
        // Removes any earlier banner, so one that is visible afterwards was caused by this tap or
        // later.
        kit::Banner::shared()->dismiss();
        const bool tapped = driver.tap(button);
        drain();
        return tapped;
    }
    // Taps delete and then the named alert button. It is false if either tap fails, and true says
    // only that the buttons were tapped, not that a request went out.
    [[nodiscard]] bool confirmDelete(const std::string& choice = "确定") {
        if (!tap(screen->deleteBtn)) return false;
        const bool tapped = driver.tapAlertButton(choice);
        drain();
        return tapped;
    }
    std::vector<std::string> posted() const { return kit::NotificationCenter::defaultCenter().postedNames(); }
    // Reads the newest request; the result is nullopt when the parameter was not sent, which
    // differs from one sent empty, such as "body".
    Text sent(const char* key) const { return transport->last().parameter(key); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> box = kit::make<kit::ViewController>();
    // Made from box, so box has to be declared first.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(box);
    std::shared_ptr<SMDetailViewController> screen;
    kit::testing::Driver driver;
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::fixed(8 * 3600)};
};

TEST_F(SMDetailTest, FirstLoadAsksForTheTappedRowAndShowsTheMessage) {
    open(2);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "消息详情");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(sent("OPT"), Text("136"));
    EXPECT_EQ(sent("body"), Text(""));
    EXPECT_EQ(sent("user_id"), Text("10086"));
    EXPECT_EQ(sent("index"), Text("3"));
    EXPECT_EQ(sent("status"), Text("0"));
    // Until the reply arrives the text has not been laid out and its frame is empty.
    EXPECT_EQ(screen->contentLabel->frame(), kit::Rect());

    answer(message(3, 57, true, true));
    EXPECT_EQ(screen->titleLabel->text(), "回款通知3");
    // Seconds and the 24-hour clock, in the device's zone.
    EXPECT_EQ(screen->timeLabel->text(), "2024-07-02 14:30:45");
    // The screen puts four spaces before the text as an indent; the layout test measures the text
    // with them too.
    EXPECT_EQ(screen->contentLabel->text(), "    本月利息已到账。");
    EXPECT_EQ(screen->id, Text("57"));
    EXPECT_EQ(screen->index, 3);
    EXPECT_TRUE(screen->up);
    EXPECT_TRUE(screen->down);
    EXPECT_FALSE(driver.banner().visible);

    // The box reloads as soon as a message is opened.
    const auto& notes = kit::NotificationCenter::defaultCenter().posted();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].name, "SystemMegSuccess");
    // The cast works only for the exact stored type, so the object must be posted as a pointer to
    // the base ViewController. Any other type gives null, which the next check catches.
    auto* object = std::any_cast<std::shared_ptr<kit::ViewController>>(&notes[0].object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get(), screen.get());
}

TEST_F(SMDetailTest, TheTimeFollowsTheDevicesZone) {
    // Overrides the fixture's UTC+8 for this test: 06:30:45 in UTC minus five hours is 01:30:45.
    kit::ScopedDeviceTimeZone west(kit::TimeZone::fixed(-5 * 3600));
    open(0);
    answer(message(1, 1, false, true));
    EXPECT_EQ(screen->timeLabel->text(), "2024-07-02 01:30:45");
}

TEST_F(SMDetailTest, TheTextIsLaidOutBelowTheTimeAndScrollsWhenTall) {
    open(0);
    // Leaves 15 points on either side, which matches the label's x of 15.
    const double width = mainScreenSize().width - 30;
    const std::string tall(3000, 'x');
    answer(message(1, 1, false, true, tall));
    // Measured with the same indent, font and width as the label, since a difference in any of
    // them could change the line count and so the height.
    const double height = DataHelper::heightWithString("    " + tall, kit::Font::systemFont(14), width);
    EXPECT_EQ(screen->contentLabel->frame(), kit::Rect(15, 35, width, height + 5));
    // The line follows the text by 10 points: the label starts at 35 and is height + 5 tall. The
    // line's lower edge then sets the scrollable height.
    EXPECT_EQ(screen->line->frame().y(), 35 + height + 5 + 10);
    EXPECT_EQ(screen->line->frame().x(), 0);
    EXPECT_GT(screen->scrollView->contentSize().height, screen->scrollView->bounds().height());
    EXPECT_EQ(screen->scrollView->contentSize().height, screen->line->frame().maxY());
}

TEST_F(SMDetailTest, LayoutOfTheToolBar) {
    open(0);
    const kit::Rect page = screen->view()->bounds();
    // The scroll view ends at 20 + height - 90, which is height - 70, so 30 points stay free above
    // the tool bar at height - 40.
    EXPECT_EQ(screen->scrollView->frame(), kit::Rect(0, 20, page.width(), page.height() - 90));
    EXPECT_EQ(screen->toolBar->frame(), kit::Rect(0, page.height() - 40, page.width(), 40));
    struct Case {
        std::shared_ptr<kit::Button> button;
        int tag;
        double x;
    };
    // The buttons are 36 tall in a bar of 40, so 2 points stay free above and below. Tag 2 is not
    // used here; on the letter screens it belongs to the reply button.
    for (const Case& c : {Case{screen->upBtn, 0, 10}, Case{screen->downBtn, 1, 45},
                          Case{screen->deleteBtn, 3, page.width() - 45}}) {
        EXPECT_EQ(c.button->tag, c.tag);
        EXPECT_EQ(c.button->frame(), kit::Rect(c.x, 2, 36, 36));
        EXPECT_EQ(c.button->superview(), screen->toolBar);
    }
}

// The step buttons ask for a neighbour only when the last load said there is
// one; otherwise they say which end was reached.
TEST_F(SMDetailTest, SteppingFollowsUpAndDown) {
    struct Case {
        const char* name;
        bool answered;
        bool up;
        bool down;
        bool previous;  // which button
        Text status;    // none: nothing sent
        const char* banner;
    };
    const std::vector<Case> cases = {
        {"previous before any load", false, false, false, true, std::nullopt, "已经是第一条"},
        {"next before any load", false, false, false, false, std::nullopt, "已经是最后一条"},
        {"previous at the first", true, false, true, true, std::nullopt, "已经是第一条"},
        {"next at the last", true, true, false, false, std::nullopt, "已经是最后一条"},
        {"previous", true, true, false, true, "2", ""},
        {"next", true, false, true, false, "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(4);
        // Without an answer both flags are still false, so either button reports an end instead of
        // asking the server.
        if (c.answered) answer(message(5, 90, c.up, c.down));
        const std::size_t before = transport->count();
        ASSERT_TRUE(tap(c.previous ? screen->upBtn : screen->downBtn));
        if (c.status) {
            ASSERT_EQ(transport->count(), before + 1);
            EXPECT_EQ(sent("OPT"), Text("136"));
            // The position sent is the current one, not the neighbour's. The "status" carries the
            // direction, "2" for the message before and "1" for the one after, and the server does
            // the step.
            EXPECT_EQ(sent("index"), Text("5"));
            EXPECT_EQ(sent("status"), c.status);
            EXPECT_FALSE(driver.banner().visible);
        } else {
            EXPECT_EQ(transport->count(), before);
            // Reaching an end is told with the Success kind, not as an error.
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
            EXPECT_EQ(driver.banner().text, c.banner);
        }
        // Each case needs a new screen, because up, down and the index remain from the last
        // answer.
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(SMDetailTest, TheNeighboursPositionBecomesTheIndex) {
    open(4);
    answer(message(5, 90, true, true));
    ASSERT_TRUE(tap(screen->downBtn));
    answer(message(6, 91, true, false));
    EXPECT_EQ(screen->titleLabel->text(), "回款通知6");
    EXPECT_EQ(screen->id, Text("91"));
    ASSERT_TRUE(tap(screen->upBtn));
    // The 6 comes from the reply to the step down; had the screen kept its own 5, the step up
    // would ask from the wrong place.
    EXPECT_EQ(sent("index"), Text("6"));
    EXPECT_EQ(sent("status"), Text("2"));
    EXPECT_EQ(posted(), (std::vector<std::string>{"SystemMegSuccess", "SystemMegSuccess"}));
}

TEST_F(SMDetailTest, DeleteConfirmsThenLoadsTheMessageBefore) {
    open(4);
    answer(message(5, 90, true, true));

    ASSERT_TRUE(tap(screen->deleteBtn));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "删除");
    EXPECT_EQ(alert->message, "确定要删除此信息吗？");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    // Cancelling sends nothing; the one request is the first load.
    EXPECT_EQ(transport->count(), 1u);

    ASSERT_TRUE(confirmDelete());
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(sent("OPT"), Text("82"));
    EXPECT_EQ(sent("body"), Text(""));
    // In a delete "id" is the user and "ids" the message, while a load names the user as
    // "user_id".
    EXPECT_EQ(sent("id"), Text("10086"));
    EXPECT_EQ(sent("ids"), Text("90"));
    EXPECT_EQ(sent("user_id"), std::nullopt);

    // The code is the number -1 here and the text "-1" in other replies; both mean success.
    answer({{"error", -1}, {"msg", "删除成功"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "删除成功");
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(sent("OPT"), Text("136"));
    // Asks from the deleted message's position with direction "2", so the reply brings position 4.
    EXPECT_EQ(sent("index"), Text("5"));
    EXPECT_EQ(sent("status"), Text("2"));
    answer(message(4, 89, true, true));
    EXPECT_EQ(screen->titleLabel->text(), "回款通知4");
    // Three postings: the first load, the accepted delete and the load after it.
    EXPECT_EQ(posted(), (std::vector<std::string>(3, "SystemMegSuccess")));
}

// No id is known before a load succeeds: a confirmed delete sends nothing.
TEST_F(SMDetailTest, DeleteBeforeAnyLoadSendsNothing) {
    // The first case never gets an answer and the second is refused, so neither leaves an id
    // behind.
    for (const std::optional<Json>& first :
         {std::optional<Json>(), std::optional<Json>(Json{{"error", "-3"}, {"msg", "消息不存在"}})}) {
        open(0);
        if (first) answer(*first);
        const std::size_t before = transport->count();
        ASSERT_TRUE(confirmDelete());
        EXPECT_EQ(transport->count(), before);
        navigation->popViewController(false);
        drain();
    }
    open(0);
    Json noId = message(1, 1, false, false);
    // An accepted reply can lack the id as well, and the delete must then stay unsent too.
    noId["page"].erase("id");
    answer(noId);
    const std::size_t before = transport->count();
    ASSERT_TRUE(confirmDelete());
    EXPECT_EQ(transport->count(), before);
}

TEST_F(SMDetailTest, RefusalsShowTheirMessageAndChangeNothing) {
    open(4);
    answer(message(5, 90, true, true));
    kit::NotificationCenter::defaultCenter().clearLog();

    ASSERT_TRUE(tap(screen->downBtn));
    // The refusal carries a page and an index that must be ignored: the title keeps its 5 and the
    // index does not become 9.
    answer({{"error", "-2"}, {"msg", "没有下一条"}, {"page", {{"title", "不该显示"}}}, {"index", 9}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "没有下一条");
    EXPECT_EQ(screen->titleLabel->text(), "回款通知5");
    EXPECT_EQ(screen->index, 5);

    ASSERT_TRUE(confirmDelete());
    // Counted after the delete went out, so an equal count later means that no load followed the
    // refusal.
    const std::size_t sentBefore = transport->count();
    answer({{"error", "0"}, {"msg", "删除失败"}});
    EXPECT_EQ(driver.banner().text, "删除失败");
    EXPECT_EQ(transport->count(), sentBefore);  // no reload
    EXPECT_TRUE(posted().empty());
}

TEST_F(SMDetailTest, FailuresAndAMissingNetwork) {
    open(0);
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "网络异常");

    kit::Banner::shared()->dismiss();
    screen->requset();
    // A cancelled request is not reported, since cancelling is also what leaving the screen does
    // to its load.
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_FALSE(driver.banner().visible);

    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    screen->requset();
    drain();
    // For system messages a missing network is silent: the request is dropped before it is sent
    // and no banner appears.
    EXPECT_EQ(transport->count(), before);
    EXPECT_FALSE(driver.banner().visible);
}

// The message may be gone or not: the person is told the delete did not
// finish and may be tried again, and the position is asked for again. A
// delete may go at once, naming the message shown; once the position has
// loaded, the screen shows what stands there now, and a delete names that.
TEST_F(SMDetailTest, ALostDeleteSaysSoReloadsThePositionAndMayGoAgainAtOnce) {
    struct Case {
        const char* name;
        MessageDetailKind kind;
        const char* banner;
    };
    const Case cases[] = {
        {"system", MessageDetailKind::system(), "网络异常，删除系统消息未完成，请重试"},
        {"inbox", MessageDetailKind::inbox(), "网络异常，删除站内信未完成，请重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(4, c.kind);
        answer(message(5, 90, true, true));
        ASSERT_TRUE(confirmDelete());
        // Remembers the delete's number, because the reload goes out during the next drain and
        // becomes the newest request.
        const std::size_t deleted = transport->count() - 1;
        EXPECT_EQ(sent("ids"), Text("90"));
        // Drops the first load's posting, so the check further down counts only what follows the
        // lost delete.
        kit::NotificationCenter::defaultCenter().clearLog();
        transport->fail(deleted, kit::Error::net(kit::Error::NetworkConnectionLost, "lost"));
        drain();
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, c.banner);
        ASSERT_EQ(transport->count(), deleted + 2);
        const std::size_t reload = deleted + 1;
        EXPECT_EQ(sent("OPT"), Text(std::to_string(c.kind.loadOperation)));
        EXPECT_EQ(sent("index"), Text("5"));
        // The "status" is "0", not the "2" that follows an accepted delete: it is unknown whether
        // the message is gone, so the screen asks for the same position again.
        EXPECT_EQ(sent("status"), Text("0"));

        // Before the position is back: the same message, deleted once more.
        ASSERT_TRUE(confirmDelete()) << driver.lastRefusal();
        ASSERT_EQ(transport->count(), deleted + 3);
        EXPECT_EQ(sent("OPT"), Text(std::to_string(c.kind.deleteOperation)));
        EXPECT_EQ(sent("ids"), Text("90"));
        // This answers the second delete. Its refusal starts no further load, and the reload from
        // before is still out.
        answer({{"error", "0"}, {"msg", "消息不存在"}});
        EXPECT_EQ(driver.banner().text, "消息不存在");

        // It was deleted: the next message stands at its position.
        answer(reload, message(5, 91, true, false));
        EXPECT_EQ(screen->id, Text("91"));
        // One posting, from the reload; neither the lost delete nor the refused one posts
        // anything.
        EXPECT_EQ(posted(), (std::vector<std::string>{c.kind.successNotification}));
        ASSERT_TRUE(confirmDelete());
        EXPECT_EQ(sent("OPT"), Text(std::to_string(c.kind.deleteOperation)));
        EXPECT_EQ(sent("ids"), Text("91"));
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(SMDetailTest, WithoutAUserTheLoginPromptAndNothingSent) {
    // The user is looked up when a request is about to be made, so the same screen can prompt,
    // load after a login and prompt again after a logout.
    logOut();
    open(0);
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    logIn();
    screen->requset();
    drain();
    answer(message(1, 1, false, false));
    logOut();
    ASSERT_TRUE(confirmDelete());
    // The one request is the load made while logged in; the confirmed delete added none.
    EXPECT_EQ(transport->count(), 1u);
    alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
}

// Each answer is read as the request that produced it, whatever was sent since.
TEST_F(SMDetailTest, AnswersOutOfOrderAreReadByTheirRequest) {
    open(4);
    answer(message(5, 90, true, true));
    ASSERT_TRUE(tap(screen->downBtn));  // request 1: a load
    ASSERT_TRUE(confirmDelete());       // request 2: a delete of message 90
    ASSERT_EQ(transport->count(), 3u);

    answer(2, {{"error", "-1"}, {"msg", "删除成功"}});
    EXPECT_EQ(driver.banner().text, "删除成功");
    ASSERT_EQ(transport->count(), 4u);  // the reload after the delete
    // The delete's own answer starts this reload although the earlier step is still unanswered.
    EXPECT_EQ(sent("status"), Text("2"));

    // The step's answer is still applied: sending the delete and its reload has not made it void.
    answer(1, message(6, 91, true, true));
    EXPECT_EQ(screen->titleLabel->text(), "回款通知6");
    EXPECT_EQ(screen->index, 6);
}

// What a reply lacks reads as empty, 0 or no; nothing crashes.
TEST_F(SMDetailTest, BadRepliesShowTheEmptyCase) {
    struct Case {
        const char* name;
        Json reply;
        std::string title;
        std::string time;
        Text id;
    };
    Json noTime = message(3, 57, true, true);
    noTime["page"].erase("time");
    Json nullTime = message(3, 57, true, true);
    nullTime["page"]["time"] = nullptr;
    // The id is kept as text, so "57" and 57 lead to the same value.
    Json textId = message(3, "57", true, true);
    Json textTime = message(3, 57, true, true);
    // The milliseconds arrive as text and still have to give the same time as the number.
    textTime["page"]["time"]["time"] = std::to_string(kSent);
    const std::vector<Case> cases = {
        {"page missing", {{"error", "-1"}}, "", "", std::nullopt},
        {"page null", {{"error", "-1"}, {"page", nullptr}}, "", "", std::nullopt},
        {"page text", {{"error", "-1"}, {"page", "none"}}, "", "", std::nullopt},
        {"page array", {{"error", "-1"}, {"page", Json::array({1, 2})}}, "", "", std::nullopt},
        {"no time", noTime, "回款通知3", "", "57"},
        {"null time", nullTime, "回款通知3", "", "57"},
        {"id as text", textId, "回款通知3", "2024-07-02 14:30:45", "57"},
        {"time as text", textTime, "回款通知3", "2024-07-02 14:30:45", "57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(2);
        answer(c.reply);
        EXPECT_EQ(screen->titleLabel->text(), c.title);
        EXPECT_EQ(screen->timeLabel->text(), c.time);
        EXPECT_EQ(screen->id, c.id);
        navigation->popViewController(false);
        drain();
    }

    // Without "index", "up" and "down": position 0 and both steps refused.
    open(2);
    // Counted after the load went out, so an equal count at the end shows that neither step sent
    // anything.
    const std::size_t loads = transport->count();
    answer({{"error", "-1"}, {"page", {{"title", "t"}, {"id", 1}, {"content", nullptr}}}});
    EXPECT_EQ(screen->index, 0);
    // Only the indent is left when the content is null.
    EXPECT_EQ(screen->contentLabel->text(), "    ");
    ASSERT_TRUE(tap(screen->upBtn));
    EXPECT_EQ(driver.banner().text, "已经是第一条");
    ASSERT_TRUE(tap(screen->downBtn));
    EXPECT_EQ(driver.banner().text, "已经是最后一条");
    EXPECT_EQ(transport->count(), loads);

    // "up" and "down" as the server may spell them.
    screen->requset();
    drain();
    Json spelled = message(3, 57, false, false);
    spelled["up"] = "1";
    // Must be read by its meaning: a text that is merely not empty would otherwise count as yes.
    spelled["down"] = "false";
    answer(spelled);
    EXPECT_TRUE(screen->up);
    EXPECT_FALSE(screen->down);
}

TEST_F(SMDetailTest, BackPopsAndCancelsTheLoad) {
    open(0);
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    // Gives the pop animation time to finish, so that the box is on top and the screen has gone.
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), box);
    EXPECT_TRUE(transport->wasCancelled(0));
    // The load was cut off by leaving, so no failure is shown over the box.
    EXPECT_FALSE(driver.banner().visible);
}

// Another box's detail is the same screen with that box's kind.
TEST_F(SMDetailTest, AnotherKindSwitchesOperationsNotificationAndFailures) {
    // A kind unlike the system one in each member that is checked below: it sends no user id with
    // a delete, stays silent when a request fails and does report a missing network.
    const MessageDetailKind outbox{.loadOperation = 135,
                                   .deleteOperation = 148,
                                   .deleteSendsUserId = false,
                                   .successNotification = "OutMegSuccess",
                                   .transportFailureBanner = std::nullopt,
                                   .noNetworkBanner = "无可用网络"};
    open(1, outbox);
    EXPECT_EQ(sent("OPT"), Text("135"));
    EXPECT_EQ(sent("index"), Text("2"));
    answer(message(2, 70, true, true));
    ASSERT_TRUE(confirmDelete());
    EXPECT_EQ(sent("OPT"), Text("148"));
    EXPECT_EQ(sent("ids"), Text("70"));
    EXPECT_EQ(sent("id"), std::nullopt);
    answer({{"error", "-1"}, {"msg", "删除成功"}});
    // The accepted delete has already sent its reload, so the newest request is a load with this
    // kind's own number.
    EXPECT_EQ(sent("OPT"), Text("135"));
    // One for the load and one for the accepted delete; the reload is still unanswered and has
    // posted nothing.
    EXPECT_EQ(posted(), (std::vector<std::string>{"OutMegSuccess", "OutMegSuccess"}));

    kit::Banner::shared()->dismiss();
    // Fails that reload. With no transport failure banner set, the timeout shows nothing, where
    // the system kind would show "网络异常".
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    kit::Reachability::setNetworkAvailable(false);
    screen->requset();
    drain();
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

}  // namespace
}  // namespace sm_detail_view_controller_test
}  // namespace mw

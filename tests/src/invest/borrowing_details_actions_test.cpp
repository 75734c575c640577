// The bid detail's further actions, which none of its controls sends: each is
// called the way its opener's control would, after the bid has loaded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/financial_bills_view_controller.h"
#include "app/app_delegate.h"
#include "borrow/borrowing_bill_view_controller.h"
#include "borrow/literature_audit_view_controller.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/report_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/photo_browser.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "messages/send_message_view_controller.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace borrowing_details_actions_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Screen = BorrowingDetailsViewController;

// The overlay test asserts that the detail's view is this wide before it computes frames from it,
// so an expected width of kScreenWidth - 40 means 335.
constexpr double kScreenWidth = 375;

// The bid as operation 11 answers it; the server's id for it ("borrowid")
// differs from the one the opener passed, so a test sees which is sent.
Json loadedBid() {
    // The picture lists mix site-relative paths with a full web address, so one load covers both
    // forms of address. Both attention ids are empty strings, which means a screen loaded with
    // this reply starts with the borrower not followed and the bid not a favourite.
    return Json::parse(R"({
        "error": "-1", "msg": "",
        "borrowTitle": "车辆抵押短期周转", "schedules": 24.69, "borrowAmount": "500000.00",
        "annualRate": "12.5", "period": 6, "periodUnit": "0", "paymentMode": "按月付息，到期还本",
        "hasinvestAmount": "376543.22", "borrowid": 88003, "no": "JK2024070003",
        "bidUserIdSign": "u-sign-77", "bidIdSign": "b-sign-2003", "imageFilename": "/images/bid3.png",
        "borrowDetails": "借款用于车辆周转。",
        "bidAttachmentsList": [{"fileName": "/images/pledge1.png"}, {"fileName": "https://cdn.example/pledge2.png"}],
        "bidInvestigationList": [{"fileName": "/images/survey1.png"}],
        "borrowername": "张三", "borrowerSex": "男", "borrowerAge": 35,
        "borrowerRegistPlacePro": "浙江", "borrowerRegistPlaceCity": "杭州", "borrowerEdu": "本科",
        "borrowerMaritalStatus": "已婚", "attentionId": "", "attentionBidId": "",
        "currenttime": "2024-07-01 15:00:00", "remainTime": {"time": 1719819000000}
    })");
}

// The key is replaced, or added if absent, in a fresh copy of the bid, so an edit never reaches
// another test. A null value leaves the key present; a test that needs the key missing has to
// erase it itself.
Json loadedBidWith(const std::string& key, Json value) {
    Json reply = loadedBid();
    reply[key] = std::move(value);
    return reply;
}

// An accepted answer: "-1" in "error" is what the screen takes as success, while a refusal carries
// another code. Without a key the reply has no id field at all, whereas a key with the default
// value gives a field that is present and null. The follow tests need both forms.
Json success(const std::string& message, const std::string& key = {}, Json id = nullptr) {
    Json reply{{"error", "-1"}, {"msg", message}};
    if (!key.empty()) reply[key] = std::move(id);
    return reply;
}

// The tests run a real screen inside a real navigator and window, with the transport standing in
// for the server. The usual order is logIn(), open(), an action on `detail`, then answer();
// leaving out logIn() gives the state without a user. Requests are recorded by the transport, and
// what the screen shows is read through `driver`.
class BidActionsTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The members have their initial values before this body runs, so the window and navigator
    // already exist here. The shared objects are reset first, so that nothing an earlier test
    // registered or recorded is seen by the window made key afterwards.
    BidActionsTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        kit::ImageLoader::reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The HUD, banner, share kit, image loader and application outlive a test, so they are cleared
    // here. This body runs before the members are destroyed, while the window and the navigator
    // are still there.
    ~BidActionsTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::ShareKit::shared().reset();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // Installs a new delegate with a new user, so a second call replaces the first user, as the
    // share link test does in its loop. The id "1024" is what the requests send; the name ends up
    // in the share link and in the report.
    void logIn(const std::string& userName = "demo") {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        app->userInfo->userName = userName;
        kit::Application::shared().setDelegate(app);
    }

    // The detail, opened for bid `bidId` and loaded with `reply`.
    void open(const Json& reply = loadedBid(), const std::string& bidId = "2003") {
        // A new screen is made on each call and pushed on top of what is there, so a test that
        // opens several bids pops the earlier one first.
        detail = kit::make<Screen>();
        // Set before the push, so the screen knows its bid by the time it loads.
        detail->borrowID = bidId;
        navigation->pushViewController(detail, false);
        // Lets the load request go out; without it answer() would have no load to reply to.
        drain();
        answer(reply);
        // Clears whatever banner the load may have left, so a later check sees only the banner of
        // the action under test.
        kit::Banner::shared()->dismiss();
    }
    // Replies to the newest request, so it suits a test with one request waiting. With several in
    // flight, use transport->respond() with an index, as RepliesAreReadByTheirOwnRequest does. The
    // HTTP status is 200 even for a refusal, which is told by "error" in the body.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // A button of the opener's, the way a follow or favourite button would send.
    std::shared_ptr<kit::Button> button(const std::string& title) {
        // The title is set for the Normal state because that is the state the tests read back
        // after a follow or an unfollow.
        auto made = kit::Button::withType(kit::ButtonType::Custom);
        made->setTitle(title, kit::ControlState::Normal);
        made->setFrame(kit::Rect(10, 10, 80, 30));
        detail->view()->addSubview(made);
        return made;
    }
    // Gives null when the top screen is of another type, so one null check tells both that a
    // screen opened and that it is the right one.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }
    void back() {
        navigation->popViewController(false);
        drain();
    }
    // Counts the requests sent so far in the test, including the loads. Right after a request goes
    // out its index is therefore sent() - 1.
    std::size_t sent() const { return transport->count(); }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from `opener`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<Screen> detail;
    kit::testing::Driver driver;
};

// One handler does both jobs: with no stored record it sends operation 71, and with one it sends
// 150. The test goes round the full circle, since the id in the first reply is what the second
// request must carry.
TEST_F(BidActionsTest, FollowThenUnfollowWithTheStoredRecord) {
    logIn();
    open();
    auto follow = button("+关注");
    detail->attentionBtnClick(*follow);
    EXPECT_EQ(detail->attBtn, follow);
    const auto& first = transport->last();
    EXPECT_EQ(first.parameter("OPT"), Text("71"));
    EXPECT_EQ(first.parameter("body"), Text(""));
    EXPECT_EQ(first.parameter("bidUserIdSign"), Text("u-sign-77"));
    EXPECT_EQ(first.parameter("id"), Text("1024"));
    EXPECT_EQ(driver.hud().label, "加载中...");

    // The id arrives as a number here and is kept as the text "3001"; the favourite test sends its
    // id as a string, so both forms are covered.
    answer(success("关注成功", "attentionId", 3001));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "关注成功");
    EXPECT_EQ(detail->attentionNum, 1);
    EXPECT_EQ(detail->attentionId, "3001");
    EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "取消关注");

    detail->attentionBtnClick(*follow);
    const auto& second = transport->last();
    EXPECT_EQ(second.parameter("OPT"), Text("150"));
    EXPECT_EQ(second.parameter("body"), Text(""));
    EXPECT_EQ(second.parameter("attentionId"), Text("3001"));
    // A successful removal needs no id in its reply: success alone takes attentionNum back to 0
    // and restores the title.
    answer(success("取消关注成功"));
    EXPECT_EQ(driver.banner().text, "取消关注成功");
    EXPECT_EQ(detail->attentionNum, 0);
    EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "+关注");

    // Unfollowed, the next tap follows again.
    detail->attentionBtnClick(*follow);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("71"));
}

// Without an id in the reply there is no record to remove later, so the
// screen stays unfollowed (a missing or null id counts as empty).
TEST_F(BidActionsTest, AFollowReplyWithoutAnIdLeavesTheBorrowerUnfollowed) {
    logIn();
    // Each value is a present "attentionId" that holds no usable id. The reply is still a success,
    // so the banner shows its message while the state and the title stay as they were, and the
    // next tap sends 71 again rather than 150.
    for (const Json& id : {Json(""), Json(nullptr), Json::array(), Json::object(), Json(true)}) {
        SCOPED_TRACE(id.dump());
        open();
        auto follow = button("+关注");
        detail->attentionBtnClick(*follow);
        answer(success("关注成功", "attentionId", id));
        EXPECT_EQ(driver.banner().text, "关注成功");
        EXPECT_EQ(detail->attentionNum, 0);
        EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "+关注");
        detail->attentionBtnClick(*follow);
        EXPECT_EQ(transport->last().parameter("OPT"), Text("71"));
        back();
    }
    // The missing key needs its own pass, because success() leaves the field out only when it is
    // given no key.
    open();
    auto follow = button("+关注");
    detail->attentionBtnClick(*follow);
    answer(success("关注成功"));
    EXPECT_EQ(detail->attentionNum, 0);
    detail->attentionBtnClick(*follow);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("71"));
}

// The ids in the loaded bid, not the titles on the buttons, decide which operation a tap sends.
// With "A7" and 9 loaded, the follow button sends 150 with "A7" and the favourite button sends
// 153; with no usable ids they send 71 and 72.
TEST_F(BidActionsTest, TheLoadSetsWhatTheNextTapSends) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* followOperation;
        // Empty means that the request is a new follow, so the test does not look for an
        // attentionId in it.
        Text followId;
        const char* favouriteOperation;
    };
    const Case cases[] = {
        {"both set",
         [](Json& r) {
             // One id is text and the other a number, so both kinds must count as a stored record.
             r["attentionId"] = "A7";
             r["attentionBidId"] = 9;
         },
         "150", "A7", "153"},
        {"both empty", [](Json&) {}, "71", std::nullopt, "72"},
        {"both null",
         [](Json& r) {
             r["attentionId"] = nullptr;
             r["attentionBidId"] = nullptr;
         },
         "71", std::nullopt, "72"},
        {"both missing",
         [](Json& r) {
             r.erase("attentionId");
             r.erase("attentionBidId");
         },
         "71", std::nullopt, "72"},
        {"objects",
         [](Json& r) {
             r["attentionId"] = Json::object();
             r["attentionBidId"] = Json::array();
         },
         "71", std::nullopt, "72"},
    };
    logIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json reply = loadedBid();
        c.edit(reply);
        open(reply);
        detail->attentionBtnClick(*button("关注"));
        EXPECT_EQ(transport->last().parameter("OPT"), Text(c.followOperation));
        if (c.followId) {
            EXPECT_EQ(transport->last().parameter("attentionId"), c.followId);
        }
        // Sent while the follow request is still unanswered: a waiting request of one kind does
        // not hold back the other.
        detail->collectBtnClick(*button("收藏"));
        EXPECT_EQ(transport->last().parameter("OPT"), Text(c.favouriteOperation));
        back();
    }
}

TEST_F(BidActionsTest, FavouriteAddedThenRemovedByTheServersBidId) {
    logIn();
    open();
    // The screen's own favourite button is a different object from the one tapped below. Its
    // picture is what changes, so it has to be set before the reply arrives.
    detail->collectBtn = button("");
    detail->collectBtnClick(*button("收藏"));
    const auto& add = transport->last();
    EXPECT_EQ(add.parameter("OPT"), Text("72"));
    EXPECT_EQ(add.parameter("body"), Text(""));
    EXPECT_EQ(add.parameter("bidIdSign"), Text("b-sign-2003"));
    EXPECT_EQ(add.parameter("id"), Text("1024"));
    answer(success("收藏成功", "attentionBidId", "5001"));
    EXPECT_EQ(driver.banner().text, "收藏成功");
    EXPECT_EQ(detail->collectNum, 1);
    EXPECT_EQ(detail->collectId, "5001");
    EXPECT_EQ(detail->collectBtn->imageForState(kit::ControlState::Normal)->name(), "collection");

    detail->collectBtnClick(*button("收藏"));
    const auto& remove = transport->last();
    EXPECT_EQ(remove.parameter("OPT"), Text("153"));
    // The reply's "borrowid", not the opener's "2003".
    EXPECT_EQ(remove.parameter("bidId"), Text("88003"));
    EXPECT_EQ(remove.parameter("userId"), Text("1024"));
    // The removal names the bid by its id and not by its sign, so the field that the add request
    // used must be absent.
    EXPECT_FALSE(remove.parameter("bidIdSign"));
    answer(success("取消收藏成功"));
    EXPECT_EQ(detail->collectNum, 0);
    EXPECT_EQ(detail->collectBtn->imageForState(kit::ControlState::Normal)->name(), "no_collection");

    // Added without an id: not a favourite yet.
    detail->collectBtnClick(*button("收藏"));
    // The reply is a success but its id is null, so there is nothing to remove later and the
    // picture stays "no_collection".
    answer(success("收藏成功", "attentionBidId", nullptr));
    EXPECT_EQ(detail->collectNum, 0);
    EXPECT_EQ(detail->collectBtn->imageForState(kit::ControlState::Normal)->name(), "no_collection");
}

// Each reply is read by the request that sent it, whatever was sent after it.
TEST_F(BidActionsTest, RepliesAreReadByTheirOwnRequest) {
    logIn();
    open();
    auto follow = button("+关注");
    detail->attentionBtnClick(*follow);
    // Taken before the second request goes out; afterwards sent() - 1 would be the favourite's
    // index.
    const auto followIndex = sent() - 1;
    detail->collectBtnClick(*button("收藏"));
    const auto favouriteIndex = sent() - 1;
    // The follow's answer carries both ids; only its own counts.
    transport->respond(
        followIndex, 200, "text/plain",
        Json{{"error", "-1"}, {"msg", "关注成功"}, {"attentionId", "3001"}, {"attentionBidId", "x"}}.dump());
    drain();
    EXPECT_EQ(detail->attentionNum, 1);
    EXPECT_EQ(detail->collectNum, 0);
    transport->respond(favouriteIndex, 200, "text/plain",
                       success("收藏成功", "attentionBidId", "5001").dump());
    drain();
    EXPECT_EQ(detail->collectNum, 1);
    EXPECT_EQ(detail->collectId, "5001");
    EXPECT_EQ(detail->attentionId, "3001");
}

TEST_F(BidActionsTest, RefusalsAndFailuresChangeNothing) {
    logIn();
    // Loaded with a record, the screen starts out followed, so the taps in the loop ask for a
    // removal that must not take effect.
    open(loadedBidWith("attentionId", "3001"));
    auto follow = button("取消关注");
    // The refusal carries an "attentionId" of "9", which must not overwrite the stored "3001". A
    // reply with no "error" field counts as a refusal too, not as a success.
    for (const auto& [kind, reply] : std::vector<std::pair<std::string, Json>>{
             {"refused", Json{{"error", "3"}, {"msg", "操作失败"}, {"attentionId", "9"}}},
             {"no error", Json{{"msg", "?"}}}}) {
        SCOPED_TRACE(kind);
        detail->attentionBtnClick(*follow);
        detail->collectBtn = button("");
        answer(reply);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, reply.value("msg", ""));
        EXPECT_EQ(detail->attentionNum, 1);
        EXPECT_EQ(detail->attentionId, "3001");
        EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "取消关注");
        // Dismissed so that the next pass cannot succeed on the banner of this one.
        kit::Banner::shared()->dismiss();
    }
    // A transport failure: the ledger of changes says the keep did not
    // finish. It may have been made: the bid is read again (under the HUD, as
    // every load); the follow is left as it stands. Harmless to repeat, the
    // keep goes again at once, and the server, which had made the first,
    // refuses it; the bid read again shows it kept.
    detail->collectBtnClick(*button("收藏"));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, change_words::lost(*changeKindOf("72")));
    // The newest request is now the new reading of the bid, not a repeat of the failed change.
    EXPECT_EQ(transport->last().parameter("OPT"), Text("11"));
    EXPECT_EQ(detail->collectNum, 0);
    EXPECT_EQ(detail->attentionNum, 1);
    // Remembered because another request is sent before this one is answered.
    const auto reading = sent() - 1;
    detail->collectBtnClick(*button("收藏"));
    // If the reading has index n, the count after it is n + 1. One more request makes n + 2, so
    // this proves that the tap sent exactly one request and sent it at once, although the reading
    // was still waiting.
    ASSERT_EQ(sent(), reading + 2);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("72"));
    answer(Json{{"error", "3"}, {"msg", "已收藏"}});
    EXPECT_EQ(driver.banner().text, "已收藏");
    EXPECT_EQ(detail->collectNum, 0);
    kit::Banner::shared()->dismiss();
    Json kept = loadedBidWith("attentionId", "3001");
    kept["attentionBidId"] = "5001";
    // Answered by index, since the refused keep was sent later and answer() would reply to that
    // one. The late reading still takes effect: it brings "5001" and turns the favourite on, which
    // the refusal had not done.
    transport->respond(reading, 200, "text/plain", kept.dump());
    drain();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(detail->collectNum, 1);
    EXPECT_EQ(detail->collectId, "5001");

    // No network: nothing sent, "无可用网络".
    kit::Reachability::setNetworkAvailable(false);
    const auto before = sent();
    detail->attentionBtnClick(*follow);
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(detail->attentionNum, 1);
}

// logIn() is left out, so there is no user. The bid itself still loads; the actions must stop at
// the alert without sending a request, leaving the screen or making a share sheet.
TEST_F(BidActionsTest, ActionsForAUserAskForALoginFirst) {
    open();
    const std::vector<std::pair<std::string, std::function<void()>>> actions = {
        {"follow", [&] { detail->attentionBtnClick(*button("+关注")); }},
        {"favourite", [&] { detail->collectBtnClick(*button("收藏")); }},
        {"share", [&] { detail->shareClick(); }},
        {"mail", [&] { detail->MailBtnClick(); }},
        {"report", [&] { detail->ReportBtnClick(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        // Counted anew for each action, so a request sent by one of them is reported under its own
        // name.
        const auto before = sent();
        action();
        drain();
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "登录提示");
        EXPECT_EQ(alert->message, "亲，未登录或登录过期，请重新登录！");
        EXPECT_EQ(sent(), before);
        EXPECT_EQ(top<Screen>(), detail);
        EXPECT_EQ(kit::ShareKit::shared().lastSheet(), nullptr);
        // Closes the alert, so that the next action has to raise its own for topAlert() to find
        // one.
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        drain();
    }
    // The follow button is kept even so.
    auto follow = button("+关注");
    detail->attentionBtnClick(*follow);
    EXPECT_EQ(detail->attBtn, follow);
}

// A name or an id with "&", "=", "#", blanks or Chinese characters stays one
// value of the query instead of adding keys or cutting the link.
TEST_F(BidActionsTest, TheShareLinkEscapesTheBidAndTheUsersName) {
    struct Case {
        const char *bidId, *userName, *query;
    };
    // The third case shows both halves of the rule: the bid id "2003&recommend=admin" becomes
    // "2003%26recommend%3Dadmin", which leaves one real "recommend" key, and the name "a b+c"
    // becomes "a%20b%2Bc", so a blank is written as %20 and a plus sign cannot be read as a blank.
    const Case cases[] = {
        {"2003", "张三", "bidId=2003&recommend=%E5%BC%A0%E4%B8%89"},
        {"2003", "x&recommend=admin#top", "bidId=2003&recommend=x%26recommend%3Dadmin%23top"},
        {"2003&recommend=admin", "a b+c", "bidId=2003%26recommend%3Dadmin&recommend=a%20b%2Bc"},
        {"20/03?", "demo%", "bidId=20%2F03%3F&recommend=demo%25"},
    };
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    for (const auto& c : cases) {
        // The user's name goes into the link, so each case logs in again before its bid is opened.
        logIn(c.userName);
        open(loadedBid(), c.bidId);
        detail->shareClick();
        drain();
        auto sheet = kit.lastSheet();
        ASSERT_NE(sheet, nullptr);
        const std::string link = std::string(kBase) + "/app/shareBid?" + c.query;
        EXPECT_EQ(sheet->content().url, link);
        ASSERT_TRUE(sheet->content().weChatSession);
        EXPECT_EQ(sheet->content().weChatSession->url, std::optional<std::string>(link));
        // The sheet is closed before the screen is popped, so the next case starts without one
        // showing.
        ASSERT_TRUE(driver.tapButton(kit::ShareSheet::kCancelTitle));
        navigation->popViewController(false);
        drain();
    }
}

// Follows one share from the content handed to the sheet, through the variants for the two WeChat
// targets, to the three ways it can end: failure, success and cancel.
TEST_F(BidActionsTest, ShareCarriesTheOpenersBidAndTheUser) {
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectWeChat("wx", "secret");
    kit.connectMail();
    logIn();
    open();
    detail->shareClick();
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isShowing());
    EXPECT_TRUE(sheet->statusBarTips());
    // No container: over the window.
    EXPECT_EQ(sheet->container(), window);
    EXPECT_EQ(sheet->services(), kit.registeredServices());

    const auto& content = sheet->content();
    // On the server the client talks to (not the operator's site), the
    // opener's bid id (not the reply's 88003), the user's name.
    const std::string link = "http://server.test/app/shareBid?bidId=2003&recommend=demo";
    EXPECT_EQ(content.url, link);
    // Makes the link check meaningful: if the two addresses were equal, a link built on the wrong
    // one would pass unnoticed.
    EXPECT_NE(kit::Bundle::main().setting("operatorSiteAddress"), kBase);
    // No title label on this screen: the text is empty.
    EXPECT_EQ(content.text, "");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.title, "优质标推荐再不投就晚了");
    EXPECT_EQ(content.description, "这是一条测试信息");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);
    // The reply holds only the path "/images/bid3.png"; the server's address is put in front of
    // it. The loop at the end of the test covers a full address and a null.
    const auto picture = kit::ShareImage::withURL("http://server.test/images/bid3.png");
    EXPECT_EQ(content.image, picture);
    for (const auto& variant : {content.weChatSession, content.weChatTimeline}) {
        ASSERT_TRUE(variant);
        EXPECT_EQ(variant->text, Text(""));
        EXPECT_EQ(variant->title, Text("优质标推荐再不投就晚了"));
        EXPECT_EQ(variant->url, Text(link));
        EXPECT_EQ(variant->thumbImage, picture);
        // Kind and picture inherited.
        EXPECT_FALSE(variant->mediaType);
        EXPECT_FALSE(variant->image);
    }

    // A failure shows its description; success and cancel show nothing.
    kit.scriptFailure(20003, "分享失败，请稍后再试");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "分享失败，请稍后再试");
    kit::Banner::shared()->dismiss();
    for (const bool succeed : {true, false}) {
        detail->shareClick();
        drain();
        if (succeed) {
            kit.scriptSuccess();
            ASSERT_TRUE(driver.tapButton("邮件"));
        } else {
            ASSERT_TRUE(driver.tapButton(kit::ShareSheet::kCancelTitle));
        }
        drain();
        // Relies on the failure's banner having been dismissed above; otherwise it could still be
        // showing here.
        EXPECT_FALSE(driver.banner().visible) << succeed;
    }

    // A picture that is already a web address goes as it is; none gives no address.
    for (const auto& [filename, address] : std::vector<std::pair<Json, std::string>>{
             {"https://cdn.example/bid.png", "https://cdn.example/bid.png"}, {nullptr, ""}}) {
        back();
        open(loadedBidWith("imageFilename", filename));
        detail->shareClick();
        drain();
        EXPECT_EQ(kit.lastSheet()->content().image->url, address) << filename.dump();
    }
}

// Both screens identify the borrower by the sign from the reply, "u-sign-77", even where the field
// is called `borrowerid`. The report also takes the bid's sign and the name of the logged-in user.
TEST_F(BidActionsTest, MailAndReportOpenWithTheBidsPeople) {
    logIn();
    open();
    detail->MailBtnClick();
    drain();
    auto letter = top<SendMessageViewController>();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->borrowName, "张三");
    EXPECT_EQ(letter->borrowerid, "u-sign-77");
    back();

    detail->ReportBtnClick();
    drain();
    auto report = top<ReportViewController>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->bidIdSign, "b-sign-2003");
    EXPECT_EQ(report->borrowName, "张三");
    EXPECT_EQ(report->bidUserIdSign, "u-sign-77");
    EXPECT_EQ(report->reportName, "demo");
}

// Without a user these screens still open, and the count compared at the end covers all of them:
// none sends a request.
TEST_F(BidActionsTest, PagesOpenNewEachTimeWithoutAUser) {
    open();
    const auto before = sent();
    // Each entry performs the action and tells whether the expected screen is on top. It is
    // evaluated before the queue is drained, so the push has to happen within the call itself.
    const std::vector<std::pair<std::string, std::function<bool()>>> pages = {
        {"audit",
         [&] {
             detail->postInfoClick();
             return top<LiteratureAuditViewController>() != nullptr;
         }},
        {"lender's bills",
         [&] {
             detail->finaBillClick();
             return top<FinancialBillsViewController>() != nullptr;
         }},
        {"borrower's bills",
         [&] {
             detail->seeBillClick();
             auto bills = top<BorrowingBillViewController>();
             return bills && bills->curr == 0;
         }},
    };
    for (const auto& [name, opens] : pages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(opens());
        // Holding the first screen keeps it alive after it is popped, so the second one cannot be
        // given the same address and the comparison below really tells two objects apart.
        auto first = navigation->topViewController();
        drain();
        back();
        ASSERT_TRUE(opens());
        EXPECT_NE(navigation->topViewController(), first);
        drain();
        back();
    }

    auto head = button("");
    detail->headBtnClick(*head);
    drain();
    auto borrower = top<BorrowerInformationViewController>();
    ASSERT_NE(borrower, nullptr);
    EXPECT_EQ(borrower->borrowerID, "u-sign-77");
    // This is the reply's "borrowid" and not the opener's "2003", while the pace is the reply's
    // "schedules" value passed on unrounded.
    EXPECT_EQ(borrower->borrowId, "88003");
    EXPECT_DOUBLE_EQ(borrower->paceNum, 24.69);
    EXPECT_TRUE(borrower->borowerInfoArr.empty());
    back();

    // This action opens nothing: the detail stays on top.
    detail->CalculateBtnClick();
    drain();
    EXPECT_EQ(top<Screen>(), detail);
    EXPECT_EQ(sent(), before);
}

// Looks at direct subviews only and keeps their order, so the picture added last is the last in
// the result.
std::vector<std::shared_ptr<kit::ImageView>> picturesIn(const std::shared_ptr<kit::View>& panel) {
    std::vector<std::shared_ptr<kit::ImageView>> pictures;
    for (const auto& view : panel->subviews()) {
        if (auto picture = std::dynamic_pointer_cast<kit::ImageView>(view)) pictures.push_back(picture);
    }
    return pictures;
}

// Gives the address the image loader recorded for this view. The text "(none)" cannot equal a real
// address, so a picture that was never loaded fails the comparison with a readable message.
std::string addressOf(const std::shared_ptr<kit::ImageView>& picture) {
    const auto record = kit::ImageLoader::record(*picture);
    return record ? record->url : "(none)";
}

// The panel is made once and then attached and detached. Closing takes it off the view but leaves
// its pictures in it, which is why the count grows from one to two on the second opening.
TEST_F(BidActionsTest, PictureOverlaysShowCloseAndAreReused) {
    open();
    auto picture = button("");
    const double width = detail->view()->bounds().width();
    ASSERT_EQ(width, kScreenWidth);

    // Tags count from 100, so 101 is index 1, the second pledge picture, and 100 is index 0.
    picture->tag = 101;
    detail->LookBtnClick(*picture);
    auto panel = detail->scrollPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->superview(), detail->view());
    // The last subview is drawn on top, so the overlay covers the rest of the screen.
    EXPECT_EQ(detail->view()->subviews().back(), panel);
    EXPECT_EQ(panel->frame(), detail->view()->bounds());
    EXPECT_EQ(panel->backgroundColor, kit::Color::lightGrayColor());
    EXPECT_EQ(panel->alpha, 1);
    auto shown = picturesIn(panel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->frame(), kit::Rect(10, 80, width - 20, 370));
    EXPECT_TRUE(shown[0]->userInteractionEnabled);
    // A web address as it is.
    EXPECT_EQ(addressOf(shown[0]), "https://cdn.example/pledge2.png");

    // A tap on the picture closes the overlay.
    ASSERT_TRUE(driver.tap(shown[0]));
    EXPECT_EQ(panel->superview(), nullptr);

    // The pledge picture variant: the same panel, its own frame, earlier pictures kept under it.
    picture->tag = 100;
    detail->lookattachmentImage(*picture);
    EXPECT_EQ(detail->scrollPanel, panel);
    EXPECT_EQ(panel->superview(), detail->view());
    shown = picturesIn(panel);
    // The new picture comes after the old one, so shown[1] is the one just opened and the one to
    // tap.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->frame(), kit::Rect(20, 80, kScreenWidth - 40, 200));
    EXPECT_EQ(addressOf(shown[1]), "http://server.test/images/pledge1.png");
    ASSERT_TRUE(driver.tap(shown[1]));
    EXPECT_EQ(panel->superview(), nullptr);

    // The investigation pictures have a panel of their own.
    detail->lookInvestigationImage(*picture);
    auto investigation = detail->investigationPanel;
    ASSERT_NE(investigation, nullptr);
    ASSERT_NE(investigation, panel);
    EXPECT_EQ(investigation->superview(), detail->view());
    EXPECT_EQ(panel->superview(), nullptr);
    shown = picturesIn(investigation);
    ASSERT_EQ(shown.size(), 1u);
    // As wide as the pledge variant, 335, but as tall and as far left as the first overlay; the
    // three frames are deliberately checked one by one.
    EXPECT_EQ(shown[0]->frame(), kit::Rect(10, 80, kScreenWidth - 40, 370));
    EXPECT_EQ(addressOf(shown[0]), "http://server.test/images/survey1.png");
    ASSERT_TRUE(driver.tap(shown[0]));
    EXPECT_EQ(investigation->superview(), nullptr);
}

TEST_F(BidActionsTest, AnOverlayTagOutsideItsListShowsNothing) {
    open();
    auto picture = button("");
    // The bid has two pledge pictures, so 100 and 101 are the valid tags. 99 gives index -1 and
    // 102 gives index 2, the nearest misses on either side; 0 and -5 lie far below.
    for (const int tag : {99, 102, 0, -5}) {
        SCOPED_TRACE(tag);
        picture->tag = tag;
        detail->LookBtnClick(*picture);
        detail->lookattachmentImage(*picture);
        // The panel is made even for a bad tag; it just stays empty and off the screen.
        ASSERT_NE(detail->scrollPanel, nullptr);
        EXPECT_EQ(detail->scrollPanel->superview(), nullptr);
        EXPECT_TRUE(picturesIn(detail->scrollPanel).empty());
    }
    // Valid for the pledge list but not here: the investigation list has one picture, so index 1
    // is already past its end.
    picture->tag = 101;
    detail->lookInvestigationImage(*picture);
    EXPECT_EQ(detail->investigationPanel->superview(), nullptr);
    // Nothing is closed that is not open.
    detail->tapClick();
    detail->tapClickInvestigation();
}

TEST_F(BidActionsTest, ThePhotoBrowserOpensAtTheIndexFromTheStrip) {
    open();
    // A pledge strip's picture scroller, its pictures tagged from 100.
    auto strip = kit::make<kit::ScrollView>(kit::Rect(0, 300, kScreenWidth, 80));
    std::vector<std::shared_ptr<kit::ImageView>> thumbs;
    for (int i = 0; i < 2; ++i) {
        thumbs.push_back(kit::make<kit::ImageView>(kit::Rect(10 + 70 * i, 10, 60, 60)));
        // The tag ties a thumbnail to its photo: photo i takes the view tagged 100 + i as its
        // source, which the checks on `sourceView` confirm.
        thumbs.back()->tag = 100 + i;
        strip->addSubview(thumbs.back());
    }
    detail->view()->addSubview(strip);
    detail->attachScroller = strip;

    // Takes an index from 0, unlike the overlay actions, which read a tag from 100.
    detail->showAttach(1);
    auto browser = std::dynamic_pointer_cast<kit::PhotoBrowser>(driver.findByClass("PhotoBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isShown());
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    ASSERT_EQ(browser->photos().size(), 2u);
    EXPECT_EQ(browser->photos()[0].url, "http://server.test/images/pledge1.png");
    EXPECT_EQ(browser->photos()[1].url, "https://cdn.example/pledge2.png");
    EXPECT_EQ(browser->photos()[0].sourceView.lock(), thumbs[0]);
    EXPECT_EQ(browser->photos()[1].sourceView.lock(), thumbs[1]);
    EXPECT_EQ(browser->currentPhotoURL(), "https://cdn.example/pledge2.png");
    // Hidden before the next one opens, so that the search by class name finds the new browser.
    browser->hide();

    // No investigation strip: the photos open from nowhere.
    detail->showInvestigate(0);
    browser = std::dynamic_pointer_cast<kit::PhotoBrowser>(driver.findByClass("PhotoBrowser"));
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->photos().size(), 1u);
    EXPECT_EQ(browser->photos()[0].url, "http://server.test/images/survey1.png");
    // The source is a weak reference, and with no strip to take a view from it is empty. The
    // browser must open all the same.
    EXPECT_TRUE(browser->photos()[0].sourceView.expired());
    EXPECT_EQ(browser->currentPhotoIndex(), 0);
}

TEST_F(BidActionsTest, TheOwnBarAndItsBack) {
    logIn();
    open();
    // Called directly by the test, after the load, so the checks below describe what this method
    // sets up.
    detail->initNavigationBar();
    EXPECT_EQ(detail->title(), "标的详情");
    auto backItem = detail->navigationItem()->leftBarButtonItem();
    ASSERT_NE(backItem, nullptr);
    EXPECT_EQ(backItem->image->name(), "nav_back");
    EXPECT_EQ(backItem->style, kit::BarButtonItemStyle::Done);
    EXPECT_EQ(backItem->tintColor, kit::Color::whiteColor());
    // The share item is made and not placed.
    ASSERT_NE(detail->shareItem, nullptr);
    EXPECT_EQ(detail->shareItem->image->name(), "nav_share");
    EXPECT_EQ(detail->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(detail->navigationItem()->leftBarButtonItems().size(), 1u);

    // Back cancels a request in flight: its reply never shows.
    detail->attentionBtnClick(*button("+关注"));
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    // Moves the clock on after the screen has gone, so that anything still due would have run
    // before the banner and the state are checked.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(detail->attentionNum, 0);
}

}  // namespace
}  // namespace borrowing_details_actions_test
}  // namespace mw

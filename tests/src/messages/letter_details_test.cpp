/*
 * Drives three detail screens (an inbox letter, an outbox letter and a question about a loan)
 * through one table of expectations. Each row makes its own screen and holds the request, reply,
 * texts and notification that belong to it. The tests push the screen onto a navigation container,
 * answer its requests by hand and then read labels, banners and posted names. Rows within a test
 * share the transport, the notification log and the banner, so a row is opened before it is
 * answered, and leftovers are cleared between rows.
 */
#include <gtest/gtest.h>

#include <functional>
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
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "messages/bq_detail_view_controller.h"
#include "messages/ib_ordinary_detail_view_controller.h"
#include "messages/out_box_detail_view_controller.h"
#include "messages/send_message_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace letter_details_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// 2024-07-02 06:30:45 UTC.
constexpr long long kSent = 1719901845000LL;

// Builds a reply the screens accept: "error" is "-1", whereas the "-8" used further down makes
// them show "msg" instead. The caller picks the member that holds the name, because the inbox
// reads "sender_name" and the outbox "receiver_name". The id 9302 is what the delete test expects
// back as "ids".
Json letterReply(const char* nameKey, const Json& name) {
    return {{"error", "-1"},
            {"msg", ""},
            {"page",
             {{"title", "回款咨询"},
              {"time", {{"time", kSent}}},
              {"id", 9302},
              {"content", "下期何时回款？"},
              {nameKey, name}}},
            {"index", 2},
            {"up", true},
            {"down", true}};
}

Json questionReply(const Json& bidNo) {
    Json reply{
        {"error", "-1"},
        {"msg", ""},
        {"bidQuestion", {{"name", "wu_qi"}, {"time", {{"time", kSent}}}, {"content", "月收入多少？"}}}};
    // A null bidNo leaves the member out, so passing Json(nullptr) tests a reply without "bidNo",
    // not one that holds null.
    if (!bidNo.is_null()) reply["bidNo"] = bidNo;
    return reply;
}

// One row of the table. The screen and the reply are made by functions, so a row opened in several
// tests starts each time with a new controller and an unchanged reply.
struct Screen {
    const char* name;
    std::function<std::shared_ptr<SMDetailViewController>()> make;
    std::vector<std::pair<std::string, std::string>> load;  // what the first load sends
    std::function<Json()> reply;
    // The whole label, prefix and name. The first test cuts the name out after the first space, so
    // the prefix must not contain one.
    const char* nameLine;
    const char* title;
    const char* notification;
    const char* noNetwork;  // "" shows nothing
};

// Built once and kept for the rest of the run, so references to its rows stay valid. Tests pick
// rows by position (0 inbox, 1 outbox, 2 question), so a new row belongs at the end.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"inbox",
         [] {
             auto detail = kit::make<IBOrdinaryDetailViewController>();
             // Goes out as the "index" of "2" in the load below; a first load steps nowhere and
             // sends "status" "0".
             detail->setIndex(2);
             return detail;
         },
         {{"OPT", "137"}, {"body", ""}, {"user_id", "10086"}, {"index", "2"}, {"status", "0"}},
         [] { return letterReply("sender_name", "chen_ming"); },
         "发件人: chen_ming",
         "回款咨询",
         "InBoxMegSuccess",
         "无可用网络"},
        {"outbox",
         [] {
             auto detail = kit::make<OutBoxDetailViewController>();
             detail->setIndex(2);
             return detail;
         },
         {{"OPT", "135"}, {"body", ""}, {"user_id", "10086"}, {"index", "2"}, {"status", "0"}},
         [] { return letterReply("receiver_name", "chen_ming"); },
         "收件人: chen_ming",
         "回款咨询",
         "OutMegSuccess",
         ""},
        {"question",
         [] {
             auto detail = kit::make<BQDetailViewController>();
             // A question is asked for by its own id, so its load has neither "index" nor
             // "status".
             detail->setBidId(9502);
             return detail;
         },
         {{"OPT", "141"}, {"body", ""}, {"id", "9502"}},
         [] { return questionReply("LN2024070104"); },
         "发件人: wu_qi",
         "LN2024070104",
         "QuestionBoxMegSuccess",
         ""},
    };
    return all;
}

// Holds the logged-in user, the window and the navigation container that the rows of one test
// share.
class LetterDetailTest : public testing::NetTestCase {
  protected:
    LetterDetailTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-02 15:00:00"})");
        // The user has to be in place before a screen opens, because this id is the "user_id" of
        // the letter loads and the "id" of the inbox delete.
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~LetterDetailTest() override {
        // A test can end with requests unanswered, as the one that replies before any load does,
        // so they are given up before the application is reset.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    void open(const Screen& which) {
        // The previous row's screen, and a compose screen on top of it, leave first. The log is
        // cleared once that has settled and before the new screen exists, so it holds only what
        // was posted since this row began.
        navigation->popToRootViewController(false);
        drain();
        kit::NotificationCenter::defaultCenter().clearLog();
        screen = which.make();
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(const Json& reply) {
        // Answers the newest request, so it has to be called before the test causes another one to
        // go out.
        transport->respond(transport->count() - 1, 200, "text/plain", reply.dump());
        drain();
    }
    std::vector<std::pair<std::string, std::string>> lastSent() const {
        std::vector<std::pair<std::string, std::string>> params;
        for (const auto& [key, value] : transport->last().query) {
            // These two are skipped so that the expected lists need to name only the parameters of
            // the operation itself.
            if (key != "_t" && key != "_s") params.emplace_back(key, value);
        }
        // Makes the comparison independent of the order sent. Capitals sort first, which gives
        // OPT, body, id, ids for the inbox delete.
        std::sort(params.begin(), params.end());
        return params;
    }
    // The compose screen a reply opened, if any.
    std::shared_ptr<SendMessageViewController> reply() {
        // Without a reply button, the reply is the first item on the right of the navigation bar.
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        // The cast gives null when some other screen is on top, so callers assert on the result
        // before using it.
        if (screen->replyBtn) {
            EXPECT_TRUE(driver.tap(screen->replyBtn)) << driver.lastRefusal();
        } else {
            EXPECT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
        }
        advance(1);
        return std::dynamic_pointer_cast<SendMessageViewController>(navigation->topViewController());
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // Fixes the device at UTC+8, so that kSent, 06:30:45 in UTC, reads 14:30:45 wherever the test
    // runs.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::fixed(8 * 3600)};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Declared before navigation, which is made from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<kit::ViewController> box = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(box);
    std::shared_ptr<SMDetailViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(LetterDetailTest, EachDetailLoadsShowsAndTellsItsBox) {
    for (const Screen& which : screens()) {
        SCOPED_TRACE(which.name);
        open(which);
        // A sorted copy, because the rows list "user_id" before "index" while lastSent returns it
        // last.
        auto expected = which.load;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lastSent(), expected);
        EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "系统消息");
        EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));

        answer(which.reply());
        EXPECT_EQ(screen->titleLabel->text(), which.title);
        EXPECT_EQ(screen->timeLabel->text(), "2024-07-02 14:30:45");
        EXPECT_EQ(screen->inBoxNameLabel->text(), which.nameLine);
        // Compares the whole log, so a second posting for the same load fails here as well as a
        // wrong name.
        EXPECT_EQ(kit::NotificationCenter::defaultCenter().postedNames(),
                  std::vector<std::string>{which.notification});

        auto letter = reply();
        ASSERT_NE(letter, nullptr);
        // Takes what follows the first space: in UTF-8 the three characters and the colon fill
        // bytes 0 to 9, the space is byte 10, and the name "chen_ming" starts at byte 11.
        EXPECT_EQ(letter->borrowName,
                  std::string(which.nameLine).substr(std::string(which.nameLine).find(' ') + 1));
        // The reply is addressed by name; no user id is handed over.
        EXPECT_EQ(letter->borrowerid, "");
    }
}

TEST_F(LetterDetailTest, FailuresShowOnlyWhatEachDetailReports) {
    for (const Screen& which : screens()) {
        SCOPED_TRACE(which.name);
        open(which);
        // A load that times out shows no banner on any of these three screens, unlike the system
        // message screen, which reports it.
        transport->failLast(kit::Error::timedOut());
        drain();
        EXPECT_EQ(bannerText(), "");
        // Stays in force until it is set back, so it is restored before the next requset, which
        // needs a network to send the request that is then answered.
        kit::Reachability::setNetworkAvailable(false);
        screen->requset();
        drain();
        EXPECT_EQ(bannerText(), which.noNetwork);
        kit::Reachability::setNetworkAvailable(true);
        kit::Banner::shared()->dismiss();
        screen->requset();
        drain();
        // A refusal by the server is reported by all three, in the server's own words.
        answer({{"error", "-8"}, {"msg", "信息不存在"}});
        EXPECT_EQ(bannerText(), "信息不存在");
        // Nothing the detail posts: the network's return is the platform's word.
        auto posted = kit::NotificationCenter::defaultCenter().postedNames();
        std::erase(posted, kit::Reachability::kReturnedNotification);
        EXPECT_TRUE(posted.empty());
        kit::Banner::shared()->dismiss();
    }
}

TEST_F(LetterDetailTest, BeforeAnyLoadAReplyAddressesNobody) {
    for (const Screen& which : screens()) {
        SCOPED_TRACE(which.name);
        open(which);
        // The load is still unanswered here, so the compose screen opens without a name and its
        // heading shows "***" in the name's place.
        auto letter = reply();
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->borrowName, "");
        EXPECT_EQ(letter->titleLabel1->text(), "发给: ***");
    }
}

TEST_F(LetterDetailTest, TheDeletesNameTheLetterAsEachBoxWants) {
    struct Case {
        // Refers to a row of the static table, which outlives the cases.
        const Screen& screen;
        // Written in sorted order, since it is compared with lastSent directly. The inbox adds the
        // user's id as "id"; the outbox sends just the letter's id.
        std::vector<std::pair<std::string, std::string>> sent;
        const char* reload;
    };
    const std::vector<Case> cases{
        {screens()[0], {{"OPT", "84"}, {"body", ""}, {"id", "10086"}, {"ids", "9302"}}, "137"},
        {screens()[1], {{"OPT", "148"}, {"body", ""}, {"ids", "9302"}}, "135"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.screen.name);
        open(each.screen);
        // Nothing is known before a load: a confirmed delete sends nothing.
        const std::size_t unloaded = transport->count();
        ASSERT_TRUE(driver.tap(screen->deleteBtn));
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        drain();
        EXPECT_EQ(transport->count(), unloaded);

        // Since the confirmed delete sent nothing, the newest request is still the load, and this
        // answers it.
        answer(each.screen.reply());
        ASSERT_TRUE(driver.tap(screen->deleteBtn));
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        drain();
        EXPECT_EQ(lastSent(), each.sent);
        answer({{"error", "-1"}, {"msg", "删除成功"}});
        EXPECT_EQ(bannerText(), "删除成功");
        // An accepted delete sends a load by itself, so the last request is now that one. Its
        // "status" of "2" asks for the letter before the deleted one.
        EXPECT_EQ(transport->last().parameter("OPT"), Text(each.reload));
        EXPECT_EQ(transport->last().parameter("status"), Text("2"));
        kit::Banner::shared()->dismiss();
    }
}

TEST_F(LetterDetailTest, TheQuestionTitleIsItsLoanNumber) {
    // A text, a missing member and a number: the number 20240701 has to appear as its digits, and
    // the missing one as an empty title.
    for (const Json& bidNo : {Json("LN2024070104"), Json(nullptr), Json(20240701)}) {
        SCOPED_TRACE(bidNo.dump());
        open(screens()[2]);
        answer(questionReply(bidNo));
        EXPECT_EQ(screen->titleLabel->text(), bidNo.is_null()     ? ""
                                              : bidNo.is_string() ? "LN2024070104"
                                                                  : "20240701");
        // The text starts at the same height even when the title is empty, and this screen has no
        // tool bar.
        EXPECT_EQ(screen->contentLabel->frame().y(), 145);
        EXPECT_EQ(screen->toolBar, nullptr);
    }
    // A question without its members never crashes and shows empty lines.
    open(screens()[2]);
    answer({{"error", "-1"}, {"bidQuestion", nullptr}});
    EXPECT_EQ(screen->timeLabel->text(), "");
    // The prefix stays although no name follows it.
    EXPECT_EQ(screen->inBoxNameLabel->text(), "发件人: ");
}

// The letter's text lies below the header panel and above the tool bar, and
// a long one scrolls there to its end.
TEST_F(LetterDetailTest, ALetterIsLaidOutUnderItsHeader) {
    // The question screen is left out because it has no tool bar to measure against.
    for (const auto& which : {screens()[0], screens()[1]}) {
        SCOPED_TRACE(which.name);
        open(which);
        // Long enough to overflow the scroll view, which the height check below confirms before
        // the drag relies on it.
        const std::string tall(2000, 'x');
        Json reply = which.reply();
        reply["page"]["content"] = tall;
        answer(reply);
        const double w = screen->view()->bounds().width();
        // The views sit in different parents, so their frames can be compared only after
        // conversion to the window's coordinates.
        const auto inWindow = [&](const kit::View& view) {
            return view.convertRect(view.bounds(), window.get());
        };
        ASSERT_NE(screen->headerView, nullptr);
        const kit::Rect header = inWindow(*screen->headerView);
        const kit::Rect body = inWindow(*screen->scrollView);
        const kit::Rect tools = inWindow(*screen->toolBar);
        // The panel ends at 64 + 74 = 138, the line that the body must not rise above.
        EXPECT_EQ(header, kit::Rect(0, 64, w, 74));
        EXPECT_GE(body.minY(), header.maxY());
        EXPECT_LE(body.maxY(), tools.minY());
        EXPECT_GE(inWindow(*screen->contentLabel).minY(), header.maxY());
        for (const auto& line : {screen->titleLabel, screen->timeLabel, screen->inBoxNameLabel}) {
            EXPECT_LE(inWindow(*line).maxY(), header.maxY());
        }
        EXPECT_EQ(screen->replyBtn->frame(), kit::Rect(w - 80, 2, 36, 36));
        EXPECT_EQ(screen->replyBtn->tag, 2);
        EXPECT_EQ(screen->contentLabel->frame().x(), 10);
        EXPECT_GT(screen->contentLabel->frame().height(), screen->scrollView->bounds().height());
        EXPECT_EQ(screen->scrollView->contentSize().height, screen->contentLabel->frame().height() + 5);

        // Dragged to its end, the text's last line shows above the tool bar.
        ASSERT_TRUE(driver.drag(screen->scrollView, {0, screen->scrollView->contentSize().height}));
        // Converted again because the label moved with the drag; the rectangles of the body and
        // the tool bar still hold, as those views stay where they are.
        const kit::Rect text = inWindow(*screen->contentLabel);
        // Together the two checks put the end of the text between the top of the scroll view and
        // the tool bar, so it was neither left hidden below nor dragged out of sight above.
        EXPECT_GE(text.maxY(), body.minY());
        EXPECT_LE(text.maxY(), tools.minY());
    }
}

}  // namespace
}  // namespace letter_details_test
}  // namespace mw

/*
 * Runs the tender robot screen against a scripted transport and a test driver, with no real
 * server. Requests are told apart by their OPT parameter: 63 loads the robot, 62 starts it and 64
 * stops it, and an error of "-1" in a reply means accepted. A typical test opens the screen,
 * answers its load, taps or types through the driver, then compares the controls and the
 * parameters sent. The on/off and filled/empty flags live in TenderRobotFlags, outside the screen,
 * so they pass from one opening to the next until a load sets them again.
 */
#include "invest/tender_robot_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "invest/tender_robot_flags.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view.h"
#include "kit/ui/window.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"

namespace mw {
namespace tender_robot_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Screen = TenderRobotViewController;

// Expected back as id in operations 62 and 63, but as user_id in 64.
constexpr const char* kUserId = "10086";

// Seven credit levels, valued 1 to 7 from "HR" up.
constexpr const char* kSevenLevels = R"([{"optionText": "HR", "optionValue": 1},
    {"optionText": "E", "optionValue": 2}, {"optionText": "D", "optionValue": 3},
    {"optionText": "C", "optionValue": "4"}, {"optionText": "B", "optionValue": 5},
    {"optionText": "A", "optionValue": 6}, {"optionText": "AA", "optionValue": 7}])";

// Operation 63's reply for a robot set up and on; `changes` (a JSON object)
// replaces or adds members.
std::string robotReply(const std::string& changes = "{}") {
    // Numbers and numeric text are mixed on purpose of the tests below: the lower rate "8" is text
    // and the upper 15.5 a number, and both must end up as plain text in their fields.
    kit::Json reply = kit::parseJson(R"({"error": "-1", "msg": "", "balance": 12345.5, "robotStatus": 1,
        "loanType": ["1", "3"], "robot": {"id": 31, "valid_type": 1, "valid_date": 3, "min_period": 1,
        "max_period": 24, "min_credit_level_id": 2, "max_credit_level_id": 6, "amount": "500",
        "min_interest_rate": "8", "max_interest_rate": 15.5, "retention_amout": "2000", "min_amount": "1000",
        "max_amount": "50000"}})");
    // Set before the merge, so that changes can still replace or remove the level list.
    reply["creditLevelList"] = kit::parseJson(kSevenLevels);
    // A JSON merge patch: a null removes its member, so {"robot": null} gives a reply with no
    // robot in it. Nested objects merge member by member, so a patch of two robot values keeps the
    // others, while an array is replaced whole, nulls inside it included.
    reply.merge_patch(kit::parseJson(changes));
    return reply.dump();
}

// Status 2 is the state with nothing set up. The balance and the credit levels stay in the reply,
// so the one-tap fill still has levels to choose from.
std::string noRobotReply() {
    return robotReply(R"({"robotStatus": 2, "loanType": [], "robot": null})");
}

// The application, the network state and the flags are shared by the whole process, so the
// constructor puts them into a known state and the destructor clears them for the next test. A
// test that needs another start, such as no user, changes it before calling show().
class TenderRobotTest : public kit::testing::TestCase {
  protected:
    TenderRobotTest() {
        kit::Application::shared().reset();
        TenderRobotFlags::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        // Comes after the application's reset, because the user hangs on the delegate that logIn()
        // installs there.
        logIn();
    }
    ~TenderRobotTest() override {
        // Requests still open are dropped first, while the screen that sent them exists: a
        // destructor's body runs before the members are destroyed.
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        TenderRobotFlags::reset();
    }

    // Installs a whole new delegate, whereas logOut() keeps the delegate and takes only its user
    // away.
    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = kUserId;
        kit::Application::shared().setDelegate(delegate);
    }
    void logOut() {
        // The cast gives null when there is no delegate or it is of another type, and then nothing
        // happens.
        if (auto delegate = std::dynamic_pointer_cast<AppDelegate>(kit::Application::shared().delegate()))
            delegate->userInfo = nullptr;
    }

    // Presented in a navigation container of its own, as its opener shows it.
    void show() {
        // The window and its root are made once per test. A loop that opens the screen again must
        // first leave the old one with the back button, so that root is free to present the next.
        if (!window) {
            root = kit::make<kit::ViewController>();
            window = kit::make<kit::Window>();
            window->setRootViewController(root);
            window->makeKeyAndVisible();
            drain();
        }
        // Each call makes a new screen and container, and the members then point to the newest.
        // Fields of the screen start afresh, but TenderRobotFlags keeps what the last opening
        // left.
        screen = kit::make<Screen>();
        container = kit::make<kit::NavigationController>(screen);
        root->presentViewController(container, false);
        drain();
    }
    // Needs a user, since the load is sent only with one: without it requestsOf("63") is empty and
    // back() has no element to return.
    void showWith(const std::string& body) {
        show();
        answer(requestsOf("63").back(), body);
    }

    // Gives transport indexes in the order of sending, answered requests included. So back() is
    // the newest of its kind, and the counts keep growing over the rounds of a loop.
    std::vector<std::size_t> requestsOf(const std::string& opt) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == opt) found.push_back(i);
        }
        return found;
    }
    // The HTTP status is 200 even for refusals, which are told only by the error member of the
    // body. The drain lets the screen handle the reply before the caller looks at it.
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Leaves out _t and _s and keeps the rest, so comparing the whole map also catches a parameter
    // that is missing or one too many.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // The marker keeps a parameter that was not sent apart from one sent empty, as body is.
    std::string sentValue(std::size_t index, const std::string& key) const {
        return transport->request(index).parameter(key).value_or("(absent)");
    }

    // ASSERT_TRUE returns from this helper only, not from the test that called it; the failure is
    // still recorded. The drain lets a request or banner caused by the tap come out before the
    // checks.
    void tapStart() {
        ASSERT_TRUE(driver.tap(screen->startBtn));
        drain();
    }
    void tapFill() { ASSERT_TRUE(driver.tap(screen->keyBtn)); }
    std::string startTitle() const { return kit::testing::Driver::textOf(*screen->startBtn); }
    std::string fillTitle() const { return kit::testing::Driver::textOf(*screen->keyBtn); }
    // An empty string stands for no visible banner, which lets a table of cases expect silence by
    // "".
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // Moves the test clock past the banner's time on screen, so that the next bannerText() can't
    // read an old message.
    void clearBanner() { advance(6); }

    // Declared ahead of the window and the screens, so it is destroyed after them.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> container;
    std::shared_ptr<Screen> screen;
};

// ---- Opening and loading

TEST_F(TenderRobotTest, OpensWithTheBlueBarAnEmptyFormAndLoadsTheRobot) {
    show();
    EXPECT_EQ(screen->navigationItem()->title(), "投标机器人");
    const auto& bar = container->navigationBar();
    ASSERT_TRUE(bar->barTintColor.has_value());
    EXPECT_EQ(*bar->barTintColor, kit::Color::rgb(58, 164, 249));
    ASSERT_NE(screen->navigationItem()->leftBarButtonItem(), nullptr);

    // The load is left unanswered here, so what follows is the form as it stands before any reply,
    // with the flags as the fixture reset them.
    ASSERT_EQ(requestsOf("63").size(), 1u);
    EXPECT_EQ(sent(requestsOf("63")[0]), (Params{{"OPT", "63"}, {"body", ""}, {"id", kUserId}}));
    EXPECT_EQ(screen->statelabel->text(), "关闭状态");
    EXPECT_EQ(startTitle(), "开启投标机器人");
    EXPECT_EQ(fillTitle(), "一键完成");
    EXPECT_TRUE(screen->dayBox->isChecked());
    EXPECT_FALSE(screen->monthBox->isChecked());
    EXPECT_EQ(screen->validityCombo->rows().size(), 30u);
    // Twelve single months and then 24: row 11 is 12 months and row 12 is 24, so a row's number
    // plus one gives the term only up to twelve.
    EXPECT_EQ(screen->minPeriod->rows().size(), 13u);
    EXPECT_EQ(screen->minPeriod->rows().back(), "24月");
    for (const auto& chooser : {screen->validityCombo, screen->minPeriod, screen->maxPeriod,
                                screen->minCredit, screen->maxCredit}) {
        EXPECT_EQ(chooser->text(), "- 请选择 -");
    }
    EXPECT_EQ(screen->scrollView->contentSize().height, 520);
    EXPECT_EQ(screen->titleArr.size(), 11u);
}

TEST_F(TenderRobotTest, TheThreeFacesOfTheLoad) {
    struct Case {
        const char* name;
        std::string reply;
        const char* state;
        const char* start;
        const char* fill;
        bool robotOff;
        bool formEmpty;
        const char* bidAmount;
    };
    // The three values of robotStatus: 1 is a robot that is on, 0 one that is off but still fills
    // the form, 2 none at all. Only the last leaves formEmpty true, so only there does the second
    // button offer to fill instead of clear.
    const Case cases[] = {
        {"on", robotReply(), "开启状态", "关闭投标机器人", "一键清除", false, false, "500"},
        {"off", robotReply(R"({"robotStatus": 0})"), "关闭状态", "开启投标机器人", "一键清除", true, false,
         "500"},
        {"none", noRobotReply(), "关闭状态", "开启投标机器人", "一键完成", true, true, ""},
    };
    for (const auto& c : cases) {
        // The flags as another user's robot, switched on and filled, left them.
        TenderRobotFlags::shared().robotOff = false;
        TenderRobotFlags::shared().formEmpty = false;
        showWith(c.reply);
        // The balance 12345.5 is padded to two decimals.
        EXPECT_EQ(screen->moneylabel->text(), "12345.50元") << c.name;
        EXPECT_EQ(screen->statelabel->text(), c.state) << c.name;
        EXPECT_EQ(startTitle(), c.start) << c.name;
        EXPECT_EQ(fillTitle(), c.fill) << c.name;
        EXPECT_EQ(TenderRobotFlags::shared().robotOff, c.robotOff) << c.name;
        EXPECT_EQ(TenderRobotFlags::shared().formEmpty, c.formEmpty) << c.name;
        EXPECT_EQ(screen->bidAmount->text(), c.bidAmount) << c.name;
        EXPECT_EQ(screen->minCredit->rows(), (std::vector<std::string>{"HR", "E", "D", "C", "B", "A", "AA"}));
        // Leaves by the back button, so the next round can present a new screen on the same root.
        ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

TEST_F(TenderRobotTest, ALoadedRobotFillsEveryControl) {
    showWith(robotReply());
    EXPECT_EQ(screen->robotId, 31);
    EXPECT_EQ(screen->bidAmount->text(), "500");
    EXPECT_EQ(screen->rateStart->text(), "8");
    EXPECT_EQ(screen->rateEnd->text(), "15.5");
    EXPECT_EQ(screen->remandAmount->text(), "2000");
    EXPECT_EQ(screen->minAmount->text(), "1000");
    EXPECT_EQ(screen->maxAmount->text(), "50000");
    // Credit values are looked up in the level list by optionValue: 2 is "E" and 6 is "A".
    EXPECT_EQ(screen->minCredit->text(), "E");
    EXPECT_EQ(screen->maxCredit->text(), "A");
    EXPECT_EQ(screen->minPeriod->text(), "1月");
    EXPECT_EQ(screen->maxPeriod->text(), "24月");
    // A valid_type of 1 means months. It moves the tick from days to months and cuts the length
    // list from 30 rows to 12, and valid_date 3 is then shown from that list as "3月".
    EXPECT_TRUE(screen->monthBox->isChecked());
    EXPECT_FALSE(screen->dayBox->isChecked());
    EXPECT_EQ(screen->validityCombo->text(), "3月");
    EXPECT_EQ(screen->validityCombo->rows().size(), 12u);
    // The loan types "1" and "3" tick the ordinary and net value boxes; the credit box stands for
    // "2".
    EXPECT_TRUE(screen->ordinaryBox->isChecked());
    EXPECT_FALSE(screen->creditBox->isChecked());
    EXPECT_TRUE(screen->netValueBox->isChecked());

    // Stopped and started again, the loaded values travel back as they came.
    tapStart();
    // The robot is loaded as on, so the first tap is a stop. It names the robot by the loaded id,
    // 31.
    EXPECT_EQ(sent(requestsOf("64").back()),
              (Params{{"OPT", "64"}, {"body", ""}, {"user_id", kUserId}, {"robotId", "31"}}));
    // The acceptance is what turns the switch off. Without it the next tap would not be a start.
    answer(requestsOf("64").back(), R"({"error": "-1", "msg": "投标机器人已关闭"})");
    tapStart();
    // The start carries the form's values and no robotId. The choosers travel as values, not as
    // the texts shown: "E" goes out as 2 and "24月" as 24.
    EXPECT_EQ(sent(requestsOf("62").back()), (Params{{"OPT", "62"},
                                                     {"body", ""},
                                                     {"id", kUserId},
                                                     {"bidAmount", "500"},
                                                     {"rateStart", "8"},
                                                     {"rateEnd", "15.5"},
                                                     {"deadlineStart", "1"},
                                                     {"deadlineEnd", "24"},
                                                     {"creditStart", "2"},
                                                     {"creditEnd", "6"},
                                                     {"remandAmount", "2000"},
                                                     {"borrowWay", "1,3"},
                                                     {"validType", "1"},
                                                     {"validDate", "3"},
                                                     {"minAmount", "1000"},
                                                     {"maxAmount", "50000"}}));
}

// A length of n belongs to row n - 1. So 30 days is the last of 30 rows, 31 days would need a row
// past the end, and 0 or -1 one before the start; these leave the chooser on its placeholder. For
// months the limit is 12.
TEST_F(TenderRobotTest, TheValidityShowsItsEntryCountedFromOneNeverPastTheList) {
    struct Case {
        int type;
        int date;
        bool days;  // "天" checked
        const char* shown;
    };
    const Case cases[] = {
        {0, 1, true, "1天"},         {0, 2, true, "2天"},          {0, 30, true, "30天"},
        {0, 31, true, "- 请选择 -"}, {0, 0, true, "- 请选择 -"},   {1, 1, false, "1月"},
        {1, 12, false, "12月"},      {1, 13, false, "- 请选择 -"}, {1, -1, false, "- 请选择 -"},
    };
    for (const auto& c : cases) {
        // Only the two validity members are patched; the rest of the robot loads as usual.
        showWith(
            robotReply(kit::format(R"({"robot": {"valid_type": %d, "valid_date": %d}})", c.type, c.date)));
        EXPECT_EQ(screen->dayBox->isChecked(), c.days) << c.type << "/" << c.date;
        EXPECT_EQ(screen->monthBox->isChecked(), !c.days) << c.type << "/" << c.date;
        EXPECT_EQ(screen->validityCombo->text(), c.shown) << c.type << "/" << c.date;
        EXPECT_EQ(screen->validityCombo->rows().size(), c.days ? 30u : 12u);
        // The load's length stays, whatever the boxes did on the way.
        EXPECT_EQ(screen->validDate, c.date);
        EXPECT_EQ(screen->validType, c.type);
        ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
        drain();
    }

    // Another unit changes none of it.
    showWith(robotReply(R"({"robot": {"valid_type": 5, "valid_date": 4}})"));
    // Type 5 is neither days nor months. The new screen keeps its tick on days, and the length
    // stays unchosen although 4 would have a row in the list of days.
    EXPECT_TRUE(screen->dayBox->isChecked());
    EXPECT_FALSE(screen->monthBox->isChecked());
    EXPECT_EQ(screen->validityCombo->text(), "- 请选择 -");
}

TEST_F(TenderRobotTest, ValuesWithoutARowLeaveTheirChoosers) {
    // A term of 13 falls in the gap between 12 and 24, 0 lies before the first row, and no level
    // has the value 9. The level "C" carries its value as the text "4" and must still match the
    // number 4.
    showWith(robotReply(R"({"robot": {"min_period": 13, "max_period": 0, "min_credit_level_id": 9,
        "max_credit_level_id": 4}})"));
    EXPECT_EQ(screen->minPeriod->text(), "- 请选择 -");
    EXPECT_EQ(screen->maxPeriod->text(), "- 请选择 -");
    EXPECT_EQ(screen->minCredit->text(), "- 请选择 -");
    // A value sent as text compares as a number.
    EXPECT_EQ(screen->maxCredit->text(), "C");
}

TEST_F(TenderRobotTest, BadRepliesNeverCrashTheLoad) {
    // Because of the merge patch, a null member is missing from the body sent, while the null
    // inside the level array is really sent. The others put a wrong type where an object, a list
    // or a number is expected, and the last reply is accepted but has nothing else in it.
    const std::string bodies[] = {
        robotReply(R"({"robot": null})"),
        robotReply(R"({"robot": "none"})"),
        robotReply(R"({"creditLevelList": [{"optionText": "HR"}, {"optionValue": 2}, 5, null]})"),
        robotReply(R"({"creditLevelList": null, "loanType": null, "balance": null})"),
        robotReply(R"({"creditLevelList": {"optionText": "HR"}, "loanType": "1", "balance": "abc"})"),
        robotReply(
            R"({"robot": {"valid_type": "1", "valid_date": "x", "amount": null, "max_period": null}})"),
        R"({"error": "-1"})",
    };
    for (const auto& body : bodies) {
        showWith(body);
        EXPECT_NE(screen->moneylabel->text(), "") << body;
        // Opening the lists makes the screen use whatever rows it built from the bad data, beyond
        // just loading it.
        ASSERT_TRUE(driver.openComboBox(screen->minCredit)) << body;
        ASSERT_TRUE(driver.openComboBox(screen->validityCombo)) << body;
        // Two taps run both the fill and the clear, whichever of them the load made the first.
        tapFill();
        tapFill();
        ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
        drain();
    }
    // The status still says on, but there is no robot to read: the fields stay empty and the id is
    // 0.
    showWith(robotReply(R"({"robot": null})"));
    EXPECT_EQ(screen->bidAmount->text(), "");
    EXPECT_EQ(screen->maxAmount->text(), "");
    EXPECT_EQ(screen->validityCombo->text(), "- 请选择 -");
    EXPECT_EQ(screen->robotId, 0);
}

TEST_F(TenderRobotTest, ARefusedLoadShowsItsMessageAndLeavesTheForm) {
    showWith(R"({"error": "3", "msg": "系统繁忙"})");
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    // The empty balance shows that the form was not touched, since even the malformed but accepted
    // replies above put some text there.
    EXPECT_EQ(screen->moneylabel->text(), "");
    EXPECT_EQ(fillTitle(), "一键完成");
}

// ---- Without a user

TEST_F(TenderRobotTest, WithoutAUserTheRobotActionsShowTheReLoginPromptAndSendNothing) {
    // Taken away before show(), so that the opening itself, which would send the load, already
    // finds no user.
    logOut();
    show();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    EXPECT_EQ(driver.topAlert()->message, "亲，未登录或登录过期，请重新登录！");
    // Each prompt is closed before the next tap, so that the alert found afterwards is a new one.
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    tapFill();
    ASSERT_NE(driver.topAlert(), nullptr);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    // The unchanged title shows that the fill stopped at the prompt and did not fill the form.
    EXPECT_EQ(fillTitle(), "一键完成");

    // A form left filled by an earlier opening: the start asks for a user too.
    TenderRobotFlags::shared().formEmpty = false;
    // With formEmpty set to false, the refusal of an empty form can't be what stops this tap, and
    // the prompt must come from the missing user.
    tapStart();
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_EQ(transport->count(), 0u);
    // The prompt leaves the guard open for a later try.
    EXPECT_TRUE(screen->isTwoClick);
}

// ---- Fill and clear

TEST_F(TenderRobotTest, WithNoRobotTheStartBeforeTheFillIsRefused) {
    // With no robot the load sets formEmpty, and the start is refused on the spot: a banner, but
    // no request of either kind.
    showWith(noRobotReply());
    tapStart();
    EXPECT_EQ(bannerText(), "输入的值无效，请重新输入！");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_TRUE(requestsOf("62").empty());
    EXPECT_TRUE(requestsOf("64").empty());
}

TEST_F(TenderRobotTest, TheFillThenTheStartSendsTheDefaults) {
    // The path of a new user: the load finds no robot, the fill writes the defaults and clears
    // formEmpty, and that lets the start through.
    showWith(noRobotReply());
    tapFill();
    EXPECT_EQ(fillTitle(), "一键清除");
    EXPECT_FALSE(TenderRobotFlags::shared().formEmpty);
    EXPECT_EQ(screen->validityCombo->text(), "2天");
    EXPECT_EQ(screen->minPeriod->text(), "2月");
    EXPECT_EQ(screen->maxPeriod->text(), "6月");
    EXPECT_EQ(screen->minCredit->text(), "HR");
    EXPECT_EQ(screen->maxCredit->text(), "AA");
    EXPECT_TRUE(screen->ordinaryBox->isChecked());
    EXPECT_TRUE(screen->dayBox->isChecked());

    tapStart();
    ASSERT_EQ(requestsOf("62").size(), 1u);
    // What is sent matches what the fill shows: "2天" becomes validType 0 with validDate 2, "HR" to
    // "AA" becomes 1 to 7, and the ordinary box alone gives borrowWay "1".
    EXPECT_EQ(sent(requestsOf("62")[0]), (Params{{"OPT", "62"},
                                                 {"body", ""},
                                                 {"id", kUserId},
                                                 {"bidAmount", "200"},
                                                 {"rateStart", "2"},
                                                 {"rateEnd", "8"},
                                                 {"deadlineStart", "2"},
                                                 {"deadlineEnd", "6"},
                                                 {"creditStart", "1"},
                                                 {"creditEnd", "7"},
                                                 {"remandAmount", "1000"},
                                                 {"borrowWay", "1"},
                                                 {"validType", "0"},
                                                 {"validDate", "2"},
                                                 {"minAmount", "200"},
                                                 {"maxAmount", "1000"}}));
}

TEST_F(TenderRobotTest, TheFillFromMonthsTurnsBackToDays) {
    showWith(noRobotReply());
    // Puts the form on months first, with its list of 12 rows, so that the fill has a unit to
    // switch back.
    ASSERT_TRUE(driver.tick(screen->monthBox));
    tapFill();
    EXPECT_TRUE(screen->dayBox->isChecked());
    EXPECT_FALSE(screen->monthBox->isChecked());
    EXPECT_EQ(screen->validityCombo->text(), "2天");
    EXPECT_EQ(screen->validityCombo->rows().size(), 30u);
    EXPECT_EQ(screen->validType, 0);
    // A switch of unit by hand starts the length at 1. The fill's own length of 2 has to be the
    // one that remains.
    EXPECT_EQ(screen->validDate, 2);
}

// The fill's upper level is the seventh. With two levels the chooser shows the last one, "E"; with
// one level both choosers show "HR"; with none both keep the placeholder.
TEST_F(TenderRobotTest, WithFewerThanSevenLevelsTheFillShowsTheLast) {
    struct Case {
        const char* levels;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {R"([{"optionText": "HR", "optionValue": 1}, {"optionText": "E", "optionValue": 2}])", "HR", "E"},
        {R"([{"optionText": "HR", "optionValue": 1}])", "HR", "HR"},
        {"[]", "- 请选择 -", "- 请选择 -"},
    };
    for (const auto& c : cases) {
        // The fill of the round before left formEmpty false; each case starts from the same flags
        // instead.
        TenderRobotFlags::reset();
        showWith(robotReply(std::string(R"({"robotStatus": 2, "robot": null, "creditLevelList": )") +
                            c.levels + "}"));
        tapFill();
        EXPECT_EQ(screen->minCredit->text(), c.first) << c.levels;
        EXPECT_EQ(screen->maxCredit->text(), c.last) << c.levels;
        // What is sent stays the fixed range.
        EXPECT_EQ(screen->creditEnd, 7);
        ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

TEST_F(TenderRobotTest, TheClearEmptiesTheFormAndTheStartIsRefusedAgain) {
    showWith(robotReply());
    // After a load with a robot the same button clears, so this first tap empties the form.
    tapFill();
    EXPECT_EQ(fillTitle(), "一键完成");
    EXPECT_TRUE(TenderRobotFlags::shared().formEmpty);
    for (const auto& field : {screen->bidAmount, screen->minAmount, screen->maxAmount, screen->rateStart,
                              screen->rateEnd, screen->remandAmount}) {
        EXPECT_EQ(field->text(), "");
    }
    for (const auto& chooser : {screen->validityCombo, screen->minPeriod, screen->maxPeriod,
                                screen->minCredit, screen->maxCredit}) {
        EXPECT_EQ(chooser->text(), "- 请选择 -");
    }
    EXPECT_FALSE(screen->ordinaryBox->isChecked());
    EXPECT_FALSE(screen->creditBox->isChecked());
    EXPECT_FALSE(screen->netValueBox->isChecked());
    EXPECT_FALSE(screen->dayBox->isChecked());
    // The pair keeps one unit: unticking "天" ticks "月".
    EXPECT_TRUE(screen->monthBox->isChecked());
    // The values behind the controls are emptied too, not just the texts; they are what a start
    // would send.
    EXPECT_TRUE(screen->bType.empty());
    EXPECT_EQ(screen->deadlineStart, 0);
    EXPECT_EQ(screen->creditEnd, 0);
    EXPECT_EQ(screen->validDate, 0);

    // The robot was loaded as on, so this tap would send a stop. The empty form is refused before
    // that, hence the check that no 64 went out.
    tapStart();
    EXPECT_EQ(bannerText(), "输入的值无效，请重新输入！");
    EXPECT_TRUE(requestsOf("64").empty());

    // And fills again.
    tapFill();
    EXPECT_EQ(fillTitle(), "一键清除");
    EXPECT_TRUE(screen->dayBox->isChecked());
    EXPECT_FALSE(screen->monthBox->isChecked());
    EXPECT_EQ(screen->validityCombo->text(), "2天");
    // Exactly one entry: the types of the loaded robot are gone, and the fill's tick is not added
    // on top of them.
    EXPECT_EQ(screen->bType, (std::vector<std::string>{"1"}));
}

// ---- The choosers and the boxes

TEST_F(TenderRobotTest, PicksSetTheFormValues) {
    // Starts from a filled form, because an empty one would be refused and nothing could be read
    // from the request.
    showWith(noRobotReply());
    tapFill();
    // The chooser is named by a pointer to member, so the table can be written without a screen
    // and is applied to the current one below.
    struct Case {
        std::shared_ptr<kit::ComboBox> Screen::*chooser;
        int row;
        const char* key;
        const char* value;
    };
    // Row 4 of the lengths sends 5, and row 11 of the terms sends 12. For the credit levels it is
    // the value stored with the row that is sent: row 2, "D", gives 3, and row 3, "C", gives 4.
    const Case cases[] = {
        {&Screen::validityCombo, 4, "validDate", "5"},
        {&Screen::minPeriod, 0, "deadlineStart", "1"},
        {&Screen::maxPeriod, 11, "deadlineEnd", "12"},
        // The thirteenth term row is two years.
        {&Screen::maxPeriod, 12, "deadlineEnd", "24"},
        {&Screen::minCredit, 2, "creditStart", "3"},
        {&Screen::maxCredit, 3, "creditEnd", "4"},
    };
    for (const auto& c : cases) {
        const auto& chooser = (*screen).*(c.chooser);
        ASSERT_TRUE(driver.openComboBox(chooser)) << c.key;
        ASSERT_TRUE(driver.pickComboRow(chooser, c.row)) << c.key;
        EXPECT_EQ(chooser->text(), chooser->rows()[static_cast<std::size_t>(c.row)]);
        // The picks add up over the rounds, so only the key of the current case is compared.
        tapStart();
        EXPECT_EQ(sentValue(requestsOf("62").back(), c.key), c.value) << c.key << " row " << c.row;
        // Refused, so the next start goes out too.
        answer(requestsOf("62").back(), R"({"error": "1", "msg": "参数错误"})");
    }
}

TEST_F(TenderRobotTest, AUsersTapOnTheUnitStartsTheLengthAtOne) {
    // Status 0 loads a filled form with the robot off, so the tap on the button sends a start,
    // whose parameters show the unit and the length.
    showWith(robotReply(R"({"robotStatus": 0, "robot": {"valid_type": 0, "valid_date": 20}})"));
    EXPECT_EQ(screen->validityCombo->text(), "20天");

    ASSERT_TRUE(driver.tick(screen->monthBox));
    EXPECT_TRUE(screen->monthBox->isChecked());
    EXPECT_FALSE(screen->dayBox->isChecked());
    // The 20 days are not carried over, as there are just 12 rows of months; the length goes to 1
    // in the chooser and in the request alike.
    EXPECT_EQ(screen->validityCombo->text(), "1月");
    EXPECT_EQ(screen->validityCombo->rows().size(), 12u);
    tapStart();
    EXPECT_EQ(sentValue(requestsOf("62").back(), "validType"), "1");
    EXPECT_EQ(sentValue(requestsOf("62").back(), "validDate"), "1");
    answer(requestsOf("62").back(), R"({"error": "1", "msg": "参数错误"})");

    // Unticking the unit ticks the other one.
    ASSERT_TRUE(driver.openComboBox(screen->validityCombo));
    // Row 5 is six months. Moving away from 1 first makes the "1天" below proof of a reset and not
    // of a value left over.
    ASSERT_TRUE(driver.pickComboRow(screen->validityCombo, 5));
    // The box is ticked already, so this tap takes the tick off.
    ASSERT_TRUE(driver.tick(screen->monthBox));
    EXPECT_TRUE(screen->dayBox->isChecked());
    EXPECT_FALSE(screen->monthBox->isChecked());
    EXPECT_EQ(screen->validityCombo->text(), "1天");
    EXPECT_EQ(screen->validityCombo->rows().size(), 30u);
    tapStart();
    EXPECT_EQ(sentValue(requestsOf("62").back(), "validType"), "0");
    EXPECT_EQ(sentValue(requestsOf("62").back(), "validDate"), "1");
}

// The types are sent joined by commas in the order of ticking, not in the order of the boxes. With
// none ticked, "0" is sent in their place.
TEST_F(TenderRobotTest, TheLoanTypesTravelInTheOrderTicked) {
    struct Case {
        std::vector<int> ticks;  // box tags, in order
        const char* sent;
    };
    const Case cases[] = {
        {{Screen::kOrdinaryTag, Screen::kNetValueTag, Screen::kCreditTag}, "1,3,2"},
        {{}, "0"},
        {{Screen::kCreditTag}, "2"},
        // Ticked and unticked again: gone.
        {{Screen::kNetValueTag, Screen::kOrdinaryTag, Screen::kNetValueTag}, "1"},
    };
    for (const auto& c : cases) {
        // The load without a robot sets formEmpty again after the round before, so the tap that
        // follows fills the form and doesn't clear it.
        showWith(noRobotReply());
        tapFill();
        ASSERT_TRUE(driver.tick(screen->ordinaryBox));  // the fill's tick off again
        for (const int tag : c.ticks) {
            // The cast gives null if the tag belongs to a view that is not a check box.
            ASSERT_TRUE(driver.tick(std::dynamic_pointer_cast<kit::CheckBox>(driver.findByTag(tag))));
        }
        tapStart();
        EXPECT_EQ(sentValue(requestsOf("62").back(), "borrowWay"), c.sent) << c.sent;
        // The start is left unanswered. The next case opens a new screen, and its start must go
        // out all the same.
        ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

// ---- Start and stop

TEST_F(TenderRobotTest, TheStartSwitchesOnlyWhenTheServerAccepts) {
    showWith(noRobotReply());
    tapFill();
    tapStart();
    ASSERT_EQ(requestsOf("62").size(), 1u);
    // Sent, not yet answered: nothing switched, and a second tap sends nothing.
    EXPECT_EQ(startTitle(), "开启投标机器人");
    EXPECT_EQ(screen->statelabel->text(), "关闭状态");
    EXPECT_TRUE(TenderRobotFlags::shared().robotOff);
    // The guard stays closed while the request is open. If it didn't, this tap would send a second
    // 62.
    tapStart();
    EXPECT_EQ(requestsOf("62").size(), 1u);
    EXPECT_TRUE(requestsOf("64").empty());

    answer(requestsOf("62")[0], R"({"error": "-1", "msg": "投标机器人已开启"})");
    EXPECT_EQ(bannerText(), "投标机器人已开启");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(startTitle(), "关闭投标机器人");
    EXPECT_EQ(screen->statelabel->text(), "开启状态");
    EXPECT_FALSE(TenderRobotFlags::shared().robotOff);

    // The next tap stops it, again only once the server says so.
    clearBanner();
    tapStart();
    ASSERT_EQ(requestsOf("64").size(), 1u);
    // The id is still 0: the load had no robot, and the reply to the start brought no id.
    EXPECT_EQ(sent(requestsOf("64")[0]),
              (Params{{"OPT", "64"}, {"body", ""}, {"user_id", kUserId}, {"robotId", "0"}}));
    EXPECT_EQ(startTitle(), "关闭投标机器人");
    answer(requestsOf("64")[0], R"({"error": "-1", "msg": "投标机器人已关闭"})");
    EXPECT_EQ(bannerText(), "投标机器人已关闭");
    EXPECT_EQ(startTitle(), "开启投标机器人");
    EXPECT_EQ(screen->statelabel->text(), "关闭状态");
    EXPECT_TRUE(TenderRobotFlags::shared().robotOff);
}

// A refused start or stop leaves the switch and frees the button at once. So
// does a failed one, which the ledger of changes says did not finish: it may
// have been made, so the screen reads the robot again, and a stop repeated is
// harmless, so the next tap sends it at once.
TEST_F(TenderRobotTest, ARefusalOrAFailureLeavesTheSwitchAndFreesTheButton) {
    // The three ways a stop can end without acceptance. Only a refusal is a definite answer from
    // the server; the other two leave open whether the change was made.
    enum class Outcome { Refused, TransportFailure, Cancelled };
    struct Case {
        const char* name;
        Outcome outcome;
        std::string banner;
    };
    // The expected text is built from the change kind registered for operation 64, so this test
    // follows the wording kept there.
    const std::string lost = change_words::lost(*changeKindOf("64"));
    const Case cases[] = {
        {"refused", Outcome::Refused, "余额不足"},
        {"transport failure", Outcome::TransportFailure, lost},
        // A harmless change cancelled on its way is the person's own doing: nothing said.
        {"cancelled", Outcome::Cancelled, ""},
    };
    for (const auto& c : cases) {
        showWith(robotReply());
        // Earlier rounds have sent stops as well, so the counts are measured from here.
        const std::size_t before = requestsOf("64").size();
        tapStart();
        ASSERT_EQ(requestsOf("64").size(), before + 1) << c.name;
        const std::size_t sentNow = requestsOf("64").back();
        switch (c.outcome) {
            case Outcome::Refused:
                answer(sentNow, R"({"error": "2", "msg": "余额不足"})");
                break;
            case Outcome::TransportFailure:
                transport->fail(sentNow, kit::Error::timedOut());
                break;
            case Outcome::Cancelled:
                transport->fail(sentNow, kit::Error::cancelled());
                break;
        }
        drain();
        EXPECT_EQ(bannerText(), c.banner) << c.name;
        // Whatever the outcome, the robot still shows as on, for the switch moves only on an
        // accepted reply.
        EXPECT_EQ(startTitle(), "关闭投标机器人") << c.name;
        EXPECT_EQ(screen->statelabel->text(), "开启状态") << c.name;
        EXPECT_FALSE(TenderRobotFlags::shared().robotOff) << c.name;
        // After a refusal the state is known and no new load is expected.
        const bool readAgain = c.outcome != Outcome::Refused;
        if (readAgain) {
            // The opening also sent a 63. An index above that of the stop proves that this one was
            // sent after it.
            ASSERT_GT(requestsOf("63").back(), sentNow) << c.name;
            EXPECT_TRUE(transport->isPending(requestsOf("63").back())) << c.name;
        }
        // The guard is open again: the next tap sends.
        tapStart();
        EXPECT_EQ(requestsOf("64").size(), before + 2) << c.name;
        if (readAgain) {
            // Answered while the repeated stop is still open: the reloaded state says on, so the
            // title stays as it was.
            answer(requestsOf("63").back(), robotReply());
            EXPECT_EQ(startTitle(), "关闭投标机器人") << c.name;
        }
        // Without this, the banner of one case could still be visible in the next, and the
        // cancelled case expects none.
        clearBanner();
        ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

TEST_F(TenderRobotTest, WithoutNetworkTheStartSaysSoAndMayBeTriedAgain) {
    showWith(robotReply());
    // Switched off only after the load was answered, so that just the stop meets the missing
    // network.
    kit::Reachability::setNetworkAvailable(false);
    tapStart();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_TRUE(requestsOf("64").empty());
    EXPECT_EQ(startTitle(), "关闭投标机器人");

    kit::Reachability::setNetworkAvailable(true);
    clearBanner();
    // Sends now, which shows that the attempt without network did not leave the guard closed.
    tapStart();
    EXPECT_EQ(requestsOf("64").size(), 1u);
}

TEST_F(TenderRobotTest, TheFlagsOutliveTheScreenUntilTheNextLoad) {
    showWith(noRobotReply());
    tapFill();
    tapStart();
    answer(requestsOf("62").back(), R"({"error": "-1", "msg": "投标机器人已开启"})");
    ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
    drain();

    // Plain show() and not showWith(), to see the new screen before its load is answered. It takes
    // its titles from the flags left by the accepted start: robot on, form filled.
    show();
    EXPECT_EQ(startTitle(), "关闭投标机器人");
    EXPECT_EQ(fillTitle(), "一键清除");
    // The reply overrules the flags: no robot, so both titles go back to starting and filling.
    answer(requestsOf("63").back(), noRobotReply());
    EXPECT_EQ(startTitle(), "开启投标机器人");
    EXPECT_EQ(fillTitle(), "一键完成");
}

// ---- Scrolling, keyboard and leaving

TEST_F(TenderRobotTest, TheListsFollowTheirChoosersAsThePageScrolls) {
    showWith(robotReply());
    // Just one list is open, yet the frames of all five choosers are checked, since a closed list
    // needs the right place for its next opening.
    ASSERT_TRUE(driver.openComboBox(screen->maxCredit));
    // Works in window coordinates: converting the chooser's bounds takes the scroll offset into
    // account. The list begins at the chooser's lower edge, has its width and is 90 high.
    const auto listBelow = [&](const std::shared_ptr<kit::ComboBox>& chooser) {
        const kit::Rect box = chooser->convertRect(chooser->bounds(), window.get());
        return kit::Rect(box.x(), box.maxY(), box.width(), 90);
    };
    // Covers a fractional offset and the way back to 0, where the lists must return to their first
    // place.
    for (const double offset : {0.0, 100.0, 37.5, 0.0}) {
        driver.scroll(screen->scrollView, kit::Point{0, offset});
        for (const auto& chooser : {screen->validityCombo, screen->minPeriod, screen->maxPeriod,
                                    screen->minCredit, screen->maxCredit}) {
            ASSERT_TRUE(chooser->listFrame().has_value());
            EXPECT_EQ(*chooser->listFrame(), listBelow(chooser)) << offset;
        }
        EXPECT_TRUE(screen->maxCredit->isListShown());
        // The list already on screen has to move as well, not only the frame kept for the next
        // opening.
        EXPECT_EQ(screen->maxCredit->listView()->frame(), listBelow(screen->maxCredit)) << offset;
    }
    // At rest, the list lies 20 below the chooser's top.
    EXPECT_EQ(screen->maxCredit->listFrame()->y(),
              screen->maxCredit->convertRect(screen->maxCredit->bounds(), window.get()).y() + 20);
}

TEST_F(TenderRobotTest, ReturnAndATouchOnThePageEndTheTyping) {
    showWith(robotReply());
    ASSERT_TRUE(driver.type(screen->bidAmount, "8"));
    EXPECT_TRUE(screen->bidAmount->isFirstResponder());
    ASSERT_TRUE(driver.pressReturn(screen->bidAmount));
    EXPECT_FALSE(screen->bidAmount->isFirstResponder());

    ASSERT_TRUE(driver.type(screen->remandAmount, "5"));
    // The page's free space: the control under everything in the scroll view.
    std::shared_ptr<kit::View> freeSpace;
    // Takes the first subview whose class name is exactly UIControl and ignores later ones.
    for (const auto& view : screen->scrollView->subviews()) {
        if (!freeSpace && view->className() == "UIControl") freeSpace = view;
    }
    ASSERT_TRUE(driver.tap(freeSpace));
    EXPECT_FALSE(screen->remandAmount->isFirstResponder());
    // The 5 was added to the loaded "2000", and ending the typing keeps the text.
    EXPECT_EQ(screen->remandAmount->text(), "20005");
}

TEST_F(TenderRobotTest, BackDismissesAndAReplyInFlightShowsNothing) {
    showWith(robotReply());
    // Leaves a stop open, so the screen goes away with a request on its way.
    tapStart();
    ASSERT_EQ(requestsOf("64").size(), 1u);
    const auto& back = container->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back[0]));
    // The dismissal is animated; root lets go of the container only when the transition's time has
    // passed.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(driver.banner().visible);
    // The fixture still holds the screen, so its button can be read after the dismissal. The
    // unanswered stop has not moved the switch.
    EXPECT_EQ(startTitle(), "关闭投标机器人");
}

}  // namespace
}  // namespace tender_robot_view_controller_test
}  // namespace mw

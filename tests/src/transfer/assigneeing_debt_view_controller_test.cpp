/*
 * Drives the screen of a user's part in a debt auction through taps and typing, against a
 * transport that holds each request until the test answers or fails it. Opening the page sends
 * operation 55, whose reply fills the labels; "加价" raises a card, and its "确定" sends operation 58
 * with the new bid and the ciphered deal password. A test therefore opens the page, answers by
 * request index, and then checks labels, banner, screen stack and request count. Requests are
 * numbered from the start of the test, so a load answered first has index 0 and the raise after it
 * index 1. The change ledger can hold a raise back or ask for a confirmation, and its record is
 * cleared where a test depends on it.
 */
#include "transfer/assigneeing_debt_view_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/push_alert_view.h"
#include "user/user_info.h"

namespace mw {
namespace assigneeing_debt_view_controller_test {
namespace {

using Json = kit::Json;
using Texts = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The user's part in the auction as operation 55 sends it.
Json details() {
    // A complete accepted reply, which tests send as it is or patch. The way of 2 shows as "竞价转让",
    // and the three amounts differ from each other so that a label filled from the wrong member is
    // noticed.
    return {{"error", "-1"},
            {"msg", ""},
            {"assigneeWay", 2},
            {"collectCapital", "5000.00"},
            {"hightestBid", "5150.00"},
            {"offerPrice", "5100.00"}};
}

// Keeps a key window whose navigation starts at a plain screen, so that leaving the page can be
// seen as that screen coming back on top.
class AssigneeingDebtTest : public testing::NetTestCase {
  protected:
    // The shared application is reset before anything is set on it, since a reset after logIn() or
    // makeKeyAndVisible() would act on what they had just set up.
    AssigneeingDebtTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        logIn();
    }
    // Requests a test left unanswered are given up first, while the screens that sent them are
    // still there; the banner and the application are shared, so both are cleared for the next
    // test.
    ~AssigneeingDebtTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Installs a new delegate instead of changing the present one, so it also undoes logOut(). The
    // id given here is the one a raise must carry as "id".
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Being signed out is a delegate that was never given a user, not the absence of a delegate.
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    // Leaves the load sent but unanswered. signId and sign get different values because the load
    // and the links go by the first and the raise by the second; equal ones would hide a mix-up.
    void open(const std::string& signId = "as-8202") {
        page = kit::make<AssigneeingDebtViewController>();
        page->signId = signId;
        page->sign = "ts-8302";
        navigation->pushViewController(page, false);
        drain();
    }
    // The reply goes out as JSON text under status 200, so a refusal is told by its "error" member
    // alone and not by the HTTP status.
    void answer(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    // Takes the newest request to be the load, so it needs a user and a sign id: without them
    // open() sends nothing and count() - 1 is not this page's request.
    void openWith(const Json& reply) {
        open();
        answer(transport->count() - 1, reply);
    }
    // The query as sent, in order, without the signature.
    Pairs sent(std::size_t index) const {
        Pairs out;
        for (const auto& pair : transport->request(index).query) {
            if (pair.first != "_t" && pair.first != "_s") out.push_back(pair);
        }
        // Sorted by character code, capitals come before small letters, so expected lists must be
        // written in that order: "NewBid", "OPT", "body", "dealPwd", "id", "sign".
        std::sort(out.begin(), out.end());
        return out;
    }
    // The order is status, way, capital, highest bid, own bid; expected lists follow it.
    Texts values() const {
        return {page->assigneeStatus->text(), page->assigneeWay->text(), page->collectCapital->text(),
                page->hightestBid->text(), page->myBid->text()};
    }
    // Null when no card is on show, which is how tests tell that it has gone.
    std::shared_ptr<PushAlertView> card() const { return driver.find<PushAlertView>(); }
    // Opens the card and leaves in it what is given, typed over what it held.
    std::shared_ptr<PushAlertView> raiseWith(const std::string& newBid, const std::string& password) {
        // EXPECT and a null return are used because gtest's ASSERT macros work only in functions
        // returning void; callers assert on the result, which stops the test there.
        EXPECT_TRUE(driver.tapButton("加价"));
        auto shown = card();
        if (!shown) return nullptr;
        advance(0.25);
        EXPECT_TRUE(testing::enterText(driver, shown->alertnewPriceTF, newBid));
        EXPECT_TRUE(testing::enterText(driver, shown->dealpwdTextF, password));
        return shown;
    }
    // No change out or unknown, as in a sandbox never used.
    static void forgetChanges() {
        // The ledger has a record in memory and one in a file, and both have to go: either one
        // left behind could still speak of an earlier change.
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
    }
    // Reads as empty when no banner is visible, so the text of one already gone cannot satisfy a
    // check.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Made from opener, which must be declared before it because members are initialised in the
    // order of declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    // Replaced at each open(); null until the first.
    std::shared_ptr<AssigneeingDebtViewController> page;
    kit::testing::Driver driver;
};

// ---- Loading

TEST_F(AssigneeingDebtTest, LoadsItsPartBySignIdAndShowsTheAmountsWithTwoBlanks) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(sent(0), (Pairs{{"OPT", "55"}, {"body", ""}, {"signId", "as-8202"}}));
    EXPECT_EQ(page->title(), "详情");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    // Before any reply the status and the way already have their texts, while the amounts are
    // wholly empty, without even the unit.
    EXPECT_EQ(values(), (Texts{"竞拍中", "竞价转让", "", "", ""}));
    EXPECT_NE(driver.findByText("我的竞拍价:"), nullptr);

    answer(0, details());
    EXPECT_EQ(values(), (Texts{"竞拍中", "竞价转让", "5000.00  元", "5150.00  元", "5100.00  元"}));
    EXPECT_FALSE(driver.banner().visible);

    // The card shows the server's texts unchanged.
    auto shown = raiseWith("", "");
    // The card repeats the amounts without the unit: "5000.00" here, against "5000.00  元" on the
    // page.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alertTitleLabel->text(), "确认成交");
    EXPECT_EQ(shown->alertCollectCapitalLabel->text(), "原待收金额:  5000.00");
    EXPECT_EQ(shown->alertHightestBidLabel->text(), "竞拍最高价:  5150.00");
    EXPECT_EQ(shown->alertOfferPriceLabel->text(), "我的竞价:  5100.00");
}

// "定向转让" only for a way of 1, whatever form it comes in; missing, null or
// wrong-typed members never crash and leave the amounts empty.
TEST_F(AssigneeingDebtTest, TheWayAndTheAmountsReadAnyReplySafely) {
    struct Case {
        const char* name;
        // Only the members that differ from details(); the patch keeps the rest. With "directed"
        // the way becomes 1 and the capital stays "5000.00", so just the second label changes.
        Json changes;
        Texts shown;
    };
    const Case cases[] = {
        {"directed",
         {{"assigneeWay", 1}},
         {"竞拍中", "定向转让", "5000.00  元", "5150.00  元", "5100.00  元"}},
        {"directed as text",
         {{"assigneeWay", "1"}},
         {"竞拍中", "定向转让", "5000.00  元", "5150.00  元", "5100.00  元"}},
        {"way 0", {{"assigneeWay", 0}}, {"竞拍中", "竞价转让", "5000.00  元", "5150.00  元", "5100.00  元"}},
        {"way 3", {{"assigneeWay", 3}}, {"竞拍中", "竞价转让", "5000.00  元", "5150.00  元", "5100.00  元"}},
        {"amounts as numbers",
         {{"collectCapital", 5000}, {"hightestBid", 5150.5}, {"offerPrice", 0}},
         {"竞拍中", "竞价转让", "5000  元", "5150.5  元", "0  元"}},
        {"nulls",
         {{"assigneeWay", nullptr},
          {"collectCapital", nullptr},
          {"hightestBid", nullptr},
          {"offerPrice", nullptr}},
         {"竞拍中", "竞价转让", "  元", "  元", "  元"}},
        {"wrong types",
         {{"assigneeWay", Json::array()},
          {"collectCapital", Json::object()},
          {"hightestBid", true},
          {"offerPrice", Json::array({1})}},
         {"竞拍中", "竞价转让", "  元", "  元", "  元"}},
    };
    for (const auto& c : cases) {
        Json reply = details();
        reply.merge_patch(c.changes);
        openWith(reply);
        EXPECT_EQ(values(), c.shown) << c.name;
        // Takes the page off again so that the next case pushes its own over the opener, not over
        // the page before.
        navigation->popViewController(false);
        drain();
    }
    // Members left out entirely.
    openWith({{"error", "-1"}});
    // Once a reply has come, an amount that is missing still shows the two blanks and the unit,
    // unlike the empty label before the reply.
    EXPECT_EQ(values(), (Texts{"竞拍中", "竞价转让", "  元", "  元", "  元"}));
    auto shown = raiseWith("", "");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alertCollectCapitalLabel->text(), "原待收金额:  ");
}

TEST_F(AssigneeingDebtTest, WithoutAUserOrASignIdItAsksForALoginAndSendsNothing) {
    struct Case {
        const char* name;
        bool user;
        const char* signId;
    };
    for (const Case& c : {Case{"no user", false, "as-8202"}, Case{"no sign id", true, ""}}) {
        if (c.user)
            logIn();
        else
            logOut();
        open(c.signId);
        // The count runs over both cases, so 0 in the second also confirms that nothing was sent
        // late by the first.
        EXPECT_EQ(transport->count(), 0u) << c.name;
        const auto alerts = kit::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u) << c.name;
        EXPECT_EQ(alerts.front()->title, ReLogin::kTitle) << c.name;
        EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage) << c.name;
        // The alert has to be closed here, as the next case expects to find exactly one.
        ASSERT_TRUE(driver.tapAlertButton(1));
        drain();
        navigation->popViewController(false);
        drain();
    }
}

// ---- Raising

TEST_F(AssigneeingDebtTest, CancellingTheCardSendsNothing) {
    openWith(details());
    auto shown = raiseWith("5200", "135790");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(driver.tapButton("取消"));
    advance(0.25);
    EXPECT_EQ(card(), nullptr);
    // The one request is the load.
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(values(), (Texts{"竞拍中", "竞价转让", "5000.00  元", "5150.00  元", "5100.00  元"}));
    EXPECT_FALSE(driver.banner().visible);
}

// "确定" sends the raise for the transfer's sign with the new bid as typed
// and the deal password ciphered as a bid sends it; neither is checked here.
TEST_F(AssigneeingDebtTest, ConfirmingSendsTheRaiseWithTheCipheredDealPassword) {
    struct Case {
        const char* newBid;
        const char* password;
        const char* cipher;
    };
    // cipher: printf PASSWORD | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    // (68513374566E3873 is "hQ3tVn8s", the first 8 bytes of the settings' cipherKey).
    const Case cases[] = {{"5200", "135790", "C768CF2AE3D0AC65"},
                          {"", "", "F3818D315994F026"},
                          {"abc", "1", "4362921FC0E93C2D"}};
    openWith(details());
    for (const auto& c : cases) {
        // Counted anew for each case because the transport keeps earlier requests: the load is 0,
        // so the three raises are 1, 2 and 3.
        const std::size_t before = transport->count();
        ASSERT_NE(raiseWith(c.newBid, c.password), nullptr);
        ASSERT_TRUE(driver.tapButton("确定"));
        ASSERT_EQ(transport->count(), before + 1) << c.newBid;
        EXPECT_EQ(sent(before), (Pairs{{"NewBid", c.newBid},
                                       {"OPT", "58"},
                                       {"body", ""},
                                       {"dealPwd", c.cipher},
                                       {"id", "10086"},
                                       {"sign", "ts-8302"}}))
            << c.newBid;
        // Guards against the password going out as typed, even if the expected cipher text above
        // were changed by mistake.
        EXPECT_NE(transport->request(before).parameter("dealPwd"), std::optional<std::string>(c.password));
        advance(0.25);
        EXPECT_EQ(card(), nullptr);
        // A refusal leaves the page open, which lets the next case raise from the same one.
        answer(before, {{"error", "-8"}, {"msg", "交易密码错误"}});
    }
}

TEST_F(AssigneeingDebtTest, AnAcceptedRaiseShowsItsMessageAndLeavesWithoutANotification) {
    int notes = 0;
    // The notification centre is handed only a weak pointer to this, so the test holds it for as
    // long as it counts. It is declared after notes and so ends before the counter its callback
    // writes to.
    auto observer = std::make_shared<int>();
    for (const char* name : {"AuctionRefresh", "markupSuccess", "transferRefresh"}) {
        kit::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(observer), name,
                                                             [&notes](const kit::Notification&) { ++notes; });
    }
    openWith(details());
    ASSERT_NE(raiseWith("5200", "135790"), nullptr);
    ASSERT_TRUE(driver.tapButton("确定"));
    // The "%@" must come out unchanged in the banner, which shows that the server's message is not
    // used as a format string.
    answer(1, {{"error", "-1"}, {"msg", "加价成功%@"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(bannerText(), "加价成功%@");
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(notes, 0);
}

// A refusal shows the server's message and keeps the screen as it was, so
// "加价" can be tried again.
TEST_F(AssigneeingDebtTest, ARefusedRaiseStaysOnTheScreen) {
    struct Case {
        Json reply;
        const char* banner;
    };
    // The code comes once as text and once as a number; both must read as a refusal. The second
    // case raises on the page the first was refused on, so it is also the retry.
    const Case cases[] = {
        {{{"error", "-8"}, {"msg", "新的竞价须高于竞拍最高价5150.00元"}},
         "新的竞价须高于竞拍最高价5150.00元"},
        {{{"error", 2}, {"msg", "交易密码错误"}}, "交易密码错误"},
    };
    openWith(details());
    for (const auto& c : cases) {
        ASSERT_NE(raiseWith("5200", "135790"), nullptr);
        ASSERT_TRUE(driver.tapButton("确定"));
        answer(transport->count() - 1, c.reply);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(bannerText(), c.banner);
        advance(1);
        EXPECT_EQ(navigation->topViewController(), page);
        EXPECT_EQ(card(), nullptr);
        EXPECT_EQ(values(), (Texts{"竞拍中", "竞价转让", "5000.00  元", "5150.00  元", "5100.00  元"}));
    }
}

// Opening the card does not change how a details reply still on its way is
// read: it fills the labels, and neither a banner nor a pop follows.
TEST_F(AssigneeingDebtTest, ADetailsReplyArrivingAfterTheCardOpenedIsStillDetails) {
    open();
    ASSERT_TRUE(driver.tapButton("加价"));
    ASSERT_NE(card(), nullptr);
    // Answers the load while the card lies over the page; request 0 is still the only one sent.
    answer(0, details());
    EXPECT_EQ(values(), (Texts{"竞拍中", "竞价转让", "5000.00  元", "5150.00  元", "5100.00  元"}));
    EXPECT_FALSE(driver.banner().visible);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_NE(card(), nullptr);

    // The raise that follows is still a raise.
    ASSERT_TRUE(driver.type(card()->alertnewPriceTF, "5300"));
    // Types straight into the card already open; raiseWith() would tap "加价" again.
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(1).parameter("OPT"), std::optional<std::string>("58"));
    answer(1, {{"error", "-1"}, {"msg", "加价成功"}});
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

// The card goes whatever becomes of its raise, and the next one starts from
// what was typed in it: after a refusal, after a lost raise (whose next one
// goes only past the ledger's confirmation, cancelled once), after one the
// ledger held back while a withdrawal was out, and after one without a network.
TEST_F(AssigneeingDebtTest, TheNextCardStartsFromWhatWasTypedInTheLast) {
    // The ledger's number for the withdrawal, set in one case's before and needed in its after, so
    // those two lambdas capture by reference.
    std::uint64_t withdrawal = 0;
    struct Case {
        const char* how;
        // Runs once the page is loaded and before the first raise; after runs right behind the tap
        // on "确定" and must end whatever stood in the raise's way.
        std::function<void()> before;
        std::function<void()> after;
        // Whether the next raise goes only past the ledger's confirmation.
        bool confirmed;
    };
    const Case cases[] = {
        {"refused", [] {},
         [this] {
             answer(transport->count() - 1, {{"error", "-8"}, {"msg", "交易密码错误"}});
         },
         false},
        {"lost", [] {},
         [this] {
             // A timeout leaves the outcome unknown, unlike a refusal, so the ledger keeps the
             // raise on record. The request then newest is answered as a load of the details, so
             // that none is left waiting when the next raise is counted.
             transport->fail(transport->count() - 1, kit::Error::timedOut());
             drain();
             EXPECT_EQ(bannerText(), change_words::lost(*changeKindOf("58")));
             answer(transport->count() - 1, details());
         },
         true},
        {"held back",
         [&] {
             // Entered in the ledger directly, with no withdrawal screen or request; the raise
             // meets it as a change still out.
             withdrawal = ChangeLedger::shared().enter(*changeKindOf("144"), {{"amount", "100"}});
         },
         [&] {
             // The banner speaks of the withdrawal (144) that is out, not of the raise (58) held
             // back. Marking it answered lets the next raise go.
             EXPECT_EQ(bannerText(), change_words::stillOut(*changeKindOf("144")));
             ChangeLedger::shared().answered(withdrawal);
         },
         false},
        {"no network", [] { kit::Reachability::setNetworkAvailable(false); },
         [this] {
             EXPECT_EQ(driver.banner().text, "无可用网络");
             // Restored before the second raise, which has to reach the transport.
             kit::Reachability::setNetworkAvailable(true);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Without this the raise lost in the second case could bring up its confirmation in the
        // cases after it.
        forgetChanges();
        openWith(details());
        c.before();
        ASSERT_NE(raiseWith("5200", "135790"), nullptr);
        ASSERT_TRUE(driver.tapButton("确定"));
        c.after();
        advance(0.25);
        ASSERT_EQ(card(), nullptr);
        // Taken after the first raise has been dealt with, so neither it nor a reload counts
        // towards the one request expected below.
        const std::size_t before = transport->count();
        // After a lost raise the card is opened twice: at 2 the confirmation is cancelled, at 1 it
        // is sent anyway. Otherwise one pass is enough and the break ends it.
        for (int shown = c.confirmed ? 2 : 1; shown > 0; --shown) {
            ASSERT_TRUE(driver.tapButton("加价")) << driver.lastRefusal();
            ASSERT_NE(card(), nullptr);
            advance(0.25);
            // On the second pass this also shows that cancelling the confirmation keeps the typed
            // texts.
            EXPECT_EQ(card()->alertnewPriceTF->text(), "5200");
            EXPECT_EQ(card()->dealpwdTextF->text(), "135790");
            ASSERT_TRUE(driver.tapButton("确定"));
            advance(PushAlertView::kSlideDuration);
            if (!c.confirmed) break;
            ASSERT_NE(driver.topAlert(), nullptr) << "no confirmation past the lost raise";
            EXPECT_EQ(driver.topAlert()->title, change_words::unknownTitle(*changeKindOf("58")));
            ASSERT_TRUE(driver.tapAlertButton(shown == 2 ? change_words::kCancel
                                                         : change_words::sendAnyway(*changeKindOf("58"))));
            drain();
        }
        // Exactly one more, so the pass that was cancelled sent nothing.
        ASSERT_EQ(transport->count(), before + 1);
        // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
        EXPECT_EQ(sent(before), (Pairs{{"NewBid", "5200"},
                                       {"OPT", "58"},
                                       {"body", ""},
                                       {"dealPwd", "C768CF2AE3D0AC65"},
                                       {"id", "10086"},
                                       {"sign", "ts-8302"}}));
        answer(before, {{"error", "-8"}, {"msg", "交易密码错误"}});
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(AssigneeingDebtTest, NoNetworkShowsABannerAndACancelledRequestNothing) {
    open();
    // A cancelled load is silent: no banner, and the page stays.
    transport->fail(0, kit::Error::cancelled());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(navigation->topViewController(), page);

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_NE(raiseWith("5200", "135790"), nullptr);
    ASSERT_TRUE(driver.tapButton("确定"));
    EXPECT_EQ(bannerText(), "无可用网络");
    // Still only the load: without a network the raise never reaches the transport.
    EXPECT_EQ(transport->count(), 1u);
}

// ---- Leaving

TEST_F(AssigneeingDebtTest, TheLinksOpenTheRightAndItsLoanWithTheSignId) {
    openWith(details());
    ASSERT_EQ(page->tableView->numberOfSections(), 2);
    EXPECT_EQ(page->tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))->textLabel()->text(),
              "债权受让详情");
    EXPECT_EQ(page->tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1))->textLabel()->text(),
              "受让的借款标详情");

    ASSERT_TRUE(driver.tapRow(page->tableView, 0, 0));
    advance(1);
    auto right = std::dynamic_pointer_cast<CreditorRightAssigneeDetailsViewController>(
        navigation->topViewController());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->signId, "as-8202");
    // Back to the page for its second link. The final count of 3 shows that returning does not
    // load it again.
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tapRow(page->tableView, 0, 1));
    advance(1);
    auto loan =
        std::dynamic_pointer_cast<AssigneeLoanStandardDetailsViewController>(navigation->topViewController());
    ASSERT_NE(loan, nullptr);
    EXPECT_EQ(loan->signId, "as-8202");
    // The page loaded once; each opened screen asks for its own side.
    ASSERT_EQ(transport->count(), 3u);
    // The right's screen asks with 56 and the loan's with 57, in the order they were opened.
    EXPECT_EQ(transport->request(1).parameter("OPT"), std::optional<std::string>("56"));
    EXPECT_EQ(transport->request(2).parameter("OPT"), std::optional<std::string>("57"));
}

TEST_F(AssigneeingDebtTest, BackPopsAndCancelsTheLoad) {
    open();
    // Tapped while the load is still unanswered, so leaving has a request to cancel; the
    // cancellation must not show a banner on the opener.
    ASSERT_TRUE(driver.tap(page->navigationController()->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace assigneeing_debt_view_controller_test
}  // namespace mw

// The borrower's bill detail: what it asks, what it shows, where its rows
// lead, and the repayment behind the deal-password alert.

#include "borrow/billing_details_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/borrowing_bill_detail_view_controller.h"
#include "borrow/repayment_historical_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace billing_details_view_controller_test {
namespace {

using Text = std::optional<std::string>;

// A bill as operation 88 answers it; `detail` is the "billDetail" member.
std::string billReply(const std::string& detail) {
    // The detail is spliced in as raw JSON, so a caller can also pass null or a quoted text to
    // break the bill's shape. An error of "-1" marks the reply as accepted; the refusals further
    // down use "-8". The first history time, 1707926400000, is 16:00 UTC on 14 February 2024,
    // hence 2024-02-15 at GMT+8. The null time in the second entry covers a repayment without a
    // date.
    return R"({"error": "-1", "msg": "", "platformName": "马罗韦尔金融", "hotline": "400-820-8820",
        "page": {"page": [
            {"title": "个人消费周转借款", "current_pay_amount": "1725.76", "status": 1, "overdue_mark": 0,
             "repayment_time": {"time": 1707926400000}},
            {"title": "个人消费周转借款", "current_pay_amount": "1725.76", "status": -2, "overdue_mark": 1,
             "repayment_time": null}]},
        "billDetail": )" +
           detail + "}";
}

// The amount and the balance go in as raw JSON, so the caller decides their type: R"("1.00")"
// gives a text, 1500 gives a number. Only the due sum is quoted here and must come bare.
std::string detailWith(const std::string& amount, const std::string& balance,
                       const std::string& due = "1725.76") {
    // Both times fall at 16:00 UTC, which is midnight of the next day at GMT+8: 1715702400000
    // reads 2024-05-15 and 1713974400000 reads 2024-04-25. With 12 periods and 5 paid, 7 remain.
    return R"({"user_name": "demo", "bid_title": "个人消费周转借款", "loan_amount": "10000.00",
        "loan_principal_interest": "10354.56", "loan_periods": "12", "apr": "9.6",
        "current_pay_amount": ")" +
           due + R"(", "has_payed_periods": 5, "repayment_time": {"time": 1715702400000},
        "bill_number": "JK202405157004", "produce_bill_time": {"time": 1713974400000},
        "repayment_type": "等额本息", "user_balance": )" +
           balance + R"(, "user_amount": )" + amount + "}";
}

const std::string kFullReply = billReply(detailWith(R"("1234567.89")", R"("36520.75")"));

// Puts the screen in a real window and navigation stack, with a recorded transport in place of the
// server. A test opens the screen, answers its requests by operation number (88 loads the bill, 89
// repays it) and then reads labels, alerts and the stack.
class BillingDetailsTest : public testing::NetTestCase {
  protected:
    BillingDetailsTest() {
        // The application object is shared by the tests in the process, so what an earlier one
        // left is dropped before this delegate goes in. A reset after setDelegate would undo it.
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        // The user must be in place before a screen opens, because the opening load carries the
        // user's id and is not sent without one.
        logIn();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        root = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~BillingDetailsTest() override {
        // Alerts and the application outlive the fixture, being process-wide; without these resets
        // an alert left up here would be the top alert of the next test.
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
    }
    // As the bill list opens it: pushed over the list.
    std::shared_ptr<BillingDetailsViewController> open(bool isPay = false, const std::string& id = "7004") {
        // The plain controller stands in for the bill list, so the stack is root, list, bill. That
        // tells a pop by one from a return to the root. Calling this again without popping stacks
        // a further pair, and `screen` then points to the newest.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        screen = kit::make<BillingDetailsViewController>();
        // Both members are set before the push, since showing the screen sends the load with the
        // id and decides whether there is a repay button.
        screen->billId = id;
        screen->isPay = isPay;
        navigation->pushViewController(screen, false);
        drain();
        return screen;
    }
    // As a bill push opens it: the root of a container presented over the window's root.
    void openPresented() {
        screen = kit::make<BillingDetailsViewController>();
        screen->billId = "7004";
        // As the root of its own container the screen has nothing beneath it to pop to, so leaving
        // has to dismiss the container.
        presented = kit::make<kit::NavigationController>(screen);
        navigation->presentViewController(presented, false);
        drain();
    }
    // Returns positions in the transport's record rather than requests, in sending order, so
    // back() is the newest. Answered and cancelled requests stay in the record, which makes the
    // size a count of everything sent so far in the test.
    std::vector<std::size_t> sent(const std::string& operation) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == Text(operation)) found.push_back(i);
        }
        return found;
    }
    // The HTTP status stays 200 even for a refusal, which is told by the error member of the body.
    // The drain lets the screen handle the reply before the caller checks it.
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    void answerLast(const std::string& operation, const std::string& body) {
        const auto requests = sent(operation);
        // A failed ASSERT leaves only this helper, not the test that called it. The guard is here
        // because back() on an empty vector is undefined.
        ASSERT_FALSE(requests.empty()) << operation;
        answer(requests.back(), body);
    }
    // The field the shown alert offers the user (the screen never asks for it).
    static std::shared_ptr<kit::TextField> alertField(const std::shared_ptr<kit::AlertView>& alert) {
        return kit::testing::Driver(alert).find<kit::TextField>();
    }
    // "还  款", the password typed, and the button.
    void repayWith(const std::string& password, const std::string& button = "确定") {
        ASSERT_TRUE(driver.tapButton(BillingDetailsViewController::kRepayTitle));
        auto alert = driver.topAlert();
        ASSERT_TRUE(alert);
        // An empty password means the field is left untouched, so nothing is typed rather than an
        // empty text. The bill must be loaded and no repayment pending, or there is no alert to
        // find.
        if (!password.empty()) {
            ASSERT_TRUE(driver.type(alertField(alert), password));
        }
        ASSERT_TRUE(driver.tapAlertButton(button));
        drain();
    }
    std::string text(const std::shared_ptr<kit::Label>& label) const { return label->text(); }

    // The expected dates hold only at GMT+8; at UTC the due date would read 2024-05-14. As a
    // member it takes effect before the constructor's body runs and lasts for the whole test.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
    // Created by its initializer, so it already exists when the constructor's body hands it to the
    // application and logs in.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::NavigationController> presented;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BillingDetailsViewController> screen;
    kit::testing::Driver driver;
    std::shared_ptr<testing::RecordingDelegate> delegate = std::make_shared<testing::RecordingDelegate>();
};

TEST_F(BillingDetailsTest, AsksForTheBillAndShowsItAsALetter) {
    open();
    EXPECT_EQ(screen->title(), "账单详情");
    // Opening sends the load once, and a second request from another stage of the screen's
    // appearance would fail here.
    ASSERT_EQ(sent("88").size(), 1u);
    const auto& request = transport->request(sent("88").front());
    EXPECT_EQ(request.parameter("billId"), Text("7004"));
    EXPECT_EQ(request.parameter("id"), Text("10086"));
    EXPECT_EQ(request.parameter("body"), Text(""));
    // Nothing shows before the reply.
    EXPECT_EQ(text(screen->billTitleLabel), "");
    EXPECT_EQ(text(screen->amountLabel), "");

    answerLast("88", kFullReply);
    EXPECT_EQ(text(screen->billTitleLabel), "个人消费周转借款");
    EXPECT_EQ(text(screen->timeLabel), "2024-05-15");
    EXPECT_EQ(text(screen->nameLabel), "尊敬的 demo 用户，您好!");
    EXPECT_EQ(text(screen->contentLabel),
              "     感谢您使用马罗韦尔金融借款服务,我平台客服专线:400-820-8820 竭诚为您服务");
    EXPECT_EQ(text(screen->billIdLabel), "账单编号：JK202405157004");
    EXPECT_EQ(text(screen->billIdDateLabel), "借款账单生成日期：2024-04-25");
    EXPECT_EQ(text(screen->platformLabel), "马罗韦尔金融");
    EXPECT_EQ(text(screen->hotlineLabel), "客服专线：400-820-8820");
    // Exact: a single-precision reading would show 1234567.88.
    EXPECT_EQ(text(screen->amountLabel), "1234567.89 元");
    EXPECT_EQ(text(screen->balanceLabel), "36520.75 元");
    ASSERT_TRUE(screen->borrowingBillDetail);
    // The remaining periods are not in the reply; they are worked out as loan_periods minus
    // has_payed_periods, 12 - 5 = 7, although one comes as text and the other as a number.
    EXPECT_EQ(screen->borrowingBillDetail->billDetail.remainPeriods, 7);
    EXPECT_TRUE(driver.findByText("本期借款账单还款日"));
    EXPECT_TRUE(driver.findByText("历史还款记录"));
}

// Runs one screen per odd reply. Numbers and texts are both read as amounts and shown with two
// decimals, while anything unreadable or absent becomes 0.00 and an empty title instead of an
// error.
TEST_F(BillingDetailsTest, AmountsInTheBarAndRepliesMissingTheirParts) {
    struct Case {
        const char* name;
        std::string reply;
        const char* amount;
        const char* balance;
        const char* title;
    };
    const Case cases[] = {
        {"numbers", billReply(detailWith("1500", "0.5")), "1500.00 元", "0.50 元", "个人消费周转借款"},
        {"text that is no number", billReply(detailWith(R"("abc")", R"("")")), "0.00 元", "0.00 元",
         "个人消费周转借款"},
        {"billDetail null", billReply("null"), "0.00 元", "0.00 元", ""},
        {"no billDetail, no page", R"({"error": -1, "platformName": 7})", "0.00 元", "0.00 元", ""},
        {"billDetail a text", billReply(R"("none")"), "0.00 元", "0.00 元", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answerLast("88", c.reply);
        EXPECT_EQ(text(screen->amountLabel), c.amount);
        EXPECT_EQ(text(screen->balanceLabel), c.balance);
        EXPECT_EQ(text(screen->billTitleLabel), c.title);
        // A bill object exists after each accepted reply, even when billDetail is null or a text.
        // The rows depend on that: before the first reply they open nothing.
        ASSERT_TRUE(screen->borrowingBillDetail);
        // The rows still open, with what there is.
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, 2));
        // The push is animated, so time has to pass before the top of the stack is the new page.
        advance(1);
        auto history =
            std::dynamic_pointer_cast<RepaymentHistoricalViewController>(navigation->topViewController());
        ASSERT_TRUE(history);
        // Clears the pair that open() pushed and the history page, so the next case starts from
        // the bare root.
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(BillingDetailsTest, TheRepayButtonShowsOnlyWhenTheBillIsNotForPaying) {
    // The flag works in the reverse of what its name suggests: with isPay true there is no button.
    // Both the member and the visible text are checked, so a button that was made but never added
    // to the view fails too.
    for (const bool isPay : {false, true}) {
        SCOPED_TRACE(isPay);
        open(isPay);
        answerLast("88", kFullReply);
        EXPECT_EQ(screen->repayButton != nullptr, !isPay);
        EXPECT_EQ(driver.findByText(BillingDetailsViewController::kRepayTitle) != nullptr, !isPay);
        EXPECT_EQ(text(screen->balanceLabel), "36520.75 元");
    }
}

TEST_F(BillingDetailsTest, TheRowsOpenNothingBeforeTheBillThenTheFoldAndThePages) {
    open();
    // The tap itself is accepted, hence ASSERT_TRUE, but without a bill it neither pushes a page
    // nor opens the fold.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(screen->listView->isFoldOpen());

    answerLast("88", kFullReply);
    // A reload replaces the bill; the fold shows the one loaded last.
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    ASSERT_EQ(sent("88").size(), 2u);
    // Only this second reply has 999.99 due, so every later check of that sum proves that the fold
    // and the loan page use the reloaded bill and not the first one with 1725.76.
    answerLast("88", billReply(detailWith(R"("1.00")", R"("2.00")", "999.99")));

    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    ASSERT_TRUE(screen->listView->isFoldOpen());
    // The list must not scroll while the fold is open, and scrolling has to come back once the
    // fold is closed, or the list would stay stuck.
    EXPECT_FALSE(screen->listView->scrollEnabled);
    EXPECT_TRUE(driver.findByText("本期账单应还金额：999.99 元"));
    EXPECT_TRUE(driver.findByText("还款到期时间：2024-05-15"));
    EXPECT_TRUE(driver.findByText("还款方式：等额本息"));
    ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
    advance(1);
    EXPECT_FALSE(screen->listView->isFoldOpen());
    EXPECT_TRUE(screen->listView->scrollEnabled);

    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    advance(1);
    auto loan = std::dynamic_pointer_cast<BorrowingBillDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(loan);
    EXPECT_EQ(loan->billDetail.currentPayAmount, "999.99");
    EXPECT_EQ(loan->billDetail.loanPeriods, 12);
    // Popped without animation so the list is on top again and can take the next tap.
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 2));
    advance(1);
    auto history =
        std::dynamic_pointer_cast<RepaymentHistoricalViewController>(navigation->topViewController());
    ASSERT_TRUE(history);
    // The two entries come from the reply's page, not from billDetail. The null time becomes an
    // empty text without dropping the entry, and the negative status keeps its sign.
    ASSERT_EQ(history->historyArrays.size(), 2u);
    EXPECT_EQ(history->historyArrays[0].repaymentTime, "2024-02-15");
    EXPECT_EQ(history->historyArrays[1].repaymentTime, "");
    EXPECT_EQ(history->historyArrays[1].status, -2);
}

TEST_F(BillingDetailsTest, RepayingAsksTheDealPasswordAndGoesBackToTheRoot) {
    open();
    answerLast("88", kFullReply);
    ASSERT_TRUE(driver.tapButton(BillingDetailsViewController::kRepayTitle));
    auto alert = driver.topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "请输入交易密码");
    EXPECT_EQ(alert->alertViewStyle, kit::AlertViewStyle::SecureTextInput);
    // Opening the alert sends nothing; the repayment goes out only when its button is pressed.
    EXPECT_TRUE(sent("89").empty());
    // The alert shows its one field, hiding what is typed.
    const auto field = alertField(alert);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->secureTextEntry);
    // Exactly one subview means the secure style offers no user name field beside the password.
    // Six typed characters must then show as six dots.
    ASSERT_EQ(alert->dump()["subviews"].size(), 1u);
    ASSERT_TRUE(driver.type(field, "135790"));
    EXPECT_EQ(alert->dump()["subviews"][0]["text"], "••••••");

    // The notification comes before the banner.
    std::vector<std::string> heard;
    // The centre holds only a weak pointer to this token, so the token has to live until the end
    // of the test. The callback captures `heard` by reference, and as the token is declared after
    // `heard` it is destroyed first.
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(observer), "BorrowingBillSuccess", [&](const kit::Notification& note) {
            heard.push_back(driver.banner().visible ? "banner first" : "before the banner");
            // any_cast matches the exact stored type, so the screen has to be posted as a pointer
            // to the base ViewController; a pointer to the derived class would give null here. The
            // pointer form of the cast returns null instead of throwing.
            const auto* object = std::any_cast<std::shared_ptr<kit::ViewController>>(&note.object);
            EXPECT_TRUE(object && object->get() == screen.get());
        });
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    ASSERT_EQ(sent("89").size(), 1u);
    const auto& request = transport->request(sent("89").front());
    EXPECT_EQ(request.parameter("billId"), Text("7004"));
    // The sum sent is the bill's current_pay_amount, 1725.76, and not the user's total of
    // 1234567.89.
    EXPECT_EQ(request.parameter("payAmount"), Text("1725.76"));
    // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    EXPECT_EQ(request.parameter("dealPwd"), Text("C768CF2AE3D0AC65"));
    // The six characters are padded to one eight-byte DES block, which makes 16 hex digits. This
    // check states the point of the one above: the typed password must not travel as plain text.
    EXPECT_NE(request.parameter("dealPwd"), Text("135790"));
    EXPECT_EQ(request.parameter("id"), Text("10086"));

    answerLast("89", R"({"error": "-1", "msg": "还款成功"})");
    EXPECT_EQ(heard, (std::vector<std::string>{"before the banner"}));
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "还款成功");
    // The return is delayed so the banner can be read: half a second after the reply the screen is
    // still on top. The next 0.2 s and the further second cover the rest of the delay and the
    // animation.
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), screen);
    advance(0.2);
    advance(1);
    // The whole stack is compared, so the list controller under the bill has to be gone as well,
    // not just the bill.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{root}));
}

TEST_F(BillingDetailsTest, AsTheRootOfAPresentedContainerBackAndRepaymentDismiss) {
    openPresented();
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());

    openPresented();
    answerLast("88", kFullReply);
    repayWith("135790");
    answerLast("89", R"({"error": "-1", "msg": "还款成功"})");
    // The container is still up right after the success and goes only after the delay, just as the
    // pop to the root does.
    EXPECT_TRUE(navigation->presentedViewController());
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(BillingDetailsTest, NothingIsRepaidWithoutAllItNeeds) {
    struct Case {
        const char* name;
        bool loaded;
        bool user;
        const char* password;
        const char* button;
        bool alert;
    };
    // The columns are: bill loaded, user present, password typed, button pressed, alert expected.
    // The first two cases stop inside the alert; the last two stop before it is shown, so they
    // have neither password nor button.
    const Case cases[] = {
        {"cancel", true, true, "135790", "取消", true},
        {"no password", true, true, "", "确定", true},
        {"before the bill", false, true, "", "", false},
        {"no user", true, false, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the user on each pass, because the last kind of case takes it away.
        logIn();
        open();
        if (c.loaded) answerLast("88", kFullReply);
        // The user is removed only after the bill has loaded, so it is the repay button that meets
        // the lack of a user and not the opening load.
        if (!c.user) app->userInfo = nullptr;
        ASSERT_TRUE(driver.tapButton(BillingDetailsViewController::kRepayTitle));
        EXPECT_EQ(driver.topAlert() != nullptr, c.alert);
        if (c.alert) {
            if (*c.password) {
                ASSERT_TRUE(driver.type(alertField(driver.topAlert()), c.password));
            }
            ASSERT_TRUE(driver.tapAlertButton(c.button));
        }
        drain();
        // The record covers the whole test, so this also catches a repayment sent late by an
        // earlier case.
        EXPECT_TRUE(sent("89").empty());
        EXPECT_FALSE(driver.topAlert());
        kit::AlertView::reset();
    }
}

TEST_F(BillingDetailsTest, ARefusedRepaymentLeavesTheScreen) {
    open();
    answerLast("88", kFullReply);
    repayWith("111111");
    answerLast("89", R"({"error": "-8", "msg": "交易密码错误"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "交易密码错误");
    // Two seconds is longer than the return after a success takes, so a screen that left on a
    // refusal too would be gone by now.
    advance(2);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(text(screen->balanceLabel), "36520.75 元");
    EXPECT_TRUE(screen->repayButton);

    // A load refused leaves the bill loaded before.
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    answerLast("88", R"({"error": "-8", "msg": "账单不存在"})");
    EXPECT_EQ(driver.banner().text, "账单不存在");
    EXPECT_EQ(text(screen->billTitleLabel), "个人消费周转借款");
}

// Each reply is read by the request that produced it.
TEST_F(BillingDetailsTest, ALoadReplyAfterARepaymentIsNoRepayment) {
    open();
    answerLast("88", kFullReply);
    // This load is left unanswered on purpose, so that it and the repayment are out together.
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    repayWith("135790");
    int posted = 0;
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(observer),
                                                         "BorrowingBillSuccess",
                                                         [&](const kit::Notification&) { ++posted; });
    // The pull's load is still on its way when the repayment goes: its reply is a load.
    ASSERT_EQ(sent("88").size(), 2u);
    ASSERT_TRUE(transport->isPending(sent("88").back()));
    // An accepted load reply arrives while a repayment is waiting. Were replies matched to
    // whatever was asked last, its "-1" would count as a repaid bill, post the notification and
    // leave the screen.
    answer(sent("88").back(), billReply(detailWith("9", "8")));
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(text(screen->amountLabel), "9.00 元");
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

// A pull while the pull's load and a repayment are both out (the server holds
// their replies) gives up the load and asks for the bill again; the repayment
// goes on, is not sent again, and still counts when its answer comes.
TEST_F(BillingDetailsTest, APullWhileARepaymentIsOutGivesUpOnlyTheLoad) {
    open();
    answerLast("88", kFullReply);
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView)) << driver.lastRefusal();
    // Kept as an index, because sent("88").back() will mean another request after the next pull.
    const std::size_t stalled = sent("88").back();
    repayWith("135790");
    ASSERT_EQ(sent("89").size(), 1u);
    const std::size_t repayment = sent("89").back();
    int posted = 0;
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(observer),
                                                         "BorrowingBillSuccess",
                                                         [&](const kit::Notification&) { ++posted; });
    // Half a minute without an answer does not end the repayment, as the checks after the second
    // pull confirm.
    advance(30);

    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView)) << driver.lastRefusal();
    drain();
    EXPECT_TRUE(transport->wasCancelled(stalled));
    EXPECT_FALSE(transport->wasCancelled(repayment));
    EXPECT_TRUE(transport->isPending(repayment));
    EXPECT_EQ(sent("89").size(), 1u);
    // The three are the opening load, the stalled pull and the new pull. The refresh header is now
    // turning for the last of them and must not be stopped by the cancelled one.
    ASSERT_EQ(sent("88").size(), 3u);
    const std::size_t again = sent("88").back();
    EXPECT_TRUE(transport->isPending(again));
    EXPECT_TRUE(kit::RefreshHeader::of(*screen->scrollView)->isRefreshing());
    EXPECT_FALSE(driver.banner().visible) << driver.banner().text;
    // "还  款" meanwhile asks nothing: the repayment is still out.
    ASSERT_TRUE(driver.tapButton(BillingDetailsViewController::kRepayTitle));
    EXPECT_EQ(driver.topAlert(), nullptr);

    answer(again, billReply(detailWith("9", "8")));
    EXPECT_EQ(text(screen->amountLabel), "9.00 元");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->scrollView)->isRefreshing());
    // A reply to the cancelled load may still arrive; its amount of 1 must not replace the 9.00
    // already shown by the newer load.
    answer(stalled, billReply(detailWith("1", "1")));
    EXPECT_EQ(text(screen->amountLabel), "9.00 元");
    answer(repayment, R"({"error": "-1", "msg": "还款成功"})");
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(driver.banner().text, "还款成功");
    EXPECT_EQ(sent("89").size(), 1u);
}

// The loan's detail and the repayment history pushed over the screen while a
// repayment is out: it goes on, and "还  款" back on the screen repays nothing
// more until its answer has come; refused, the user may try again.
TEST_F(BillingDetailsTest, ARepaymentOutWhileTheScreensPagesCoverItIsNotRepeated) {
    open();
    answerLast("88", kFullReply);
    repayWith("135790");
    ASSERT_EQ(sent("89").size(), 1u);
    const std::size_t repayment = sent("89").back();
    // Entries 1 and 2 push pages over the screen; entry 0 only opens the fold and so covers
    // nothing.
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, page)) << driver.lastRefusal();
        advance(1);
        ASSERT_NE(navigation->topViewController(), screen);
        EXPECT_FALSE(transport->wasCancelled(repayment));
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        advance(1);
        ASSERT_EQ(navigation->topViewController(), screen);
        ASSERT_TRUE(driver.tapButton(BillingDetailsViewController::kRepayTitle));
        EXPECT_EQ(driver.topAlert(), nullptr);
        drain();
        EXPECT_EQ(sent("89").size(), 1u);
    }

    // A refusal is a definite answer, so it frees the button: the next attempt gets the password
    // alert at once and sends the second request.
    answer(repayment, R"({"error": "-8", "msg": "交易密码错误"})");
    EXPECT_EQ(driver.banner().text, "交易密码错误");
    repayWith("135790");
    EXPECT_EQ(sent("89").size(), 2u);
}

// A repayment whose reply never came may have been made: the screen says so
// and reads the bill again by itself. Another repayment, before or after that
// read, waits for the person to confirm it past the earlier one, named with
// its amount; only "仍要还款" repays, once.
TEST_F(BillingDetailsTest, AfterALostRepaymentTheBillIsReadAgainAndAnotherGoesOnlyOnceConfirmed) {
    open();
    answerLast("88", kFullReply);
    repayWith("135790");
    // A timeout differs from a refusal in that the server may have carried out the request, so the
    // screen cannot simply let the user try again.
    transport->fail(sent("89").back(), kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "网络异常，正在确认还款结果…");
    // The ledger's read of the bill, and the screen's own reload.
    ASSERT_EQ(sent("88").size(), 3u);
    ASSERT_TRUE(transport->isPending(sent("88").back()));

    const auto confirmationShown = [&] {
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "还款结果未知");
        // The sum is the payAmount of the lost request. The time is not the one the constructor
        // serves, 2024-05-06 07:08:09, so it is taken from another clock.
        EXPECT_EQ(alert->message,
                  "上一笔还款（1725.76元，11-15 06:13）结果未知，可在历史还款记录中查看。仍要还款吗？");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "仍要还款"}));
    };
    // The password is asked first and the confirmation follows, so pressing the first alert's
    // button must not send anything yet.
    repayWith("135790");
    EXPECT_EQ(sent("89").size(), 1u);
    confirmationShown();
    ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();
    drain();
    EXPECT_EQ(sent("89").size(), 1u);

    // The new balance is what a completed repayment would leave: 36520.75 - 1725.76 = 34794.99.
    // Even so the lost repayment still counts as unknown, and another one has to be confirmed.
    answerLast("88", billReply(detailWith(R"("1234567.89")", R"("34794.99")")));
    EXPECT_EQ(text(screen->balanceLabel), "34794.99 元");
    repayWith("135790");
    EXPECT_EQ(sent("89").size(), 1u);
    confirmationShown();
    ASSERT_TRUE(driver.tapAlertButton("仍要还款")) << driver.lastRefusal();
    drain();
    ASSERT_EQ(sent("89").size(), 2u);
    const auto& again = transport->request(sent("89").back());
    EXPECT_EQ(again.parameter("billId"), Text("7004"));
    EXPECT_EQ(again.parameter("payAmount"), Text("1725.76"));
    // The confirmation reuses the password typed in the alert before it; the same password
    // encrypts to the same text, so the two requests can be compared.
    EXPECT_EQ(again.parameter("dealPwd"), transport->request(sent("89").front()).parameter("dealPwd"));
    EXPECT_EQ(driver.topAlert(), nullptr);
    answerLast("89", R"({"error": "-1", "msg": "还款成功"})");
    EXPECT_EQ(driver.banner().text, "还款成功");
}

TEST_F(BillingDetailsTest, WithoutAUserOrANetwork) {
    app->userInfo = nullptr;
    // Without a user the load is replaced by the login prompt, which is cleared below so it cannot
    // be mistaken for an alert of the next screen.
    open();
    EXPECT_TRUE(sent("88").empty());
    ASSERT_TRUE(driver.topAlert());
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    kit::AlertView::reset();

    logIn();
    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(driver.banner().text, "无可用网络");
    // The network flag is process-wide, so it has to be set back before the next open() and before
    // other tests run.
    kit::Reachability::setNetworkAvailable(true);

    // A transport failure or a cancellation shows nothing.
    open();
    transport->fail(sent("88").back(), kit::Error::cancelled());
    drain();
    // Compares only the text, since the banner about having no network may still be up from the
    // step before.
    EXPECT_NE(driver.banner().text, "网络异常");
    EXPECT_EQ(text(screen->billTitleLabel), "");
}

TEST_F(BillingDetailsTest, LeavingCancelsTheLoadAndBackPops) {
    open();
    const std::size_t load = sent("88").back();
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_TRUE(transport->wasCancelled(load));
    EXPECT_NE(navigation->topViewController(), screen);
    // One pop leaves the root and the controller that open() pushed beneath the bill.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace billing_details_view_controller_test
}  // namespace mw

#include "funds/withdrawal_view_controller.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/app_delegate.h"
#include "funds/withdraw_records_view_controller.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/text.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/keyboard_keys.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "security/accuont_safe_view_controller.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace withdrawal_view_controller_test {
namespace {

using Text = std::optional<std::string>;

constexpr const char* kLoaded = R"({"error": "-1", "msg": "", "userBalance": 1234.5,
    "bank": {"card_id": 501, "accountName": "王小明", "bank_name": "建设银行", "bankNo": "6217000010123456"}})";
constexpr const char* kNoCard = "请绑定银行卡";

// The screen pushed, as the account overview pushes it, onto a container in
// the key window of a running application with a signed-in user.
class WithdrawalTest : public testing::NetTestCase {
  protected:
    WithdrawalTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        user->userId = "10086";
        app->userInfo = user;
        // The phone's clock agrees with the server's: its records can be read
        // for a lost withdrawal.
        clock().set(serverTimeSeconds("2024-05-06 07:08:09").value_or(0));
        serveTimeOfTheDevice();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~WithdrawalTest() override {
        advance(5);
        kit::Application::shared().reset();
    }

    // A fresh screen pushed; its load request is the last one sent.
    void open() {
        page = kit::make<WithdrawalViewController>();
        navigation->pushViewController(page, false);
        drain();
    }
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    void openLoaded(const std::string& reply = kLoaded) {
        open();
        answer(transport->count() - 1, reply);
    }
    // Types the amount into an emptied field and taps 确定.
    void confirm(const std::string& amount) {
        ASSERT_TRUE(testing::clearText(driver, page->Withdrawfield));
        // What the decimal pad has no keys for comes by a paste.
        if (kit::keyboardKeysOf(page->Withdrawfield->keyboardType, amount) != amount) {
            ASSERT_TRUE(driver.paste(page->Withdrawfield, amount)) << driver.lastRefusal();
        } else if (!amount.empty()) {
            ASSERT_TRUE(driver.type(page->Withdrawfield, amount)) << driver.lastRefusal();
        }
        ASSERT_TRUE(driver.tapButton("确定"));
        drain();
    }
    static std::string highlighted(const kit::Label& label) {
        for (const auto& run : label.attributedText()->runs()) {
            if (run.font == kit::Font::systemFont(20) && run.color == kit::Color::rgb(248, 142, 95)) {
                return kit::text::substring16(label.attributedText()->string(), run.range.location,
                                              run.range.length);
            }
        }
        return "";
    }
    std::string balanceLine() const { return page->allMoneyL->attributedText()->string(); }
    // How many requests of `operation` went out.
    std::size_t sent(const std::string& operation) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == Text(operation) ? 1 : 0;
        return count;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<UserInfo> user = kit::make<UserInfo>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation =
        kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
    std::shared_ptr<WithdrawalViewController> page;
    kit::testing::Driver driver;
};

TEST_F(WithdrawalTest, OpeningLaysOutTheFormAndAsksForTheBalanceAndCard) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("145"));
    EXPECT_EQ(sent.parameter("userId"), Text("10086"));
    EXPECT_EQ(sent.parameter("body"), std::nullopt);
    EXPECT_EQ(page->isOPT, 1);

    EXPECT_EQ(page->title(), "提现");
    EXPECT_EQ(page->allMoneyL->text(), "资金总额: 0.00元");
    EXPECT_EQ(page->bankInfoL->text(), "");
    const double width = mainScreenSize().width;
    EXPECT_EQ(page->allMoneyL->frame(), kit::Rect(14, 18, width - 28, 20));
    EXPECT_EQ(page->Withdrawfield->frame(), kit::Rect(95, 72, width - 129, 44));
    EXPECT_EQ(page->Withdrawfield->placeholder, "请输入提现金额");
    EXPECT_EQ(page->Withdrawfield->keyboardType, kit::KeyboardType::DecimalPad);
    EXPECT_EQ(page->bankInfoL->frame(), kit::Rect(115, 117, width - 149, 44));
    EXPECT_EQ(page->sureBtn->frame(), kit::Rect(15, 206, width - 30, 45));

    // A touch on the page outside the field puts the keyboard away.
    ASSERT_TRUE(driver.type(page->Withdrawfield, "1"));
    ASSERT_TRUE(page->Withdrawfield->isFirstResponder());
    ASSERT_TRUE(driver.tap(page->allMoneyL));
    EXPECT_FALSE(page->Withdrawfield->isFirstResponder());
}

TEST_F(WithdrawalTest, TheRecordsButtonOpensTheWithdrawalRecords) {
    open();
    const auto right = page->navigationItem()->rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Button>(right->customView)->currentTitle(), "提现记录");
    ASSERT_TRUE(driver.tap(right->customView));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(kit::ViewController::transitionDuration);
    const auto records =
        std::dynamic_pointer_cast<WithdrawRecordsViewController>(navigation->topViewController());
    ASSERT_NE(records, nullptr);
    EXPECT_FALSE(records->isRecharge);
    // Leaving cancelled the load still in flight, which shows nothing.
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(WithdrawalTest, TheLoadReplyShowsTheBalanceAndTheCardsLastFourDigits) {
    openLoaded();
    EXPECT_EQ(balanceLine(), "资金总额:1,234.50 元");
    EXPECT_EQ(highlighted(*page->allMoneyL), "1,234.50");
    EXPECT_EQ(page->useMoney, "1,234.50");
    EXPECT_EQ(page->bankInfoL->text(), "建设银行(尾号3456)");
    EXPECT_EQ(page->bankNumberStr, "6217000010123456");
    EXPECT_EQ(page->curr, 501);
    ASSERT_EQ(page->bankCards.size(), 1u);
    EXPECT_EQ(page->bankCards[0].accountName, "王小明");
    EXPECT_EQ(page->bankCards[0].bankName, "建设银行");
}

// The checks in their order, each a text banner and nothing sent; the
// balance is compared in double precision, an equal amount passing.
TEST_F(WithdrawalTest, TheChecksStopAtTheFirstFailureAndSendNothing) {
    struct Case {
        std::string balanceReply;
        std::string amount;
        std::string banner;
    };
    const std::string cardOnly =
        R"(, "bank": {"card_id": 501, "bank_name": "建设银行", "bankNo": "6217000010123456"}})";
    const std::vector<Case> cases{
        {kLoaded, "99.99", "提现金额不能低于100"},
        {kLoaded, "", "提现金额不能低于100"},
        {kLoaded, "abc", "提现金额不能低于100"},
        {kLoaded, "1234.51", "输入金额大于可用余额了"},
        {kLoaded, "1234.509", "输入金额大于可用余额了"},
        {kLoaded, "1235", "输入金额大于可用余额了"},
        {R"({"error": "-1", "userBalance": "23456.78")" + cardOnly, "23456.79", "输入金额大于可用余额了"},
        {R"({"error": "-1", "userBalance": null)" + cardOnly, "100", "输入金额大于可用余额了"},
        // Before the reply, or without a card, the card check refuses.
        {"", "100", kNoCard},
        {R"({"error": "-1", "userBalance": 1234.5})", "99", "提现金额不能低于100"},
        {R"({"error": "-1", "userBalance": 1234.5})", "100", kNoCard},
    };
    for (const auto& [reply, amount, banner] : cases) {
        if (reply.empty()) {
            open();
        } else {
            openLoaded(reply);
        }
        const std::size_t sent = transport->count();
        confirm(amount);
        EXPECT_EQ(transport->count(), sent) << amount << " " << reply;
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text) << amount;
        EXPECT_EQ(driver.banner().text, banner) << amount << " " << reply;
        EXPECT_EQ(page->Withdrawfield->text(), amount);
        navigation->popViewController(false);
        advance(5);
    }
}

TEST_F(WithdrawalTest, AnAmountWithinTheBalanceIsSentAsTyped) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {kLoaded, "100"},
        {kLoaded, "1234.5"},
        {kLoaded, "1234.50"},
        {kLoaded, "1234.504"},
        {R"({"error": "-1", "userBalance": "23456.78",
             "bank": {"card_id": "77", "bank_name": "招商银行", "bankNo": "6225880212345678"}})",
         "23456.78"},
    };
    for (const auto& [reply, amount] : cases) {
        openLoaded(reply);
        const std::size_t before = transport->count();
        confirm(amount);
        ASSERT_EQ(transport->count(), before + 1) << amount;
        const auto& sent = transport->last();
        EXPECT_EQ(sent.parameter("OPT"), Text("144"));
        EXPECT_EQ(sent.parameter("userId"), Text("10086"));
        EXPECT_EQ(sent.parameter("amount"), Text(amount));
        EXPECT_EQ(sent.parameter("bankNo"), Text(page->bankCards.at(0).account));
        EXPECT_EQ(sent.parameter("card_id"), Text(std::to_string(page->bankCards.at(0).bankCardId)));
        EXPECT_EQ(sent.parameter("body"), std::nullopt);
        EXPECT_EQ(page->isOPT, 2);
        // The usable balance loses its commas at the submission.
        EXPECT_EQ(page->useMoney.find(','), std::string::npos);
        // Refused, so that the next case's withdrawal is not held behind it.
        transport->respondLast(200, "text/plain", R"({"error": "-8", "msg": "提现金额超出限额"})");
        drain();
        navigation->popViewController(false);
    }
    EXPECT_EQ(transport->last().parameter("bankNo"), Text("6225880212345678"));
    EXPECT_EQ(transport->last().parameter("card_id"), Text("77"));
}

// Whatever "bank" holds, the screen reads a card or none and never fails.
TEST_F(WithdrawalTest, BankValuesOfEveryShapeReadAsACardOrNone) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"error": "-1", "userBalance": 5})", kNoCard},
        {R"({"error": "-1", "bank": {}})", kNoCard},
        {R"({"error": "-1", "bank": null})", kNoCard},
        {R"({"error": "-1", "bank": []})", kNoCard},
        {R"({"error": "-1", "bank": [{"bank_name": "建设银行", "bankNo": "6217000010123456"}]})", kNoCard},
        {R"({"error": "-1", "bank": "6217000010123456"})", kNoCard},
        {R"({"error": "-1", "bank": 7})", kNoCard},
        // A number is a card number as good as text.
        {R"({"error": "-1", "bank": {"bank_name": "工商银行", "bankNo": 6222020200112345678}})",
         "工商银行(尾号5678)"},
        // A number shorter than four characters shows whole.
        {R"({"error": "-1", "bank": {"bank_name": "工商银行", "bankNo": "12"}})", "工商银行(尾号12)"},
        {R"({"error": "-1", "bank": {"bank_name": null, "bankNo": "1234"}})", "(尾号1234)"},
        {R"({"error": "-1", "bank": {"bank_name": ["x"], "bankNo": {"n": 1}, "card_id": [1]}})", "(尾号)"},
    };
    for (const auto& [reply, line] : cases) {
        openLoaded(reply);
        EXPECT_EQ(page->bankInfoL->text(), line) << reply;
        EXPECT_EQ(balanceLine().substr(0, std::string("资金总额:").size()), "资金总额:") << reply;
        navigation->popViewController(false);
    }
    // A card without a number cannot be withdrawn to.
    openLoaded(R"({"error": "-1", "userBalance": 500, "bank": {"bank_name": "工商银行", "bankNo": null}})");
    const std::size_t sent = transport->count();
    confirm("100");
    EXPECT_EQ(driver.banner().text, kNoCard);
    EXPECT_EQ(transport->count(), sent);
}

TEST_F(WithdrawalTest, AnAcceptedWithdrawalEmptiesTheFormAndClosesWithoutAnimation) {
    openLoaded();
    confirm("500");
    answer(1, R"({"error": "-1", "msg": "提现申请已提交"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "提现申请已提交");
    EXPECT_EQ(page->Withdrawfield->text(), "");
    EXPECT_EQ(page->bankInfoL->text(), "");
    EXPECT_FALSE(page->sureBtn->userInteractionEnabled);
    // A tap on the button reaches the page behind it, not the button.
    EXPECT_TRUE(driver.tapButton("确定")) << driver.lastRefusal();
    EXPECT_EQ(transport->count(), 2u);

    advance(1.4);
    EXPECT_EQ(navigation->topViewController(), page);
    advance(0.1);
    EXPECT_NE(navigation->topViewController(), page);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(navigation->lastOperationAnimated());
}

// The close takes this screen away, not one the user opened over it meanwhile.
TEST_F(WithdrawalTest, TheDelayedCloseLeavesAScreenOpenedOverIt) {
    openLoaded();
    confirm("500");
    answer(1, R"({"error": "-1", "msg": "提现申请已提交"})");
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    advance(WithdrawalViewController::kCloseDelay);
    EXPECT_NE(std::dynamic_pointer_cast<WithdrawRecordsViewController>(navigation->topViewController()),
              nullptr);
}

TEST_F(WithdrawalTest, RefusalsShowTheMessageAndKeepTheForm) {
    open();
    answer(
        0,
        R"({"error": "-8", "msg": "请先登录", "userBalance": 900, "bank": {"bankNo": "6217000010123456"}})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(driver.banner().text, "请先登录");
    EXPECT_EQ(page->allMoneyL->text(), "资金总额: 0.00元");
    EXPECT_EQ(page->bankNumberStr, "");
    advance(5);

    openLoaded();
    confirm("500");
    answer(transport->count() - 1, R"({"error": "-8", "msg": "可用余额不足"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(driver.banner().text, "可用余额不足");
    EXPECT_EQ(page->Withdrawfield->text(), "500");
    EXPECT_EQ(page->bankInfoL->text(), "建设银行(尾号3456)");
    EXPECT_TRUE(page->sureBtn->userInteractionEnabled);
    advance(5);
    EXPECT_EQ(navigation->topViewController(), page);
    // A second try goes out.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.tapButton("确定"));
    EXPECT_EQ(transport->count(), sent + 1);
}

// A lost withdrawal is said to be being confirmed, over the screen's silence,
// and then, once its records tell nothing, to be unknown, with the form as it
// was; without a network nothing goes and the screen says so.
TEST_F(WithdrawalTest, ALostWithdrawalIsToldAsUnknownAndNoNetworkSaysSo) {
    openLoaded();
    confirm("500");
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_TRUE(driver.banner().visible);
    EXPECT_EQ(driver.banner().text, "网络异常，正在确认提现结果…");
    EXPECT_EQ(page->Withdrawfield->text(), "500");
    EXPECT_TRUE(page->sureBtn->userInteractionEnabled);
    // The balance read back after the lost withdrawal.
    answer(transport->count() - 1, kLoaded);
    // The records, read since, do not show it yet.
    ASSERT_EQ(transport->request(transport->count() - 2).parameter("OPT"), std::optional<std::string>("146"));
    answer(transport->count() - 2, R"({"error":"-1","records":{"page":[]}})");
    EXPECT_EQ(driver.banner().text, "网络异常，提现结果未知，请勿重复提交，可在提现记录中查看");
    EXPECT_EQ(page->Withdrawfield->text(), "500") << "what was typed stays as typed";

    kit::Reachability::setNetworkAvailable(false);
    const std::size_t count = transport->count();
    ASSERT_TRUE(driver.tapButton("确定"));
    EXPECT_EQ(transport->count(), count);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

// Covered by its records while a withdrawal is out, the screen lets it go on
// and hears its acceptance: back on the screen, "确定" sends no second one.
TEST_F(WithdrawalTest, AWithdrawalOutWhileTheRecordsCoverTheScreenIsHeardAndNotRepeated) {
    openLoaded();
    confirm("100");
    const std::size_t withdrawal = transport->count() - 1;
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    advance(kit::ViewController::transitionDuration);
    ASSERT_NE(std::dynamic_pointer_cast<WithdrawRecordsViewController>(navigation->topViewController()),
              nullptr);
    EXPECT_FALSE(transport->wasCancelled(withdrawal));

    answer(withdrawal, R"({"error": "-1", "msg": "提现申请已提交"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "提现申请已提交");
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(kit::ViewController::transitionDuration);
    ASSERT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->Withdrawfield->text(), "");

    ASSERT_TRUE(driver.tapButton("确定")) << driver.lastRefusal();
    drain();
    EXPECT_EQ(sent("144"), 1u);
}

// A withdrawal whose reply never came may have been taken. The balance the
// screen reads back proves nothing (the server may not have acted yet), so
// "确定" asks first, naming the earlier attempt; "取消" sends nothing. Once
// the withdrawal records show it, the screen does what an accepted reply does:
// says it was taken and leaves.
TEST_F(WithdrawalTest, AfterALostWithdrawalAnotherGoesOnlyOnceConfirmedAndTheRecordsCloseIt) {
    // The records as the server keeps them, newest first: each withdrawal
    // taken stays on them.
    std::string rows;
    for (const auto& [how, error] : testing::lostReplies()) {
        SCOPED_TRACE(how);
        openLoaded();
        const std::size_t before = sent("144");
        confirm("100");
        // The server's clock the withdrawal was signed with.
        const double sentAt = serverTimeSeconds(transport->last().parameter("_t").value_or("")).value_or(0);
        transport->fail(transport->count() - 1, error);
        drain();
        ASSERT_EQ(transport->last().parameter("OPT"), Text("145"));
        const std::size_t load = transport->count() - 1;
        answer(load, R"({"error": "-1", "msg": "", "userBalance": 1234.5,
            "bank": {"card_id": 501, "bank_name": "建设银行", "bankNo": "6217000010123456"}})");

        ASSERT_TRUE(driver.tapButton("确定"));
        drain();
        EXPECT_EQ(sent("144"), before + 1) << "a tap past the unknown outcome";
        const auto asked = driver.topAlert();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->title, "提现结果未知");
        EXPECT_NE(asked->message.find("上一笔提现（100元，"), std::string::npos) << asked->message;
        EXPECT_NE(asked->message.find("提现记录"), std::string::npos) << asked->message;
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        drain();
        EXPECT_EQ(sent("144"), before + 1) << "cancelled";

        // The records the ledger asked for show it: taken.
        std::optional<std::size_t> records;
        for (std::size_t i = transport->count(); i-- > 0 && !records;) {
            if (transport->isPending(i) && transport->request(i).parameter("OPT") == Text("146")) records = i;
        }
        ASSERT_TRUE(records.has_value()) << "the withdrawal records were not asked for";
        rows = R"({"amount": "100.00", "time": {"time": )" +
               std::to_string(static_cast<long long>(sentAt + 2) * 1000) + "}}" + (rows.empty() ? "" : ", ") +
               rows;
        answer(*records, R"({"error": "-1", "records": {"page": [)" + rows + "]}}");
        // The list ends there.
        if (transport->isPending(transport->count() - 1) && transport->last().parameter("OPT") == Text("146"))
            answer(transport->count() - 1, R"({"error": "-1", "records": {"page": []}})");
        // As after an accepted reply: said, and the screen on its way out
        // sends no other.
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
        EXPECT_EQ(driver.banner().text, "提现申请已提交，请等待审核");
        EXPECT_EQ(page->Withdrawfield->text(), "");
        (void)driver.tapButton("确定");
        drain();
        EXPECT_EQ(driver.topAlert(), nullptr);
        EXPECT_EQ(sent("144"), before + 1) << "a tap once the records showed it";
        advance(WithdrawalViewController::kCloseDelay + 1);
        EXPECT_NE(navigation->topViewController(), page);
        transport->abandonPending();
        advance(5);
    }
}

// The withdrawal the person confirms past an unknown outcome is the one the
// tap made, and the screen's own: covered while it is out, it goes on; lost
// too, it has the balance read anew before another goes, as the first one
// did; refused, the screen says the service's words.
TEST_F(WithdrawalTest, AWithdrawalConfirmedPastAnUnknownOutcomeIsTheScreensOwn) {
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "lost again" : "refused");
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        openLoaded();
        confirm("100");
        transport->failLast(kit::Error::timedOut());
        drain();
        ASSERT_EQ(transport->last().parameter("OPT"), Text("145"));
        answer(transport->count() - 1, kLoaded);
        answer(transport->count() - 2, R"({"error":"-1","records":{"page":[]}})");

        ASSERT_TRUE(driver.tapButton("确定"));
        drain();
        ASSERT_NE(driver.topAlert(), nullptr);
        ASSERT_TRUE(driver.tapAlertButton("仍要提现"));
        drain();
        ASSERT_EQ(transport->last().parameter("OPT"), Text("144"));
        const std::size_t confirmed = transport->count() - 1;
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
        advance(kit::ViewController::transitionDuration);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        advance(kit::ViewController::transitionDuration);
        ASSERT_EQ(navigation->topViewController(), page);
        EXPECT_FALSE(transport->wasCancelled(confirmed)) << "covered, it goes on";

        const std::size_t balances = sent("145");
        if (lost) {
            transport->fail(confirmed, kit::Error::timedOut());
            drain();
            EXPECT_EQ(sent("145"), balances + 1) << "the balance read anew";
            EXPECT_EQ(driver.banner().text, "网络异常，正在确认提现结果…");
        } else {
            answer(confirmed, R"({"error":"1","msg":"可用余额不足"})");
            EXPECT_EQ(driver.banner().text, "可用余额不足");
            EXPECT_EQ(page->Withdrawfield->text(), "100");
            EXPECT_EQ(sent("145"), balances);
        }
        transport->abandonPending();
        navigation->popViewController(false);
        advance(5);
    }
}

// A withdrawal still out when the screen is left and opened anew, or when
// the application is killed and launched again, holds the next one: out, the
// person is told it is on its way; after the relaunch its outcome is unknown
// and the next one asks first. The form keeps what was typed.
TEST_F(WithdrawalTest, AWithdrawalOutHoldsTheNextOnTheScreenOpenedAnewAndAfterARelaunch) {
    openLoaded();
    confirm("100");
    ASSERT_EQ(sent("144"), 1u);
    navigation->popViewController(false);
    drain();

    openLoaded();
    confirm("100");
    EXPECT_EQ(sent("144"), 1u) << "opened anew while the first is out";
    EXPECT_EQ(driver.banner().text, "您的提现正在提交，请稍候");
    EXPECT_EQ(page->Withdrawfield->text(), "100");
    navigation->popViewController(false);

    // Killed while it is out, and launched again.
    transport->abandonPending();
    ChangeLedger::forgetInMemory();
    open();
    // The balance, and the withdrawal records the unknown outcome asks for.
    std::optional<std::size_t> balance;
    for (std::size_t i = 0; i < transport->count(); ++i) {
        if (transport->isPending(i) && transport->request(i).parameter("OPT") == Text("145")) balance = i;
    }
    ASSERT_TRUE(balance.has_value());
    answer(*balance, kLoaded);
    EXPECT_EQ(sent("146"), 1u) << "the records asked for at the screen's appearance";
    confirm("100");
    EXPECT_EQ(sent("144"), 1u) << "after the relaunch";
    const auto asked = driver.topAlert();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, "提现结果未知");
    EXPECT_NE(asked->message.find("上一笔提现（100元，"), std::string::npos) << asked->message;
    ASSERT_TRUE(driver.tapAlertButton("仍要提现"));
    drain();
    EXPECT_EQ(sent("144"), 2u) << "confirmed";
}

// A reply is read by the request that produced it.
TEST_F(WithdrawalTest, ASubmissionReplyIsNeverReadAsALoad) {
    openLoaded();
    confirm("500");
    answer(1, R"({"error": "-1", "msg": "ok", "userBalance": 1, "bank": {}})");
    EXPECT_EQ(balanceLine(), "资金总额:1,234.50 元");
    EXPECT_EQ(page->bankInfoL->text(), "");
    EXPECT_FALSE(page->sureBtn->userInteractionEnabled);
}

TEST_F(WithdrawalTest, DealClickOpensTheDealPasswordOrTheSecurityCentre) {
    user->isMobileStatus = true;
    open();
    // No control of the page sends dealClick, so it is called directly.
    page->dealClick();
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(kit::ViewController::transitionDuration);
    const auto deal =
        std::dynamic_pointer_cast<SetNewDealPassWordViewController>(navigation->topViewController());
    ASSERT_NE(deal, nullptr);
    EXPECT_FALSE(deal->ispayPasswordStatus);
    EXPECT_EQ(deal->statuStr, "正常设置");
    EXPECT_FALSE(driver.banner().visible);
    // Pushed, its back button pops.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), page);

    page->payPasswordStatus = true;
    page->dealClick();
    advance(kit::ViewController::transitionDuration);
    const auto change =
        std::dynamic_pointer_cast<SetNewDealPassWordViewController>(navigation->topViewController());
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->ispayPasswordStatus);
    navigation->popViewController(false);

    user->isMobileStatus = false;
    page->dealClick();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "请先设置交易密码保障安全");
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(kit::ViewController::transitionDuration);
    const auto security =
        std::dynamic_pointer_cast<AccuontSafeViewController>(navigation->topViewController());
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->backTypeNum, 1);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(WithdrawalTest, TheChooserHandlerTakesACardOfItsListOnly) {
    openLoaded();
    page->bankCards.push_back({9, "招商银行", "622588021234", ""});
    auto chooser = kit::make<kit::ComboBox>(kit::Rect(0, 0, 100, 30));
    chooser->tag = WithdrawalViewController::kCardChooserTag;

    page->didChangeComboBoxValue(*chooser, 0);
    EXPECT_EQ(page->bankInfoL->text(), "银行卡号: 621700*****3456");
    EXPECT_EQ(page->bankNumberStr, "6217000010123456");
    EXPECT_EQ(page->curr, 501);

    // Under 13 characters the number shows whole.
    page->didChangeComboBoxValue(*chooser, 1);
    EXPECT_EQ(page->bankInfoL->text(), "银行卡号: 622588021234");
    EXPECT_EQ(page->bankNumberStr, "622588021234");
    EXPECT_EQ(page->curr, 9);

    for (const int outside : {2, -1, 100}) {
        page->didChangeComboBoxValue(*chooser, outside);
        EXPECT_EQ(page->curr, 9) << outside;
        EXPECT_EQ(page->bankInfoL->text(), "银行卡号: 622588021234") << outside;
    }
    chooser->tag = 2;
    page->didChangeComboBoxValue(*chooser, 0);
    EXPECT_EQ(page->curr, 9);

    EXPECT_EQ(WithdrawalViewController::maskedCardNumber("1234567890123"), "123456*****0123");
    EXPECT_EQ(WithdrawalViewController::maskedCardNumber(""), "");
}

TEST_F(WithdrawalTest, AReturnInATextViewEndsEditingInsteadOfANewLine) {
    open();
    auto notes = kit::make<kit::TextView>(kit::Rect(0, 300, 200, 60));
    notes->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(page));
    page->view()->addSubview(notes);
    ASSERT_TRUE(driver.type(notes, "ab\n"));
    EXPECT_EQ(notes->text(), "ab");
    EXPECT_FALSE(notes->isFirstResponder());
}

// The page lays out no scroll view and no card chooser; a form that puts a
// chooser, a field and a text view on a scroll view shows what the chooser's
// scroll handler and ControlAction (which no control sends) do there.
TEST_F(WithdrawalTest, OnAScrollViewTheCardListFollowsItsChooserAndTheFieldsGiveUpTheKeyboard) {
    openLoaded();
    page->bankCards.push_back({9, "招商银行", "622588021234", ""});
    auto scroll = kit::make<kit::ScrollView>(kit::Rect(0, 260, 375, 200));
    scroll->setContentSize({375, 600});
    scroll->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(page));
    auto chooser = kit::make<kit::ComboBox>(kit::Rect(100, 40, 150, 30));
    chooser->tag = WithdrawalViewController::kCardChooserTag;
    chooser->setRows({"建设银行", "招商银行"});
    auto field = kit::make<kit::TextField>(kit::Rect(20, 100, 200, 30));
    auto notes = kit::make<kit::TextView>(kit::Rect(20, 140, 200, 50));
    for (const std::shared_ptr<kit::View>& view :
         {std::shared_ptr<kit::View>(chooser), std::shared_ptr<kit::View>(field),
          std::shared_ptr<kit::View>(notes)}) {
        scroll->addSubview(view);
    }
    page->view()->addSubview(scroll);
    page->scrollView = scroll;

    // Without a chooser of the page's own nothing is placed.
    ASSERT_TRUE(driver.drag(scroll, {0, 10}));
    EXPECT_FALSE(chooser->listFrame());

    page->comboBox = chooser;
    for (const double delta : {30.0, 40.0}) {
        ASSERT_TRUE(driver.drag(scroll, {0, delta})) << driver.lastRefusal();
        // 20 points under the chooser's top where the scrolled content puts it
        // in the window, a row for each of the two cards.
        const kit::Rect box = chooser->convertRect(chooser->bounds(), nullptr);
        EXPECT_EQ(chooser->listFrame(), kit::Rect(box.x(), box.y() + 20, 150, 60)) << delta;
    }
    EXPECT_EQ(scroll->contentOffset().y, 80);

    // Both inputs on the scroll view give up the keyboard; the amount field,
    // which is not on it, keeps it.
    for (const std::shared_ptr<kit::View>& input :
         {std::shared_ptr<kit::View>(field), std::shared_ptr<kit::View>(notes)}) {
        ASSERT_TRUE(driver.tap(input)) << driver.lastRefusal();
        ASSERT_TRUE(input->isFirstResponder());
        page->ControlAction();
        EXPECT_FALSE(input->isFirstResponder());
        EXPECT_EQ(kit::View::currentFirstResponder(), nullptr);
    }
    ASSERT_TRUE(driver.tap(page->Withdrawfield));
    page->ControlAction();
    EXPECT_TRUE(page->Withdrawfield->isFirstResponder());
}

}  // namespace
}  // namespace withdrawal_view_controller_test
}  // namespace mw

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "app/tab_view_controller.h"
#include "common/button_layer.h"
#include "common/code_countdown.h"
#include "common/hud_manager.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "funds/authorise_name_vc.h"
#include "funds/bank_card_manage_view_controller.h"
#include "funds/bank_name_view_controller.h"
#include "funds/baofoo_register_vc.h"
#include "funds/recharge_view_controller.h"
#include "funds/withdrawal_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

constexpr const char* kPhone = "13800138000";
constexpr const char* kAccepted = R"({"error": "-1", "msg": "操作成功"})";
constexpr const char* kRefused = R"({"error": "-2", "msg": "系统繁忙"})";

class OneRequestPerTapTest;
using Step = void (*)(OneRequestPerTapTest&);

// A screen and the action on it that changes the server's records.
struct Row {
    const char* name;
    // The operation the action sends.
    const char* operation;
    // Opens the screen as the client does, answers its loading and fills its form.
    Step open;
    // One go at the action, as a finger makes it.
    Step act;
    // What holds the action back after a refusal (a code button counting down).
    double waitAfterRefusal = 0;
    // From an accepted reply to the screen gone; negative: the screen stays.
    double leavesWithin = -1;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// A signed-in user; the screen in the key window.
class OneRequestPerTapTest : public testing::NetTestCase, public ::testing::WithParamInterface<Row> {
  public:
    OneRequestPerTapTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        app->setWindow(window);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
    }
    ~OneRequestPerTapTest() override {
        transport->abandonPending();
        kit::AlertView::reset();
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
    }

    // Pushed over an opener, as the account screens push it.
    void push(const std::shared_ptr<kit::ViewController>& pushed) {
        screen = pushed;
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(pushed, false);
        drain();
    }
    // In a container of its own as the side menu's content, as the menu opens it.
    void showFromMenu(const std::shared_ptr<kit::ViewController>& shown) {
        screen = shown;
        navigation = kit::make<BaseNavigationVC>(shown);
        window->setRootViewController(
            kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>()));
        window->makeKeyAndVisible();
        drain();
    }
    template <class T>
    std::shared_ptr<T> page() const {
        return std::dynamic_pointer_cast<T>(screen);
    }

    void answerLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    bool isOperation(std::size_t index, const char* operation) const {
        return transport->request(index).parameter("OPT") == operation;
    }
    std::size_t sent(const char* operation) const {
        std::size_t count = 0;
        for (std::size_t index = 0; index < transport->count(); ++index)
            count += isOperation(index, operation);
        return count;
    }
    // Answers the requests still out that are (or are not) the operation's.
    void answerPending(const char* operation, bool own, const std::string& body) {
        for (std::size_t index = 0; index < transport->count(); ++index) {
            if (transport->isPending(index) && isOperation(index, operation) == own)
                transport->respond(index, 200, "text/plain", body);
        }
        drain();
    }
    void enter(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(testing::enterText(driver, field, text)) << driver.lastRefusal();
    }
    static std::shared_ptr<kit::TextField> fieldIn(kit::TableView& table, int row, int tag) {
        auto cell = table.cellForRowAtIndexPath({0, row});
        return cell ? std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(tag)) : nullptr;
    }

    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::ViewController> screen;
    kit::testing::Driver driver;
};

// ---- The screens

void openWithdrawal(OneRequestPerTapTest& t) {
    t.push(kit::make<WithdrawalViewController>());
    t.answerLast(R"({"error": "-1", "msg": "", "userBalance": 1234.5, "bank": {"card_id": 501,
        "accountName": "王小明", "bank_name": "建设银行", "bankNo": "6217000010123456"}})");
    t.enter(t.page<WithdrawalViewController>()->Withdrawfield, "100");
}
void withdraw(OneRequestPerTapTest& t) {
    t.driver.tap(t.page<WithdrawalViewController>()->sureBtn);
}

void openRecharge(OneRequestPerTapTest& t) {
    auto recharge = kit::make<RechargeViewController>();
    recharge->allMoney = "0";
    recharge->usableMoney = "0";
    recharge->isRequestNet = true;
    t.push(recharge);
    t.answerLast(R"({"error": "-1", "msg": "", "account_sum": 800, "back_amount": 500})");
    t.enter(recharge->writeText, "200");
}
// 确定, then the confirmation's 确定, twice.
void orderRecharge(OneRequestPerTapTest& t) {
    t.driver.tap(t.page<RechargeViewController>()->rechargeButton);
    t.driver.tapAlertButton("确定");
    t.driver.tapAlertButton("确定");
}

void openCardForm(OneRequestPerTapTest& t) {
    t.push(kit::make<AddBankVCardViewController>());
    t.page<AddBankVCardViewController>()->bankTableV->layoutIfNeeded();
}
kit::TableView& cardTable(OneRequestPerTapTest& t) {
    return *t.page<AddBankVCardViewController>()->bankTableV;
}
void openCardFormForCode(OneRequestPerTapTest& t) {
    openCardForm(t);
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 1, 101), kPhone);
}
void askCardCode(OneRequestPerTapTest& t) {
    t.driver.tap(t.page<AddBankVCardViewController>()->codeBtn);
}
// Filled, the code asked for and its reply still out: it lands between the
// two taps and takes the binding's HUD away with it.
void openFilledCardForm(OneRequestPerTapTest& t) {
    openCardFormForCode(t);
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 0, 100), "6222020200112345678");
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 2, 102), "王小明");
    askCardCode(t);
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 3, 103), "123456");
}
void bindCard(OneRequestPerTapTest& t) {
    t.driver.tap(t.page<AddBankVCardViewController>()->sureBtn);
}

void openCardList(OneRequestPerTapTest& t) {
    auto list = kit::make<BankCardManageViewController>();
    list->backTypeNum = 1;
    t.push(list);
    t.answerLast(R"({"error": "-1", "msg": "", "totalNum": 1, "userBanks": {"card_id": 501,
        "bank_name": "中国工商银行", "bankNo": "6222020200112345678", "accountName": "王小明"}})");
}
void deleteCard(OneRequestPerTapTest& t) {
    const auto table = t.page<BankCardManageViewController>()->tableView;
    if (t.driver.swipeRow(table, 0, 0)) t.driver.confirmDelete(table);
}

void openBankChooser(OneRequestPerTapTest& t) {
    t.push(kit::make<bankNameViewController>());
}
// Nothing on the chooser covers it; a screen over it and gone again stands
// for whatever brings it back into view.
void showBankChooserAgain(OneRequestPerTapTest& t) {
    t.navigation->pushViewController(kit::make<kit::ViewController>(), false);
    t.navigation->popViewController(false);
}

void openEscrowForm(OneRequestPerTapTest& t) {
    auto escrow = kit::make<BaofooRegisterVC>();
    t.showFromMenu(escrow);
    t.answerLast(R"({"error": "-1", "msg": "", "real_name": "王小明", "id_number": "110101199003074514",
        "bindStatus": "", "bindAccountStatus": 0})");
    escrow->registerTableV->layoutIfNeeded();
    t.enter(OneRequestPerTapTest::fieldIn(*escrow->registerTableV, 0, 100), kPhone);
}
void registerEscrow(OneRequestPerTapTest& t) {
    t.driver.tap(t.page<BaofooRegisterVC>()->sureBtn);
}
void openEscrowFormWithCode(OneRequestPerTapTest& t) {
    openEscrowForm(t);
    auto escrow = t.page<BaofooRegisterVC>();
    ASSERT_TRUE(t.driver.tick(escrow->check));
    escrow->registerTableV->layoutIfNeeded();
}
// The code row's button, whatever its title reads.
void askEscrowCode(OneRequestPerTapTest& t) {
    auto cell = t.page<BaofooRegisterVC>()->registerTableV->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    for (const auto& view : cell->contentView()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ButtonLayer>(view)) t.driver.tap(button);
    }
}

void openRealName(OneRequestPerTapTest& t) {
    auto form = kit::make<AuthoriseNameVC>();
    t.showFromMenu(form);
    form->authoriseTableV->layoutIfNeeded();
    t.enter(OneRequestPerTapTest::fieldIn(*form->authoriseTableV, 0, 100), "王小明");
    t.enter(OneRequestPerTapTest::fieldIn(*form->authoriseTableV, 1, 101), "110101199003074514");
}
void authorise(OneRequestPerTapTest& t) {
    t.driver.tap(t.page<AuthoriseNameVC>()->sureBtn);
}

// ---- The rule

// Two goes at the action before its reply send it once; a refusal lets it
// run again; once an accepted reply sends the screen away, nothing more goes
// out in the moments before it has gone.
TEST_P(OneRequestPerTapTest, TheActionSendsItsOperationOncePerGo) {
    const Row& row = GetParam();
    row.open(*this);
    ASSERT_FALSE(HasFatalFailure());

    row.act(*this);
    drain();
    // Any other request of the screen still out ends meanwhile.
    answerPending(row.operation, false, kAccepted);
    row.act(*this);
    drain();
    EXPECT_EQ(sent(row.operation), 1u) << "a second go while the first is out";

    answerPending(row.operation, true, kRefused);
    advance(row.waitAfterRefusal);
    row.act(*this);
    drain();
    EXPECT_EQ(sent(row.operation), 2u) << "a go after a refusal";

    if (row.leavesWithin < 0) return;
    answerPending(row.operation, true, kAccepted);
    advance(row.leavesWithin / 2);
    row.act(*this);
    drain();
    EXPECT_EQ(sent(row.operation), 2u) << "a go while the screen leaves";
}

const double kCodeWait = CodeCountdown::kSeconds + 1;

INSTANTIATE_TEST_SUITE_P(
    Screens, OneRequestPerTapTest,
    ::testing::Values(
        Row{"Withdrawal", "144", openWithdrawal, withdraw, 0, WithdrawalViewController::kCloseDelay},
        Row{"RechargeOrder", "168", openRecharge, orderRecharge},
        Row{"CardCode", "167", openCardFormForCode, askCardCode, kCodeWait},
        Row{"CardBinding", "99", openFilledCardForm, bindCard, 0, kit::ViewController::transitionDuration},
        Row{"CardDelete", "133", openCardList, deleteCard},
        Row{"BankChooser", "167", openBankChooser, showBankChooserAgain},
        Row{"EscrowCode", "170", openEscrowFormWithCode, askEscrowCode, kCodeWait},
        Row{"EscrowRegistration", "169", openEscrowForm, registerEscrow},
        Row{"RealName", "173", openRealName, authorise, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace one_request_per_tap_test
}  // namespace mw

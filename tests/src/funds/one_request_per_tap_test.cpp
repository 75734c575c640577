#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "funds/add_bank_v_card_view_controller.h"
#include "funds/authorise_name_vc.h"
#include "funds/bank_card_manage_view_controller.h"
#include "funds/bank_name_view_controller.h"
#include "funds/baofoo_register_vc.h"
#include "funds/recharge_view_controller.h"
#include "funds/withdrawal_view_controller.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "screen/button_layer.h"
#include "screen/code_countdown.h"
#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

constexpr const char* kPhone = "13800138000";

// A signed-in user; the screen in the key window.
class OneRequestPerTapTest
    : public testing::OneRequestPerTapFixture<OneRequestPerTapTest>,
      public ::testing::WithParamInterface<testing::OneRequestPerTapFixture<OneRequestPerTapTest>::Screen> {
  public:
    OneRequestPerTapTest() {
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        refusedReply = {{"error", "-2"}, {"msg", "系统繁忙"}};
    }

    void enter(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(testing::enterText(driver, field, text)) << driver.lastRefusal();
    }
    static std::shared_ptr<kit::TextField> fieldIn(kit::TableView& table, int row, int tag) {
        auto cell = table.cellForRowAtIndexPath({0, row});
        return cell ? std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(tag)) : nullptr;
    }
};

// ---- The screens

void fillWithdrawal(OneRequestPerTapTest& t) {
    t.enter(t.screenAs<WithdrawalViewController>()->Withdrawfield, "100");
}
bool withdraw(OneRequestPerTapTest& t) {
    return t.driver.tap(t.screenAs<WithdrawalViewController>()->sureBtn);
}

std::shared_ptr<kit::ViewController> makeRecharge() {
    auto recharge = kit::make<RechargeViewController>();
    recharge->allMoney = "0";
    recharge->usableMoney = "0";
    recharge->isRequestNet = true;
    return recharge;
}
void fillRecharge(OneRequestPerTapTest& t) {
    t.enter(t.screenAs<RechargeViewController>()->writeText, "200");
}
// 确定, then the confirmation's 确定, twice: the second press finds the
// alert the first one closed, or nothing.
bool orderRecharge(OneRequestPerTapTest& t) {
    if (!t.driver.tap(t.screenAs<RechargeViewController>()->rechargeButton) ||
        !t.driver.tapAlertButton("确定"))
        return false;
    return !t.driver.topAlert() || t.driver.tapAlertButton("确定");
}

kit::TableView& cardTable(OneRequestPerTapTest& t) {
    return *t.screenAs<AddBankVCardViewController>()->bankTableV;
}
void fillCardPhone(OneRequestPerTapTest& t) {
    cardTable(t).layoutIfNeeded();
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 1, 101), kPhone);
}
bool askCardCode(OneRequestPerTapTest& t) {
    return t.driver.tap(t.screenAs<AddBankVCardViewController>()->codeBtn);
}
// Filled, the code asked for and its reply still out: it lands between the
// two taps and takes the binding's HUD away with it.
void fillCardForm(OneRequestPerTapTest& t) {
    fillCardPhone(t);
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 0, 100), "6222020200112345678");
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 2, 102), "王小明");
    ASSERT_TRUE(askCardCode(t)) << t.driver.lastRefusal();
    t.enter(OneRequestPerTapTest::fieldIn(cardTable(t), 3, 103), "123456");
}
bool bindCard(OneRequestPerTapTest& t) {
    return t.driver.tap(t.screenAs<AddBankVCardViewController>()->sureBtn);
}

std::shared_ptr<kit::ViewController> makeCardList() {
    auto list = kit::make<BankCardManageViewController>();
    list->backTypeNum = 1;
    return list;
}
bool deleteCard(OneRequestPerTapTest& t) {
    const auto table = t.screenAs<BankCardManageViewController>()->tableView;
    return t.driver.swipeRow(table, 0, 0) && t.driver.confirmDelete(table);
}

// Nothing on the chooser covers it; a screen over it and gone again stands
// for whatever brings it back into view (no touch of its own to refuse).
bool showBankChooserAgain(OneRequestPerTapTest& t) {
    t.navigation->pushViewController(kit::make<kit::ViewController>(), false);
    t.navigation->popViewController(false);
    return true;
}

kit::TableView& escrowTable(OneRequestPerTapTest& t) {
    return *t.screenAs<BaofooRegisterVC>()->registerTableV;
}
void fillEscrowForm(OneRequestPerTapTest& t) {
    escrowTable(t).layoutIfNeeded();
    t.enter(OneRequestPerTapTest::fieldIn(escrowTable(t), 0, 100), kPhone);
}
bool registerEscrow(OneRequestPerTapTest& t) {
    return t.driver.tap(t.screenAs<BaofooRegisterVC>()->sureBtn);
}
void fillEscrowFormForCode(OneRequestPerTapTest& t) {
    fillEscrowForm(t);
    ASSERT_TRUE(t.driver.tick(t.screenAs<BaofooRegisterVC>()->check));
    escrowTable(t).layoutIfNeeded();
}
// The code row's button, whatever its title reads.
bool askEscrowCode(OneRequestPerTapTest& t) {
    auto cell = escrowTable(t).cellForRowAtIndexPath({0, 1});
    EXPECT_NE(cell, nullptr) << "the code row shows no cell";
    if (!cell) return false;
    for (const auto& view : cell->contentView()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ButtonLayer>(view)) return t.driver.tap(button);
    }
    ADD_FAILURE() << "the code row has no button";
    return false;
}

void fillRealName(OneRequestPerTapTest& t) {
    auto& table = *t.screenAs<AuthoriseNameVC>()->authoriseTableV;
    table.layoutIfNeeded();
    t.enter(OneRequestPerTapTest::fieldIn(table, 0, 100), "王小明");
    t.enter(OneRequestPerTapTest::fieldIn(table, 1, 101), "110101199003074514");
}
bool authorise(OneRequestPerTapTest& t) {
    return t.driver.tap(t.screenAs<AuthoriseNameVC>()->sureBtn);
}

// ---- The rule

// Two goes at the action before its reply send it once; a refusal lets it
// run again; once an accepted reply sends the screen away, nothing more goes
// out in the moments before it has gone.
TEST_P(OneRequestPerTapTest, TheActionSendsItsOperationOncePerGo) {
    expectOneRequestPerTap(GetParam());
}

// The rows whose action changes the server's records.
class LostReplyTest : public OneRequestPerTapTest {};

// Its reply lost, covered, timed out or cut off after the server acted: the
// action stays shut until the screen has read its state back.
TEST_P(LostReplyTest, ALostReplyKeepsTheActionShutUntilTheStateIsReadBack) {
    expectLostReplyKeepsTheActionShut(GetParam());
}

const double kCodeWait = CodeCountdown::kSeconds + 1;

const std::vector<std::pair<std::string, Json>> kEscrowState = {
    {BaofooRegisterVC::kStateOperation,
     kit::parseJson(R"({"error": "-1", "msg": "", "real_name": "王小明", "id_number": "110101199003074514",
        "bindStatus": "", "bindAccountStatus": 0})")}};

// The actions that change the server's records. Pushed over an opener as the
// account screens push them, or, for the escrow and real-name forms, the side
// menu's content as the menu opens them.
const OneRequestPerTapTest::Screen kScreens[] = {
    {.name = "Withdrawal",
     .make = [] { return kit::make<WithdrawalViewController>(); },
     .loads = {{"145",
                kit::parseJson(R"({"error": "-1", "msg": "", "userBalance": 1234.5, "bank": {"card_id": 501,
        "accountName": "王小明", "bank_name": "建设银行", "bankNo": "6217000010123456"}})")}},
     .fill = fillWithdrawal,
     .tap = withdraw,
     .operations = {"144"},
     .leavesAfter = WithdrawalViewController::kCloseDelay,
     .readsBack = {"145"}},
    {.name = "RechargeOrder",
     .make = makeRecharge,
     .loads = {{"164",
                kit::parseJson(R"({"error": "-1", "msg": "", "account_sum": 800, "back_amount": 500})")}},
     .fill = fillRecharge,
     .tap = orderRecharge,
     .operations = {"168"},
     .readsBack = {"164"}},
    {.name = "CardCode",
     .make = [] { return kit::make<AddBankVCardViewController>(); },
     .fill = fillCardPhone,
     .tap = askCardCode,
     .operations = {AddBankVCardViewController::kCodeOperation},
     .usableAgainAfter = kCodeWait},
    {.name = "CardBinding",
     .make = [] { return kit::make<AddBankVCardViewController>(); },
     .loads = {{AddBankVCardViewController::kCodeOperation,
                kit::parseJson(R"({"error": "-1", "msg": "操作成功"})")}},
     .fill = fillCardForm,
     .tap = bindCard,
     .operations = {"99"},
     .leavesAfter = kit::ViewController::transitionDuration},
    {.name = "CardDelete",
     .make = makeCardList,
     .loads = {{BankCardManageViewController::kListOperation,
                kit::parseJson(R"({"error": "-1", "msg": "", "totalNum": 1, "userBanks": {"card_id": 501,
        "bank_name": "中国工商银行", "bankNo": "6222020200112345678", "accountName": "王小明"}})")}},
     .tap = deleteCard,
     .operations = {BankCardManageViewController::kDeleteOperation},
     .readsBack = {BankCardManageViewController::kListOperation}},
    {.name = "EscrowCode",
     .make = [] { return kit::make<BaofooRegisterVC>(); },
     .shown = testing::Shown::MenuContent,
     .loads = kEscrowState,
     .fill = fillEscrowFormForCode,
     .tap = askEscrowCode,
     .operations = {BaofooRegisterVC::kCodeOperation},
     .usableAgainAfter = kCodeWait},
    {.name = "EscrowRegistration",
     .make = [] { return kit::make<BaofooRegisterVC>(); },
     .shown = testing::Shown::MenuContent,
     .loads = kEscrowState,
     .fill = fillEscrowForm,
     .tap = registerEscrow,
     .operations = {BaofooRegisterVC::kRegisterOperation},
     .readsBack = {BaofooRegisterVC::kStateOperation}},
    {.name = "RealName",
     .make = [] { return kit::make<AuthoriseNameVC>(); },
     .shown = testing::Shown::MenuContent,
     .fill = fillRealName,
     .tap = authorise,
     .operations = {AuthoriseNameVC::kAuthoriseOperation},
     .leavesAfter = 0},
};

// The bank chooser's list, asked for on coming into view, is a load: any end
// of it lets the next appearance ask again, so no lost reply keeps it shut.
const OneRequestPerTapTest::Screen kLoadScreens[] = {
    {.name = "BankChooser",
     .make = [] { return kit::make<bankNameViewController>(); },
     .tap = showBankChooserAgain,
     .operations = {bankNameViewController::kBanksOperation}},
};

std::vector<OneRequestPerTapTest::Screen> everyScreen() {
    std::vector<OneRequestPerTapTest::Screen> screens(std::begin(kScreens), std::end(kScreens));
    screens.insert(screens.end(), std::begin(kLoadScreens), std::end(kLoadScreens));
    return screens;
}

std::string nameOf(const ::testing::TestParamInfo<OneRequestPerTapTest::Screen>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, OneRequestPerTapTest, ::testing::ValuesIn(everyScreen()), nameOf);
INSTANTIATE_TEST_SUITE_P(Screens, LostReplyTest, ::testing::ValuesIn(kScreens), nameOf);

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw

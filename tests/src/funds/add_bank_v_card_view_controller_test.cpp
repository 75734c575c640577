/*
 * Drives the current add-card form through its table cells and buttons, from an empty form to a
 * bound card, with a scripted server giving the replies and a test clock moved by hand. show()
 * puts the form over an opener, fill() types into the four inputs, and a press of either button
 * leaves a request that the test answers, fails or leaves waiting. Banners, the HUD, the code
 * button's title and the top of the navigation stack then tell the outcome. The server's verdict
 * is the error field of the body, where "-1" is success. Time matters to the banners, the
 * 120-second countdown and the animations, so checks on them come after an advance().
 */
#include "funds/add_bank_v_card_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "funds/bank_info_vc.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/add_bank_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "src/common/text_entry.h"

namespace mw {
namespace add_bank_v_card_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

// Eleven digits, which the phone check accepts; the same number one digit short is among the
// refused cases.
constexpr const char* kPhone = "13800138000";

// show() must come before the helpers, which reach into form without a null check.
class AddBankCardTest : public kit::testing::TestCase {
  protected:
    AddBankCardTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }
    ~AddBankCardTest() override {
        // Several tests end with a request still waiting, such as the code request of the
        // countdown test, so these are dropped before the shared state is reset.
        transport->abandonPending();
        // The network state is static and outlives the fixture. The test of failed requests turns
        // it off and relies on this line to turn it on again, even when an ASSERT ends that test
        // early.
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // The form pushed over an opener, as the card list pushes it.
    void show() {
        opener = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(opener);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        form = kit::make<AddBankVCardViewController>();
        navigation->pushViewController(form, false);
        drain();
        // Lays the table out so that its cells exist; field() returns null for a row that has no
        // cell.
        form->bankTableV->layoutIfNeeded();
    }

    // The input of a row carries the tag 100 + row: 100 card number, 101 phone, 102 name, 103
    // code. Null when the row has no cell or the tagged view is not a text field.
    std::shared_ptr<kit::TextField> field(int row) {
        auto cell = form->bankTableV->cellForRowAtIndexPath({0, row});
        return cell ? std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(100 + row)) : nullptr;
    }
    // Fills from the top down, so the code field is the last one touched. A failing ASSERT in here
    // returns from fill() only, and the calling test goes on with a half-filled form, already
    // marked as failed.
    void fill(const std::string& card, const std::string& phone, const std::string& name,
              const std::string& code) {
        const std::string texts[] = {card, phone, name, code};
        for (int row = 0; row < 4; ++row) {
            auto input = field(row);
            ASSERT_NE(input, nullptr);
            ASSERT_TRUE(testing::enterText(driver, input, texts[row]));
        }
    }
    // A tap can be refused, for instance while an alert covers the button, so the result may not
    // be dropped: a check after a tap that did not land would say nothing about the form.
    [[nodiscard]] bool pressCode() { return driver.tap(form->codeBtn); }
    [[nodiscard]] bool pressNext() { return driver.tap(form->sureBtn); }
    std::string codeTitle() const { return form->codeBtn->titleForState(kit::ControlState::Normal); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<AddBankVCardViewController> form;
};

// ---- The form

TEST_F(AddBankCardTest, TheFormShowsFourInputsAndItsNotesAndStartsEmpty) {
    show();
    EXPECT_EQ(form->title(), "添加银行卡");
    auto info = form->navigationItem()->rightBarButtonItem();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Button>(info->customView)->currentTitle(), "绑定说明");
    // Three titled inputs, the code row and one more row below them.
    EXPECT_EQ(form->bankTableV->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(form->bankTableV->scrollEnabled);
    EXPECT_NE(driver.findByText("请绑定本人的储蓄卡，储蓄卡需开通网银"), nullptr);
    EXPECT_NE(driver.findByText("提醒：后续只能添加该持卡人的用户卡"), nullptr);

    struct Row {
        const char* title;
        kit::KeyboardType keyboard;
    };
    const Row rows[] = {{"银行卡号", kit::KeyboardType::NumberPad},
                        {"银行预留手机号", kit::KeyboardType::NumberPad},
                        {"持卡人姓名", kit::KeyboardType::Default}};
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<AddBankCell>(form->bankTableV->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->titleL->text(), rows[row].title);
        EXPECT_EQ(cell->writeText->placeholder, rows[row].title);
        EXPECT_EQ(cell->writeText->keyboardType, rows[row].keyboard);
        EXPECT_EQ(cell->writeText->tag, 100 + row);
        EXPECT_EQ(cell->writeText->text(), "");
    }
    EXPECT_EQ(field(2)->returnKeyType, kit::ReturnKeyType::Next);
    EXPECT_EQ(field(3)->placeholder, "请输入验证码");
    EXPECT_EQ(field(3)->keyboardType, kit::KeyboardType::NumberPad);
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_EQ(form->sureBtn->currentTitle(), "下一步");
    // The older form's start state.
    EXPECT_EQ(form->bankIdStr, "-1");
    EXPECT_EQ(form->provinceIdStr, "-2");
    EXPECT_EQ(form->cityIdStr, "-3");
    EXPECT_EQ(form->screenStr, "2");
    EXPECT_EQ(transport->count(), 0u);  // nothing asked on opening
}

// ---- The checks of 下一步

TEST_F(AddBankCardTest, TheChecksRunInOrderAndStopAtTheFirstFailure) {
    struct Case {
        const char* card;
        const char* phone;
        const char* name;
        const char* code;
        const char* refusal;  // nullptr: sent
    };
    // The order is card, phone, name, code. The first case has all four wrong and must name only
    // the card; the later ones each pass the checks before the one they fail, save the second
    // phone case, where the name and code are wrong too and stay unmentioned.
    const std::vector<Case> cases{
        {"", "123", "Wang", " ", "请输入有效的银行卡号"},  // all four wrong
        {" ", kPhone, "王小明", "2468", "请输入有效的银行卡号"},
        {"  ", kPhone, "王小明", "2468", "请输入有效的银行卡号"},
        {"6222", "1380013800", "王小明", "2468", "请输入有效的手机号码"},
        {"6222", "", "Wang", "", "请输入有效的手机号码"},
        {"6222", kPhone, "王a", "2468", "请输入汉字"},
        {"6222", kPhone, "王1", "2468", "请输入汉字"},
        {"6222", kPhone, "王 明", "2468", "请输入汉字"},
        {"6222", kPhone, "", "2468", "请输入汉字"},
        {"6222", kPhone, "王小明", "   ", "请输入验证码"},
        {"6222", kPhone, "王小明", "", "请输入验证码"},
        {"   ", kPhone, "王小明", "2468", nullptr},          // three blanks pass
        {"6222", "01012345678", "王小明", "2468", nullptr},  // a fixed line passes
    };
    show();
    for (const auto& c : cases) {
        // Without this wait the banner of the case before could still be up and be taken for this
        // one's.
        advance(10);  // the last banner goes
        const std::size_t before = transport->count();
        fill(c.card, c.phone, c.name, c.code);
        ASSERT_TRUE(pressNext());
        if (c.refusal) {
            EXPECT_EQ(bannerText(), c.refusal) << c.card << "|" << c.phone << "|" << c.name << "|" << c.code;
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
            EXPECT_EQ(transport->count(), before);
        } else {
            EXPECT_EQ(transport->count(), before + 1) << c.card << "|" << c.phone;
            // A refusal keeps the form open for the next case; a success would close it.
            respondLast(R"({"error": "-5", "msg": "短信验证码错误"})");
        }
    }
}

TEST_F(AddBankCardTest, BindingSendsTheFormAsTypedUnderTheHudAndClosesOnSuccess) {
    show();
    // The blanks around the code are there to show that it is sent as typed: the check refuses a
    // code of blanks alone, but nothing trims what passes.
    fill("6222020200112345678", kPhone, "王小明", " 246810 ");
    ASSERT_TRUE(pressNext());
    EXPECT_EQ(lastSent(), (Params{{"OPT", "99"},
                                  {"bankCardNo", "6222020200112345678"},
                                  {"bankCardMobile", kPhone},
                                  {"validateCode", " 246810 "},
                                  {"accountName", "王小明"},
                                  {"userId", "10086"}}));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "请稍后...");

    // Refused: the server's text, the form stays as filled.
    respondLast(R"({"error": "-8", "msg": "短信验证码错误"})");
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "短信验证码错误");
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(field(0)->text(), "6222020200112345678");

    // The second press sends the kept form again without refilling it. The reply's msg is empty,
    // so the success text on the banner is the form's own.
    ASSERT_TRUE(pressNext());
    respondLast(R"({"error": "-1", "msg": ""})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(bannerText(), "添加银行卡成功");
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(form->requestNum, 0);
}

TEST_F(AddBankCardTest, FailedRequestsShowTheirBanners) {
    show();
    fill("6222", kPhone, "王小明", "2468");
    ASSERT_TRUE(pressNext());
    // Fails below HTTP, so there is no body and no msg to show, and the banner carries the form's
    // own text for a network error.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常");
    EXPECT_FALSE(driver.hud().shown);

    // A card bound twice is refused by the server: the form takes the next
    // tap at once, with nothing left shut and silent.
    advance(10);
    // Counted anew after the failed request, so the comparison below sees only what the next press
    // sends.
    std::size_t before = transport->count();
    ASSERT_TRUE(pressNext());
    EXPECT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent().at("OPT"), "99");

    // Starts over with a new form, while the request of the old one is still unanswered.
    show();
    fill("6222", kPhone, "王小明", "2468");
    // Turned off before the press: the form then sends nothing at all, unlike the timeout above,
    // where a request went out and failed.
    kit::Reachability::setNetworkAvailable(false);
    before = transport->count();
    ASSERT_TRUE(pressNext());
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
}

// ---- The code and its countdown

TEST_F(AddBankCardTest, TheCodeNeedsAValidPhoneThenCounts120SecondsWhateverTheReply) {
    show();
    fill("", "1234", "", "");
    ASSERT_TRUE(pressCode());
    EXPECT_EQ(bannerText(), "请输入有效的手机号码");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_TRUE(form->codeBtn->userInteractionEnabled);

    ASSERT_TRUE(testing::enterText(driver, field(1), kPhone));
    ASSERT_TRUE(pressCode());
    ASSERT_EQ(transport->count(), 1u);
    // The phone is not sent: only the user.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "167"}, {"userId", "10086"}}));
    EXPECT_FALSE(driver.hud().shown);
    // The countdown starts with the press, before any reply has come, and the button is shut and
    // dimmed for as long as it runs.
    EXPECT_EQ(codeTitle(), "120秒");
    EXPECT_FALSE(form->codeBtn->userInteractionEnabled);
    EXPECT_EQ(form->codeBtn->alpha, 0.4);

    // A refusal stops nothing; a success shows nothing.
    advance(10);
    respondLast(R"({"error": "-8", "msg": "发送失败"})");
    EXPECT_EQ(bannerText(), "发送失败");
    EXPECT_EQ(codeTitle(), "110秒");
    advance(109);
    EXPECT_EQ(codeTitle(), "1秒");
    EXPECT_TRUE(driver.tap(form->codeBtn))
        << driver.lastRefusal();  // it takes no touches: the tap lands behind it
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(codeTitle(), "1秒");
    advance(1);
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(form->codeBtn->userInteractionEnabled);
    EXPECT_EQ(form->codeBtn->alpha, 1.0);

    // Lets the earlier refusal's banner go, so that the empty banner at the end belongs to the
    // second reply. The second press starts again from the full 120.
    advance(10);
    ASSERT_TRUE(pressCode());
    EXPECT_EQ(codeTitle(), "120秒");
    respondLast(R"({"error": "-1", "msg": "短信已发送"})");
    EXPECT_EQ(bannerText(), "");
}

TEST_F(AddBankCardTest, TheCountdownRunsOnAfterTheScreenIsLeftAndANewScreenStartsIdle) {
    show();
    fill("", kPhone, "", "");
    ASSERT_TRUE(pressCode());
    // The button is kept to read the old countdown after its screen has gone. It does not keep the
    // controller alive, or the check at the end of the test would fail.
    auto button = form->codeBtn;
    // Weak, so that the test itself does not hold the controller whose lifetime it checks. Popping
    // the screen and resetting form then give up the references held by the stack and the fixture.
    std::weak_ptr<AddBankVCardViewController> left = form;
    navigation->popViewController(false);
    drain();
    form.reset();
    advance(60);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "60秒");
    EXPECT_FALSE(left.expired());  // held until the countdown ends

    // Made halfway through the old countdown: an idle button here shows that the count belongs to
    // each controller and is not shared between them.
    form = kit::make<AddBankVCardViewController>();
    navigation->pushViewController(form, false);
    drain();
    form->bankTableV->layoutIfNeeded();
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_TRUE(form->codeBtn->userInteractionEnabled);

    // With the 60 seconds before, this completes the 120, and the old button gets its final title
    // although nobody can see it. One second later the controller must have been let go.
    advance(60);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "重新获取");
    advance(1);
    EXPECT_TRUE(left.expired());
}

// ---- The rest of the screen

TEST_F(AddBankCardTest, BindingNotesOpenTheBankLimitsUnderTheirTitle) {
    show();
    auto info = form->navigationItem()->rightBarButtonItem();
    ASSERT_NE(info, nullptr);
    // The bar item wraps a button of its own, so the tap goes to that view.
    ASSERT_TRUE(driver.tap(info->customView));
    advance(kit::ViewController::transitionDuration);
    auto page = std::dynamic_pointer_cast<BankInfoVC>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "绑定说明");
}

TEST_F(AddBankCardTest, TheCodeFieldLiftsTheFormAndTheKeyboardLowersIt) {
    show();
    const kit::Size screen = mainScreenSize();
    // The numbers below are for a narrow screen, so the test stops here if the default size is 568
    // wide or more.
    ASSERT_LT(screen.width, 568);
    const kit::Rect resting(0, 0, screen.width, screen.height);
    const kit::Rect lifted(0, -60, screen.width, screen.height);

    ASSERT_TRUE(driver.type(field(3), "2"));
    // The lift is animated, so the frame is read after a quarter of a second; the same goes for
    // each move below.
    advance(0.25);
    EXPECT_EQ(form->bankTableV->frame(), lifted);
    // The phone row stays in sight when lifted.
    ASSERT_TRUE(driver.type(field(1), "1"));
    advance(0.25);
    EXPECT_EQ(form->bankTableV->frame(), resting);

    // Return moves to the code field.
    ASSERT_TRUE(driver.type(field(2), "王"));
    ASSERT_TRUE(driver.pressReturn(field(2)));
    EXPECT_TRUE(field(3)->isFirstResponder());
    advance(0.25);
    EXPECT_EQ(form->bankTableV->frame(), lifted);
    form->view()->endEditing(true);
    advance(0.25);
    EXPECT_EQ(form->bankTableV->frame(), resting);

    // Binding lowers a lifted form.
    fill("6222", kPhone, "王小明", "");
    ASSERT_TRUE(driver.type(field(3), "2468"));
    advance(0.25);
    ASSERT_EQ(form->bankTableV->frame(), lifted);
    ASSERT_TRUE(pressNext());
    advance(0.25);
    EXPECT_EQ(form->bankTableV->frame(), resting);
}

TEST_F(AddBankCardTest, WithoutAUserNeitherButtonSends) {
    show();
    // Replaced after the form is up, so the missing user is met at the press of a button and not
    // while the form opens.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    fill("6222", kPhone, "王小明", "2468");
    ASSERT_TRUE(pressCode());
    // The title is unchanged, so the countdown starts only when a request is really sent.
    EXPECT_EQ(codeTitle(), "获取验证码");
    // Each button asks for a login; the prompt lies over the form until it is turned down.
    EXPECT_EQ(driver.alerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(pressNext()) << driver.lastRefusal();
    EXPECT_EQ(transport->count(), 0u);
    // The first prompt was closed above, so this one comes from 下一步. All four inputs are valid,
    // which leaves the missing user as the reason that nothing was sent.
    EXPECT_EQ(driver.alerts().size(), 1u);
}

}  // namespace
}  // namespace add_bank_v_card_view_controller_test
}  // namespace mw

#include "input_router.h"

#include <gtest/gtest.h>

#include "app/tab_view_controller.h"
#include "client_screens.h"
#include "front_end_fixture.h"
#include "input_limit.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/thread_clock.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/payment_checkout.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen_gallery.h"
#include "screen_state.h"
#include "signin/change_gestures_password_view_controller.h"
#include "user/user_info.h"

namespace frontend {
namespace input_router_test {
namespace {

class InputRouterTest : public testing::FrontEndTest {
  protected:
    ~InputRouterTest() override { kit::Reachability::setNetworkAvailable(true); }

    kit::Json send(const std::string& body) {
        auto parsed = InputEvent::parse(body);
        EXPECT_TRUE(std::holds_alternative<InputEvent>(parsed)) << body;
        kit::Json result = router.apply(std::get<InputEvent>(parsed));
        drain();
        return result;
    }
    kit::Json tap(const kit::Point& point) {
        return send(kit::Json{{"kind", "tap"}, {"x", point.x}, {"y", point.y}}.dump());
    }
    std::shared_ptr<kit::TextField> field(const std::string& placeholder) {
        return std::dynamic_pointer_cast<kit::TextField>(findView([&](const kit::View& v) {
            const auto* f = dynamic_cast<const kit::TextField*>(&v);
            return f && f->placeholder == placeholder;
        }));
    }
    // The login, opened as a user opens it: the account button of the Home tab.
    void openLogin() {
        auto account = findView([](const kit::View& v) {
            const auto* button = dynamic_cast<const kit::Button*>(&v);
            return button && button->currentImage() && button->currentImage()->name() == "ic_account_normal";
        });
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(tap(centreOf(*account))["handled"], true);
        advance(1);
        ASSERT_EQ(screenClass(), "LoginViewController");
    }

    ScreenGallery gallery;
    InputRouter router{gallery};
};

TEST_F(InputRouterTest, TapsAndTypingReachTheScreenAsAUsersWould) {
    openLogin();
    auto name = field("请输入用户名");
    auto password = field("请输入密码");
    ASSERT_TRUE(name && password);

    // Typing with nothing focused goes nowhere.
    EXPECT_FALSE(send(R"({"kind":"type","text":"demo"})")["ok"]);
    tap(centreOf(*name));
    EXPECT_TRUE(name->isFirstResponder());
    EXPECT_TRUE(send(R"({"kind":"type","text":"demox"})")["ok"]);
    EXPECT_TRUE(send(R"({"kind":"key","key":"backspace"})")["ok"]);
    EXPECT_EQ(name->text(), "demo");
    // The return key asks the field's delegate, which ends the editing.
    send(R"({"kind":"key","key":"return"})");
    EXPECT_FALSE(name->isFirstResponder());

    tap(centreOf(*password));
    send(R"({"kind":"type","text":"demo1234"})");
    EXPECT_EQ(password->text(), "demo1234");
}

// Keys reach a field only when the phone's keyboard for it has them, one
// change each; a paste is one change of the whole text.
TEST_F(InputRouterTest, KeysReachAFieldAsItsPhoneKeyboardPassesThem) {
    auto user = kit::make<mw::UserInfo>();
    user->userId = "10086";
    user->isLogin = "1";
    delegate->userInfo = user;
    registerClientScreens(gallery);
    // The replies the screens wait for before they take touches.
    const std::string terms = R"({"error": "-1", "availableBalance": "36520.75", "accountAmount": "128650.50",
        "title": "个人消费周转借款", "deadline": "3月", "annualRate": "12", "paymentMode": "按月付息，到期还本",
        "hasUserUseRate": false, "lstUserRateIncreaseRecord": [], "needAmount": "27250.00", "isDealPassword": 0,
        "minTenderedSum": "100", "unit": "0", "schedules": [], "borrowAmount": "50000.00",
        "InvestmentAmount": "22750.00", "investNum": 12, "views": 340, "payPassword": "", "period": "3"})";
    const std::string balances = R"({"error": "-1", "account_sum": 1234567.5, "back_amount": "36520.75"})";
    struct Case {
        const char* screen;
        const std::string* reply;
        const char* placeholder;
        const char* typed;
        const char* kept;  // what reaches the field of it
    };
    const Case cases[] = {
        {"TenderOnceViewController", &terms, "0", "abc", ""},  // a number pad
        {"TenderOnceViewController", &terms, "0", "5a0.", "50"},
        {"RechargeViewController", &balances, "请输入充值金额", "12ab.5", "12.5"},          // a decimal pad
        {"RegistrationViewController", nullptr, "请输入手机号", "+86 138#*x", "+86138#*"},  // a phone pad
        {"RegistrationViewController", nullptr, "请设置密码", "ab.1 Z", "ab.1 Z"},  // the default keyboard
    };
    for (const auto& c : cases) {
        ASSERT_EQ(send(kit::Json{{"kind", "openScreen"}, {"name", c.screen}}.dump())["ok"], true) << c.screen;
        advance(1);
        if (c.reply) {
            transport->respondLast(200, "text/plain", *c.reply);
            drain();
        }
        auto shown = field(c.placeholder);
        ASSERT_NE(shown, nullptr) << c.placeholder;
        tap(centreOf(*shown));
        ASSERT_TRUE(shown->isFirstResponder()) << c.placeholder;
        const std::string before = shown->text();
        const kit::Json result = send(kit::Json{{"kind", "type"}, {"text", c.typed}}.dump());
        EXPECT_EQ(result["ok"], std::string(c.kept) != "") << c.typed << ": " << result.dump();
        EXPECT_EQ(shown->text(), before + c.kept) << c.typed;
        // The pads have no return key.
        const bool pad = shown->keyboardType != kit::KeyboardType::Default;
        EXPECT_EQ(send(R"({"kind":"key","key":"return"})")["ok"], !pad) << c.placeholder;
        ASSERT_TRUE(send(R"({"kind":"closeScreen"})")["ok"]);
        advance(1);
    }
}

// What a field's filter is offered, change by change.
class Changes : public kit::TextFieldDelegate {
  public:
    bool shouldChangeCharactersInRange(kit::TextField&, kit::Range, const std::string& replacement) override {
        offered.push_back(replacement);
        return true;
    }
    std::vector<std::string> offered;
};

TEST_F(InputRouterTest, APasteIsOneChangeOfTheWholeText) {
    auto changes = std::make_shared<Changes>();
    auto input = kit::make<kit::TextField>(kit::Rect(20, 200, 300, 40));
    input->delegate = changes;
    window()->addSubview(input);
    tap(centreOf(*input));
    ASSERT_TRUE(input->isFirstResponder());
    send(R"({"kind":"type","text":"ab"})");
    send(R"({"kind":"paste","text":"12 元"})");
    EXPECT_EQ(changes->offered, (std::vector<std::string>{"a", "b", "12 元"}));
    EXPECT_EQ(input->text(), "ab12 元");
}

// The interest calculator sends a calculation after every change of a field:
// a paste of thousands of characters is one change and one request of what
// the field has room for, whatever road it took into the page, and the turn
// that hands it over stays short.
TEST_F(InputRouterTest, APasteOfThousandsOfCharactersIsOneEditOfTheCalculator) {
    registerClientScreens(gallery);
    ASSERT_EQ(send(R"({"kind":"openScreen","name":"InterestcalculatorViewController"})")["ok"], true);
    advance(1);
    transport->respondLast(200, "text/plain",
                           R"({"error": "-1", "repayments": [{"id": 1, "name": "按月等额本息"}]})");
    drain();
    auto amount = field("请输入投标金额");
    ASSERT_NE(amount, nullptr);
    tap(centreOf(*amount));
    ASSERT_TRUE(amount->isFirstResponder());

    const std::string pasted(3000, '7');
    const std::string filled = amount->text();
    for (const char* road : {"paste", "insertFromPaste", "insertText"}) {
        kit::Json event{{"kind", "paste"}, {"text", pasted}};
        if (std::string(road) != "paste") event = {{"kind", "type"}, {"text", pasted}, {"inputType", road}};
        // Each road's paste has the same room: the amount as the screen filled it in.
        amount->setText(filled);
        const std::string before = amount->text();
        const std::string taken = before + pasted.substr(0, InputLimit::kPadLength - before.size());
        const std::size_t sent = transport->count();
        const double start = kit::testing::threadSeconds();
        EXPECT_EQ(send(event.dump())["ok"], true) << road;
        EXPECT_LT(kit::testing::threadSeconds() - start, 0.2) << road;
        EXPECT_EQ(amount->text(), taken) << road;
        ASSERT_EQ(transport->count(), sent + 1) << road;
        EXPECT_EQ(transport->request(sent).parameter("amount"), taken) << road;
    }
}

TEST_F(InputRouterTest, AnAlertKeepsTheTouchesAndTakesItsButtons) {
    int tapped = -1;
    auto alert = kit::make<kit::AlertView>("标题", "内容", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    alert->alertViewStyle = kit::AlertViewStyle::PlainTextInput;
    // As a screen sets up its alert's field.
    alert->textFieldAtIndex(0)->keyboardType = kit::KeyboardType::NumberPad;
    alert->showWithHandler([&](kit::AlertView&, int index) { tapped = index; });

    EXPECT_FALSE(tap({32, 42})["ok"]);
    EXPECT_EQ(screenClass(), "HomeViewController");
    EXPECT_FALSE(send(R"({"kind":"sheetButton","index":0})")["ok"]);
    EXPECT_FALSE(send(R"({"kind":"alertButton","index":2})")["ok"]);

    // Its input field takes the focus, and the typing its keyboard passes.
    EXPECT_TRUE(send(R"({"kind":"alertField","index":0})")["handled"]);
    send(R"({"kind":"type","text":"88a88"})");
    EXPECT_EQ(alert->textAtIndex(0), "8888");
    EXPECT_FALSE(send(R"({"kind":"alertField","index":1})")["ok"]);

    EXPECT_TRUE(send(R"({"kind":"alertButton","index":1})")["ok"]);
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(send(R"({"kind":"alertButton","index":0})")["ok"]);
}

// Only the fields an alert shows, the ones the page draws, take a tap.
TEST_F(InputRouterTest, AnAlertsFieldIsTappedOnlyWhereItShows) {
    auto alert = kit::make<kit::AlertView>("登录", "", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    alert->alertViewStyle = kit::AlertViewStyle::LoginAndPasswordInput;
    alert->textFieldAtIndex(0);
    alert->textFieldAtIndex(1)->hidden = true;
    alert->show();
    ASSERT_EQ(ScreenState::capture()["alerts"][0]["fields"].size(), 1u);

    EXPECT_FALSE(send(R"({"kind":"alertField","index":1})")["ok"]);
    EXPECT_FALSE(alert->textFieldAtIndex(1)->isFirstResponder());
    EXPECT_TRUE(send(R"({"kind":"alertField","index":0})")["handled"]);
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
}

TEST_F(InputRouterTest, TheProfilesAvatarIsPickedFromTheSamplePhotosByTaps) {
    auto user = kit::make<mw::UserInfo>();
    user->userId = "10086";
    user->isLogin = "1";
    delegate->userInfo = user;
    registerClientScreens(gallery);
    ASSERT_EQ(send(R"({"kind":"openScreen","name":"AccountInfoViewController"})")["ok"], true);
    advance(1);
    // The load's HUD blocks the touches until the profile arrives.
    ASSERT_EQ(transport->last().parameter("OPT"), "3");
    transport->respondLast(200, "text/plain", R"({"error": "-1"})");
    drain();
    auto avatar = findView(
        [](const kit::View& v) { return v.className() == "UIImageView" && v.layer.cornerRadius == 30; });
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(tap(centreOf(*avatar))["handled"], true);
    EXPECT_TRUE(send(R"({"kind":"sheetButton","index":1})")["ok"]);
    advance(1);
    ASSERT_EQ(screenClass(), "UIImagePickerController");
    auto photo = findView([](const kit::View& v) {
        const auto* button = dynamic_cast<const kit::Button*>(&v);
        // A photo of the album, not one of the client's own pictures.
        return button && button->currentImage() && !button->currentImage()->isResource() &&
               button->currentImage()->hasPixels();
    });
    ASSERT_NE(photo, nullptr);
    const std::size_t before = transport->count();
    EXPECT_EQ(tap(centreOf(*photo))["handled"], true);
    advance(1);
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(transport->last().path, "/app/uploadUserPhoto");
    EXPECT_EQ(transport->last().formParts().size(), 3u);
}

// The first view of a captured state of the class, depth first.
const kit::Json* findInState(const kit::Json& node, const std::string& cls) {
    if (node.is_object() && node.value("class", "") == cls) return &node;
    if (!node.is_structured()) return nullptr;
    for (const auto& child : node) {
        if (const kit::Json* found = findInState(child, cls)) return found;
    }
    return nullptr;
}

TEST_F(InputRouterTest, ADragOnTheProfilesPickerTurnsItToTheRowChosen) {
    auto user = kit::make<mw::UserInfo>();
    user->userId = "10086";
    user->isLogin = "1";
    delegate->userInfo = user;
    registerClientScreens(gallery);
    ASSERT_EQ(send(R"({"kind":"openScreen","name":"AccountInfoViewController"})")["ok"], true);
    advance(1);
    transport->respondLast(200, "text/plain", R"({"error": "-1"})");
    drain();
    auto table = std::dynamic_pointer_cast<kit::TableView>(
        findView([](const kit::View& v) { return v.className() == "UITableView"; }));
    ASSERT_NE(table, nullptr);
    auto ageRow = table->cellForRowAtIndexPath({1, 1});
    ASSERT_NE(ageRow, nullptr);
    tap(centreOf(*ageRow));
    advance(1);
    auto picker = findView([](const kit::View& v) { return v.className() == "UIPickerView"; });
    ASSERT_NE(picker, nullptr);

    // Up three rows from 18, as a finger on the browser's screen drags it.
    const kit::Point from = centreOf(*picker);
    const kit::Json drag{{"kind", "drag"},
                         {"from", {from.x, from.y}},
                         {"to", {from.x, from.y - 3 * 32 - 10}},
                         {"path", kit::Json::array({{from.x, from.y - 50}})}};
    EXPECT_EQ(send(drag.dump())["handled"], true);
    // The page draws the turned wheel from the state it is sent.
    const kit::Json state = ScreenState::capture();
    const kit::Json* shown = findInState(state, "UIPickerView");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ((*shown)["components"][0]["selectedRow"], 3);
    EXPECT_EQ((*shown)["components"][0]["titles"], kit::Json::array({"19", "20", "21", "22", "23"}));

    auto sure = findView([](const kit::View& v) {
        const auto* button = dynamic_cast<const kit::Button*>(&v);
        return button && button->currentTitle() == "确定";
    });
    ASSERT_NE(sure, nullptr);
    tap(centreOf(*sure));
    advance(1);
    EXPECT_NE(findView([](const kit::View& v) {
                  const auto* label = dynamic_cast<const kit::Label*>(&v);
                  return label && label->text() == "21";
              }),
              nullptr);
}

TEST_F(InputRouterTest, TheLifecycleNetworkAndPushReachTheApplication) {
    auto input = kit::make<kit::TextField>(kit::Rect(20, 200, 300, 40));
    window()->addSubview(input);
    tap(centreOf(*input));
    send(R"({"kind":"background"})");
    EXPECT_EQ(app.applicationState(), kit::ApplicationState::Background);
    // Nothing of it is on the screen, nor its keyboard.
    EXPECT_FALSE(tap({32, 42})["ok"]);
    EXPECT_FALSE(send(R"({"kind":"type","text":"demo"})")["ok"]);
    send(R"({"kind":"foreground"})");
    EXPECT_EQ(app.applicationState(), kit::ApplicationState::Active);
    send(R"({"kind":"type","text":"demo"})");
    EXPECT_EQ(input->text(), "demo");
    input->removeFromSuperview();

    send(R"({"kind":"network","on":false})");
    EXPECT_FALSE(kit::Reachability::networkAvailable());
    send(R"({"kind":"network","on":true})");
    EXPECT_TRUE(kit::Reachability::networkAvailable());

    // While active, a push asks first with an alert; its confirm button
    // opens the bid the push names.
    send(R"({"kind":"push","payload":{"type":"3","id":"1","billId":"1","bidId":"2001",
             "title":"新标上线","description":"个人消费周转借款"}})");
    auto alert = kit::AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "新标上线");
    // Away, the alert is not on the screen to be answered.
    send(R"({"kind":"background"})");
    EXPECT_FALSE(send(R"({"kind":"alertButton","index":1})")["ok"]);
    EXPECT_TRUE(alert->isVisible());
    send(R"({"kind":"foreground"})");
    send(R"({"kind":"alertButton","index":1})");
    advance(1);
    EXPECT_EQ(screenClass(), "BorrowingDetailsViewController");
}

TEST_F(InputRouterTest, DragsScrollTheListUnderTheFinger) {
    // The Home tab's page, as tall as a loaded one.
    auto list = std::dynamic_pointer_cast<kit::ScrollView>(findView(
        [](const kit::View& v) { return v.className() == "UIScrollView" && v.frame().height() > 500; }));
    ASSERT_NE(list, nullptr);
    list->setContentSize({375, 1325});
    EXPECT_TRUE(send(R"({"kind":"drag","from":[200,500],"to":[200,300]})")["handled"]);
    EXPECT_EQ(list->contentOffset().y, 200);
}

// A view that follows the finger itself, writing down what reaches it.
class FingerTrail : public kit::View {
  public:
    using kit::View::View;
    std::vector<std::string> reports;
    void touchesBegan(const kit::Touches& touches) override { note("began", touches); }
    void touchesMoved(const kit::Touches& touches) override { note("moved", touches); }
    void touchesEnded(const kit::Touches& touches) override { note("ended", touches); }

  private:
    void note(const std::string& kind, const kit::Touches& touches) {
        const kit::Point at = touches.front().locationInView(*this);
        reports.push_back(kind + " " + std::to_string(static_cast<int>(at.x)) + "," +
                          std::to_string(static_cast<int>(at.y)));
    }
};

TEST_F(InputRouterTest, TouchesNothingElseTakesReachTheViewUnderTheFinger) {
    auto trail = kit::make<FingerTrail>(kit::Rect(20, 100, 300, 300));
    window()->addSubview(trail);
    // A child that does not follow the finger passes the touches up.
    auto inner = kit::make<kit::View>(kit::Rect(0, 0, 300, 300));
    trail->addSubview(inner);

    EXPECT_FALSE(
        send(R"({"kind":"drag","from":[30,110],"to":[60,150],"path":[[40,120],[50,140]]})")["handled"]);
    EXPECT_EQ(trail->reports, (std::vector<std::string>{"began 10,10", "moved 20,20", "moved 30,40",
                                                        "moved 40,50", "ended 40,50"}));

    trail->reports.clear();
    EXPECT_FALSE(tap({120, 200})["handled"]);
    EXPECT_EQ(trail->reports, (std::vector<std::string>{"began 100,100", "ended 100,100"}));
}

// The gesture change pushed on the Home tab sits inside the main container:
// a finger drawn over its pad in the page is a stroke on the pad, not a swipe
// that brings the side menu over it.
TEST_F(InputRouterTest, AFingerDrawnOnAGesturePadInsideTheMainContainerDrawsOnThePad) {
    registerClientScreens(gallery);
    ASSERT_TRUE(gallery.open("ChangeGesturesPasswordViewController")["ok"]);
    advance(1);
    auto home = std::dynamic_pointer_cast<kit::NavigationController>(
        mw::TabViewController::shareTableView()->selectedViewController());
    ASSERT_NE(home, nullptr);
    auto change =
        std::dynamic_pointer_cast<mw::ChangeGesturesPasswordViewController>(home->topViewController());
    ASSERT_NE(change, nullptr);
    auto pad = change->lockView;
    pad->layoutIfNeeded();
    auto node = [&](int tag) { return centreOf(*pad->buttons().at(static_cast<std::size_t>(tag))); };
    const kit::Json stroke = {{"kind", "drag"},
                              {"from", {node(3).x, node(3).y}},
                              {"to", {node(8).x, node(8).y}},
                              {"path", {{node(4).x, node(4).y}, {node(5).x, node(5).y}}}};
    EXPECT_EQ(send(stroke.dump())["handled"], false);
    advance(1);
    auto container = std::dynamic_pointer_cast<kit::SideMenuController>(window()->rootViewController());
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(change->againLabel->text(), "请再绘制一遍确认手势密码");
}

// What a payer's checkout reports, as the recharge screen hears it.
class CheckoutResults : public kit::PaymentCheckoutDelegate {
  public:
    void callBack(const std::string& result) override { results.push_back(result); }
    std::vector<std::string> results;
};

// In the browser the checkout shows its token and state, and a click on a
// result button is a tap that completes the payment with that result.
TEST_F(InputRouterTest, ATapOnACheckoutResultCompletesThePayment) {
    kit::Bundle::main().overrideSetting("paymentGatewayAddress", "http://gateway.test");
    auto payer = std::make_shared<CheckoutResults>();
    const auto present = [&](const std::string& token) {
        auto checkout = kit::make<kit::PaymentCheckout>(token, kit::PaymentCheckout::kProductionState, payer);
        window()->rootViewController()->presentViewController(checkout, true);
        advance(1);
        return checkout;
    };

    auto checkout = present("RC000007");
    const std::string state = ScreenState::capture().dump();
    EXPECT_NE(state.find(R"("class":"PaymentCheckoutView")"), std::string::npos);
    EXPECT_NE(state.find(R"("token":"RC000007")"), std::string::npos);
    EXPECT_NE(state.find(R"("operatingState":1)"), std::string::npos);
    EXPECT_EQ(tap(centreOf(*checkout->buttonFor("0")))["handled"], true);
    EXPECT_EQ(payer->results, std::vector<std::string>{"0"});
    advance(1);
    EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr);

    // "Paid" asks the gateway to settle the order first.
    checkout = present("RC000008");
    const std::size_t sent = transport->count();
    tap(centreOf(*checkout->buttonFor("1")));
    ASSERT_EQ(transport->count(), sent + 1);
    EXPECT_EQ(transport->last().address, "http://gateway.test/checkout/settle");
    EXPECT_EQ(transport->last().request.body, "order_id=RC000008");
    transport->respondLast(200, "text/plain", R"({"error":"-1"})");
    drain();
    EXPECT_EQ(payer->results, (std::vector<std::string>{"0", "1"}));
}

}  // namespace
}  // namespace input_router_test
}  // namespace frontend

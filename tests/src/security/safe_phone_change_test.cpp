/*
 * Drives the two screens that move a logged-in user's mobile number through a simulated user, and
 * checks the requests, banners, alerts, HUD and navigation that result. The fixture builds an app,
 * a window and a navigation stack; tests push the first screen and reach the second by having a
 * code accepted there. Replies and time are moved by hand, so a test can look at the state between
 * a tap and its answer. The app and the fixture share one user object: changing it alters what the
 * screens read, and an accepted move is read back from it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard_keys.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/code_countdown.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "security/change_phone_vc.h"
#include "security/set_safe_phone_num_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"

namespace mw {
namespace safe_phone_change_test {
namespace {

using Params = std::map<std::string, std::string>;

constexpr const char* kPhone = "13800138000";
// Differs from kPhone in its first three and last four digits, so a request or label that mixes up
// the old and the new number fails the comparison.
constexpr const char* kNewPhone = "13912345678";
// Success is the code "-1" in "error"; the tests use other values, such as "-8" and 3, as
// refusals.
constexpr const char* kOk = R"({"error": "-1", "msg": ""})";

// The two screens as the security centre opens them: the first pushed onto
// a stack in the centre's place, a logged-in user whose number is kPhone.
class SafePhoneChangeTest : public testing::NetTestCase {
  protected:
    // The application and the HUD are shared by the whole process, so what an earlier test left
    // there is dropped before this test's window goes up.
    SafePhoneChangeTest() {
        kit::Application::shared().reset();
        HUDManager::reset();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        user->userId = "10086";
        user->userName = "demo";
        user->mobile = kPhone;
        // The same object as the fixture's user, not a copy: setting user->mobile later in a test
        // changes the number the screens work with.
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~SafePhoneChangeTest() override {
        transport->abandonPending();
        // 130 is more than the 120 seconds of a countdown, so even one started by the test's last
        // tap runs out. A running countdown holds its screen, which would otherwise outlive the
        // test.
        advance(130);  // every countdown ends
        kit::Application::shared().reset();
        HUDManager::reset();
    }

    // Pushes without animation and runs the queued work, so the screen can be tapped as soon as
    // this returns. The screen also stays in the member for the test to inspect.
    std::shared_ptr<SetSafePhoneNumViewController> openFirst() {
        first = kit::make<SetSafePhoneNumViewController>();
        navigation->pushViewController(first, false);
        drain();
        return first;
    }
    // A new first screen in the place of the one shown.
    std::shared_ptr<SetSafePhoneNumViewController> openFirstAnew() {
        // Popping first keeps the stack at the centre plus one screen. The new screen has an empty
        // code field, so the callers type the code again.
        navigation->popToRootViewController(false);
        drain();
        return openFirst();
    }
    // The second screen as a checked code opens it.
    std::shared_ptr<ChangePhoneVC> openSecond() {
        // Goes through the real check instead of building the second screen directly, so the old
        // number is handed over by the first screen. This leaves one request on the transport,
        // which is why tests of the second screen compare counts with a value taken after this
        // call.
        openFirst();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(driver.type(first->verificationCode, "246810"));
        EXPECT_TRUE(driver.tap(first->sureBtn));
        respondLast(kOk);
        second = std::dynamic_pointer_cast<ChangePhoneVC>(navigation->topViewController());
        EXPECT_NE(second, nullptr);
        advance(10);  // the push ends, the banner goes
        return second;
    }

    // Answers the newest request and then runs the queued work, so the effects of the reply are in
    // place when this returns.
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // Leaves out "_t" and "_s" so that the rest can be compared with an exact map: a parameter too
    // many fails the test just as a missing one does.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Needs at least one request to have been sent, since with a count of 0 there is no last
    // index.
    Params lastSent() const { return sent(transport->count() - 1); }
    // Gives "" both for no banner and for a visible banner without text, so a comparison with ""
    // shows just that no text is on display.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // The expected text goes along with the visibility and kind checks, so a failure inside a loop
    // tells which banner was awaited.
    void expectBanner(kit::BannerKind kind, const std::string& text) const {
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible) << text;
        EXPECT_EQ(banner.kind, kind) << text;
        EXPECT_EQ(banner.text, text);
    }
    // Replaces what the field holds with `text`, typed; what the field's
    // keyboard has no keys for comes by a paste.
    [[nodiscard]] bool fill(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
        if (!testing::clearText(driver, field)) return false;
        if (kit::keyboardKeysOf(field->keyboardType, text) != text) return driver.paste(field, text);
        // An empty text is finished once the field is clear, and counts as success without a key
        // being pressed.
        return text.empty() || driver.type(field, text);
    }
    static std::string titleOf(const kit::Button& button) {
        return button.titleForState(kit::ControlState::Normal);
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<UserInfo> user = kit::make<UserInfo>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Where the security centre sits; a plain screen, so that only the two
    // screens under test send anything.
    std::shared_ptr<kit::ViewController> centre = kit::make<kit::ViewController>();
    // Built from centre, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(centre);
    // Holds the screen even after it is popped, so a test of the screen's lifetime has to reset
    // this first.
    std::shared_ptr<SetSafePhoneNumViewController> first;
    std::shared_ptr<ChangePhoneVC> second;
    kit::testing::Driver driver;
};

// ---- The first screen

TEST_F(SafePhoneChangeTest, TheFirstScreenShowsTheCurrentNumberMaskedOnlyAtElevenCharacters) {
    // Ten and twelve characters stand on either side of the masked length and are shown whole. At
    // eleven, the first three and last four stay and the middle four become stars: 13800138000
    // gives 138****8000. A user without a number gives an empty label.
    const struct {
        std::optional<std::string> mobile;
        const char* shown;
    } cases[] = {
        {"1380013800", "1380013800"},
        {"13800138000", "138****8000"},
        {"138001380001", "138001380001"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        user->mobile = c.mobile;
        openFirst();
        EXPECT_EQ(first->phoneLabel->text(), c.shown);
        navigation->popToRootViewController(false);
        drain();
    }
    // The loop ends with no number set, so it is put back before the layout is checked.
    user->mobile = kPhone;
    openFirst();
    EXPECT_EQ(first->title(), "验证手机号");
    EXPECT_EQ(first->view()->backgroundColor, kPageBackground);
    EXPECT_EQ(first->verificationCode->placeholder, "请输入短信验证码");
    EXPECT_EQ(titleOf(*first->verifyBtn), "获取验证码");
    EXPECT_EQ(titleOf(*first->sureBtn), "确定");
    const double width = mainScreenSize().width;
    // The code button starts at 195 and ends 15 short of the right edge, since 195 + (width - 210)
    // = width - 15. The confirm button keeps 15 free on both sides.
    EXPECT_EQ(first->verifyBtn->frame(), kit::Rect(195, 71, width - 210, 40));
    EXPECT_EQ(first->sureBtn->frame(), kit::Rect(15, 131, width - 30, 44));
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(SafePhoneChangeTest, TheCodeGoesToTheCurrentNumberAndTheButtonCountsDown120Seconds) {
    openFirst();
    const auto& button = first->verifyBtn;
    ASSERT_TRUE(driver.tap(button));
    EXPECT_EQ(lastSent(), (Params{{"OPT", "4"}, {"cellPhone", kPhone}}));
    // No HUD for a code.
    EXPECT_FALSE(driver.hud().shown);
    // The countdown starts with the tap and does not wait for the reply, which has not been served
    // yet.
    EXPECT_EQ(titleOf(*button), "120秒");
    // The button is blocked by refusing touches and by dimming, not by its enabled state, so
    // isEnabled() stays true while a tap on it fails.
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->alpha, 0.4);
    EXPECT_FALSE(driver.tap(button));

    // The reply to the code shows nothing.
    respondLast(kOk);
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(navigation->topViewController(), first);

    // The steps add up to the full time: 120 - 1 = 119, then 119 - 118 = 1, and the last second
    // ends the countdown with a title for asking again.
    advance(1);
    EXPECT_EQ(titleOf(*button), "119秒");
    advance(118);
    EXPECT_EQ(titleOf(*button), "1秒");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 0.4);
    advance(1);
    EXPECT_EQ(titleOf(*button), "重新获取");
    EXPECT_TRUE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 1.0);
    EXPECT_TRUE(driver.tap(button));
    // The first code and the repeated one; the tap during the countdown sent nothing.
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(SafePhoneChangeTest, ACountdownRunsOnAfterItsScreenIsLeftAndANewScreenStartsIdle) {
    openFirst();
    ASSERT_TRUE(driver.tap(first->verifyBtn));
    // A weak pointer tells whether the screen is gone without keeping it. The button is held by a
    // shared pointer, so its title can still be read after the pop.
    std::weak_ptr<SetSafePhoneNumViewController> left = first;
    const auto oldButton = first->verifyBtn;
    navigation->popViewController(false);
    drain();
    // A text may go whatever the screen does: the request goes on, and its
    // answer shows nothing.
    EXPECT_FALSE(transport->wasCancelled(0));
    respondLast(kOk);
    EXPECT_EQ(bannerText(), "");
    // With the stack and the fixture both letting go, the screen lives on through its running
    // countdown: after 30 of the 120 seconds the old button shows 90.
    first.reset();
    advance(30);
    EXPECT_FALSE(left.expired());
    EXPECT_EQ(titleOf(*oldButton), "90秒");

    // The countdown belongs to one screen and not to the user or number, so a second visit can ask
    // for a code while the old button still counts.
    openFirst();
    EXPECT_EQ(titleOf(*first->verifyBtn), "获取验证码");
    EXPECT_TRUE(first->verifyBtn->userInteractionEnabled);
    EXPECT_EQ(first->verifyBtn->alpha, 1.0);

    // The remaining 90 seconds finish the old countdown, and with it goes the last hold on the old
    // screen.
    advance(90);
    EXPECT_EQ(titleOf(*oldButton), "重新获取");
    drain();
    EXPECT_TRUE(left.expired());
}

TEST_F(SafePhoneChangeTest, TheFirstScreenStopsOnItsChecksAndSendsNothing) {
    // Without a user: the re-login prompt from either button.
    openFirst();
    // The user is taken away after the screen is open, which shows that the check is made at the
    // tap. It comes before the countdown, so the button keeps its first title.
    app->userInfo = nullptr;
    ASSERT_TRUE(driver.tap(first->verifyBtn));
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    EXPECT_EQ(titleOf(*first->verifyBtn), "获取验证码");
    // The prompt is dismissed so that the next one can be seen to come from the confirm button.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(driver.type(first->verificationCode, "246810"));
    ASSERT_TRUE(driver.tap(first->sureBtn));
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_EQ(transport->count(), 0u);

    // A current number that is no phone number: no countdown.
    app->userInfo = user;
    // An empty number, eleven digits that do not start with 1, and ten digits are all turned away
    // with the same banner.
    for (const char* mobile : {"", "23800138000", "1380013800"}) {
        user->mobile = mobile;
        ASSERT_TRUE(driver.tap(first->verifyBtn));
        expectBanner(kit::BannerKind::Text, "手机号码为空");
        EXPECT_EQ(titleOf(*first->verifyBtn), "获取验证码");
        EXPECT_EQ(first->verifyBtn->alpha, 1.0);
        // Lets the banner go, so that the next round cannot pass on the one left by this round.
        advance(10);
    }
    user->mobile = kPhone;

    // A code of blanks only is no code.
    for (const char* code : {"", "   ", " \n "}) {
        ASSERT_TRUE(fill(first->verificationCode, code));
        ASSERT_TRUE(driver.tap(first->sureBtn));
        expectBanner(kit::BannerKind::Text, "请输入验证码");
        advance(10);
    }
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(SafePhoneChangeTest, TheCheckedCodeGoesAsTypedUnderTheHudAndOpensTheSecondScreen) {
    openFirst();
    // The phone pad has no space key: the code with its spaces is pasted.
    ASSERT_TRUE(driver.paste(first->verificationCode, " 246810 "));
    ASSERT_TRUE(driver.tap(first->sureBtn));
    // The blanks count when the screen decides whether a code was given, but they are not stripped
    // from what is sent: the server gets " 246810 " with both spaces.
    EXPECT_EQ(lastSent(),
              (Params{{"OPT", "175"}, {"userId", "10086"}, {"oldMobile", kPhone}, {"code", " 246810 "}}));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "请稍后...");

    respondLast(kOk);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(bannerText(), "");
    auto next = std::dynamic_pointer_cast<ChangePhoneVC>(navigation->topViewController());
    ASSERT_NE(next, nullptr);
    // The number just proved goes along to the second screen, which later sends it as the old one.
    EXPECT_EQ(next->oldMobile, kPhone);
}

TEST_F(SafePhoneChangeTest, TheFirstScreenShowsRefusalsAsTextAndFailuresAsErrors) {
    openFirst();
    ASSERT_TRUE(driver.type(first->verificationCode, "111111"));

    ASSERT_TRUE(driver.tap(first->sureBtn));
    // A refusal comes from the server in a reply that did arrive, and its message is shown as
    // plain text. The code stays in the field, so the taps below send it again without retyping.
    respondLast(R"({"error": "-8", "msg": "验证码错误"})");
    EXPECT_FALSE(driver.hud().shown);
    expectBanner(kit::BannerKind::Text, "验证码错误");
    EXPECT_EQ(navigation->topViewController(), first);
    advance(10);

    // A refusal with its message missing or of the wrong kind shows an empty banner, no crash.
    ASSERT_TRUE(driver.tap(first->sureBtn));
    // Here the error is a number and not a string, and as it is not -1 the screen must not move
    // on.
    respondLast(R"({"error": 3, "msg": null})");
    EXPECT_EQ(navigation->topViewController(), first);
    advance(10);

    ASSERT_TRUE(driver.tap(first->sureBtn));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.hud().shown);
    expectBanner(kit::BannerKind::Error, "网络异常");
    advance(10);
    // A proof sent twice is harmless: the screen takes the next tap at once.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.tap(first->sureBtn));
    EXPECT_EQ(transport->count(), sent + 1);
    transport->failLast(kit::Error::cancelled());
    drain();

    openFirstAnew();
    ASSERT_TRUE(driver.type(first->verificationCode, "111111"));
    ASSERT_TRUE(driver.tap(first->sureBtn));
    // A cancelled request is no failure the user needs to hear of: the HUD goes, but no banner
    // comes, unlike after the time-out above.
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(bannerText(), "");
    advance(1);

    openFirstAnew();
    ASSERT_TRUE(driver.type(first->verificationCode, "111111"));
    kit::Reachability::setNetworkAvailable(false);
    // Without a network the tap is stopped before a request is made, so the count stays the same
    // and no HUD is left up.
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tap(first->sureBtn));
    expectBanner(kit::BannerKind::Error, "无可用网络");
    EXPECT_EQ(transport->count(), before);
    EXPECT_FALSE(driver.hud().shown);
}

TEST_F(SafePhoneChangeTest, AReplyIsReadByTheRequestThatProducedIt) {
    openFirst();
    ASSERT_TRUE(driver.tap(first->verifyBtn));
    ASSERT_TRUE(driver.type(first->verificationCode, "246810"));
    ASSERT_TRUE(driver.tap(first->sureBtn));
    // Request 0 asked for the code and request 1 checks it. Both get the same body below, so just
    // the request they answer can tell the replies apart.
    ASSERT_EQ(transport->count(), 2u);
    // The code's answer, arriving while the check is under way, is no check.
    transport->respond(0, 200, "text/plain", kOk);
    drain();
    EXPECT_EQ(navigation->topViewController(), first);
    transport->respond(1, 200, "text/plain", kOk);
    drain();
    EXPECT_NE(std::dynamic_pointer_cast<ChangePhoneVC>(navigation->topViewController()), nullptr);
    // The centre, the first screen and one second screen: a code reply taken for a check would
    // have pushed another.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

// ---- The second screen

TEST_F(SafePhoneChangeTest, TheSecondScreenSendsACodeToAValidNewNumberAndCountsDown) {
    openSecond();
    EXPECT_EQ(second->title(), "更换手机号");
    EXPECT_EQ(second->phoneTextF->placeholder, "请输入手机号");
    const double width = mainScreenSize().width;
    // The field starts at 55 and ends 45 short of the right edge, since 55 + (width - 100) = width
    // - 45.
    EXPECT_EQ(second->phoneTextF->frame(), kit::Rect(55, 0, width - 100, 40));

    // Opening the second screen has already sent the check of the first, so the count is compared
    // with this value and not with 0.
    const std::size_t before = transport->count();
    // Nothing, ten digits, twelve digits, a number with its country prefix, and letters. None of
    // them starts the countdown, so the user can correct the number and tap again at once.
    for (const char* number : {"", "1391234567", "139123456789", "+8613912345678", "abc"}) {
        ASSERT_TRUE(fill(second->phoneTextF, number));
        ASSERT_TRUE(driver.tap(second->verifyBtn));
        expectBanner(kit::BannerKind::Text, "请输入有效的手机号码");
        EXPECT_EQ(titleOf(*second->verifyBtn), "获取验证码");
        advance(10);
    }
    EXPECT_EQ(transport->count(), before);

    ASSERT_TRUE(fill(second->phoneTextF, kNewPhone));
    ASSERT_TRUE(driver.tap(second->verifyBtn));
    // Unlike the first screen's request for a code, this one names the user as well and goes to
    // the number just typed.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "172"}, {"cellPhone", kNewPhone}, {"userId", "10086"}}));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(titleOf(*second->verifyBtn), "120秒");
    respondLast(kOk);
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(navigation->topViewController(), second);

    // A refused code shows in the error banner; the countdown runs on.
    advance(120);
    ASSERT_TRUE(driver.tap(second->verifyBtn));
    respondLast(R"({"error": "-8", "msg": "该手机号码已被使用"})");
    expectBanner(kit::BannerKind::Error, "该手机号码已被使用");
    advance(1);
    EXPECT_EQ(titleOf(*second->verifyBtn), "119秒");
}

TEST_F(SafePhoneChangeTest, WithoutAUserTheSecondScreenCountsDownButSendsNoCode) {
    openSecond();
    const std::size_t before = transport->count();
    app->userInfo = nullptr;
    ASSERT_TRUE(driver.type(second->phoneTextF, kNewPhone));
    ASSERT_TRUE(driver.tap(second->verifyBtn));
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    // The number is valid, so the countdown starts although there is no user. On the first screen
    // the user is checked before that and the button keeps its title.
    EXPECT_EQ(titleOf(*second->verifyBtn), "120秒");
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    // Number and code are both good here, so the change gets as far as its check for a user.
    ASSERT_TRUE(driver.type(second->verificationPCode, "246810"));
    ASSERT_TRUE(driver.tap(second->sureBtn));
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    EXPECT_EQ(transport->count(), before);
}

TEST_F(SafePhoneChangeTest, TheChangeChecksTheNumberThenTheCodeThenTheUser) {
    openSecond();
    const std::size_t before = transport->count();
    // With no user in any of the cases, a user check made too early would raise the login prompt.
    // That no alert appears proves the number and the code are looked at first; the second case,
    // with both wrong, puts the number before the code.
    app->userInfo = nullptr;
    const struct {
        const char* number;
        const char* code;
        const char* banner;
    } cases[] = {
        {"1391234567", "246810", "请输入有效的手机号码"},
        {"1391234567", "", "请输入有效的手机号码"},
        {kNewPhone, "", "请输入验证码"},
        {kNewPhone, "  ", "请输入验证码"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fill(second->phoneTextF, c.number));
        ASSERT_TRUE(fill(second->verificationPCode, c.code));
        ASSERT_TRUE(driver.tap(second->sureBtn));
        expectBanner(kit::BannerKind::Text, c.banner);
        EXPECT_TRUE(driver.alerts().empty()) << c.number << " " << c.code;
        advance(10);
    }
    EXPECT_EQ(transport->count(), before);
}

TEST_F(SafePhoneChangeTest, AnAcceptedChangeMovesTheUserToTheNewNumberAndReturnsToTheCentre) {
    openSecond();
    ASSERT_TRUE(driver.type(second->phoneTextF, kNewPhone));
    ASSERT_TRUE(driver.paste(second->verificationPCode, " 246810"));  // no space key on the pad
    ASSERT_TRUE(driver.tap(second->sureBtn));
    EXPECT_EQ(lastSent(), (Params{{"OPT", "171"},
                                  {"userId", "10086"},
                                  {"oldMobile", kPhone},
                                  {"newMobile", kNewPhone},
                                  {"code", " 246810"}}));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "请稍后...");

    respondLast(kOk);
    EXPECT_FALSE(driver.hud().shown);
    expectBanner(kit::BannerKind::Text, "修改成功");
    // The user object moves only once the server has accepted, and the name becomes the new number
    // too, although it was "demo" before.
    EXPECT_EQ(user->mobile, kNewPhone);
    EXPECT_EQ(user->userName, kNewPhone);
    advance(1);
    // Both screens are gone from the top, not just the second: the user is back where the first
    // was opened from.
    EXPECT_EQ(navigation->topViewController(), centre);

    // The next visit shows the new number.
    openFirst();
    EXPECT_EQ(first->phoneLabel->text(), "139****5678");
}

TEST_F(SafePhoneChangeTest, ARefusedOrFailedChangeKeepsTheScreenAndTheUser) {
    openSecond();
    ASSERT_TRUE(driver.type(second->phoneTextF, kNewPhone));
    ASSERT_TRUE(driver.type(second->verificationPCode, "000000"));

    ASSERT_TRUE(driver.tap(second->sureBtn));
    // The same refusal that the first screen shows as plain text appears here as an error.
    respondLast(R"({"error": "-8", "msg": "验证码错误"})");
    EXPECT_FALSE(driver.hud().shown);
    expectBanner(kit::BannerKind::Error, "验证码错误");
    advance(10);

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tap(second->sureBtn));
    expectBanner(kit::BannerKind::Error, "无可用网络");
    // Switched on again so that the next tap really sends a request, which can then time out.
    kit::Reachability::setNetworkAvailable(true);
    advance(10);

    ASSERT_TRUE(driver.tap(second->sureBtn));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.hud().shown);
    expectBanner(kit::BannerKind::Error, "网络异常");
    advance(10);
    // A move sent twice is refused by the server (the number has moved, or
    // the code is used up): the screen takes the next tap at once.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.tap(second->sureBtn));
    EXPECT_EQ(transport->count(), sent + 1);
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.hud().shown);

    // After one refusal, one tap without a network and two time-outs, nothing of the user has
    // changed.
    EXPECT_EQ(user->mobile, kPhone);
    EXPECT_EQ(user->userName, "demo");
    EXPECT_EQ(navigation->topViewController(), second);
}

TEST_F(SafePhoneChangeTest, TheSecondScreenStillHearsALateAnswerAfterItWasLeft) {
    openSecond();
    ASSERT_TRUE(driver.type(second->phoneTextF, kNewPhone));
    ASSERT_TRUE(driver.type(second->verificationPCode, "246810"));
    ASSERT_TRUE(driver.tap(second->sureBtn));
    // The request is still out, so its HUD is put away by hand before the screen is left.
    HUDManager::hiddenHUD();
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(transport->wasCancelled(transport->count() - 1));
    respondLast(kOk);
    // The server has made the move whatever is on display, so the user's number must follow even
    // though the screen is no longer on the stack. The fixture still holds the screen here.
    EXPECT_EQ(user->mobile, kNewPhone);
    expectBanner(kit::BannerKind::Text, "修改成功");
}

}  // namespace
}  // namespace safe_phone_change_test
}  // namespace mw

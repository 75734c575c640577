/*
 * Drives the phone verification step of password recovery by simulated typing and taps, against a
 * transport that records requests and lets a test pick each reply. The requests are told apart by
 * their OPT parameter: "180" fetches the captcha picture, "179" asks for a text message code and
 * "5" verifies that code. The fixture pushes the screen over a login, which already sends the
 * first "180", so most tests begin by answering it. They then answer or fail a request, let the
 * callbacks run, and look at the banner, the code button's title, the navigation stack and the
 * stored phone number. Banners and the countdown live on the test's clock, so time has to be
 * advanced between cases.
 */
#include "signin/retrieve_password_view_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/foundation/encoding.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "signin/retrieve_three_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace retrieve_password_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// A captcha picture of `width` x 4 pixels as the server sends it in a JSON
// string: JPEG bytes in Base64, with the (escaped) line breaks a server may put in.
std::string captchaText(int width) {
    // The picture is one flat colour at four bytes a pixel, so a width of 8 needs 8 * 4 * 4 = 128
    // bytes. Its width is what tells one test picture from another later on, because JPEG keeps
    // the dimensions exactly but not the pixel values.
    kit::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = 4;
    bitmap.rgba.assign(static_cast<std::size_t>(width) * 4 * 4, 180);
    const std::string clean = kit::base64Encode(*kit::encodeJpeg(bitmap, 0.9));
    std::string wrapped;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        wrapped += clean[i];
        // Puts a break after characters 20, 40 and so on. The raw string adds a backslash and a
        // letter, not a real line break, since JSON forbids control characters inside a string;
        // the JSON parser turns the escapes into CR LF, which the Base64 decoding then has to
        // skip.
        if (i % 20 == 19) wrapped += R"(\r\n)";
    }
    return wrapped;
}

// The id is pasted in without quotes, so the caller passes a complete JSON token: "rid-1" with its
// own quotes gives a string, a bare 90017 gives a number.
std::string captchaReply(int width, const std::string& randomId) {
    return R"({"error": "-1", "msg": "", "img": ")" + captchaText(width) + R"(", "randomId": )" + randomId +
           "}";
}

// The recovery as a login screen opens it: pushed onto the login's stack.
class RetrievePasswordTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The member initializers below have run by now, so window, stack and screen exist before the
    // body starts. The time reply is set up before the push because pushing the screen loads it
    // and sends the first captcha request.
    RetrievePasswordTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
    }
    // The application object is shared by the whole process, so it is reset here too, before the
    // members are destroyed, to keep this test's state out of the next one.
    ~RetrievePasswordTest() override { kit::Application::shared().reset(); }

    // The latest request of operation `opt`, or -1.
    int lastOf(const std::string& opt) const {
        // Searches from the newest request back, so a repeated operation yields its latest
        // sending. The count becomes an int before 1 is taken off: with no requests the loop
        // starts at -1 and ends at once, where an unsigned value would wrap around.
        for (int i = static_cast<int>(transport->count()) - 1; i >= 0; --i) {
            if (transport->request(static_cast<std::size_t>(i)).parameter("OPT") == opt) return i;
        }
        return -1;
    }
    int countOf(const std::string& opt) const {
        int count = 0;
        for (const auto& sent : transport->requests()) count += sent.parameter("OPT") == opt ? 1 : 0;
        return count;
    }
    void answer(int index, const std::string& body, const std::string& type = "text/plain") {
        // Stops a -1 from lastOf before it is cast to a huge index. The assertion leaves just this
        // helper; the test is marked failed but goes on.
        ASSERT_GE(index, 0);
        transport->respond(static_cast<std::size_t>(index), 200, type, body);
        // Runs the callbacks the reply has queued, so that callers can check the screen right
        // after this returns.
        drain();
    }
    void answerCaptcha(int width, const std::string& randomId) {
        // Answers the newest picture request, so a test that taps for a new picture must do so
        // before calling this.
        answer(lastOf("180"), captchaReply(width, randomId), "application/json");
    }
    // A captcha shown and the form filled in for a code request.
    void readyForCode(const std::string& phone = "13800138000") {
        // The picture is answered first because the code button needs the id that comes with it;
        // without one a tap would fetch another picture instead of asking for a code.
        answerCaptcha(8, R"("rid-1")");
        ASSERT_TRUE(driver.type(screen->phoneWindow, phone));
        ASSERT_TRUE(driver.type(screen->photoCode, "x7k2"));
    }
    int pictureWidth() const {
        // Zero stands for no picture, which makes a missing image fail a width comparison instead
        // of dereferencing null.
        return screen->photoImageV->image ? screen->photoImageV->image->pixelWidth() : 0;
    }
    std::string codeTitle() const {
        // The countdown is written into this same title, so it shows both whether a countdown runs
        // and how far it has come.
        return screen->verificationBtn->titleForState(kit::ControlState::Normal);
    }
    std::shared_ptr<RetrieveThreeViewController> resetScreen() const {
        // Gives null when some other screen is on top, so a null check doubles as the test for
        // whether the reset screen has opened.
        return std::dynamic_pointer_cast<RetrieveThreeViewController>(navigation->topViewController());
    }
    void expectBanner(kit::BannerKind kind, const std::string& text) {
        // Takes one snapshot so that the three checks speak of the same banner. The expected text
        // is added to the messages because a failure here would otherwise not tell which case
        // called.
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible) << text;
        EXPECT_EQ(banner.kind, kind) << text;
        EXPECT_EQ(banner.text, text);
    }
    // Lets the banner go and any countdown end.
    void settle() { advance(125); }
    // A new recovery screen in the place of the one shown.
    void openAnew() {
        // The old screen is popped before the pointer is replaced, so neither the stack nor the
        // fixture holds it afterwards. The new push sends its own captcha request, which is then
        // the latest "180" for readyForCode to answer.
        navigation->popToRootViewController(false);
        screen = kit::make<RetrievePasswordViewController>();
        navigation->pushViewController(screen, false);
        drain();
        settle();
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Declared before the navigation controller, which takes it as its root: members are
    // initialized in the order of declaration.
    std::shared_ptr<kit::ViewController> login = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(login);
    // The fixture shares ownership of the screen with the stack, so popping alone does not destroy
    // it; a test that wants it gone must reset this pointer too.
    std::shared_ptr<RetrievePasswordViewController> screen = kit::make<RetrievePasswordViewController>();
    kit::testing::Driver driver;
};

TEST_F(RetrievePasswordTest, TheFormShowsThreeBoxesThePictureAndTheButtons) {
    const double width = mainScreenSize().width;
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "手机验证");
    EXPECT_EQ(screen->view()->backgroundColor, kPageBackground);
    auto back =
        std::dynamic_pointer_cast<kit::Button>(screen->navigationItem()->leftBarButtonItem()->customView);
    // The cast gives null if the bar item carries something other than a button, and the assertion
    // then stops the test before the title is read.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->titleForState(kit::ControlState::Normal), "返回");

    // What differs between the three input rows; the look they have in common is checked once in
    // the loop.
    struct Row {
        std::shared_ptr<kit::TextField> field;
        kit::Rect box;
        const char* placeholder;
        kit::KeyboardType keyboard;
        kit::ReturnKeyType returnKey;
    };
    // The rows are 65 apart, a 50 high box and a gap of 15, which gives 15, 80 and 145 here and
    // 210 for the button below. The phone box spans the page, while the other two are 170 wide to
    // leave room for the picture and the code button.
    const Row rows[] = {
        {screen->phoneWindow, kit::Rect(15, 15, width - 30, 50), "请输入手机号", kit::KeyboardType::PhonePad,
         kit::ReturnKeyType::Default},
        {screen->photoCode, kit::Rect(15, 80, 170, 50), "请输入图形验证码", kit::KeyboardType::Default,
         kit::ReturnKeyType::Done},
        {screen->verificationWindow, kit::Rect(15, 145, 170, 50), "请输入短信验证码",
         kit::KeyboardType::Default, kit::ReturnKeyType::Done},
    };
    for (const Row& row : rows) {
        const auto box = row.field->superview();
        ASSERT_NE(box, nullptr) << row.placeholder;
        EXPECT_EQ(box->frame(), row.box) << row.placeholder;
        EXPECT_EQ(box->layer.cornerRadius, 5);
        EXPECT_EQ(box->layer.borderWidth, 1);
        EXPECT_EQ(box->layer.borderColor, kit::Color::rgb(198, 198, 198));
        EXPECT_EQ(row.field->placeholder, row.placeholder);
        EXPECT_EQ(row.field->keyboardType, row.keyboard) << row.placeholder;
        EXPECT_EQ(row.field->returnKeyType, row.returnKey) << row.placeholder;
        EXPECT_EQ(row.field->font, kit::Font::systemFont(14));
        EXPECT_EQ(row.field->textColor, kit::Color::rgb(50, 50, 50));
        EXPECT_FALSE(row.field->secureTextEntry);
        // The field's frame is in its box's coordinates, so it is compared with the box's width
        // and not with the box's right edge on the page.
        EXPECT_LE(row.field->frame().maxX(), row.box.width()) << row.placeholder;
    }
    EXPECT_EQ(screen->photoCode->frame().width(), 120);
    // A driver made on one box looks in that box, so an icon placed in the wrong row does not
    // satisfy the check.
    EXPECT_NE(kit::testing::Driver(screen->phoneWindow->superview()).findByImage("iphone"), nullptr);
    EXPECT_NE(kit::testing::Driver(screen->photoCode->superview()).findByImage("Verification_code"), nullptr);

    // Starts 10 to the right of the 170 wide box, which ends at 185, and keeps a margin of 15. On
    // a page 375 wide it is 165 wide and ends at 360.
    EXPECT_EQ(screen->photoImageV->frame(), kit::Rect(195, 80, width - 210, 50));
    EXPECT_EQ(screen->photoImageV->layer.cornerRadius, 6);
    EXPECT_EQ(screen->verificationBtn->frame(), kit::Rect(195, 145, width - 210, 50));
    EXPECT_EQ(codeTitle(), "获取验证码");
    auto next = driver.findButton("下一步");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->frame(), kit::Rect(15, 210, width - 30, 40));
}

TEST_F(RetrievePasswordTest, ThePictureComesAtLoadAndOnEveryTapWithItsId) {
    // Nothing has been tapped yet, so this one request comes from loading the screen.
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->request(0);
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("180"));
    EXPECT_EQ(sent.parameter("id"), Text(""));
    // An absent parameter reads as nullopt and an empty one as an empty text. The picture request
    // has an empty id and no body at all, whereas the requests for "179" and "5" do send an empty
    // body.
    EXPECT_EQ(sent.parameter("body"), std::nullopt);
    EXPECT_EQ(screen->photoCodeId, std::nullopt);

    answerCaptcha(8, R"("rid-1")");
    EXPECT_EQ(pictureWidth(), 8);
    EXPECT_EQ(screen->photoCodeId, Text("rid-1"));
    EXPECT_FALSE(driver.banner().visible);

    // A tap on the picture renews it; an id sent as a number is read as its text.
    ASSERT_TRUE(driver.tap(screen->photoImageV));
    // Asserted before the answer, as lastOf would otherwise return the first request, which
    // already has its reply.
    ASSERT_EQ(countOf("180"), 2);
    answerCaptcha(12, "90017");
    EXPECT_EQ(pictureWidth(), 12);
    EXPECT_EQ(screen->photoCodeId, Text("90017"));
}

TEST_F(RetrievePasswordTest, AFailedPictureKeepsTheOldPictureAndId) {
    // Sets the picture of width 8 and the id that each failure below must leave in place.
    answerCaptcha(8, R"("rid-1")");
    // One way for a picture request to fail. Without a body the request itself fails with the
    // error; without a kind no banner may appear.
    struct Case {
        const char* what;
        std::optional<std::string> body;  // none: the request fails with `error`
        kit::Error error;
        std::optional<kit::BannerKind> kind;
        const char* banner;
    };
    // A refusal shows the server's message as an error banner, whether its code comes as text or
    // as a number. A lost request shows the screen's own wording as a plain text banner, and a
    // cancelled one shows nothing.
    const Case cases[] = {
        {"refused", R"({"error": "7", "msg": "请求过于频繁"})", {}, kit::BannerKind::Error, "请求过于频繁"},
        {"refused, numeric error",
         R"({"error": 7, "msg": "稍后再试"})",
         {},
         kit::BannerKind::Error,
         "稍后再试"},
        {"transport", std::nullopt, kit::Error::timedOut(), kit::BannerKind::Text, "获取图形验证码失败"},
        {"cancelled", std::nullopt, kit::Error::cancelled(), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(driver.tap(screen->photoImageV)) << c.what;
        const int index = lastOf("180");
        if (c.body) {
            answer(index, *c.body, "application/json");
        } else {
            transport->fail(static_cast<std::size_t>(index), c.error);
            drain();
        }
        if (c.kind) {
            expectBanner(*c.kind, c.banner);
        } else {
            EXPECT_FALSE(driver.banner().visible) << c.what;
        }
        EXPECT_EQ(pictureWidth(), 8) << c.what;
        EXPECT_EQ(screen->photoCodeId, Text("rid-1")) << c.what;
        // Lets the banner go before the next case. The cancelled case relies on this, since it
        // expects no banner and follows one that shows some.
        advance(6);
    }
}

TEST_F(RetrievePasswordTest, EachButtonChecksInOrderAndSendsNothingOnAFailure) {
    // An id must be held before the loop, or the code requests that pass the checks would go out
    // as "180" instead of "179".
    answerCaptcha(8, R"("rid-1")");
    // One tap with the three fields as given, and the banner it should raise.
    struct Case {
        const char* button;
        const char* phone;
        const char* captcha;
        const char* code;
        const char* banner;  // nullptr: the check passes and the request goes
    };
    // Cases with two faults show the order of the checks: 23800138000 with an empty captcha
    // reports the phone number, so that is looked at first. Asking for a code accepts 01062345678
    // but not the ten digits of 1380013800, while verifying applies a stricter rule to the number.
    const Case cases[] = {
        {"获取验证码", "", "x7k2", "", "请输入有效的手机号码"},
        {"获取验证码", "1380013800", "x7k2", "", "请输入有效的手机号码"},
        {"获取验证码", "23800138000", "", "", "请输入有效的手机号码"},
        {"获取验证码", "13800138000", "", "", "请输入图形验证码"},
        // A fixed-line number and a 170 number may ask for a code ...
        {"获取验证码", "01062345678", "x7k2", "", nullptr},
        {"获取验证码", "17001234567", "x7k2", "", nullptr},
        // ... but are not taken for the verification.
        {"下一步", "01062345678", "x7k2", "123456", "手机号码格式不正确"},
        {"下一步", "17001234567", "x7k2", "123456", "手机号码格式不正确"},
        {"下一步", "", "", "", "手机号码格式不正确"},
        {"下一步", "13800138000", "x7k2", "", "验证码为空"},
        // The captcha is not needed for the verification.
        {"下一步", "13800138000", "", "123456", nullptr},
    };
    for (const Case& c : cases) {
        // Each case sets all three fields, the empty ones included, because the screen and its
        // texts carry over from the case before.
        ASSERT_TRUE(testing::enterText(driver, screen->phoneWindow, c.phone));
        ASSERT_TRUE(testing::enterText(driver, screen->photoCode, c.captcha));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationWindow, c.code));
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.tapButton(c.button)) << c.button << " " << c.phone;
        if (c.banner != nullptr) {
            expectBanner(kit::BannerKind::Text, c.banner);
            // An unchanged count shows that the check stopped the request itself and did not just
            // add a banner to it.
            EXPECT_EQ(transport->count(), before) << c.banner;
        } else {
            EXPECT_FALSE(driver.banner().visible) << c.button << " " << c.phone;
            ASSERT_EQ(transport->count(), before + 1) << c.button << " " << c.phone;
            EXPECT_EQ(transport->last().parameter("OPT"),
                      Text(c.button == std::string("下一步") ? "5" : "179"));
            // Refused on purpose: a success would start the countdown or open the reset screen,
            // and the following cases could not use the form.
            answer(static_cast<int>(transport->count()) - 1, R"({"error": "2", "msg": "稍后再试"})");
        }
        advance(6);
    }
}

TEST_F(RetrievePasswordTest, ACodeIsAskedForThePictureShownAndStartsOneCountdown) {
    readyForCode();
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    const auto& sent = transport->last();
    // The keys are compared as a list, so their order counts as well as their presence, with _s at
    // the end.
    EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "body", "cellPhone", "imgcode", "randomId", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("179"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("cellPhone"), Text("13800138000"));
    EXPECT_EQ(sent.parameter("imgcode"), Text("x7k2"));
    // The id must be the one that came with the picture on show, so that the typed characters and
    // the id belong together.
    EXPECT_EQ(sent.parameter("randomId"), Text("rid-1"));
    // The button looks usable until the reply, but a second tap while the
    // code is asked for asks for nothing.
    EXPECT_EQ(codeTitle(), "获取验证码");
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    ASSERT_EQ(countOf("179"), 1);

    answer(lastOf("179"), R"({"error": "-1", "msg": "短信已发送"})");
    // The first value is shown as soon as the reply is handled, without waiting a second.
    EXPECT_EQ(codeTitle(), "119秒");
    EXPECT_FALSE(screen->verificationBtn->userInteractionEnabled);
    EXPECT_EQ(screen->verificationBtn->alpha, 0.4);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(navigation->topViewController(), screen);
    // Sending a code proves nothing about the number yet, so it must not be stored at this point.
    EXPECT_EQ(kit::UserDefaults::standard().string("phone"), std::nullopt);

    // Eleven seconds on from 119 gives 108. The tap on the running countdown is accepted by the
    // driver, yet the number of code requests stays at 1.
    advance(11);
    EXPECT_EQ(codeTitle(), "108秒");
    EXPECT_TRUE(driver.tapButton("108秒")) << driver.lastRefusal();
    EXPECT_EQ(countOf("179"), 1);

    // Another 108 seconds bring the title to 0, which still belongs to the countdown; the button
    // comes back one second later, 120 seconds after the reply.
    advance(108);
    EXPECT_EQ(codeTitle(), "0秒");
    advance(1);
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(screen->verificationBtn->userInteractionEnabled);
    EXPECT_EQ(screen->verificationBtn->alpha, 1.0);
    EXPECT_TRUE(driver.tapButton("重新获取"));
    // The second code goes out with the same picture and fields: the id is still held after the
    // first one was used.
    EXPECT_EQ(countOf("179"), 2);
}

TEST_F(RetrievePasswordTest, WithoutAPictureIdTheCodeButtonFetchesAPictureInstead) {
    // The picture at load failed: no id is held.
    transport->fail(0, kit::Error::timedOut());
    drain();
    // The failed load has raised a banner, which must be gone before the check below that the tap
    // shows none.
    advance(6);
    ASSERT_TRUE(driver.type(screen->phoneWindow, "13800138000"));
    ASSERT_TRUE(driver.type(screen->photoCode, "x7k2"));
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    // The form is completely filled in, so the missing id alone turns the tap into a picture
    // request: one from loading and one from the tap make two.
    EXPECT_EQ(countOf("179"), 0);
    EXPECT_EQ(countOf("180"), 2);
    EXPECT_FALSE(driver.banner().visible);

    // A reply without an id leaves none either.
    answer(lastOf("180"), R"({"error": "-1", "img": ")" + captchaText(8) + R"(", "randomId": null})",
           "application/json");
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    // A null id counts as no id although the picture itself arrived, so the tap fetches a third
    // picture.
    EXPECT_EQ(countOf("179"), 0);
    EXPECT_EQ(countOf("180"), 3);

    answerCaptcha(8, R"("rid-9")");
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    // The code is not sent by itself once an id arrives; it takes another tap, and this is the
    // first "179" of the test.
    ASSERT_EQ(countOf("179"), 1);
    EXPECT_EQ(transport->last().parameter("randomId"), Text("rid-9"));
}

TEST_F(RetrievePasswordTest, AVerifiedNumberIsStoredAndTheResetScreenOpensOverEmptiedFields) {
    // A different number is stored beforehand, so that the check after the reply proves it was
    // overwritten and not merely present.
    kit::UserDefaults::standard().setString("phone", "13900000000");
    readyForCode();
    ASSERT_TRUE(driver.type(screen->verificationWindow, "246810"));
    ASSERT_TRUE(driver.tapButton("下一步"));
    const auto& sent = transport->last();
    // Neither the captcha text nor its id is among the keys: the verification rests on the phone
    // number and the text message code.
    EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "body", "cellPhone", "randomCode", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("5"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("cellPhone"), Text("13800138000"));
    EXPECT_EQ(sent.parameter("randomCode"), Text("246810"));

    answer(lastOf("5"), R"({"error": "-1", "msg": "验证成功"})");
    // The reset screen is pushed with an animation, so the stack is examined after the transition
    // has ended.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(kit::UserDefaults::standard().string("phone"), Text("13800138000"));
    ASSERT_NE(resetScreen(), nullptr);
    // The login, this screen and the reset screen: the verification step stays underneath, so
    // going back from the reset returns to it.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(screen->phoneWindow->text(), "");
    EXPECT_EQ(screen->verificationWindow->text(), "");

    // Back on the verification screen the captcha is as it was.
    navigation->popViewController(false);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->photoCode->text(), "x7k2");
    EXPECT_EQ(pictureWidth(), 8);
    EXPECT_EQ(screen->photoCodeId, Text("rid-1"));
    // Still the single request from loading, so coming back neither renews the picture nor drops
    // its id.
    EXPECT_EQ(countOf("180"), 1);
}

TEST_F(RetrievePasswordTest, RefusalsShowTheirMessageAndChangeNothing) {
    readyForCode();
    ASSERT_TRUE(driver.type(screen->verificationWindow, "000000"));
    struct Case {
        const char* button;
        const char* reply;
        const char* banner;
    };
    // The last case has a numeric 0 as its error and a number as its message. Zero is a refusal
    // here, as success is "-1", and the 404 is shown as text.
    const Case cases[] = {
        {"获取验证码", R"({"error": "2", "msg": "图形验证码错误"})", "图形验证码错误"},
        {"下一步", R"({"error": "3", "msg": "短信验证码错误"})", "短信验证码错误"},
        {"下一步", R"({"error": 0, "msg": 404})", "404"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(driver.tapButton(c.button));
        // Each tap sends one request, so the newest is the right one for either button. The second
        // verification also shows that a refusal leaves the button able to send again.
        answer(static_cast<int>(transport->count()) - 1, c.reply);
        expectBanner(kit::BannerKind::Text, c.banner);
        // A refused code must not start the countdown, and a refused verification must neither
        // empty the fields nor store the number.
        EXPECT_EQ(codeTitle(), "获取验证码");
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(screen->phoneWindow->text(), "13800138000");
        EXPECT_EQ(kit::UserDefaults::standard().string("phone"), std::nullopt);
        advance(6);
    }
}

// Each reply is read by the request that produced it, whatever was sent since.
TEST_F(RetrievePasswordTest, ACodeReplyNeverCountsAsTheVerification) {
    readyForCode();
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    // The index is kept because later requests move the end of the list; with both indexes in hand
    // the replies can be given in a chosen order.
    const int code = lastOf("179");
    ASSERT_TRUE(driver.type(screen->verificationWindow, "246810"));
    ASSERT_TRUE(driver.tapButton("下一步"));
    const int verification = lastOf("5");
    // The client keeps both in flight.
    EXPECT_TRUE(transport->isPending(static_cast<std::size_t>(code)));

    // The code's reply arrives while the verification is the latest request. Were replies read by
    // what was sent last, this success would store the number and open the reset screen.
    answer(code, R"({"error": "-1", "msg": "短信已发送"})");
    EXPECT_EQ(codeTitle(), "119秒");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(kit::UserDefaults::standard().string("phone"), std::nullopt);

    answer(verification, R"({"error": "-1", "msg": "验证成功"})");
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(resetScreen(), nullptr);
    EXPECT_EQ(kit::UserDefaults::standard().string("phone"), Text("13800138000"));
    settle();
}

TEST_F(RetrievePasswordTest, AVerificationIsStillOneWhenACodeWasAskedForAfterIt) {
    readyForCode();
    // The same two requests in the other order: now the verification's success arrives when a code
    // request is the latest, and it must not be taken for a sent code.
    ASSERT_TRUE(driver.type(screen->verificationWindow, "246810"));
    ASSERT_TRUE(driver.tapButton("下一步"));
    const int verification = lastOf("5");
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    const int code = lastOf("179");

    answer(verification, R"({"error": "-1", "msg": "验证成功"})");
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(resetScreen(), nullptr);
    // The verification's success has started no countdown; that is left to the code's own reply
    // further down.
    EXPECT_EQ(codeTitle(), "获取验证码");
    // The text may go whatever the screen does: the code request goes on
    // under the reset screen, and its reply starts the countdown there, silently.
    EXPECT_FALSE(transport->wasCancelled(static_cast<std::size_t>(code)));
    answer(code, R"({"error": "-1", "msg": ""})");
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(codeTitle(), "119秒");
    EXPECT_NE(resetScreen(), nullptr);
}

// A request lost on the way shows nothing. A text may have gone, or the code
// been used up: the button that sent it does nothing more until the screen is
// opened anew.
// A code or a check whose reply was lost is told, and the button sends again
// at once: a second code or check is harmless.
TEST_F(RetrievePasswordTest, TransportFailuresAreToldAndTheButtonSendsAgain) {
    // Each button with the message that a lost request of its kind shows.
    const std::pair<const char*, const char*> buttons[] = {
        {"获取验证码", "网络异常，获取验证码未完成，请重试"},
        {"下一步", "网络异常，验证码校验未完成，请重试"}};
    for (const auto& error : {kit::Error::timedOut(), kit::Error::net(-1004, "Could not connect")}) {
        for (const auto& [button, told] : buttons) {
            SCOPED_TRACE(button);
            // Each round needs a new screen, since readyForCode answers the newest picture request
            // and a screen already used has no unanswered one.
            openAnew();
            readyForCode();
            ASSERT_TRUE(driver.type(screen->verificationWindow, "246810"));
            ASSERT_TRUE(driver.tapButton(button));
            transport->failLast(error);
            drain();
            EXPECT_EQ(driver.banner().text, told);
            EXPECT_EQ(codeTitle(), "获取验证码");
            EXPECT_EQ(navigation->topViewController(), screen);
            // Counted after the failure, so that the next tap must add exactly one request without
            // any wait or reopening.
            const std::size_t sent = transport->count();
            ASSERT_TRUE(driver.tapButton(button)) << driver.lastRefusal();
            EXPECT_EQ(transport->count(), sent + 1);
            // Ends the second sending quietly, so that nothing of this round is still in flight
            // when the next begins.
            transport->failLast(kit::Error::cancelled());
            drain();
        }
    }
    // Going back lets a verification out go on; once the screen is gone its
    // reply shows, keeps and opens nothing.
    openAnew();
    readyForCode();
    ASSERT_TRUE(driver.type(screen->verificationWindow, "246810"));
    ASSERT_TRUE(driver.tapButton("下一步"));
    const int verification = lastOf("5");
    // Uses the bar's own back button, which also covers the action behind it, and not just a pop
    // of the stack.
    ASSERT_TRUE(driver.tap(screen->navigationItem()->leftBarButtonItem()->customView));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), login);
    EXPECT_FALSE(transport->wasCancelled(static_cast<std::size_t>(verification)));
    // A weak pointer watches the screen without keeping it alive. The transition has to be over
    // and the fixture's own pointer dropped before it can expire; its expiry also shows that the
    // pending request does not own the screen.
    const std::weak_ptr<RetrievePasswordViewController> gone = screen;
    screen.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    // The request outlives the screen in the transport, so it can still be answered and its
    // callback has to cope with the missing screen.
    answer(verification, R"({"error": "-1", "msg": "验证成功"})");
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(navigation->topViewController(), login);
    EXPECT_EQ(kit::UserDefaults::standard().string("phone"), std::nullopt);
}

TEST_F(RetrievePasswordTest, OfflineEveryRequestSaysNoNetworkAndSendsNothing) {
    readyForCode();
    ASSERT_TRUE(driver.type(screen->verificationWindow, "246810"));
    // Switched off after the form is ready, so that each tap passes the form's own checks and is
    // stopped by the missing network.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    // The taps are held as functions so that each runs inside the loop and its banner can be
    // checked and cleared before the next.
    const std::function<bool()> taps[] = {
        [&] { return driver.tapButton("获取验证码"); },
        [&] { return driver.tapButton("下一步"); },
        [&] { return driver.tap(screen->photoImageV); },
    };
    for (const auto& tap : taps) {
        ASSERT_TRUE(tap());
        expectBanner(kit::BannerKind::Error, "无可用网络");
        advance(6);
    }
    EXPECT_EQ(transport->count(), before);
    // A code request that was not sent must not leave a countdown behind.
    EXPECT_EQ(codeTitle(), "获取验证码");
}

}  // namespace
}  // namespace retrieve_password_view_controller_test
}  // namespace mw

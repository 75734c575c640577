/*
 * Drives the registration form with simulated taps and typing against a test transport, and checks
 * the requests, banners, stored settings, notifications and navigation that result. Requests are
 * numbered in the order they are sent, and a test answers or fails one by its number. Pushing the
 * screen sends the captcha request, so in most tests that is 0 and the first tap that sends
 * something makes 1. Effects are read after the queued work has been drained, and countdowns and
 * animated transitions after the test clock has been advanced. The full path runs captcha (OPT
 * 180), text-message code (179), registration (2) and sign-in (1), where an accepted registration
 * sends the sign-in by itself.
 */
#include "signin/registration_view_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app_delegate.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "signin/member_protocol_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/app_default_util.h"

namespace mw {
namespace registration_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// Passes both phone checks of the form. The fixed-line number used in some tests passes the one
// for the code but not the one for the submit.
constexpr const char* kPhone = "13800138000";
// Eight characters, inside the accepted 6 to 16. The ciphertext expected in the sign-in test was
// computed from this value, so a change here means computing that one again.
constexpr const char* kPassword = "pa55word";

// Success is the string "-1" here and the number -1 in the sign-in reply below, so the tests need
// both forms to be read as success.
constexpr const char* kAccepted = R"({"error": "-1", "msg": "操作成功"})";
// The user name differs from the typed phone number on purpose of comparison: a test can tell
// which of the two was stored as the user name and which as the account.
constexpr const char* kSignedIn = R"({
    "error": -1, "msg": "登录成功", "username": "u13800138000", "headImg": "/upload/h/9.png",
    "creditRating": "/upload/c/A.png", "creditLimit": "0.00", "vipStatus": "0", "id": "2048",
    "accountAmount": "0", "availableBalance": "0", "hasEmail": "0", "hasMobile": "1",
    "mobile": "13800138000", "realName": null, "idcard": null})";

// A captcha picture as the server sends it: JPEG bytes in Base64.
std::string captchaText(int width) {
    // A plain grey picture. Its width is what tells one captcha from another in the tests, because
    // JPEG is lossy in its pixels but keeps the dimensions.
    kit::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = 4;
    // Width times 4 rows times 4 bytes a pixel: 128 bytes for a width of 8. The first 4 repeats
    // the height set above, so the two must change together.
    bitmap.rgba.assign(static_cast<std::size_t>(width) * 4 * 4, 180);
    return kit::base64Encode(*kit::encodeJpeg(bitmap, 0.9));
}

// Gives each picture an id and, where a test compares pictures, a width of its own. The default
// width is 8.
std::string captchaReply(const std::string& randomId, int width = 8) {
    kit::Json reply = {{"error", "-1"}, {"img", captchaText(width)}, {"randomId", randomId}};
    return reply.dump();
}

// The registration screen as the login screens open it: pushed, with the
// back button, onto a navigation container in the window.
class RegistrationScreenTest : public testing::NetTestCase {
  protected:
    // The members are already built when this body runs. The shared application is reset before it
    // gets this test's delegate, so nothing set by an earlier test remains, and the time is served
    // before a screen can send a request.
    RegistrationScreenTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The HUD, the banner and the application are shared by the whole process, so what a test
    // leaves showing would be seen by the next one. This body runs before the members are
    // destroyed, while the window and the screens still exist.
    ~RegistrationScreenTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Opens the screen; its first captcha request is request 0.
    void open(bool showBack = true) {
        // Set before the push, because the push is what loads the screen and sends its first
        // request.
        registration->isShowBackBtn = showBack;
        navigation->pushViewController(registration, false);
    }
    // Opens the screen and answers its first captcha with the id "R-1".
    void openWithCaptcha() {
        // After this the next request a test causes has the number 1.
        open();
        answerCaptcha(0, captchaReply("R-1"));
    }
    // The index counts requests of all kinds, not captchas: in a test that has also sent a code
    // and a registration, the second picture is request 3. Draining runs the reply's handlers
    // before the caller looks at the screen.
    void answerCaptcha(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "application/json", body);
        drain();
    }
    // For the code, the registration and the sign-in, whose JSON bodies are served as plain text,
    // unlike the captcha's.
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Replaces what the boxes held, so an empty argument clears a box left over from an earlier
    // case. A failed ASSERT leaves this function but not the calling test. The referrer is entered
    // last and so ends up with the keyboard, which the test on raising the form relies on.
    void fill(const std::string& phone, const std::string& password, const std::string& captcha,
              const std::string& code, const std::string& referee = "") {
        ASSERT_TRUE(testing::enterText(driver, registration->phoneWindow, phone));
        ASSERT_TRUE(testing::enterText(driver, registration->passWindow, password));
        ASSERT_TRUE(testing::enterText(driver, registration->photoCode, captcha));
        ASSERT_TRUE(testing::enterText(driver, registration->verificationPCode, code));
        ASSERT_TRUE(testing::enterText(driver, registration->refereeText, referee));
    }
    void fillValid() { fill(kPhone, kPassword, "x7k2", "246810"); }
    // True means that the tap was delivered, not that a request was sent: a form refused by its
    // checks returns true as well. Tests therefore look at the banner or the request count
    // afterwards.
    [[nodiscard]] bool submit() { return driver.tapButton("同意用户协议并创建帐号"); }
    // Like submit(), this reports the tap alone. It is true even during the countdown, when the
    // button ignores touches.
    [[nodiscard]] bool askCode() { return driver.tap(registration->verifyBtn); }
    // A request without the parameter gives an empty string, so a comparison fails with a readable
    // difference.
    std::string opt(std::size_t index) { return transport->request(index).parameter("OPT").value_or(""); }
    // The whole history in sending order. Comparing it with a full list catches an extra or
    // repeated request as well as a missing one.
    std::vector<std::string> sentOperations() {
        std::vector<std::string> operations;
        for (std::size_t i = 0; i < transport->count(); ++i) operations.push_back(opt(i));
        return operations;
    }
    // Keeps the two sign-in notifications in the order they were posted, with duplicates, so a
    // sign-in announced twice would show as four names.
    std::vector<std::string> postedNames() {
        std::vector<std::string> names;
        for (const auto& name : kit::NotificationCenter::defaultCenter().postedNames()) {
            if (name == "update" || name == "loginSuccess") names.push_back(name);
        }
        return names;
    }
    std::string codeTitle() { return registration->verifyBtn->titleForState(kit::ControlState::Normal); }
    // Uses EXPECT throughout, so one wrong banner reports its visibility, kind and text together
    // and the test goes on. The expected text is printed to identify the case.
    void expectBanner(kit::BannerKind kind, const std::string& text) {
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible) << text;
        EXPECT_EQ(banner.kind, kind) << text;
        EXPECT_EQ(banner.text, text);
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Takes the opener as its root, so it must be declared after it: members are initialised in
    // the order of declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    // The helpers above act on whichever screen this points to, and a test with several screens
    // reassigns it. It is also a strong reference, so the screen outlives its pop until the
    // fixture lets go.
    std::shared_ptr<RegistrationViewController> registration = kit::make<RegistrationViewController>();
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    kit::testing::Driver driver;
};

TEST_F(RegistrationScreenTest, TheFormShowsItsFourBoxesAndItsButtons) {
    open();
    // The expected frames are worked out from the screen width, with margins of 15 on both sides,
    // so the test does not depend on one device size.
    const double width = mainScreenSize().width;
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "注册");
    EXPECT_EQ(registration->view()->backgroundColor, kPageBackground);
    // Two names for one text field: the phone number is also the user name.
    EXPECT_EQ(registration->nameWindow, registration->phoneWindow);

    struct Field {
        std::shared_ptr<kit::TextField> field;
        const char* placeholder;
        const char* icon;
        kit::Rect box;
        kit::KeyboardType keyboard;
        kit::ReturnKeyType returnKey;
        bool secure;
    };
    // Phone and password share one box of height 100. The rows below follow with gaps of 15: 15 +
    // 100 + 15 = 130, then 130 + 50 + 15 = 195, then 260, and 325 for the submit button.
    const kit::Rect account(15, 15, width - 30, 100);
    const Field fields[] = {
        {registration->phoneWindow, "请输入手机号", "iphone", account, kit::KeyboardType::PhonePad,
         kit::ReturnKeyType::Default, false},
        {registration->passWindow, "请设置密码", "password", account, kit::KeyboardType::Default,
         kit::ReturnKeyType::Done, true},
        {registration->photoCode, "请输入图形验证码", "Verification_code", kit::Rect(15, 130, 170, 50),
         kit::KeyboardType::Default, kit::ReturnKeyType::Done, false},
        {registration->verificationPCode, "请输入短信验证码", "Verification_code",
         kit::Rect(15, 195, 170, 50), kit::KeyboardType::Default, kit::ReturnKeyType::Done, false},
        {registration->refereeText, "推荐人(非必填)", "Recommended_person",
         kit::Rect(15, 260, width - 30, 50), kit::KeyboardType::Default, kit::ReturnKeyType::Done, false},
    };
    for (const auto& f : fields) {
        const auto box = f.field->superview();
        ASSERT_NE(box, nullptr) << f.placeholder;
        EXPECT_EQ(box->superview(), registration->view());
        EXPECT_EQ(box->frame(), f.box) << f.placeholder;
        EXPECT_EQ(box->layer.cornerRadius, 5);
        EXPECT_EQ(box->layer.borderWidth, 1);
        EXPECT_EQ(box->layer.borderColor, kit::Color::rgb(198, 198, 198));
        EXPECT_EQ(f.field->placeholder, f.placeholder);
        EXPECT_EQ(f.field->keyboardType, f.keyboard) << f.placeholder;
        EXPECT_EQ(f.field->returnKeyType, f.returnKey) << f.placeholder;
        EXPECT_EQ(f.field->secureTextEntry, f.secure) << f.placeholder;
        EXPECT_EQ(f.field->font, kit::Font::systemFont(14));
        EXPECT_EQ(f.field->textColor, kit::Color::rgb(50, 50, 50));
        // The search is limited to the field's own box, because the captcha and code fields use
        // the same icon and a search of the whole page could find the other one.
        EXPECT_NE(kit::testing::Driver(box).findByImage(f.icon), nullptr) << f.icon;
    }
    EXPECT_EQ(registration->photoCode->frame().width(), 120);

    // The right column starts 10 after the left box, at 15 + 170 + 10 = 195, and leaves 15 at the
    // edge, hence width - 210: 110 on a screen 320 wide.
    EXPECT_EQ(registration->photoImageV->frame(), kit::Rect(195, 130, width - 210, 50));
    EXPECT_EQ(registration->photoImageV->layer.cornerRadius, 6);
    EXPECT_EQ(registration->verifyBtn->frame(), kit::Rect(195, 195, width - 210, 50));
    EXPECT_EQ(codeTitle(), "获取验证码");
    auto submitButton = driver.findButton("同意用户协议并创建帐号");
    ASSERT_NE(submitButton, nullptr);
    EXPECT_EQ(submitButton->frame(), kit::Rect(15, 325, width - 30, 44));
    auto link = driver.findButton("用户注册协议");
    ASSERT_NE(link, nullptr);
    // Centred, and 10 below the submit button: 325 + 44 + 10 = 379.
    EXPECT_EQ(link->frame(), kit::Rect((width - 150) / 2, 379, 150, 30));
    EXPECT_EQ(link->currentTitleColor(), kit::Color::rgb(121, 121, 121));
    EXPECT_EQ(link->titleLabel()->font(), kit::Font::systemFont(12));
}

TEST_F(RegistrationScreenTest, TheCaptchaIsFetchedAtLoadDecodedAndKeptWithItsId) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->request(0);
    EXPECT_EQ(sent.path, "/app/services");
    // The comparison covers order as well as names, so a parameter that is added, dropped or moved
    // fails here.
    EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "id", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("180"));
    EXPECT_EQ(sent.parameter("id"), Text(""));
    EXPECT_EQ(sent.request.headers.get("Accept"), Text("application/json"));
    EXPECT_EQ(sent.request.headers.get("Content-Type"), Text("application/json;charset=utf-8"));
    EXPECT_EQ(registration->typeNum(), RegistrationViewController::kRequestCaptcha);
    // There is no id until a picture has arrived. The code button depends on this to know that it
    // has to fetch a picture first.
    EXPECT_EQ(registration->photoCodeId, std::nullopt);

    answerCaptcha(0, captchaReply("R-1", 8));
    ASSERT_NE(registration->photoImageV->image, nullptr);
    EXPECT_EQ(registration->photoImageV->image->pixelWidth(), 8);
    EXPECT_EQ(registration->photoCodeId, Text("R-1"));
    EXPECT_FALSE(driver.banner().visible);

    // A tap on the picture brings a new one, with its own id.
    ASSERT_TRUE(driver.tap(registration->photoImageV));
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(opt(1), "180");
    // The width of 12 shows that the new picture replaced the old one of 8, and that picture and
    // id changed together.
    answerCaptcha(1, captchaReply("R-2", 12));
    EXPECT_EQ(registration->photoImageV->image->pixelWidth(), 12);
    EXPECT_EQ(registration->photoCodeId, Text("R-2"));
}

// Three ways to fail, three reports: a refusal shows the server's message as an error, a transport
// failure a fixed text as a plain banner, and a missing network an error without sending. Picture
// and id must survive as a pair, since the server matches the typed text against the id.
TEST_F(RegistrationScreenTest, AFailedCaptchaKeepsTheOldPictureAndSaysWhy) {
    openWithCaptcha();
    // Kept as a pointer, so the checks below require the same image object and not just an equal
    // one.
    const auto picture = registration->photoImageV->image;

    ASSERT_TRUE(driver.tap(registration->photoImageV));
    answerCaptcha(1, R"({"error": "3", "msg": "请求过于频繁"})");
    expectBanner(kit::BannerKind::Error, "请求过于频繁");
    EXPECT_EQ(registration->photoImageV->image, picture);
    EXPECT_EQ(registration->photoCodeId, Text("R-1"));

    ASSERT_TRUE(driver.tap(registration->photoImageV));
    transport->fail(2, kit::Error::timedOut());
    drain();
    expectBanner(kit::BannerKind::Text, "获取图形验证码失败");
    EXPECT_EQ(registration->photoImageV->image, picture);
    EXPECT_EQ(registration->photoCodeId, Text("R-1"));

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tap(registration->photoImageV));
    expectBanner(kit::BannerKind::Error, "无可用网络");
    // Requests 0, 1 and 2 are the earlier ones: the tap without a network sent nothing.
    EXPECT_EQ(transport->count(), 3u);
}

TEST_F(RegistrationScreenTest, TheCodeButtonChecksThePhoneThenTheCaptchaText) {
    openWithCaptcha();
    struct Case {
        const char* phone;
        const char* captcha;
        const char* banner;
    };
    // The first row has both boxes empty and gets the phone's message, which shows the order of
    // the checks. The next bad numbers have ten digits and the prefix 12.
    const Case cases[] = {
        {"", "", "请输入有效的手机号码"},
        {"", "x7k2", "请输入有效的手机号码"},
        {"1380013800", "x7k2", "请输入有效的手机号码"},
        {"12800138000", "x7k2", "请输入有效的手机号码"},
        {kPhone, "", "请输入图形验证码"},
        // A fixed-line number passes this check (and fails the submit's).
        {"01062345678", "", "请输入图形验证码"},
    };
    for (const auto& c : cases) {
        fill(c.phone, kPassword, c.captcha, "");
        ASSERT_TRUE(askCode()) << c.phone;
        expectBanner(kit::BannerKind::Text, c.banner);
        // The single request is the captcha from opening the screen, so a refused tap sent
        // nothing.
        EXPECT_EQ(transport->count(), 1u) << c.phone;
    }
}

TEST_F(RegistrationScreenTest, ACodeIsAskedForWithTheCaptchaAndStartsTheCountdown) {
    openWithCaptcha();
    fill("01062345678", kPassword, "x7k2", "");
    ASSERT_TRUE(askCode());
    ASSERT_EQ(transport->count(), 2u);
    const auto& sent = transport->request(1);
    EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "body", "cellPhone", "imgcode", "randomId", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("179"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("cellPhone"), Text("01062345678"));
    EXPECT_EQ(sent.parameter("imgcode"), Text("x7k2"));
    EXPECT_EQ(sent.parameter("randomId"), Text("R-1"));
    EXPECT_EQ(registration->typeNum(), RegistrationViewController::kRequestCode);
    // Usable until the reply.
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_TRUE(registration->verifyBtn->userInteractionEnabled);

    // The countdown begins with this reply and not with the tap.
    answer(1, kAccepted);
    EXPECT_FALSE(driver.banner().visible);
    // Remembered even though no registration follows.
    EXPECT_EQ(settings->getDefaultUserName(), Text("01062345678"));
    EXPECT_EQ(codeTitle(), "119秒");
    EXPECT_FALSE(registration->verifyBtn->userInteractionEnabled);
    EXPECT_EQ(registration->verifyBtn->alpha, 0.4);
    // The keyboard put away, a tap on the switched-off button asks for nothing
    // (the page's own keyboard catcher may still take the touch).
    ASSERT_TRUE(driver.pressReturn(registration->photoCode));
    // The count is 2 here, the captcha and the first code. Taking it after the return key leaves
    // the tap as the one thing that could change it.
    const std::size_t sentBefore = transport->count();
    EXPECT_TRUE(askCode()) << driver.lastRefusal();
    EXPECT_EQ(transport->count(), sentBefore);

    // The title starts at 119 and reaches 0 after 119 seconds with the button still off. One more
    // second frees it, which makes 120 seconds in all.
    advance(119);
    EXPECT_EQ(codeTitle(), "0秒");
    EXPECT_FALSE(registration->verifyBtn->userInteractionEnabled);
    advance(1);
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(registration->verifyBtn->userInteractionEnabled);
    EXPECT_EQ(registration->verifyBtn->alpha, 1.0);
    ASSERT_TRUE(askCode());
    // Request 2 is a second code: the same captcha id serves again without a new picture being
    // fetched.
    EXPECT_EQ(transport->count(), 3u);
}

TEST_F(RegistrationScreenTest, WithoutACaptchaIdTheCodeButtonAsksForAPictureFirst) {
    open();
    transport->fail(0, kit::Error::timedOut());
    drain();
    expectBanner(kit::BannerKind::Text, "获取图形验证码失败");
    fill(kPhone, kPassword, "x7k2", "");

    // The text box is filled but no id is known, so the tap is spent on fetching a picture and the
    // user has to tap again once it is there.
    ASSERT_TRUE(askCode());
    EXPECT_EQ(sentOperations(), (Names{"180", "180"}));
    // Still waiting for that picture: asking again does not send a code without an id either.
    ASSERT_TRUE(askCode());
    EXPECT_EQ(sentOperations(), (Names{"180", "180", "180"}));

    // Answers the newer of the two waiting picture requests. Request 1 stays open, and the code
    // request that follows carries this reply's id.
    answerCaptcha(2, captchaReply("R-9"));
    ASSERT_TRUE(askCode());
    EXPECT_EQ(sentOperations(), (Names{"180", "180", "180", "179"}));
    EXPECT_EQ(transport->last().parameter("randomId"), Text("R-9"));
}

TEST_F(RegistrationScreenTest, ASecondTapWhileTheCodeIsAskedForSendsNothingAndOneCountdownRuns) {
    openWithCaptcha();
    fillValid();
    ASSERT_TRUE(askCode());
    // The guard is the pending request itself, since the button is not switched off until the
    // reply starts the countdown.
    ASSERT_TRUE(askCode());
    EXPECT_EQ(sentOperations(), (Names{"180", "179"}));
    // Still usable to the eye: the tap simply does nothing.
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_FALSE(driver.banner().visible);

    answer(1, kAccepted);
    // One second takes the title from 119 to 118, and the 119 seconds after that complete the 120.
    // The tap that was ignored adds no second countdown to disturb these numbers.
    advance(1);
    EXPECT_EQ(codeTitle(), "118秒");
    advance(119);
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(registration->verifyBtn->userInteractionEnabled);
    ASSERT_TRUE(askCode());
    // The guard must also be released after a reply, or this third tap would send nothing.
    EXPECT_EQ(sentOperations(), (Names{"180", "179", "179"}));
}

TEST_F(RegistrationScreenTest, SubmitChecksRunInOrderAndTheCaptchaIsNotOneOfThem) {
    openWithCaptcha();
    struct Case {
        const char* phone;
        const char* password;
        const char* code;
        const char* banner;
    };
    // The order is phone, password length, spaces, code. The short and long passwords have 5 and
    // 17 characters; six spaces pass the length check and fail the next; and a password with a
    // space is reported before the empty code.
    const Case cases[] = {
        {"", "", "", "手机号码为空"},
        {"", kPassword, "246810", "手机号码为空"},
        // Good enough for a code, not for an account.
        {"01062345678", kPassword, "246810", "手机号码格式不正确"},
        {"1380013800", kPassword, "246810", "手机号码格式不正确"},
        {kPhone, "", "246810", "请输入6-16位字符"},
        {kPhone, "pa55w", "246810", "请输入6-16位字符"},
        {kPhone, "pa55word-pa55word", "246810", "请输入6-16位字符"},
        {kPhone, "      ", "246810", "新密码输入中有空格字符"},
        {kPhone, "pa55 word", "", "新密码输入中有空格字符"},
        {kPhone, kPassword, "", "验证码为空"},
    };
    for (const auto& c : cases) {
        fill(c.phone, c.password, "", c.code);
        ASSERT_TRUE(submit()) << c.banner;
        expectBanner(kit::BannerKind::Text, c.banner);
        EXPECT_EQ(transport->count(), 1u) << c.banner;
    }
    // Sixteen characters of any kind will do; a wrong or empty captcha text is not caught here.
    fill(kPhone, "密码密码密码密码密码密码密码密码", "", "246810");
    // In UTF-8 this password is 48 bytes long. That it is sent shows that the limit of 16 counts
    // characters and not bytes.
    ASSERT_TRUE(submit());
    EXPECT_EQ(sentOperations(), (Names{"180", "2"}));
}

TEST_F(RegistrationScreenTest, ARegistrationSignsInRemembersAnnouncesAndPopsBack) {
    // Seeded so that the check near the end can tell an untouched list from one this path has
    // written to.
    settings->setDefaultNameList(Names{"bob"});
    openWithCaptcha();
    fill(kPhone, kPassword, "x7k2", "246810", "   ");
    ASSERT_TRUE(submit());
    ASSERT_EQ(transport->count(), 2u);
    const auto& sent = transport->request(1);
    // printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    const std::string cipher = "1614EE6507EC5AB7F3818D315994F026";
    EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "body", "mobile", "password", "recommendName", "smsCode",
                                       "userName", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("2"));
    EXPECT_EQ(sent.parameter("mobile"), Text(kPhone));
    EXPECT_EQ(sent.parameter("userName"), Text(kPhone));
    EXPECT_EQ(sent.parameter("smsCode"), Text("246810"));
    // The eight password bytes fill one DES block, so the padding adds a second: 16 bytes, written
    // as 32 hexadecimal digits.
    EXPECT_EQ(sent.parameter("password"), Text(cipher));
    // A blank referrer goes as empty text.
    EXPECT_EQ(sent.parameter("recommendName"), Text(""));
    EXPECT_EQ(registration->refereeText->text(), "");
    EXPECT_EQ(sent.request.url.find(kPassword), std::string::npos);

    // Edits while the registration runs do not change who signs in.
    ASSERT_TRUE(testing::enterText(driver, registration->passWindow, "edited!"));
    // This one reply stores the phone as the user name and sends the sign-in, with no further tap.
    answer(1, kAccepted);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(settings->getDefaultUserName(), Text(kPhone));
    ASSERT_EQ(transport->count(), 3u);
    const auto& login = transport->request(2);
    EXPECT_EQ(login.queryKeys(),
              (Names{"OPT", "_t", "body", "channelId", "deviceType", "name", "pwd", "userId", "_s"}));
    EXPECT_EQ(login.parameter("OPT"), Text("1"));
    EXPECT_EQ(login.parameter("name"), Text(kPhone));
    // The same ciphertext as in the registration, although the box was edited in between: the
    // sign-in uses the values captured at the submit.
    EXPECT_EQ(login.parameter("pwd"), Text(cipher));
    EXPECT_EQ(login.parameter("userId"), Text(""));
    EXPECT_EQ(login.parameter("channelId"), Text(""));
    EXPECT_EQ(login.parameter("deviceType"), Text("2"));
    // The box shows the registered password again, in place of the edit.
    EXPECT_EQ(registration->passWindow->text(), kPassword);
    EXPECT_EQ(registration->typeNum(), RegistrationViewController::kRequestLogin);
    // An accepted registration alone makes nobody the current user; that waits for the sign-in's
    // reply.
    EXPECT_EQ(currentUser(), nullptr);

    std::vector<std::string> heard;
    auto observer = std::make_shared<int>(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    // The handler runs while the notification is being posted, so the check inside proves that the
    // current user is set before listeners hear of it. The cast throws if the object is not a
    // std::string.
    center.addObserver(observer, "update", [&](const kit::Notification& note) {
        heard.push_back("update:" + std::any_cast<std::string>(note.object));
        EXPECT_NE(currentUser(), nullptr);
    });
    center.addObserver(observer, "loginSuccess", [&](const kit::Notification& note) {
        heard.push_back(note.object.has_value() ? "loginSuccess with object" : "loginSuccess");
    });
    answer(2, kSignedIn);

    EXPECT_EQ(heard, (Names{"update:u13800138000", "loginSuccess"}));
    const auto user = currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userName, Text("u13800138000"));
    EXPECT_EQ(user->userId, Text("2048"));
    EXPECT_EQ(user->isLogin, Text("1"));
    EXPECT_EQ(user->deviceType, Text("2"));
    EXPECT_TRUE(user->isMobileStatus);

    // The server's name replaces the phone stored after the registration, while the account stays
    // what the user typed.
    EXPECT_EQ(settings->getDefaultUserName(), Text("u13800138000"));
    EXPECT_EQ(settings->getDefaultAccount(), Text(kPhone));
    // The password is kept as ciphertext, and the search of the settings file below confirms that
    // the plain text was not written to disk.
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(cipher));
    // The reply has a path without a host; it is stored with the server's address in front.
    EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text("http://server.test/upload/h/9.png"));
    EXPECT_EQ(settings->getdeviceType(), Text("2"));
    // The used login names and the "noPassword" mark are not this path's.
    EXPECT_EQ(settings->getDefaultNameList(), Names{"bob"});
    auto& defaults = kit::UserDefaults::standard();
    EXPECT_FALSE(defaults.has("noPassword"));
    std::ostringstream file;
    file << std::ifstream(defaults.filePath()).rdbuf();
    EXPECT_EQ(file.str().find(kPassword), std::string::npos);

    // The pop is animated, so the stack is compared after the transition has run.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{opener}));
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(RegistrationScreenTest, AReferrerGoesAsTyped) {
    openWithCaptcha();
    fill(kPhone, kPassword, "", "246810", "carol");
    ASSERT_TRUE(submit());
    EXPECT_EQ(transport->last().parameter("recommendName"), Text("carol"));
}

TEST_F(RegistrationScreenTest, RefusalsShowTheServersMessageAndChangeNothingElse) {
    // A marker value: if the refused sign-in further down wrote the account, it would be lost.
    settings->setDefaultAccount("earlier");
    openWithCaptcha();
    fillValid();

    ASSERT_TRUE(askCode());
    answer(1, R"({"error": "5", "msg": "图形验证码错误"})");
    expectBanner(kit::BannerKind::Text, "图形验证码错误");
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_TRUE(registration->verifyBtn->userInteractionEnabled);
    // An accepted code request stores the phone as the user name; a refused one must not.
    EXPECT_FALSE(kit::UserDefaults::standard().has("UserName"));

    ASSERT_TRUE(submit());
    answer(2, R"({"error": "7", "msg": "该手机号已注册"})");
    expectBanner(kit::BannerKind::Text, "该手机号已注册");
    // The refused registration is the last entry, so no sign-in followed it.
    EXPECT_EQ(sentOperations(), (Names{"180", "179", "2"}));

    // Registered, but the sign-in is refused: the user stays on the form,
    // and a second submit registers again.
    ASSERT_TRUE(submit());
    // Request 3 is the second registration. Accepting it sends the sign-in, which is request 4 and
    // is refused next.
    answer(3, kAccepted);
    answer(4, R"({"error": "1", "msg": "账号已锁定"})");
    expectBanner(kit::BannerKind::Text, "账号已锁定");
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_TRUE(postedNames().empty());
    EXPECT_EQ(settings->getDefaultAccount(), Text("earlier"));
    EXPECT_FALSE(kit::UserDefaults::standard().has("noPassword"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), registration);
    ASSERT_TRUE(submit());
    EXPECT_EQ(sentOperations(), (Names{"180", "179", "2", "2", "1", "2"}));
}

// Each request of the form: the code, the registration and the sign-in that follows it.
enum class Step { Code, Registration, SignIn };

// Runs the three steps with a timeout and without a network, six rounds in all. After each the
// form must still be on top, with nobody signed in and the code button back to its first title.
TEST_F(RegistrationScreenTest, TransportFailuresAndAMissingNetworkAreShownAtEachStep) {
    const Step steps[] = {Step::Code, Step::Registration, Step::SignIn};
    for (const Step step : steps) {
        for (const bool offline : {false, true}) {
            // Numbers the rounds from 0 to 5 in a failure message: an offline registration is 1 *
            // 2 + 1 = 3.
            SCOPED_TRACE(static_cast<int>(step) * 2 + (offline ? 1 : 0));
            kit::Banner::shared()->dismiss();
            // A new screen for each round, so that no pending request or countdown carries over
            // from the round before.
            auto screen = kit::make<RegistrationViewController>();
            screen->isShowBackBtn = true;
            navigation->pushViewController(screen, false);
            // Read after the push, which has already sent this screen's captcha. That request is
            // therefore first - 1, and the next one sent will be first.
            const std::size_t first = transport->count();
            answerCaptcha(first - 1, captchaReply("R-1"));
            // The helpers below work through this member, so it has to follow the new screen
            // before the form is filled.
            registration = screen;
            fillValid();

            if (step == Step::SignIn) {
                ASSERT_TRUE(submit());
                // Switched off between the submit and its reply. Any earlier and the registration
                // itself would be stopped, and the sign-in would not be reached.
                if (offline) kit::Reachability::setNetworkAvailable(false);
                answer(first, kAccepted);
            } else {
                if (offline) kit::Reachability::setNetworkAvailable(false);
                ASSERT_TRUE(step == Step::Code ? askCode() : submit());
            }
            if (offline) {
                expectBanner(kit::BannerKind::Error, "无可用网络");
                // Offline, the failing step sends nothing. The sign-in round has one request more
                // because its registration went out while the network was still there.
                EXPECT_EQ(transport->count(), step == Step::SignIn ? first + 1 : first);
            } else {
                // The last request is the one under test: the code, the registration, or the
                // sign-in sent by the reply just given.
                transport->failLast(kit::Error::timedOut());
                drain();
                expectBanner(kit::BannerKind::Error, "网络异常");
            }
            EXPECT_EQ(codeTitle(), "获取验证码");
            EXPECT_EQ(currentUser(), nullptr);
            EXPECT_EQ(navigation->topViewController(), screen);
            // Restored before the next round, whose push has to be able to send its captcha
            // request.
            kit::Reachability::setNetworkAvailable(true);
            navigation->popViewController(false);
        }
    }
}

// Every reply is read by the request that produced it, whatever was sent since.
TEST_F(RegistrationScreenTest, ACaptchaOrACodeInBetweenDoesNotSwallowTheRegistration) {
    openWithCaptcha();
    fillValid();
    ASSERT_TRUE(askCode());                              // 1: the code
    ASSERT_TRUE(submit());                               // 2: the registration
    ASSERT_TRUE(driver.tap(registration->photoImageV));  // 3: a new picture
    // The screen records the kind of the latest request, here a picture, while a code and a
    // registration are still waiting. A reply sorted by this value would be taken for the wrong
    // kind.
    EXPECT_EQ(registration->typeNum(), RegistrationViewController::kRequestCaptcha);

    // The registration is answered first although the code was sent before it. Its sign-in becomes
    // request 4, after the picture.
    answer(2, kAccepted);
    EXPECT_EQ(sentOperations(), (Names{"180", "179", "2", "180", "1"}));
    answerCaptcha(3, captchaReply("R-2"));
    EXPECT_EQ(registration->photoCodeId, Text("R-2"));

    // The code's reply, late, starts the countdown and signs nobody in again.
    answer(1, kAccepted);
    EXPECT_EQ(codeTitle(), "119秒");
    EXPECT_EQ(sentOperations(), (Names{"180", "179", "2", "180", "1"}));

    ASSERT_TRUE(driver.tap(registration->photoImageV));  // 5: a picture while signing in
    answer(4, kSignedIn);
    ASSERT_NE(currentUser(), nullptr);
    // One notification of each kind, so the mixed replies led to a single sign-in.
    EXPECT_EQ(postedNames(), (Names{"update", "loginSuccess"}));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(RegistrationScreenTest, TheAgreementOverTheFormLetsTheRegistrationFinish) {
    openWithCaptcha();
    fillValid();
    ASSERT_TRUE(submit());
    ASSERT_TRUE(driver.tapButton("用户注册协议"));
    advance(kit::ViewController::transitionDuration);
    auto agreement = std::dynamic_pointer_cast<MemberProtocolViewController>(navigation->topViewController());
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->opt, "8");
    // Opening the agreement sends a request of its own, number 2, which is why the sign-in below
    // is number 3.
    EXPECT_EQ(transport->request(2).parameter("OPT"), Text("8"));
    // Being covered by another page is not the same as leaving: the registration must stay in
    // flight.
    EXPECT_FALSE(transport->wasCancelled(1));

    answer(1, kAccepted);
    // ASSERT, because the next line would otherwise hand the sign-in reply to some other request.
    ASSERT_EQ(opt(3), "1");
    answer(3, kSignedIn);
    ASSERT_NE(currentUser(), nullptr);
    // Back to the opener, past the agreement.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{opener}));
    EXPECT_FALSE(driver.banner().visible);
}

// The server may create the account whatever the screen does: the
// registration goes on, and its reply, once the screen is gone, shows nothing
// and signs nobody in.
TEST_F(RegistrationScreenTest, LeavingLetsTheRegistrationGoOnAndShowsNothing) {
    openWithCaptcha();
    fillValid();
    ASSERT_TRUE(submit());
    const auto back = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back.front()));
    // Checked right after the tap, before the transition, and the drained queue must not bring up
    // a banner either.
    EXPECT_FALSE(transport->wasCancelled(1));
    drain();
    EXPECT_FALSE(driver.banner().visible);
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);

    // The weak pointer watches the screen without holding it. Once the fixture's reference is
    // dropped it must expire, which proves that the request still in flight does not keep the
    // screen alive.
    const std::weak_ptr<RegistrationViewController> gone = registration;
    registration.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    answer(1, kAccepted);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(currentUser(), nullptr);
    // No OPT 1 follows: with the screen gone, an accepted registration does not lead to a sign-in.
    EXPECT_EQ(sentOperations(), (Names{"180", "2"}));
}

TEST_F(RegistrationScreenTest, ClosingTheLoginContainerCancelsTheSignIn) {
    // Pushed over a login that was presented in a container of its own.
    auto root = kit::make<kit::ViewController>();
    // Replaces the fixture's container with a plain root, because the case needs a container that
    // can be dismissed as a whole. The screen is pushed by hand for the same reason: open() would
    // use the fixture's container.
    window->setRootViewController(root);
    auto login = kit::make<kit::ViewController>();
    auto presented = kit::make<BaseNavigationVC>(login);
    root->presentViewController(presented, false);
    registration->isShowBackBtn = true;
    presented->pushViewController(registration, false);
    answerCaptcha(0, captchaReply("R-1"));
    fillValid();
    ASSERT_TRUE(submit());
    answer(1, kAccepted);
    ASSERT_EQ(opt(2), "1");

    root->dismissViewController(true);
    // The cancellation comes with the dismissal and does not wait for the animation. A sign-in is
    // dropped here, whereas a registration is left to finish when the user goes back.
    EXPECT_TRUE(transport->wasCancelled(2));
    advance(kit::ViewController::transitionDuration);
    // A cancelled request must not be reported as a network failure.
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(currentUser(), nullptr);
}

TEST_F(RegistrationScreenTest, TheBackButtonPopsOnlyWhenTheOpenerAskedForIt) {
    open(false);
    const auto back = navigation->navigationBar()->leftItemViews();
    // The button is present even when the opener did not ask for it; the flag decides whether a
    // tap on it pops the screen.
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back.front()));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), registration);
    // The code can still pop the screen, which clears the stack for the second half of the test.
    navigation->popViewController(false);

    auto shown = kit::make<RegistrationViewController>();
    shown->isShowBackBtn = true;
    navigation->pushViewController(shown, false);
    const auto item = shown->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<kit::Button>(item->customView);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "返回");
    ASSERT_TRUE(driver.tap(button));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(RegistrationScreenTest, TheLowerFieldsRaiseTheFormAndTheKeyboardLowersIt) {
    openWithCaptcha();
    const kit::Size screen = mainScreenSize();
    // The form rests 64 below the top and is raised to 64 above it, a shift of 128 with the size
    // unchanged.
    const kit::Rect resting(0, 64, screen.width, screen.height);
    const kit::Rect raised(0, -64, screen.width, screen.height);
    const auto page = registration->view();

    ASSERT_TRUE(driver.type(registration->verificationPCode, "2"));
    EXPECT_EQ(page->frame(), raised);
    // The captcha field leaves the form where it is.
    ASSERT_TRUE(driver.type(registration->photoCode, "x"));
    // Still raised from the code field before it. Typing in the phone box next is what brings the
    // form down.
    EXPECT_EQ(page->frame(), raised);
    ASSERT_TRUE(driver.type(registration->phoneWindow, "1"));
    EXPECT_EQ(page->frame(), resting);
    ASSERT_TRUE(driver.type(registration->refereeText, "c"));
    EXPECT_EQ(page->frame(), raised);
    // The return key gives up the keyboard and lowers the form in one step.
    ASSERT_TRUE(driver.pressReturn(registration->refereeText));
    EXPECT_FALSE(registration->refereeText->isFirstResponder());
    EXPECT_EQ(page->frame(), resting);

    // Submitting lowers a raised form; the fields in their boxes keep the keyboard.
    ASSERT_TRUE(driver.type(registration->refereeText, "arol"));
    fill(kPhone, kPassword, "x7k2", "246810", "carol");
    ASSERT_TRUE(submit());
    // Filling ended on the referrer, which had raised the form again, so the submit has something
    // to lower. The field keeps the keyboard all the same.
    EXPECT_EQ(page->frame(), resting);
    EXPECT_TRUE(registration->refereeText->isFirstResponder());
    EXPECT_EQ(transport->last().parameter("recommendName"), Text("carol"));
}

TEST_F(RegistrationScreenTest, TheAgreementLinkOpensTheUserAgreement) {
    openWithCaptcha();
    // A code of four digits is enough here, since the form is not submitted and its checks do not
    // run.
    fill(kPhone, kPassword, "x7k2", "2468", "carol");
    ASSERT_TRUE(driver.tapButton("用户注册协议"));
    advance(kit::ViewController::transitionDuration);
    auto agreement = std::dynamic_pointer_cast<MemberProtocolViewController>(navigation->topViewController());
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->opt, "8");
    // The form keeps its content underneath.
    navigation->popViewController(false);
    EXPECT_EQ(registration->phoneWindow->text(), kPhone);
    EXPECT_EQ(registration->refereeText->text(), "carol");
}

}  // namespace
}  // namespace registration_view_controller_test
}  // namespace mw

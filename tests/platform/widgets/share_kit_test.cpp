/*
 * Drives the shared ShareKit through a whole share: services are connected with credentials, a
 * sheet offers them as buttons, and tapping one ends the share with a ShareResult. Results do not
 * arrive at the tap; they are queued and reach the handler when drain() runs the main loop, so the
 * tests tap, drain and then read `results`. Scripted outcomes stand in for the services' clients,
 * and a pick without a script fails. The fixture works on one process-wide kit, and the
 * comparisons of whole lists hold only if that kit starts a test with nothing registered.
 */
#include "kit/widgets/share_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/window.h"
#include "kit/widgets/share_credentials.h"
#include "kit/widgets/share_sheet.h"

namespace kit {
namespace share_kit_test {
namespace {

using Kind = ShareRegistration::Kind;

// The launch sequence an application runs: the kit's key, then each service.
void registerAll(ShareKit& kit, const ShareCredentials& credentials) {
    kit.registerApp(credentials.appKey);
    kit.connectWeChat(credentials.weChatAppId, credentials.weChatAppSecret);
    kit.connectSinaWeibo(credentials.sinaWeiboAppKey, credentials.sinaWeiboAppSecret,
                         credentials.sinaWeiboRedirectUri);
    kit.connectQZone(credentials.qzoneAppId, credentials.qzoneAppKey);
    kit.connectQQ(credentials.qqAppId);
    kit.connectMail();
    kit.connectSMS();
}

// Builds an equal value at each call, so a test can compare what the sheet holds with a second
// call instead of keeping the first one. The session and timeline variants are copies of the same
// `chat`.
ShareContent bidContent() {
    ShareContent content;
    content.text = "";
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = ShareImage::withURL("http://127.0.0.1:8080/images/bid.png");
    content.title = "优质标推荐再不投就晚了";
    content.url = "http://127.0.0.1:8080/app/shareBid?bidId=7&recommend=lender";
    content.description = "这是一条测试信息";
    content.mediaType = ShareMediaType::News;
    ShareVariant chat;
    chat.text = "";
    chat.title = "优质标推荐再不投就晚了";
    chat.url = content.url;
    chat.thumbImage = content.image;
    content.weChatSession = chat;
    content.weChatTimeline = chat;
    return content;
}

class ShareKitTest : public testing::TestCase {
  protected:
    // The sheet is shared with a null container, which puts it over the key window, so the window
    // must be key and visible before share() is called. The sheet then takes its frame from this
    // window's bounds.
    void SetUp() override {
        window = make<Window>();
        window->setFrame(Application::shared().mainScreenBounds());
        window->makeKeyAndVisible();
    }

    // Shares the bid content over the key window with every registered
    // service, counting what reaches the handler.
    std::shared_ptr<ShareSheet> share(std::vector<ShareService> services = {}) {
        // An empty service list asks for all the registered ones, in the order of
        // registeredServices(). The handler captures `this` and appends to `results`, so a result
        // must be drained while the fixture is still alive.
        return kit.showShareActionSheet(nullptr, std::move(services), bidContent(), true,
                                        [this](const ShareResult& result) { results.push_back(result); });
    }

    ShareKit& kit = ShareKit::shared();
    std::shared_ptr<Window> window;
    testing::Driver driver;
    std::vector<ShareResult> results;
};

TEST_F(ShareKitTest, CredentialsComeFromTheSettingsAndCanBeOverridden) {
    const ShareCredentials credentials = ShareCredentials::fromSettings();
    EXPECT_EQ(credentials.appKey, "9c3e5b07f1a8");
    EXPECT_EQ(credentials.weChatAppId, "wx4cdc0b5e291c7269");
    EXPECT_EQ(credentials.weChatAppSecret, "7eb32150550c3806ea63b0bc79265ea1");
    EXPECT_EQ(credentials.sinaWeiboAppKey, "731046152");
    EXPECT_EQ(credentials.sinaWeiboAppSecret, "c5d5936a1c71e92e07b6271558a0b2ac");
    // Only the presence of the URI is checked here; the registration test compares it with
    // whatever the settings supply.
    EXPECT_FALSE(credentials.sinaWeiboRedirectUri.empty());
    EXPECT_EQ(credentials.qzoneAppId, "2096518340");
    EXPECT_EQ(credentials.qzoneAppKey, "qTs8Ai0mAc3EjDvu");
    EXPECT_EQ(credentials.qqAppId, "2096587415");

    // The settings are read again at each fromSettings() call, so the override shows in a new
    // credentials value while the one above keeps what it read. The other tests expect the
    // original id, so the override must not outlast this test.
    Bundle::main().overrideSetting("wechatAppId", "wx0000000000000001");
    EXPECT_EQ(ShareCredentials::fromSettings().weChatAppId, "wx0000000000000001");
}

TEST_F(ShareKitTest, RegistrationsAreRecordedInOrderWithTheirCredentials) {
    const ShareCredentials credentials = ShareCredentials::fromSettings();
    registerAll(kit, credentials);
    // Each row is the kind, the id or key, the secret, then the redirect URI. Fields a service has
    // no use for stay empty, as all three do for Mail and SMS.
    const std::vector<ShareRegistration> expected = {
        {Kind::App, "9c3e5b07f1a8", "", ""},
        {Kind::WeChat, "wx4cdc0b5e291c7269", "7eb32150550c3806ea63b0bc79265ea1", ""},
        {Kind::SinaWeibo, "731046152", "c5d5936a1c71e92e07b6271558a0b2ac", credentials.sinaWeiboRedirectUri},
        {Kind::QZone, "2096518340", "qTs8Ai0mAc3EjDvu", ""},
        {Kind::QQ, "2096587415", "", ""},
        {Kind::Mail, "", "", ""},
        {Kind::SMS, "", "", ""},
    };
    EXPECT_EQ(kit.registrations(), expected);
    // Seven registrations give seven services, but not one for one: the App entry offers nothing
    // to share with, while the single WeChat entry yields both the session and the timeline.
    EXPECT_EQ(kit.registeredServices(),
              (std::vector<ShareService>{ShareService::WeChatSession, ShareService::WeChatTimeline,
                                         ShareService::SinaWeibo, ShareService::QZone, ShareService::QQ,
                                         ShareService::Mail, ShareService::SMS}));
}

TEST_F(ShareKitTest, RegistrationsKeepTheOrderTheyWereMadeIn) {
    // The services come before the kit's key on purpose: connecting one does not depend on
    // registerApp() having run. The four calls leave four registrations, the repeated SMS
    // included, since that list records calls and not distinct services.
    kit.connectSMS();
    kit.connectQQ("2096587415");
    kit.registerApp("9c3e5b07f1a8");
    kit.connectSMS();
    std::vector<Kind> kinds;
    for (const auto& registration : kit.registrations()) kinds.push_back(registration.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::SMS, Kind::QQ, Kind::App, Kind::SMS}));
    // A service registered twice is offered once.
    EXPECT_EQ(kit.registeredServices(), (std::vector<ShareService>{ShareService::SMS, ShareService::QQ}));
}

TEST_F(ShareKitTest, AHandedBackURLIsTakenOnlyByTheSchemeOfARegisteredService) {
    EXPECT_FALSE(kit.handleOpenURL("wx4cdc0b5e291c7269://platformId=wechat"));  // nothing registered yet
    registerAll(kit, ShareCredentials::fromSettings());
    struct Case {
        std::string url;
        bool taken;
    };
    // A URL is matched by its whole scheme, made from a registered id: the WeChat id as it stands,
    // "wb" before the Sina Weibo key, "qq" before the QZone or QQ id. A known prefix with the
    // wrong id is refused, and so is text without a scheme.
    const Case cases[] = {
        {"wx4cdc0b5e291c7269://platformId=wechat", true},
        {"WX3C90B6E2D47F15A9://oauth?code=1", true},  // schemes know no case
        {"wb731046152://response?id=1", true},
        {"qq2096518340://response_from_qq?source=qq", true},  // QZone
        {"qq2096587415://response_from_qq", true},            // QQ
        {"wx0000000000000000://platformId=wechat", false},
        {"wb2096518340://response", false},  // another service's id
        {"9c3e5b07f1a8://anything", false},  // the kit's own key hands nothing back
        {"marrowell://open", false},
        {"mailto:someone@example.com", false},
        {"no scheme at all", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kit.handleOpenURL(c.url), c.taken) << c.url;
    // Refused URLs are recorded as well as taken ones. The extra entry is the call made before
    // registration, so the 12 cases give 13 records, and case 0 sits at index 1.
    ASSERT_EQ(kit.handBacks().size(), std::size(cases) + 1);
    EXPECT_EQ(kit.handBacks()[1].url, cases[0].url);
    EXPECT_TRUE(kit.handBacks()[1].taken);
    EXPECT_FALSE(kit.handBacks()[0].taken);
}

TEST_F(ShareKitTest, AHandBackKeepsItsSourceAndTheWeChatDelegateWeakly) {
    registerAll(kit, ShareCredentials::fromSettings());
    auto delegate = make<Object>();
    // The URL belongs to Sina Weibo, yet the delegate passed with it is still kept in the record;
    // storing it does not depend on which service the scheme names.
    EXPECT_TRUE(kit.handleOpenURL("wb731046152://response", "com.sina.weibo", delegate));
    const ShareHandBack& handBack = kit.handBacks().back();
    EXPECT_EQ(handBack.sourceApplication, "com.sina.weibo");
    EXPECT_EQ(handBack.weChatDelegate.lock(), delegate);
    // This drops the test's own strong reference. If the record held the delegate strongly, the
    // weak pointer read below would not have expired.
    delegate.reset();
    EXPECT_TRUE(kit.handBacks().back().weChatDelegate.expired());
}

TEST_F(ShareKitTest, TheSheetShowsOverTheKeyWindowWithEveryRegisteredService) {
    registerAll(kit, ShareCredentials::fromSettings());
    auto sheet = share();
    EXPECT_EQ(kit.lastSheet(), sheet);
    EXPECT_TRUE(sheet->isShowing());
    EXPECT_EQ(sheet->container(), window);
    EXPECT_EQ(sheet->frame(), window->bounds());
    EXPECT_EQ(sheet->services(), kit.registeredServices());
    // The sheet holds content equal to a freshly built one, text and variants alike.
    EXPECT_EQ(sheet->content(), bidContent());
    EXPECT_TRUE(sheet->statusBarTips());
    // Seven service titles and the cancel title. The null check has to be an ASSERT, because the
    // next two lines dereference the button.
    for (const char* name : {"微信好友", "微信朋友圈", "新浪微博", "QQ空间", "QQ", "邮件", "短信", "取消"}) {
        auto button = driver.findButton(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(driver.canTouch(*button)) << name;
        EXPECT_FALSE(button->frame().isEmpty()) << name;
    }
    // Showing the sheet reports nothing by itself; a result needs a pick or a cancel.
    EXPECT_EQ(results.size(), 0u);

    const Json dump = driver.dumpViews();
    const std::string text = dump.dump();
    EXPECT_NE(text.find("\"ShareSheet\""), std::string::npos);
    EXPECT_NE(text.find("新浪微博"), std::string::npos);
}

TEST_F(ShareKitTest, TheSheetListsTheServicesAskedForOverTheViewGiven) {
    registerAll(kit, ShareCredentials::fromSettings());
    // The container starts 64 below the window's top. A sheet that took the container's frame
    // rather than its bounds would sit 64 too low inside it.
    auto container = make<View>(Rect(0, 64, 375, 603));
    window->addSubview(container);
    // The order asked for is kept even though it is not the order of registration, where the
    // timeline comes before SMS. The null handler is not put to use here, as no button is tapped.
    auto sheet = kit.showShareActionSheet(container, {ShareService::SMS, ShareService::WeChatTimeline},
                                          ShareContent{}, false, nullptr);
    EXPECT_EQ(sheet->superview(), container);
    EXPECT_EQ(sheet->frame(), container->bounds());
    EXPECT_FALSE(sheet->statusBarTips());
    EXPECT_EQ(sheet->services(),
              (std::vector<ShareService>{ShareService::SMS, ShareService::WeChatTimeline}));
    EXPECT_NE(driver.findButton("短信"), nullptr);
    EXPECT_EQ(driver.findButton("新浪微博"), nullptr);
}

TEST_F(ShareKitTest, EachScriptedResultReachesTheHandlerOnceOnTheMainLoop) {
    registerAll(kit, ShareCredentials::fromSettings());
    struct Case {
        const char* name;
        std::function<void()> script;
        ShareState state;
        std::optional<Error> error;
    };
    const Case cases[] = {
        {"success", [this] { kit.scriptSuccess(); }, ShareState::Success, std::nullopt},
        {"cancel", [this] { kit.scriptCancel(); }, ShareState::Cancel, std::nullopt},
        {"failure", [this] { kit.scriptFailure(20003, "授权失败"); }, ShareState::Failure,
         Error{ShareKit::kErrorDomain, 20003, "授权失败"}},
    };
    for (const auto& c : cases) {
        results.clear();
        auto sheet = share();
        // The outcome is set after the sheet is up but before the tap, since the pick is what
        // consumes it. The three scripts differ in what the result carries: only the failure has
        // an error, built from the kit's domain and the given code and message.
        c.script();
        ASSERT_TRUE(driver.tapButton("新浪微博")) << c.name;
        // The tap takes the sheet down at once, whereas the handler waits for the loop. That gap
        // is why the sheet is checked before drain() and the result after it.
        EXPECT_FALSE(sheet->isShowing()) << c.name;
        EXPECT_EQ(sheet->superview(), nullptr) << c.name;
        EXPECT_TRUE(results.empty()) << c.name;  // not before the loop runs
        drain();
        const ShareResult expected{c.state, ShareService::SinaWeibo, c.error};
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0], expected) << c.name;
        EXPECT_EQ(sheet->result(), expected) << c.name;

        // Nothing more comes of the ended share.
        sheet->select(ShareService::QQ);
        sheet->cancel();
        drain();
        EXPECT_EQ(results.size(), 1u) << c.name;
    }
}

TEST_F(ShareKitTest, AScriptIsUsedUpByOnePick) {
    registerAll(kit, ShareCredentials::fromSettings());
    kit.scriptSuccess();
    share();
    ASSERT_TRUE(driver.tapButton("QQ"));
    // The second sheet is shown and picked before the first result has been delivered. Both
    // results then arrive in one drain, in the order of the picks: the first used the script, the
    // second found none and failed.
    share();
    ASSERT_TRUE(driver.tapButton("QQ"));
    drain();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].state, ShareState::Success);
    EXPECT_EQ(results[1].state, ShareState::Failure);
}

TEST_F(ShareKitTest, CancellingTheSheetCancelsWithoutAServiceAndKeepsTheScript) {
    registerAll(kit, ShareCredentials::fromSettings());
    kit.scriptSuccess();
    auto sheet = share();
    ASSERT_TRUE(driver.tapButton(ShareSheet::kCancelTitle));
    drain();
    ASSERT_EQ(results.size(), 1u);
    // A cancel from the sheet's own button names no service, unlike a scripted cancel, which
    // carries the service that was tapped.
    EXPECT_EQ(results[0], (ShareResult{ShareState::Cancel, std::nullopt, std::nullopt}));
    EXPECT_EQ(driver.find<ShareSheet>(), nullptr);
    // The script waits for a service to be picked.
    share();
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(results.back().state, ShareState::Success);
}

TEST_F(ShareKitTest, UnscriptedEveryServiceFailsForWantOfItsClient) {
    registerAll(kit, ShareCredentials::fromSettings());
    struct Case {
        ShareService service;
        std::string description;
    };
    // The message names the client and not the service, so the two WeChat targets share one text,
    // and so do QZone and QQ.
    const Case cases[] = {
        {ShareService::WeChatSession, "未安装微信客户端"},
        {ShareService::WeChatTimeline, "未安装微信客户端"},
        {ShareService::SinaWeibo, "未安装新浪微博客户端"},
        {ShareService::QZone, "未安装QQ客户端"},
        {ShareService::QQ, "未安装QQ客户端"},
        {ShareService::Mail, "未安装邮件客户端"},
        {ShareService::SMS, "未安装短信客户端"},
    };
    for (const auto& c : cases) {
        results.clear();
        share();
        // The buttons are titled with displayName(), so looking one up by that name picks exactly
        // the service under test.
        ASSERT_TRUE(driver.tapButton(displayName(c.service))) << toString(c.service);
        drain();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].state, ShareState::Failure);
        EXPECT_EQ(results[0].service, c.service);
        ASSERT_TRUE(results[0].error.has_value());
        EXPECT_EQ(results[0].error->domain, ShareKit::kErrorDomain);
        EXPECT_EQ(results[0].error->code, ShareKit::ClientNotInstalled);
        EXPECT_EQ(results[0].error->message, c.description);
    }
}

TEST_F(ShareKitTest, ResetForgetsEverything) {
    registerAll(kit, ShareCredentials::fromSettings());
    kit.handleOpenURL("wb731046152://response");
    kit.scriptSuccess();
    share();
    // Reset runs with a sheet on screen and a script still unused, so it has to clear both along
    // with the registrations and the hand-backs.
    kit.reset();
    EXPECT_TRUE(kit.registrations().empty());
    EXPECT_TRUE(kit.handBacks().empty());
    EXPECT_EQ(kit.lastSheet(), nullptr);
    EXPECT_EQ(driver.find<ShareSheet>(), nullptr);
    kit.connectQQ("2096587415");
    share();
    ASSERT_TRUE(driver.tapButton("QQ"));
    drain();
    // One result, from the second share: the sheet that reset took down did not report to its
    // handler, not even as a cancel.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, ShareState::Failure);  // the script went with the reset
}

}  // namespace
}  // namespace share_kit_test
}  // namespace kit

/*
 * Drives the referral page against a scripted transport, checking the request it sends, the tables
 * and QR picture it builds from the reply, and what it does on failure, leaving, sharing and
 * composing. The fixture logs a user in and puts a navigation container in a window; open() pushes
 * a new page and answer() replies to its request, so answer() must follow open(). Builder
 * functions supply one sound JSON reply, which the cases alter, and two constant tables hold the
 * texts it should give. Loops pop the page at the end of a case, so that the next one starts from
 * the opener.
 */
#include "account/two_code_view_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "account/extend_cell.h"
#include "account/financial_member_cell.h"
#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/mail_compose_view_controller.h"
#include "kit/widgets/message_compose_view_controller.h"
#include "kit/widgets/photo_album.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace two_code_view_controller_test {
namespace {

using Json = kit::Json;
using Texts = std::vector<std::string>;
using Page = TwoCodeViewController;

std::string sunsetPng() {
    std::ifstream in(kit::Bundle::main().resourcePath() / "sample_photos/sunset.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Numbers and numeric text are mixed here, and both must come out as plain label text: the number
// 12000.5 shows as "12000.5", the text "86000" unchanged, and the number 0 as "0" instead of a
// blank.
Json spreadInfo() {
    return {{"s1Count", 3},
            {"dS1MonthInvestAmount", 12000.5},
            {"dS1TotalInvestAmount", "86000"},
            {"dS1TotalSpreadProfit", 432.18},
            {"s2Count", "1"},
            {"dS2MonthInvestAmount", 0},
            {"dS2TotalInvestAmount", 5000},
            {"dS2TotalSpreadProfit", "25.00"}};
}

Json statistics() {
    return {{"lastMonthInvestAmount", 20500.75},
            {"newUserTotal", 2},
            {"totalInvestAmount", "91000"},
            {"totalUser", 4}};
}

// Builds a successful reply: the page takes error -1 as success, whereas the refusals further down
// use -8 and -2. A discarded qrcode is put into the object as it is, so the caller has to erase
// that key before the reply is dumped.
Json referralReply(const Json& isFinancial, const Json& qrcode = "/qrcode/10086.png") {
    Json reply = {{"error", -1},
                  {"msg", ""},
                  {"qrcode", qrcode},
                  {"spreadInfo", spreadInfo()},
                  {"recommendStaticticsInfo", statistics()}};
    // A discarded value means that the key is left out. Null can't play that part, because a key
    // present with null is a case of its own.
    if (!isFinancial.is_discarded()) reply["isFinancial"] = isFinancial;
    return reply;
}

// Pushed onto a navigation container, as the profile opens it.
class TwoCodeTest : public testing::NetTestCase {
  protected:
    // Members are already constructed when this body runs, so the delegate, window and container
    // exist. The resets come first, so that nothing an earlier test left in the shared objects
    // reaches this one, and the user is logged in before a page can ask for the id.
    TwoCodeTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        kit::PhotoAlbum::reset();
        kit::Application::shared().setDelegate(app);
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The QR pictures the tests' replies name, answered as they are asked for.
        transport->setResponder([](const kit::testing::SentRequest& sent) -> std::optional<kit::HttpResult> {
            // Only these two addresses are answered at once. For others nullopt leaves the request
            // pending, which lets a test look at the page before the reply and then answer or
            // cancel it by hand.
            if (sent.address == std::string(kBase) + "/qrcode/10086.png" ||
                sent.address == "http://cdn.test/qr/10086.png") {
                return kit::testing::ScriptedTransport::reply(200, "image/png", sunsetPng());
            }
            return std::nullopt;
        });
    }
    ~TwoCodeTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::PhotoAlbum::reset();
        kit::ShareKit::shared().reset();
        kit::Application::shared().reset();
    }

    std::shared_ptr<UserInfo> logIn() {
        // Makes a new user on each call, shared between the delegate and the caller: a change made
        // through the returned pointer, such as clearing the id, is seen by the next page opened.
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        user->userName = "demo";
        app->userInfo = user;
        return user;
    }

    void open() {
        // A new page on each call, so no state passes between cases through it. backTypeNum is set
        // before the push so that the page has it from the start; with 1 the back button pops to
        // the opener. The drain lets the page's first request go out.
        page = kit::make<Page>();
        page->backTypeNum = 1;
        navigation->pushViewController(page, false);
        drain();
    }
    void answer(const Json& body) {
        // respondLast() answers the newest request, so this has to run while the page's own load
        // is still the newest, before a QR read follows it. The layout pass comes after the drain,
        // so that the table works from the reply.
        transport->respondLast(200, "text/plain", body.dump());
        drain();
        page->twoTableView->layoutIfNeeded();
    }
    void openWith(const Json& body) {
        open();
        answer(body);
    }

    // The parameters of the last request, the signature left out, in the order sent.
    std::vector<std::pair<std::string, std::string>> lastSent() const {
        std::vector<std::pair<std::string, std::string>> sent;
        for (const auto& pair : transport->last().query) {
            if (pair.first != "_t" && pair.first != "_s") sent.push_back(pair);
        }
        return sent;
    }
    // The QR reads, in the order made; none of them holds the main loop.
    Texts pictureReads() const {
        Texts addresses;
        // Fails the test for a synchronous request other than the server-time one, then takes each
        // recorded request that isn't a services call as a picture read. The transport keeps its
        // requests for the whole test, so a caller in a loop must skip the reads of earlier cases.
        for (const auto& sent : transport->synchronousRequests()) {
            if (sent.path != "/getDateTime") ADD_FAILURE() << "read on the main loop: " << sent.address;
        }
        for (const auto& sent : transport->requests()) {
            if (sent.path != "/app/services") addresses.push_back(sent.address);
        }
        return addresses;
    }

    // What a row shows, column by column.
    Texts rowTexts(int section, int row) const {
        // The cell's class decides which labels are read. A missing cell, or one of another class,
        // gives an empty list, which shows up as a mismatch instead of a crash.
        auto cell = page->twoTableView->cellForRowAtIndexPath({section, row});
        if (auto statistics = std::dynamic_pointer_cast<ExtendCell>(cell)) {
            return {statistics->levelL->text(), statistics->peopleNumL->text(),
                    statistics->monthMoneyL->text(), statistics->allMoneyL->text()};
        }
        if (auto member = std::dynamic_pointer_cast<FinancialMemberCell>(cell)) {
            return {member->lastMonthL->text(), member->addMemberL->text(), member->totalMoney->text(),
                    member->totalUser->text()};
        }
        return {};
    }
    std::vector<Texts> sectionTexts(int section) const {
        std::vector<Texts> rows;
        for (int row = 0; row < page->twoTableView->numberOfRowsInSection(section); ++row)
            rows.push_back(rowTexts(section, row));
        return rows;
    }
    // Text is given only while a banner is visible, so a dismissed banner's old text can't satisfy
    // a case, and the cases write "" for no banner.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // The tests take this flag as the sign of a successful load: the scroll view is uncovered once
    // a usable reply arrives and stays hidden after a failure.
    bool contentShows() const { return !page->codeScroll->hidden; }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<Page> page;
    kit::testing::Driver driver;
};

// Row 0 is the captions, row 1 comes from the s1 figures and row 2 from the s2 figures of
// spreadInfo(). The malformed cases reuse row 0, because the captions don't depend on the reply.
const std::vector<Texts> kStatistics{
    {"等级", "人数", "当月投资额", "投资总额"},
    {"直接推荐用户", "3", "12000.5", "86000"},
    {"间接推荐用户", "1", "0", "5000"},
};
const std::vector<Texts> kSpecialist{
    {"上月投资总额", "新增用户", "投资总额", "总用户数"},
    {"20500.75", "2", "91000", "4"},
};

// ---- Loading

TEST_F(TwoCodeTest, OpeningAsksOnceForTheUserAndShowsNothingUntilTheReply) {
    open();
    EXPECT_EQ(page->title(), "我要推广");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().path, "/app/services");
    EXPECT_EQ(lastSent(),
              (std::vector<std::pair<std::string, std::string>>{{"OPT", "163"}, {"userId", "10086"}}));
    EXPECT_EQ(driver.hud().label, "加载中...");
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_FALSE(contentShows());

    answer(referralReply(false));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_TRUE(contentShows());

    // Shown again after a screen above it goes: no second load (the QR
    // code's read aside).
    const std::size_t sent = transport->count();
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(transport->count(), sent);
}

TEST_F(TwoCodeTest, TheSpecialistSectionShowsOnlyForASpecialist) {
    // The flag is read by meaning, not by JSON type: true, 1 and "true" turn the section on, while
    // an absent key, null, false and "0" leave it off.
    const struct {
        const char* name;
        Json isFinancial;
        bool specialist;
    } cases[] = {
        {"missing", Json::value_t::discarded, false},
        {"false", false, false},
        {"null", nullptr, false},
        {"text 0", "0", false},
        {"true", true, true},
        {"1", 1, true},
        {"text true", "true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(referralReply(c.isFinancial));
        EXPECT_EQ(page->isFinancial, c.specialist);
        auto& table = *page->twoTableView;
        ASSERT_EQ(table.numberOfSections(), c.specialist ? 2 : 1);
        EXPECT_EQ(page->titleForHeaderInSection(table, 0), "推荐统计");
        EXPECT_EQ(sectionTexts(0), kStatistics);
        // The profit is held but has no column.
        EXPECT_EQ(page->dataArr.at(1).commission, "432.18");
        EXPECT_EQ(page->dataArr.at(2).commission, "25.00");
        EXPECT_EQ(kit::testing::Driver(page->twoTableView).findByText("432.18"), nullptr);
        if (c.specialist) {
            EXPECT_EQ(page->titleForHeaderInSection(table, 1), "理财专员统计");
            EXPECT_EQ(sectionTexts(1), kSpecialist);
        } else {
            EXPECT_TRUE(page->memberArr.empty());
        }
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(TwoCodeTest, CaptionRowsAreSmallAndGreyFiguresLargerAndDark) {
    openWith(referralReply(true));
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < page->twoTableView->numberOfRowsInSection(section); ++row) {
            SCOPED_TRACE(section * 10 + row);
            auto cell = page->twoTableView->cellForRowAtIndexPath({section, row});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
            const auto labels = kit::testing::Driver(cell->contentView()).findAll<kit::Label>();
            ASSERT_EQ(labels.size(), 4u);
            for (const auto& label : labels) {
                EXPECT_EQ(label->font(), kit::Font::systemFont(row == 0 ? 12 : 14));
                EXPECT_EQ(label->textColor,
                          row == 0 ? kit::Color::rgb(161, 161, 161) : kit::Color::rgb(61, 61, 61));
            }
        }
    }
}

// ---- The QR code

TEST_F(TwoCodeTest, TheCodeIsReadFromItsAddressWithoutHoldingTheMainLoop) {
    // Each row gives the requests expected for a qrcode value: a path gets the server's base in
    // front, a full address is used as it stands, and null, a number or no key asks for nothing.
    // An unreadable picture is requested but leaves the image empty.
    const struct {
        const char* name;
        Json qrcode;
        Texts reads;
        bool picture;
    } cases[] = {
        {"a path", "/qrcode/10086.png", {std::string(kBase) + "/qrcode/10086.png"}, true},
        // An address of its own is not put after the server's.
        {"an address", "http://cdn.test/qr/10086.png", {"http://cdn.test/qr/10086.png"}, true},
        {"unreadable", "/qrcode/gone.png", {std::string(kBase) + "/qrcode/gone.png"}, false},
        {"missing", Json::value_t::discarded, {}, false},
        {"null", nullptr, {}, false},
        {"a number", 163, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the reads of earlier cases so they can be cut off below. In the third case two
        // reads came before, so only the third address is compared.
        const std::size_t before = pictureReads().size();
        Json reply = referralReply(false, c.qrcode);
        // A discarded value can't be dumped as valid JSON, so the key has to go before the reply
        // is sent.
        if (c.qrcode.is_discarded()) reply.erase("qrcode");
        openWith(reply);
        const Texts reads = pictureReads();
        EXPECT_EQ(Texts(reads.begin() + static_cast<std::ptrdiff_t>(before), reads.end()), c.reads);
        EXPECT_TRUE(contentShows());
        const auto image = page->imageView->image;
        if (c.picture) {
            ASSERT_NE(image, nullptr);
            EXPECT_TRUE(image->hasPixels());
            EXPECT_EQ(page->imgUrl, c.reads.front());
        } else {
            EXPECT_EQ(image, nullptr);
        }
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(TwoCodeTest, ATapOnTheCodeAsksThenSavesItToTheAlbum) {
    // Saving needs a yes, album access and a loaded picture. Lacking either of the last two gives
    // the failure banner, whereas declining ends without one.
    const struct {
        const char* name;
        const char* qrcode;
        bool denied;
        const char* button;
        std::size_t saved;
        const char* banner;
    } cases[] = {
        {"saved", "/qrcode/10086.png", false, "是", 1, "保存成功"},
        {"declined", "/qrcode/10086.png", false, "否", 0, ""},
        {"no access", "/qrcode/10086.png", true, "是", 0, "保存失败"},
        {"no picture", "/qrcode/gone.png", false, "是", 0, "保存失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::PhotoAlbum::reset();
        kit::PhotoAlbum::setAccessDenied(c.denied);
        openWith(referralReply(false, c.qrcode));
        ASSERT_TRUE(driver.tap(page->imageView));
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "");
        EXPECT_EQ(alert->message, "是否保存二维码");
        EXPECT_EQ(alert->buttonTitles(), (Texts{"否", "是"}));
        ASSERT_TRUE(driver.tapAlertButton(c.button));
        drain();
        EXPECT_EQ(kit::PhotoAlbum::savedImages().size(), c.saved);
        if (c.saved) {
            EXPECT_EQ(kit::PhotoAlbum::savedImages().front(), page->imageView->image);
        }
        EXPECT_EQ(bannerText(), c.banner);
        // The plain banner, without an icon.
        if (*c.banner) {
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
        }
        kit::Banner::shared()->dismiss();
        navigation->popViewController(false);
        drain();
    }
}

// ---- Failures

TEST_F(TwoCodeTest, WithoutAUserNothingIsSentAndTheLoginIsOffered) {
    const struct {
        const char* name;
        bool user;
    } cases[] = {{"logged out", false}, {"a user without an id", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.user) {
            logIn()->userId.reset();
        } else {
            app->userInfo = nullptr;
        }
        open();
        EXPECT_EQ(transport->count(), 0u);
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, ReLogin::kTitle);
        EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
        EXPECT_FALSE(contentShows());
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(TwoCodeTest, AFailedLoadLeavesTheContentHiddenAndSaysWhy) {
    // A refusal shows the server's own msg, with error accepted as text (-8) or as a number (-2),
    // and no banner when msg is absent. A timeout and a body that isn't JSON share one general
    // message.
    const struct {
        const char* name;
        std::function<void(kit::testing::ScriptedTransport&)> answer;
        const char* banner;
    } cases[] = {
        {"refused", [](auto& t) { t.respondLast(200, "text/plain", R"({"error":"-8","msg":"请先登录"})"); },
         "请先登录"},
        {"refused without a message", [](auto& t) { t.respondLast(200, "text/plain", R"({"error":-2})"); },
         ""},
        {"transport", [](auto& t) { t.failLast(kit::Error::timedOut()); }, "网络异常"},
        {"not JSON", [](auto& t) { t.respondLast(200, "text/plain", "<html>"); }, "网络异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.answer(*transport);
        drain();
        EXPECT_FALSE(driver.hud().shown);
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_FALSE(contentShows());
        EXPECT_TRUE(pictureReads().empty());
        kit::Banner::shared()->dismiss();
        navigation->popViewController(false);
        drain();
    }

    // No network: nothing sent.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    open();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(contentShows());
}

TEST_F(TwoCodeTest, LeavingDuringTheLoadCancelsItQuietly) {
    open();
    // Index 0 is the page's load, the first request of the test; it must still be pending, or
    // there would be nothing to cancel.
    ASSERT_TRUE(transport->isPending(0));
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(bannerText(), "");
}

TEST_F(TwoCodeTest, MalformedRepliesShowEmptyFiguresAndNeverCrash) {
    // Each spoil function damages a sound specialist reply. Rows and captions stay in place and
    // only the damaged figures go blank: in the third case s1Count, the first month amount and
    // s2Count are empty, while 86000, 0 and 5000 still show. In the other cases, damage to one
    // section leaves the other whole.
    const struct {
        const char* name;
        std::function<void(Json&)> spoil;
        std::vector<Texts> statistics;
        std::vector<Texts> specialist;
    } cases[] = {
        {"no spreadInfo",
         [](Json& r) { r.erase("spreadInfo"); },
         {kStatistics[0], {"直接推荐用户", "", "", ""}, {"间接推荐用户", "", "", ""}},
         kSpecialist},
        {"spreadInfo a list",
         [](Json& r) {
             r["spreadInfo"] = Json::array({1, 2});
         },
         {kStatistics[0], {"直接推荐用户", "", "", ""}, {"间接推荐用户", "", "", ""}},
         kSpecialist},
        {"null and odd values",
         [](Json& r) {
             r["spreadInfo"]["s1Count"] = nullptr;
             r["spreadInfo"]["dS1MonthInvestAmount"] = Json::object();
             r["spreadInfo"]["s2Count"] = true;
             r["recommendStaticticsInfo"]["totalUser"] = Json::array();
         },
         {kStatistics[0], {"直接推荐用户", "", "", "86000"}, {"间接推荐用户", "", "0", "5000"}},
         {kSpecialist[0], {"20500.75", "2", "91000", ""}}},
        {"no specialist figures",
         [](Json& r) { r["recommendStaticticsInfo"] = "none"; },
         kStatistics,
         {kSpecialist[0], {"", "", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json reply = referralReply(true);
        c.spoil(reply);
        openWith(reply);
        EXPECT_TRUE(contentShows());
        EXPECT_EQ(sectionTexts(0), c.statistics);
        EXPECT_EQ(sectionTexts(1), c.specialist);
        navigation->popViewController(false);
        drain();
    }
    // A reply that is not an object at all is a failure.
    open();
    // The top level is stricter than the parts inside it: valid JSON that isn't an object counts
    // as a failed load.
    answer(Json::array({1}));
    EXPECT_FALSE(contentShows());
}

// ---- Leaving and the share

TEST_F(TwoCodeTest, PushedBackPopsToTheOpener) {
    openWith(referralReply(false));
    auto back = page->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(TwoCodeTest, TheShareOffersTheRegistrationLinkWithTheNameEscaped) {
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    app->userInfo->userName = "张三&co";
    openWith(referralReply(false));
    // No control of the page sends the share, so it is driven directly.
    auto share = kit::make<kit::Button>();
    share->tag = Page::kShareTag;
    page->butClick(*share);
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->statusBarTips());
    const auto& content = sheet->content();
    EXPECT_EQ(content.text, "MarrowellAPP全新面世");
    EXPECT_EQ(content.title, "快来投资理财吧");
    // The name is percent-encoded from its UTF-8 bytes, three for each Chinese character, and &
    // becomes %26. Left bare, the & would end recommendName and start another parameter.
    EXPECT_EQ(content.url, std::string(kBase) + "/reg?recommendName=%E5%BC%A0%E4%B8%89%26co");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);
    ASSERT_TRUE(content.image);
    EXPECT_EQ(content.image->url, std::string(kBase) + "/qrcode/10086.png");

    // Scripts the outcome of the share before the tap starts it; the banner then joins the code
    // 20003 and the description into one text.
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "分享失败,错误码:20003,错误描述:授权失败");
    kit::Banner::shared()->dismiss();

    // Logged out: the login is offered instead.
    app->userInfo = nullptr;
    page->butClick(*share);
    drain();
    EXPECT_EQ(kit.lastSheet(), sheet);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

// ---- The composers

// Nothing of the page opens a composer, so the test presents one with the
// page as its delegate; the user then ends it with its buttons.
TEST_F(TwoCodeTest, AFinishedComposerClosesAndOnlyASentOneSaysSo) {
    openWith(referralReply(false));
    // Presents a composer with the page as its delegate, waits until it is fully up, then lets end
    // finish it. The cases tap buttons for what a user can choose, while a failure is reported
    // directly through finish().
    const auto message = [this](const std::function<void(kit::MessageComposeViewController&)>& end) {
        auto composer = kit::make<kit::MessageComposeViewController>();
        composer->messageComposeDelegate = page;
        page->presentViewController(composer, true);
        advance(kit::ViewController::transitionDuration);
        end(*composer);
    };
    const auto mail = [this](const std::function<void(kit::MailComposeViewController&)>& end) {
        auto composer = kit::make<kit::MailComposeViewController>();
        composer->mailComposeDelegate = page;
        page->presentViewController(composer, true);
        advance(kit::ViewController::transitionDuration);
        end(*composer);
    };
    const auto tap = [this](const char* title) {
        // The assertion returns from this lambda only, so a refused tap is reported with its
        // reason and the case still goes on to its checks.
        ASSERT_TRUE(driver.tapButton(title)) << driver.lastRefusal();
    };
    // Only a sent message or mail raises a banner; saving a draft, cancelling and failing close
    // the composer without a word.
    const struct {
        const char* name;
        std::function<void()> write;
        const char* banner;
    } cases[] = {
        {"message sent", [&] { message([&](auto&) { tap("发送"); }); }, "发送成功"},
        {"message cancelled", [&] { message([&](auto&) { tap("取消"); }); }, ""},
        {"message failed", [&] { message([](auto& c) { c.finish(kit::MessageComposeResult::Failed); }); },
         ""},
        {"mail sent", [&] { mail([&](auto&) { tap("发送"); }); }, "发送成功"},
        {"mail saved", [&] { mail([&](auto&) { tap("存草稿"); }); }, ""},
        {"mail cancelled", [&] { mail([&](auto&) { tap("取消"); }); }, ""},
        {"mail failed",
         [&] { mail([](auto& c) { c.finish(kit::MailComposeResult::Failed, kit::Error::timedOut()); }); },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(bannerText(), std::string(c.banner));
        if (*c.banner) {
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
        }
        // Closed with an animation: still there until it has run.
        EXPECT_NE(navigation->presentedViewController(), nullptr);
        advance(kit::ViewController::transitionDuration);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(navigation->topViewController(), page);
        kit::Banner::shared()->dismiss();
    }
}

}  // namespace
}  // namespace two_code_view_controller_test
}  // namespace mw

/*
 * Drives the news detail screen through a scripted transport and checks the request it sends, the
 * labels and HTML it shows, and how it is left. A test opens the screen either pushed on a list or
 * presented in its own container, then answers or fails the newest request, and reads the result
 * from the screen's public fields. The screen exists only after one of the open helpers has run,
 * and a second call replaces it, so later checks concern the newest page. The article reaches the
 * web view in two stages: contentStr holds the rewritten body, and the HTML shown is that body
 * behind a style prefix.
 */
#include "info/info_news_view_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_fixture.h"
#include "kit/foundation/date_format.h"
#include "kit/net/error.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/share_sheet.h"
#include "screen/re_login.h"
#include "src/common/hostile_addresses.h"

namespace mw {
namespace info_news_view_controller_test {
namespace {

using kit::Json;

// Builds a successful reply. The default time is in milliseconds and falls close to a day
// boundary: 1400000000000 is 2014-05-13 16:53:20 in UTC, but 00:53:20 on the 14th at GMT+8. The
// time is nested, an object with its own "time" member, so tests can damage either level.
Json article(const Json& content, const Json& time = {{"time", 1400000000000.0}}) {
    return {{"error", "-1"}, {"msg", ""},          {"title", "风控体系再升级"},
            {"time", time},  {"author", "风控部"}, {"content", content}};
}

// Keeps the current page and its container between the helpers and the checks. Tests that open
// several pages rely on respondLast answering the newest request, not one left by an earlier page.
class NewsDetailTest : public testing::EventsTestCase {
  protected:
    // Pushed from a list, as the news pages open it.
    void openPushed(const std::string& id = "9005") {
        auto list = kit::make<kit::ViewController>();
        navigation = showInWindow(list);
        news = kit::make<InfoNewsViewController>();
        // The fields are filled before the push because the page reads them as it opens: the
        // list's title is on the label before a reply has come.
        news->titleString = "列表里的标题";
        news->newsId = id;
        news->typeStr = "返回";
        navigation->pushViewController(news, false);
        drain();
    }
    // Presented in a plain container over the window's root, as a push opens it.
    void openForPush(const std::string& id = "9005") {
        auto root = kit::make<kit::ViewController>();
        showInWindow(root);
        // No titleString is set on this route, so the label has nothing to show until the article
        // arrives.
        news = kit::make<InfoNewsViewController>();
        news->newsId = id;
        news->typeStr = InfoNewsViewController::kOpenedFromPush;
        navigation = kit::make<kit::NavigationController>(news);
        window->rootViewController()->presentViewController(navigation, false);
        drain();
    }
    // The placeholder keeps "no HTML string was loaded" apart from "an empty string was loaded"
    // when a comparison fails.
    std::string shownHTML() const {
        const auto& html = news->contentView->htmlString();
        return html ? *html : std::string("(none)");
    }
    // Gives false when the page has no left item, before the bar's views are indexed. Only queued
    // work is drained here; callers still advance by the transition's duration before they look at
    // which screen is on top.
    [[nodiscard]] bool tapBack() {
        if (!news->navigationItem()->leftBarButtonItem()) return false;
        const bool tapped = driver.tap(navigation->navigationBar()->leftItemViews().at(0));
        drain();
        return tapped;
    }

    std::shared_ptr<InfoNewsViewController> news;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(NewsDetailTest, AsksForTheArticleAndShowsItsParts) {
    // Pins the day expected below. In UTC the same reply would read 2014-05-13.
    kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    openPushed("9005");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "129"}, {"body", ""}, {"id", "9005"}}));
    EXPECT_EQ(news->title(), "详情");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(news->titlelabel->text(), "列表里的标题");
    const double width = news->view()->bounds().width();
    // The label is inset by 12 on both sides, hence the width less 24. It ends at 68 + 25 = 93,
    // above the web view's top at 110.
    EXPECT_EQ(news->titlelabel->frame(), kit::Rect(12, 68, width - 24, 25));
    EXPECT_EQ(news->contentView->frame().y(), 110);

    respondLast(article(R"(<p>正文</p><img alt="" src="/images/bid4.png">)"));
    EXPECT_EQ(news->titlelabel->text(), "风控体系再升级");
    EXPECT_EQ(news->datelabel->text(), "2014-05-14");
    EXPECT_EQ(news->countlabel->text(), "作者:风控部");
    EXPECT_EQ(news->authorStr, "风控部");
    EXPECT_EQ(news->contentStr, R"(<p>正文</p><img src="http://server.test/images/bid4.png">)");
    // The style is added only to what the web view gets; contentStr stays the bare article.
    EXPECT_EQ(shownHTML(), InfoNewsViewController::kPictureFitStyle + news->contentStr);
    // A string with no base address.
    EXPECT_EQ(news->contentView->request().url, "about:blank");
}

TEST_F(NewsDetailTest, TheDateIsTheDayInTheDevicesZone) {
    struct Case {
        kit::TimeZone zone;
        Json time;
        const char* day;
    };
    // The first two rows share one instant and differ only in zone, which moves the day.
    // Milliseconds given as text count like a number, while a null time, a null inside the object
    // and a bare date string all leave the label empty.
    const Case cases[] = {
        {kit::TimeZone::gmt8(), {{"time", 1400000000000.0}}, "2014-05-14"},
        {kit::TimeZone::fixed(0), {{"time", 1400000000000.0}}, "2014-05-13"},
        {kit::TimeZone::fixed(0), {{"time", "1400000000000"}}, "2014-05-13"},
        {kit::TimeZone::fixed(0), nullptr, ""},
        {kit::TimeZone::fixed(0), {{"time", nullptr}}, ""},
        {kit::TimeZone::fixed(0), "2014-05-14", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.dump());
        // The zone is set before the page opens and lasts for one pass of the loop, so no case
        // sees the zone of the one before.
        kit::ScopedDeviceTimeZone zone(c.zone);
        openPushed();
        respondLast(article("<p></p>", c.time));
        EXPECT_EQ(news->datelabel->text(), c.day);
    }
}

// Two textual steps are pinned here: an empty alt followed by a blank is removed, whatever the
// tag, and then a source that starts with a slash gets the server's address in front.
TEST_F(NewsDetailTest, PicturesUnderTheSiteRootLoadFromTheServer) {
    struct Case {
        const char* content;
        const char* shown;
    };
    // The second step needs the exact text <img src="/ to match. So d.png without a slash, the
    // single-quoted e.png and f.png with two blanks keep their sources, and the link to /g is
    // untouched although it starts with a slash too. The last row shows that every match in the
    // article is rewritten, not just the first.
    const Case cases[] = {
        // The empty alt goes first, so the source behind it is rewritten.
        {R"(<img alt="" src="/a.png">)", R"(<img src="http://server.test/a.png">)"},
        {R"(<p alt="" >x</p>)", R"(<p >x</p>)"},
        // An empty alt last before the bracket, without a blank, stays.
        {R"(<img src="/b.png" alt="">)", R"(<img src="http://server.test/b.png" alt="">)"},
        {R"(<img src="http://cdn.test/c.png">)", R"(<img src="http://cdn.test/c.png">)"},
        {R"(<img src="d.png">)", R"(<img src="d.png">)"},
        {R"(<img src='/e.png'>)", R"(<img src='/e.png'>)"},
        {R"(<img  src="/f.png">)", R"(<img  src="/f.png">)"},
        {R"(<a href="/g">g</a><img src="/h.png"><img src="/i.png">)",
         R"(<a href="/g">g</a><img src="http://server.test/h.png"><img src="http://server.test/i.png">)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        openPushed();
        respondLast(article(c.content));
        EXPECT_EQ(news->contentStr, c.shown);
        EXPECT_EQ(shownHTML(), InfoNewsViewController::kPictureFitStyle + std::string(c.shown));
    }
}

// A picture wider than the page (by its own width, an attribute or a style)
// is drawn at the page's width: the page's style caps every picture, ahead of
// the article, with nothing in the article after it overriding the cap.
TEST_F(NewsDetailTest, APictureIsScaledToThePagesWidth) {
    openPushed();
    // One picture is widened by an attribute and the other by an inline style, so the cap is tried
    // against both.
    respondLast(
        article(R"(<p>图</p><img src="/wide.png" width="1600"><img style="width:1200px" src="x.png">)"));
    const std::string page = shownHTML();
    const auto styleAt = page.find("<style>");
    const auto bodyAt = page.find(news->contentStr);
    // Both positions must be real and in order before the substring is cut: the length bodyAt -
    // styleAt is unsigned and would wrap to a huge value if the style came second.
    ASSERT_NE(styleAt, std::string::npos) << page;
    ASSERT_NE(bodyAt, std::string::npos) << page;
    ASSERT_LT(styleAt, bodyAt);
    const std::string style = page.substr(styleAt, bodyAt - styleAt);
    EXPECT_NE(style.find("img{max-width:100%;height:auto;}"), std::string::npos) << style;
    EXPECT_EQ(page.find("max-width", bodyAt), std::string::npos);
}

TEST_F(NewsDetailTest, ANullBodyLeavesThePageBlankButTheHeaderShows) {
    openPushed();
    respondLast(article(nullptr));
    // No load at all is expected, which is stricter than a load of empty HTML.
    EXPECT_TRUE(news->contentView->loads().empty());
    EXPECT_EQ(news->titlelabel->text(), "风控体系再升级");
    EXPECT_EQ(news->countlabel->text(), "作者:风控部");
    // The zone is not pinned in this test, so the day could be the 13th or the 14th; only its
    // presence is checked.
    EXPECT_FALSE(news->datelabel->text().empty());
}

TEST_F(NewsDetailTest, BadRepliesShowEmptyPartsAndNeverCrash) {
    // The replies go from missing members through null members to members of the wrong type. The
    // last one also carries its error code as a number, which must count as success just like the
    // text "-1".
    const Json replies[] = {
        {{"error", "-1"}},
        {{"error", "-1"}, {"title", nullptr}, {"time", nullptr}, {"author", nullptr}, {"content", nullptr}},
        {{"error", -1}, {"title", 42}, {"time", Json::array()}, {"author", 7}, {"content", Json::object()}},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.dump());
        openPushed();
        respondLast(reply);
        EXPECT_EQ(news->datelabel->text(), "");
        EXPECT_TRUE(news->contentView->loads().empty());
    }
    // After the loop the page is the one from the last reply. Its numeric title and author are
    // shown as text, whereas its array time and object content gave nothing.
    EXPECT_EQ(news->titlelabel->text(), "42");
    EXPECT_EQ(news->countlabel->text(), "作者:7");
}

TEST_F(NewsDetailTest, AScreenOpenedForAPushShowsNoTitleUntilTheReply) {
    openForPush();
    EXPECT_EQ(news->titlelabel->text(), "");
    respondLast(article("<p></p>"));
    EXPECT_EQ(news->titlelabel->text(), "风控体系再升级");
}

TEST_F(NewsDetailTest, BackPopsAPushedScreenAndClosesAPresentedOne) {
    openPushed();
    ASSERT_TRUE(tapBack());
    // The pop is animated, so the container's top screen is checked only once the transition's
    // time has passed.
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(navigation->topViewController(), news);
    // Index 0 is the first page's article request. It was never answered, so leaving the page has
    // to cancel it.
    EXPECT_TRUE(transport->wasCancelled(0));

    openForPush();
    auto root = window->rootViewController();
    // Confirms the starting state; otherwise the null check after the tap would also pass if
    // nothing had ever been presented.
    ASSERT_EQ(root->presentedViewController(), navigation);
    ASSERT_TRUE(tapBack());
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), news);  // dismissed, never popped
}

TEST_F(NewsDetailTest, LeavingBeforeTheReplyShowsNothing) {
    openPushed();
    ASSERT_TRUE(tapBack());
    advance(kit::ViewController::transitionDuration);
    // Lets the cancelled request's callbacks run, so that an error banner raised by the
    // cancellation itself would be caught.
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_EQ(bannerText(), "");
}

TEST_F(NewsDetailTest, FailuresShowTheirText) {
    openPushed();
    // A code other than -1 is a refusal: its message goes to the banner and the list's title stays
    // on the label.
    respondLast({{"error", "-8"}, {"msg", "该资讯不存在"}});
    EXPECT_EQ(bannerText(), "该资讯不存在");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(news->titlelabel->text(), "列表里的标题");

    // Clears the banner so the next text can come only from the next failure.
    dismissBanner();
    openPushed();
    // A transport failure has no server message, so the banner is made from the error's code,
    // -1001 for a timeout.
    transport->failLast(kit::Error::net(kit::Error::TimedOut, "timed out"));
    drain();
    EXPECT_EQ(bannerText(), "失败：-1001");

    // Without network nothing is sent and nothing shows.
    dismissBanner();
    kit::Reachability::setNetworkAvailable(false);
    // The count is taken before opening because the earlier pages' requests are still included in
    // it.
    const std::size_t before = transport->count();
    openPushed();
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "");
}

TEST_F(NewsDetailTest, LinksInTheArticleLoadWebAddressesOnly) {
    openPushed();
    respondLast(article(R"(<a href="http://server.test/front/x">x</a>)"));
    EXPECT_TRUE(news->contentView->navigate("http://server.test/front/x"));
    // A phone link is added to the shared list, so both it and the listed addresses must be
    // refused.
    std::vector<std::string> addresses{"tel://110"};
    addresses.insert(addresses.end(), testing::hostileAddresses().begin(), testing::hostileAddresses().end());
    for (const auto& address : addresses) {
        EXPECT_FALSE(news->contentView->navigate(address)) << address;
    }
    // Still the one address accepted before the loop: a refused link must not replace the current
    // request.
    EXPECT_EQ(news->contentView->request().url, "http://server.test/front/x");
}

TEST_F(NewsDetailTest, TheShareCarriesTheArticlesLinkAndTellsAFailure) {
    // The variable has the namespace's name, yet kit:: below still compiles, because name lookup
    // before :: ignores variables.
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    // The id holds an ampersand on purpose. It must reach the shared link as 90%2601, or the part
    // after it would be read as a separate parameter.
    openPushed("90&01");
    // No control of the page sends ShareClick, so it is called directly.
    news->ShareClick();
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->statusBarTips());
    const auto& content = sheet->content();
    EXPECT_EQ(content.text, "Halvex7.2.2 Quillmere 财富资讯 详情");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.title, "财富资讯");
    EXPECT_EQ(content.description, "财富资讯详情");
    EXPECT_EQ(content.url, "http://server.test/front/wealthinfomation/newDetails?id=90%2601");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);
    ASSERT_TRUE(content.image);
    EXPECT_EQ(content.image->describe(), "logo");

    // The failure is scripted before the channel is tapped, and the banner must carry both the
    // code and the description given here.
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(bannerText(), "分享失败,错误码:20003,错误描述:授权失败");

    // Logged out: the login is offered instead.
    app->userInfo = nullptr;
    news->ShareClick();
    drain();
    // The same sheet as before means that no second one was opened for the logged-out user.
    EXPECT_EQ(kit.lastSheet(), sheet);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

}  // namespace
}  // namespace info_news_view_controller_test
}  // namespace mw

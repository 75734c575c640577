/*
 * Tests the company pages: the about page, which loads a server address, the staff page, which
 * shows HTML from a service reply, and the recruitment page, which asks again at each appearance.
 * Each is pushed on the fixture's container and answered by operation number. The tables these
 * pages own are not on screen, so the tests call the table methods directly instead of tapping
 * rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tab_view_controller.h"
#include "info/company_introduction_view_controller.h"
#include "info/more_about_us.h"
#include "info/more_about_us_detail_view_controller.h"
#include "info/more_about_us_table_view_cell.h"
#include "info/more_aboutus_view_controller.h"
#include "info/partners_view_controller.h"
#include "info/zhao_xian_view_controller.h"
#include "info_page_fixture.h"
#include "kit/net/reachability.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/tab_bar.h"

namespace mw {
namespace more_about_us_pages_test {
namespace {

using Json = kit::Json;

class AboutUsPageTest : public testing::InfoPageTest {
  protected:
    // Made with the fixture but not pushed, so a test can still change settings or the window
    // before the page loads.
    std::shared_ptr<MoreAboutusViewController> screen = kit::make<MoreAboutusViewController>();
};

TEST_F(AboutUsPageTest, LoadsTheServersAboutPageAndSendsNoOperation) {
    push(screen);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "关于我们");
    EXPECT_EQ(screen->aboutWebV->request().url, "http://server.test/m/appAbout");
    EXPECT_EQ(screen->aboutWebV->frame(), kit::Rect(0, 0, 375, 667 - 20 - 44));
    EXPECT_TRUE(screen->aboutWebV->scalesPageToFit);
    EXPECT_TRUE(sent().empty());
    // The entry table is kept off the page.
    EXPECT_FALSE(screen->aboutUsTableView->superview());
}

// Pushed on a tab whose bar shows, the page ends where the tab bar begins, so
// the tabs stay in sight; the page itself does not change the tab bar.
TEST_F(AboutUsPageTest, OnATabThePageEndsWhereTheTabBarBegins) {
    // The tab controller is shared between tests. It is reset here and again at the end, so
    // neither an earlier test's screens nor this one's are carried over.
    TabViewController::resetShared();
    const auto tabs = TabViewController::shareTableView();
    window = kit::make<kit::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    drain();
    // The page must go onto the selected tab's own container; the fixture's container is not in
    // this window.
    const auto tab = std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController());
    ASSERT_NE(tab, nullptr);
    tab->pushViewController(screen, false);
    drain();

    const auto tabBar = tabs->tabBar();
    ASSERT_FALSE(tabBar->hidden);
    // The page and the two bars sit at different depths, so each rectangle is converted to the
    // same target before their edges are compared.
    const kit::Rect page = screen->aboutWebV->convertRect(screen->aboutWebV->bounds(), nullptr);
    const auto bar = tab->navigationBar();
    EXPECT_EQ(page.y(), bar->convertRect(bar->bounds(), nullptr).maxY());
    EXPECT_EQ(page.maxY(), tabBar->convertRect(tabBar->bounds(), nullptr).y());
    EXPECT_EQ(page.width(), 375);
    tab->popViewController(false);
    drain();
    TabViewController::resetShared();
}

TEST_F(AboutUsPageTest, TheEntryTableOpensEachPageOfTheFamily) {
    push(screen);
    struct Case {
        int section;
        std::string title;
        std::string opt;
    };
    // Entries are picked by section, with row 0 in each. The operation number is what tells the
    // staff pages 78 and 79 apart on the wire.
    const Case cases[] = {
        {0, "关于我们", "77"},  {1, "管理团队", "78"},  {2, "专家顾问", "79"},
        {3, "招贤纳士", "125"}, {4, "合作伙伴", "126"},
    };
    // The table is kept off the page, so no tap reaches its rows.
    for (const auto& c : cases) {
        screen->didSelectRowAtIndexPath(*screen->aboutUsTableView, kit::IndexPath::forRow(0, c.section));
        drain();
        EXPECT_NE(navigation->topViewController(), screen) << c.section;
        EXPECT_EQ(navigation->navigationBar()->displayedTitle(), c.title);
        // The comparison covers the whole map, so an entry that sent an additional parameter would
        // fail here.
        EXPECT_EQ(sent().back(), (Params{{"OPT", c.opt}, {"body", ""}})) << c.section;
        // Returns to the about page, so that the next entry is opened from there and the check on
        // the top screen stays meaningful.
        pop();
    }
}

TEST_F(AboutUsPageTest, AnAboutPageOfAnotherSchemeIsNotLoaded) {
    // Overridden before the push, because the page builds its address from this setting when it
    // loads.
    kit::Bundle::main().overrideSetting("serverBaseAddress", "file://server");
    push(screen);
    EXPECT_TRUE(screen->aboutWebV->loads().empty());
}

class StaffPageTest : public testing::InfoPageTest {
  protected:
    std::shared_ptr<MoreAboutUsDetailViewController> open(const std::string& name, const std::string& opt) {
        auto staff = kit::make<MoreAboutUsDetailViewController>();
        // This call already sends the request, ahead of the push, so the name and operation must
        // be right from the start.
        staff->initWithName(name, opt);
        push(staff);
        return staff;
    }
    static Json page(const Json& content) { return {{"error", "-1"}, {"content", content}}; }
};

TEST_F(StaffPageTest, SendsAtOnceAndPointsSiteRelativePicturesAtTheServer) {
    auto staff = kit::make<MoreAboutUsDetailViewController>();
    staff->initWithName("管理团队", "78");
    // Sent before the page is shown.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "78"}, {"body", ""}}));
    push(staff);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "管理团队");
    EXPECT_EQ(navigation->navigationBar()->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 16));

    // The array has two elements, since the adjacent raw strings join into one. Only the first is
    // shown. In it a site-relative picture source gets the server's address even behind an empty
    // alt, which is kept, while the link, the source with blanks around its equals sign and the
    // https picture stay unchanged.
    answer("78", page(Json::array({R"(<img alt="" src="/team/ceo.png"><a href="/keep">简历</a>)"
                                   R"(<img src = "/spaced.png"><img src="https://cdn/x.png">)",
                                   "<p>第二段不显示</p>"})));
    EXPECT_EQ(staff->aboutUsWeb->htmlString(),
              std::optional<std::string>(
                  R"(<img alt="" src="http://server.test/team/ceo.png"><a href="/keep">简历</a>)"
                  R"(<img src = "/spaced.png"><img src="https://cdn/x.png">)"));
    EXPECT_EQ(staff->aboutUsWeb->request().url, "about:blank");
    // The name given stays the title whatever the reply says.
    EXPECT_EQ(staff->title(), "管理团队");
}

TEST_F(StaffPageTest, EmptyOrBadContentLeavesThePageBlankAndQuiet) {
    // Covers an empty array, content that is not an array, and arrays whose first element is not
    // text. None of them may cause a load or a banner.
    const Json contents[] = {Json::array(), nullptr, "<p>不是数组</p>", Json::array({nullptr}),
                             Json::array({12})};
    for (const auto& content : contents) {
        auto staff = open("专家顾问", "79");
        answer("79", page(content));
        EXPECT_TRUE(staff->aboutUsWeb->loads().empty()) << content.dump();
        EXPECT_EQ(bannerText(), "");
        pop();
    }
}

TEST_F(StaffPageTest, RefusalsNetworkAndLeaving) {
    auto staff = open("管理团队", "78");
    answer("78", refused("团队信息整理中"));
    EXPECT_EQ(bannerText(), "团队信息整理中");
    pop();

    // A second request for the same operation. The lookup takes the newest, so the check below
    // concerns this unanswered one and not the refused one.
    open("管理团队", "78");
    pop();
    EXPECT_TRUE(wasCancelled("78"));

    kit::Reachability::setNetworkAvailable(false);
    auto offline = kit::make<MoreAboutUsDetailViewController>();
    // The page is never pushed: the missing network is reported by this call itself, and nothing
    // is sent.
    offline->initWithName("专家顾问", "79");
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(lastOf("79"), -1);
}

TEST_F(StaffPageTest, TheStaffTableShowsTheResourceEntries) {
    const auto entries = MoreAboutUs::collectionFromResources();
    // Guards the uses of entries[0] below.
    ASSERT_FALSE(entries.empty());
    auto staff = open("管理团队", "78");
    ASSERT_EQ(staff->collectionArrays.size(), entries.size());
    EXPECT_FALSE(staff->aboutUsTableView->superview());
    auto cell = std::dynamic_pointer_cast<MoreAboutUsTableViewCell>(
        staff->cellForRowAtIndexPath(*staff->aboutUsTableView, kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), entries[0].name);
    EXPECT_EQ(cell->desLabel->text(), entries[0].des);
    ASSERT_TRUE(cell->imgView->image);
    EXPECT_EQ(cell->imgView->image->name(), entries[0].icon);
    // The title is laid over the picture, so it moves with the image view and not with the cell.
    EXPECT_EQ(cell->titleLabel->superview(), cell->imgView);
    EXPECT_EQ(staff->heightForRowAtIndexPath(*staff->aboutUsTableView, kit::IndexPath::forRow(0, 0)), 200);
}

class RecruitmentPageTest : public testing::InfoPageTest {
  protected:
    std::shared_ptr<ZhaoXianViewController> screen = kit::make<ZhaoXianViewController>();
};

TEST_F(RecruitmentPageTest, ShowsTheOpeningsAsReceivedAtEveryAppearance) {
    push(screen);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "招贤纳士");
    EXPECT_EQ(sent().back(), (Params{{"OPT", "125"}, {"body", ""}}));
    const std::string html = R"(<h3>风控专员</h3><img alt="" src="/jobs/risk.png">)";
    answer("125", {{"error", "-1"}, {"content", html}});
    // Not rewritten: its site-relative pictures stay as they are.
    EXPECT_EQ(screen->hiringWebView->htmlString(), std::optional<std::string>(html));

    push(kit::make<kit::ViewController>());
    // The first request was answered before the page was covered, so being finished is as good as
    // being cancelled here.
    EXPECT_TRUE(wasCancelled("125") || !transport->isPending(static_cast<std::size_t>(lastOf("125"))));
    pop();
    EXPECT_EQ(sent().size(), 2u);
    answer("125", {{"error", "-1"}, {"content", nullptr}});
    // A null body leaves the earlier HTML in place, and the load count of one shows that it was
    // not simply loaded again.
    EXPECT_EQ(screen->hiringWebView->htmlString(), std::optional<std::string>(html));
    EXPECT_EQ(screen->hiringWebView->loads().size(), 1u);
    EXPECT_EQ(bannerText(), "");

    push(kit::make<kit::ViewController>());
    pop();
    answer("125", refused("暂无职位"));
    EXPECT_EQ(bannerText(), "暂无职位");
    kit::Reachability::setNetworkAvailable(false);
    push(kit::make<kit::ViewController>());
    pop();
    EXPECT_EQ(bannerText(), "无可用网络");
    // Four appearances but three requests: the last one happened without a network and only raised
    // the banner.
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(RecruitmentPageTest, AnswersTheEntryTableItDoesNotShow) {
    push(screen);
    // A bare table stands in for the page's own, which shows that the answers do not depend on the
    // table passed. Unlike the about page's entries, these are rows of a single section.
    const auto other = kit::make<kit::TableView>();
    kit::TableView& table = *other;
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0),
              static_cast<int>(MoreAboutUs::collectionFromResources().size()));
    auto cell = screen->cellForRowAtIndexPath(table, kit::IndexPath::forRow(1, 0));
    EXPECT_EQ(cell->textLabel()->text(), screen->collectionArrays[1].name);
    EXPECT_EQ(cell->detailTextLabel()->numberOfLines(), 0);
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, kit::IndexPath::forRow(1, 0)), 250);
}

}  // namespace
}  // namespace more_about_us_pages_test
}  // namespace mw

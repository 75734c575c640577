/*
 * Drives the project detail page inside a window and a navigation stack, and checks its table, its
 * picture strips and the photo browser that a tapped picture opens. The fixture fills a page,
 * pushes it and lays its table out; the tests then read sections, row heights and strips from the
 * page. The strips come into being as their rows are drawn, so the layout has to come before any
 * look at them. The application and the image loader's records are shared between tests and are
 * reset around each one.
 */
#include "invest/project_detail_vc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "invest/project_detail_cell.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/photo_browser.h"
#include "screen/base_navigation_vc.h"
#include "screen/data_helper.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace project_detail_vc_test {
namespace {

using Names = std::vector<std::string>;

// The expected frames are worked out from this width: the description gets 36 less, 339, and a
// strip 30 less, 345.
constexpr double kScreenWidth = 375;

// The names count from 1 while views and photos count from 0: pictures("survey", 2) gives survey1
// and survey2, so index 1 is survey2.png. A count of zero gives an empty list.
Names pictures(const std::string& stem, int count) {
    Names names;
    for (int i = 1; i <= count; ++i) names.push_back("/images/" + stem + std::to_string(i) + ".png");
    return names;
}

class ProjectDetailTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The members are already built when this body runs, so the navigation holds the opener and a
    // pushed page has something to pop back to.
    ProjectDetailTest() {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // A test that stops at a failed ASSERT can leave the browser up, so it is hidden here before
    // the shared state is cleared. The driver is a member and still alive while this body runs.
    ~ProjectDetailTest() override {
        if (auto browser = driver.find<kit::PhotoBrowser>()) browser->hide();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // The text and the lists are set before the push, because the page builds its sections from
    // them. The drain lets queued work run, and the layout then draws the rows that create the
    // strips.
    std::shared_ptr<ProjectDetailVC> open(const std::string& content, Names pledge, Names investigate) {
        auto page = kit::make<ProjectDetailVC>();
        page->contentStr = content;
        page->pledgeImgArr = std::move(pledge);
        page->investigateImgArr = std::move(investigate);
        navigation->pushViewController(page, false);
        drain();
        page->detailTableV->layoutIfNeeded();
        return page;
    }
    Names headers(const std::shared_ptr<ProjectDetailVC>& page) {
        Names titles;
        auto& table = *page->detailTableV;
        for (int section = 0; section < table.numberOfSections(); ++section) {
            // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value, which a
            // function returning a list cannot do.
            EXPECT_EQ(table.numberOfRowsInSection(section), 1);
            EXPECT_EQ(table.rectForHeaderInSection(section).height(), 30);
            // A section with no title is entered as "(none)", so the caller's comparison fails
            // with the gap in plain view.
            titles.push_back(page->titleForHeaderInSection(table, section).value_or("(none)"));
        }
        return titles;
    }
    // The pictures of a strip, in order.
    static std::vector<std::shared_ptr<kit::ImageView>> picturesOf(
        const std::shared_ptr<kit::ScrollView>& strip) {
        std::vector<std::shared_ptr<kit::ImageView>> views;
        for (const auto& child : strip->subviews()) {
            // Children that are not image views are passed over, so an index into the result
            // counts pictures alone.
            if (auto picture = std::dynamic_pointer_cast<kit::ImageView>(child)) views.push_back(picture);
        }
        return views;
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    kit::testing::Driver driver;
};

TEST_F(ProjectDetailTest, ASectionPerListWithNames) {
    struct Case {
        const char* name;
        Names pledge;
        Names investigate;
        Names titles;
    };
    // With investigation pictures only, their section moves up from 2 to 1, so a section number
    // alone does not tell which list it shows.
    const Case cases[] = {
        {"no pictures", {}, {}, {"项目描述"}},
        {"investigation only", {}, pictures("survey", 2), {"项目描述", "考察资料"}},
        {"pledge only", pictures("pledge", 1), {}, {"项目描述", "抵押资料"}},
        {"both", pictures("pledge", 2), pictures("survey", 1), {"项目描述", "抵押资料", "考察资料"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open("    借款用于周转。", c.pledge, c.investigate);
        EXPECT_EQ(page->titleDataArr, c.titles);
        EXPECT_EQ(headers(page), c.titles);
        EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "项目详情");
        EXPECT_EQ(page->detailTableV->style(), kit::TableViewStyle::Grouped);
        // Popping the page puts the opener back on top, so each case starts from the same stack.
        navigation->popViewController(false);
        drain();
    }

    // The second section of a page with investigation pictures only shows those.
    auto page = open("", {}, pictures("survey", 2));
    ASSERT_NE(page->detailTableV->cellForRowAtIndexPath({1, 0}), nullptr);
    ASSERT_NE(page->investigateScrollV, nullptr);
    // Null here shows that no pledge strip was built in place of the investigation one.
    EXPECT_EQ(page->pledgeScrollV, nullptr);
    const auto shown = picturesOf(page->investigateScrollV);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(kit::ImageLoader::record(*shown[1])->url, "http://server.test/images/survey2.png");
}

TEST_F(ProjectDetailTest, TheDescriptionRowFollowsItsText) {
    // Empty: the least height, 44, and 10 more.
    auto page = open("", {}, {});
    EXPECT_EQ(page->detailTableV->rectForRowAtIndexPath({0, 0}).height(), 54);
    navigation->popViewController(false);
    drain();

    std::string text = "    ";
    for (int i = 0; i < 12; ++i) text += "借款人经营状况良好，收入稳定，到期以经营收入还款。";
    const double textHeight =
        DataHelper::heightWithString(text, kit::Font::systemFont(14), kScreenWidth - 36);
    // The text must measure more than the least height of 44. Otherwise that minimum would set the
    // row's height, and the checks below would not show that the row follows its text.
    ASSERT_GT(textHeight, 44);
    EXPECT_EQ(ProjectDetailCell::getCellHeight(text), textHeight);
    page = open(text, pictures("pledge", 1), {});
    EXPECT_EQ(page->detailTableV->rectForRowAtIndexPath({0, 0}).height(), textHeight + 10);
    EXPECT_EQ(page->detailTableV->rectForRowAtIndexPath({1, 0}).height(), 80);
    auto cell =
        std::dynamic_pointer_cast<ProjectDetailCell>(page->detailTableV->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentL->text(), text);
    EXPECT_EQ(cell->contentL->frame(), kit::Rect(18, 0, kScreenWidth - 36, textHeight));
    EXPECT_EQ(cell->contentL->numberOfLines(), 0);
    EXPECT_EQ(cell->contentL->textColor, kit::Color::rgb(127, 127, 127));
}

TEST_F(ProjectDetailTest, FivePicturesMakeAStripWiderThanTheScreen) {
    auto page = open("", pictures("pledge", 5), {});
    ASSERT_NE(page->pledgeScrollV, nullptr);
    // This is a reference to the page's own field, not a copy of the pointer, so once the table is
    // reloaded it names whatever strip the page holds then.
    const auto& strip = page->pledgeScrollV;
    EXPECT_EQ(strip->frame(), kit::Rect(15, 0, kScreenWidth - 30, 80));
    // Five pictures take 5 * 70 + 140 = 490 points against a visible width of 345, so the strip
    // scrolls. The last picture starts at 4 * 70 + 15 = 295.
    EXPECT_EQ(strip->contentSize(), (kit::Size{490, 60}));
    EXPECT_FALSE(strip->showsVerticalScrollIndicator);
    const auto shown = picturesOf(strip);
    ASSERT_EQ(shown.size(), 5u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->tag, 100 + static_cast<int>(i));
        EXPECT_TRUE(shown[i]->userInteractionEnabled);
        EXPECT_EQ(kit::ImageLoader::record(*shown[i])->url,
                  "http://server.test/images/pledge" + std::to_string(i + 1) + ".png");
    }
    EXPECT_EQ(shown[4]->frame(), kit::Rect(295, 10, 60, 60));

    // Drawn again, the row shows one strip, the new one.
    page->detailTableV->reloadData();
    page->detailTableV->layoutIfNeeded();
    auto cell = page->detailTableV->cellForRowAtIndexPath({1, 0});
    ASSERT_NE(cell, nullptr);
    // Counts the scroll views in the cell: a redraw that left the old strip in place would make
    // two.
    int strips = 0;
    for (const auto& child : cell->contentView()->subviews()) {
        if (std::dynamic_pointer_cast<kit::ScrollView>(child)) ++strips;
    }
    EXPECT_EQ(strips, 1);
    EXPECT_EQ(page->pledgeScrollV->superview(), cell->contentView());
}

TEST_F(ProjectDetailTest, ATappedPictureOpensTheBrowserThereWithTheWholeStrip) {
    auto page = open("", pictures("pledge", 4), pictures("survey", 3));
    for (const bool pledge : {true, false}) {
        SCOPED_TRACE(pledge ? "pledge" : "investigation");
        const auto& strip = pledge ? page->pledgeScrollV : page->investigateScrollV;
        ASSERT_NE(strip, nullptr);
        const auto shown = picturesOf(strip);
        auto third = std::dynamic_pointer_cast<kit::Button>(shown[2]->subviews().front());
        ASSERT_NE(third, nullptr);
        // The tag is 100 plus the picture's position, so the third button carries 102 and the
        // browser must open at index 2.
        EXPECT_EQ(third->tag, 102);
        ASSERT_TRUE(driver.tap(third));
        drain();

        auto browser = driver.find<kit::PhotoBrowser>();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->isShown());
        EXPECT_EQ(browser->currentPhotoIndex(), 2);
        const auto& photos = browser->photos();
        ASSERT_EQ(photos.size(), shown.size());
        const std::string stem = pledge ? "pledge" : "survey";
        for (std::size_t i = 0; i < photos.size(); ++i) {
            EXPECT_EQ(photos[i].url, "http://server.test/images/" + stem + std::to_string(i + 1) + ".png");
            // The photo holds its source view weakly, and that view must be the very thumbnail in
            // the strip, not just one with the same picture.
            EXPECT_EQ(photos[i].sourceView.lock(), shown[i]);
        }
        EXPECT_EQ(browser->currentPhotoURL(), "http://server.test/images/" + stem + "3.png");
        // Hidden before the next pass, so that the search there finds the browser opened from the
        // other strip.
        browser->hide();
    }
}

}  // namespace
}  // namespace project_detail_vc_test
}  // namespace mw

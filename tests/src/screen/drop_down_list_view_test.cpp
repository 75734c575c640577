/*
 * Drives a bar of drop-down sections on a simulated page: tapping a section opens, moves or closes
 * the one list that the sections share, and tapping a row reports to a delegate and retitles the
 * section. The fixture lays the bar on the page and owns the data source and the delegate, which
 * tests alter or drop to change what the bar sees. Closing has two stages: flags, frame and alpha
 * change at once, but the list leaves the page only after the animation time, so tests move the
 * clock between their checks.
 */
#include "screen/drop_down_list_view.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace drop_down_list_view_test {
namespace {

// The filters of a bid list: term, rate and repayment, and a section
// without choices.
class Filters : public DropDownChooseDataSource {
  public:
    // Kept apart from choices so that a test can report no count, zero or a negative number
    // without touching the rows.
    std::optional<int> numberOfSections() override { return sectionCount; }
    // The lookup uses at(), so asking for a section outside the three throws instead of reading
    // past the vector.
    int numberOfRowsInSection(int section) override { return static_cast<int>(choices.at(section).size()); }
    std::optional<std::string> titleInSection(int section, int index) override {
        const auto& rows = choices.at(section);
        // The third section has no rows, so even index 0 gives no title there, and the bar falls
        // back to "--".
        if (!withTitles || index >= static_cast<int>(rows.size())) return std::nullopt;
        return rows.at(index);
    }
    // Section 1 starts on its second row, which is why its first title is "10%以下" and not "全部利率".
    int defaultShowSection(int section) override { return section == 1 ? 1 : 0; }

    std::vector<std::vector<std::string>> choices = {
        {"全部期限", "1-3个月", "3-6个月", "6个月以上"}, {"全部利率", "10%以下", "10%-15%"}, {}};
    std::optional<int> sectionCount = 3;
    bool withTitles = true;
};

// Records each choice as a (section, row) pair in the order of the calls.
class Chooser : public DropDownChooseDelegate {
  public:
    void chooseAtSection(int section, int index) override { chosen.emplace_back(section, index); }
    std::vector<std::pair<int, int>> chosen;
};

class DropDownListViewTest : public kit::testing::TestCase {
  protected:
    void SetUp() override {
        kit::Application::shared().reset();
        page = kit::make<kit::View>(kit::Rect(0, 0, 375, 667));
        bar = DropDownListView::initWithFrame(kit::Rect(0, 0, 375, 40), filters, chooser);
        ASSERT_NE(bar, nullptr);
        // The list is placed in this view and not in the bar, so it has to be set before the first
        // section is tapped.
        bar->mSuperView = page;
        page->addSubview(bar);
        driver = kit::testing::Driver(page);
    }

    std::shared_ptr<kit::Button> section(int index) const {
        return std::dynamic_pointer_cast<kit::Button>(
            bar->viewWithTag(DropDownListView::kSectionButtonTag + index));
    }
    // A list that exists but has been taken off the page does not count, while one that is still
    // closing does. The null check covers the time before the first opening.
    bool listShows() const { return bar->mTableView && bar->mTableView->superview() == page; }

    std::shared_ptr<Filters> filters = std::make_shared<Filters>();
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
    std::shared_ptr<kit::View> page;
    std::shared_ptr<DropDownListView> bar;
    kit::testing::Driver driver;
};

TEST_F(DropDownListViewTest, NoBarWithoutSections) {
    struct Case {
        std::optional<int> sections;
        bool made;
    };
    // A missing count is printed as 99 in a failure message, which tells it apart from the real
    // counts in the table.
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{-1, false}, Case{1, true}}) {
        auto source = std::make_shared<Filters>();
        source->sectionCount = c.sections;
        EXPECT_EQ(DropDownListView::initWithFrame(kit::Rect(0, 0, 375, 40), source, chooser) != nullptr,
                  c.made)
            << c.sections.value_or(99);
    }
    // Nor without a data source.
    EXPECT_EQ(DropDownListView::initWithFrame(kit::Rect(0, 0, 375, 40), {}, chooser), nullptr);
}

TEST_F(DropDownListViewTest, SectionsShowTheirDefaultChoiceWithAnArrowDown) {
    EXPECT_EQ(bar->backgroundColor, kit::Color::whiteColor());
    EXPECT_FALSE(bar->isShow());
    const char* titles[] = {"全部期限", "10%以下", "--"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto button = section(i);
        ASSERT_NE(button, nullptr);
        // Three sections share 375 pt, so each is 125 wide and section 2 starts at 250.
        EXPECT_EQ(button->frame(), kit::Rect(125 * i, 0, 125, 38));
        EXPECT_EQ(button->currentTitle(), titles[i]);
        EXPECT_EQ(button->titleLabel()->font(), kit::Font::boldSystemFont(14));
        EXPECT_EQ(button->currentTitleColor(), kit::Color::blackColor());
        const auto arrow = bar->viewWithTag(DropDownListView::kArrowTag + i);
        ASSERT_NE(arrow, nullptr);
        // For section 1 the arrow spans 234 to 246, ending 4 pt before the section's right edge at
        // 250. With 14 pt above and below its 12 pt, it is centred in the 40-pt bar.
        EXPECT_EQ(arrow->frame(), kit::Rect(125 * i + 109, 14, 12, 12));
        EXPECT_FALSE(bar->isArrowUp(i));
    }
    // Separators between the sections, not before the first.
    const auto separators = driver.findAll([](const kit::View& v) { return v.frame().width() == 1; });
    // The separators are found by their width alone, so any other view 1 pt wide in the page would
    // upset this count.
    ASSERT_EQ(separators.size(), 2u);
    EXPECT_EQ(separators[0]->frame(), kit::Rect(125, 10, 1, 20));

    // A data source without texts leaves "--".
    filters->withTitles = false;
    // A second bar is needed because the first one took its titles in SetUp, while the source
    // still had them.
    const auto plain = DropDownListView::initWithFrame(kit::Rect(0, 0, 375, 40), filters, chooser);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Button>(plain->viewWithTag(1000))->currentTitle(), "--");
}

TEST_F(DropDownListViewTest, TappingASectionOpensItsListAndTappingAgainClosesIt) {
    ASSERT_TRUE(driver.tap(section(0)));
    ASSERT_TRUE(listShows());
    EXPECT_EQ(bar->currentExtendSection(), 0);
    EXPECT_TRUE(bar->isArrowUp(0));
    const auto& list = bar->mTableView;
    // The list hangs from the bar's lower edge at 40, as wide as its section, with 30 pt for each
    // of the four rows: 120 high.
    EXPECT_EQ(list->frame(), kit::Rect(0, 40, 125, 4 * 30));
    EXPECT_EQ(list->alpha, 1.0);
    ASSERT_EQ(list->numberOfRowsInSection(0), 4);
    list->layoutIfNeeded();
    const auto cell = list->cellForRowAtIndexPath({0, 2});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "3-6个月");
    EXPECT_EQ(cell->textLabel()->font(), kit::Font::systemFont(14));
    EXPECT_EQ(cell->reuseIdentifier(), "cellIdentifier");

    // From here the closed state is checked before any time passes; only the removal from the page
    // has to wait for the clock.
    ASSERT_TRUE(driver.tap(section(0)));
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->isArrowUp(0));
    EXPECT_EQ(bar->viewWithTag(DropDownListView::kArrowTag)->transform.rotation, 0);
    EXPECT_EQ(list->frame(), kit::Rect(0, 40, 125, 0));
    EXPECT_EQ(list->alpha, 0.2);
    EXPECT_TRUE(listShows());  // until the close has run its course
    advance(DropDownListView::kAnimationDuration);
    EXPECT_FALSE(listShows());
}

TEST_F(DropDownListViewTest, TappingAnotherSectionMovesTheList) {
    ASSERT_TRUE(driver.tap(section(0)));
    ASSERT_TRUE(driver.tap(section(1)));
    EXPECT_EQ(bar->currentExtendSection(), 1);
    EXPECT_FALSE(bar->isArrowUp(0));
    EXPECT_TRUE(bar->isArrowUp(1));
    // The list now starts at section 1's left edge and shrinks from 120 to 90 pt for its three
    // rows.
    EXPECT_EQ(bar->mTableView->frame(), kit::Rect(125, 40, 125, 3 * 30));
    EXPECT_EQ(bar->mTableView->numberOfRowsInSection(0), 3);
    // Lets time pass to show that moving the list leaves no delayed removal behind.
    advance(1);
    EXPECT_TRUE(listShows());

    // A section without choices opens a list of no height.
    ASSERT_TRUE(driver.tap(section(2)));
    EXPECT_EQ(bar->mTableView->frame(), kit::Rect(250, 40, 125, 0));
    EXPECT_TRUE(bar->isArrowUp(2));
    EXPECT_FALSE(bar->isArrowUp(1));
}

TEST_F(DropDownListViewTest, ChoosingARowRetitlesTheSectionAndCloses) {
    ASSERT_TRUE(driver.tap(section(1)));
    // Row 2 of section 1 gives the pair {1, 2}, and the new title is the text the source returns
    // for that pair.
    ASSERT_TRUE(driver.tapRow(bar->mTableView, 2));
    EXPECT_EQ(chooser->chosen, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(section(1)->currentTitle(), "10%-15%");
    EXPECT_EQ(section(0)->currentTitle(), "全部期限");
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->isArrowUp(1));
    advance(DropDownListView::kAnimationDuration);
    EXPECT_FALSE(listShows());

    // The list is made once and serves every section.
    const auto list = bar->mTableView;
    ASSERT_TRUE(driver.tap(section(0)));
    EXPECT_EQ(bar->mTableView, list);
    ASSERT_TRUE(driver.tapRow(bar->mTableView, 3));
    EXPECT_EQ(section(0)->currentTitle(), "6个月以上");
    EXPECT_EQ(chooser->chosen.back(), std::make_pair(0, 3));
}

TEST_F(DropDownListViewTest, WithoutADelegateAChoiceChangesNothing) {
    // The fixture's pointer is what keeps the chooser alive, so dropping it leaves the bar without
    // a delegate. A tapped row then neither retitles the section nor closes the list.
    chooser.reset();
    ASSERT_TRUE(driver.tap(section(0)));
    ASSERT_TRUE(driver.tapRow(bar->mTableView, 1));
    EXPECT_EQ(section(0)->currentTitle(), "全部期限");
    EXPECT_TRUE(bar->isShow());
    EXPECT_TRUE(bar->isArrowUp(0));
    advance(1);
    EXPECT_TRUE(listShows());
}

// A quick second tap opens the list again before the close has finished: the
// finished close must not take the reopened list away.
TEST_F(DropDownListViewTest, ReopeningDuringTheCloseKeepsTheList) {
    ASSERT_TRUE(driver.tap(section(0)));
    ASSERT_TRUE(driver.tap(section(0)));
    // Only part of the closing time passes here, so the removal is still pending when the third
    // tap reopens the list. The full second afterwards gives that removal time to run.
    advance(0.1);
    ASSERT_TRUE(driver.tap(section(0)));
    advance(1);
    EXPECT_TRUE(bar->isShow());
    EXPECT_TRUE(listShows());
    EXPECT_EQ(bar->mTableView->frame().height(), 120);
}

TEST_F(DropDownListViewTest, TheBackdropFollowsTheListAndATapOnItCloses) {
    auto backdrop = kit::make<kit::View>(kit::Rect(0, 40, 375, 627));
    backdrop->backgroundColor = kit::Color::white(0, 0.3);
    backdrop->alpha = 0;
    // Index 0 puts the backdrop behind the bar, and its frame starts at 40, below the bar, so the
    // section buttons can still be tapped.
    page->insertSubview(backdrop, 0);
    bar->mTableBaseView = backdrop;

    ASSERT_TRUE(driver.tap(section(1)));
    EXPECT_EQ(backdrop->alpha, 1.0);
    // Calls the backdrop's action directly instead of tapping the view, because the test supplies
    // a plain view with no tap handling attached.
    bar->bgTappedAction();
    EXPECT_FALSE(bar->isShow());
    EXPECT_FALSE(bar->isArrowUp(1));
    EXPECT_EQ(backdrop->alpha, 0.2);
    advance(DropDownListView::kAnimationDuration);
    EXPECT_EQ(backdrop->superview(), nullptr);
    EXPECT_FALSE(listShows());

    // Closing a closed bar changes nothing.
    bar->bgTappedAction();
    EXPECT_FALSE(bar->isArrowUp(1));
}

}  // namespace
}  // namespace drop_down_list_view_test
}  // namespace mw

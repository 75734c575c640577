#include "kit/widgets/combo_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/touch_screen.h"

namespace kit {
namespace combo_box_test {
namespace {

// Records each report with what the box showed at that moment.
class Screen : public Object, public ComboBoxDelegate {
  public:
    struct Report {
        int index;
        std::string text;
        bool listShown;
        bool operator==(const Report&) const = default;
    };
    void didChangeComboBoxValue(ComboBox& comboBox, int selectedIndex) override {
        reports.push_back({selectedIndex, comboBox.text(), comboBox.isListShown()});
    }
    std::vector<Report> reports;
};

using Reports = std::vector<Screen::Report>;

// A box at (5, 10) on a bar 64 points from the top of the window.
class ComboBoxTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        window = make<Window>();
        window->makeKeyAndVisible();
        bar = make<View>(Rect(0, 64, 375, 44));
        window->addSubview(bar);
        box = make<ComboBox>(Rect(5, 10, 90, 20));
        box->setPlaceholder("- 请选择 -");
        box->delegate = screen;
        bar->addSubview(box);
    }
    void TearDown() override { Application::shared().reset(); }
    std::string rowText(int row) {
        auto cell = box->listView()->cellForRowAtIndexPath({0, row});
        return cell ? cell->textLabel()->text() : "(none)";
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> bar;
    std::shared_ptr<ComboBox> box;
    std::shared_ptr<Screen> screen = make<Screen>();
    testing::Driver driver;
};

TEST_F(ComboBoxTest, ShowsThePlaceholderUntilAPickWhichReportsAfterTheListClosed) {
    box->setRows({"全部", "投标中", "还款中"});
    EXPECT_EQ(driver.findButton("- 请选择 -"), box);
    EXPECT_EQ(box->text(), "- 请选择 -");
    EXPECT_EQ(box->selectedIndex(), 0);
    EXPECT_FALSE(driver.pickComboRow(box, 0));  // nothing to pick from while closed

    ASSERT_TRUE(driver.openComboBox(box));
    const auto& list = box->listView();
    EXPECT_EQ(list->superview(), window);
    EXPECT_EQ(window->subviews().back(), list);
    EXPECT_EQ(list->frame(), Rect(5, 94, 90, 3 * ComboBox::kRowHeight));
    EXPECT_EQ(rowText(2), "还款中");
    EXPECT_EQ(box->dump()["listShown"], true);

    ASSERT_TRUE(driver.pickComboRow(box, 1));
    EXPECT_EQ(screen->reports, (Reports{{1, "投标中", false}}));
    EXPECT_EQ(box->currentTitle(), "投标中");
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_EQ(list->superview(), nullptr);

    // Text set from code shows; an empty one brings the placeholder back. The
    // selected index stays.
    box->setText("还款中");
    EXPECT_EQ(driver.findButton("还款中"), box);
    box->setText("");
    EXPECT_EQ(box->currentTitle(), "- 请选择 -");
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_EQ(screen->reports.size(), 1u);
}

TEST_F(ComboBoxTest, ATapOnTheOpenBoxClosesItsListWithoutAReport) {
    box->setRows({"日", "月"});
    ASSERT_TRUE(driver.openComboBox(box));
    EXPECT_TRUE(driver.openComboBox(box));  // already open: no second tap
    EXPECT_TRUE(box->isListShown());
    ASSERT_TRUE(driver.tap(box));
    EXPECT_FALSE(box->isListShown());
    EXPECT_TRUE(screen->reports.empty());

    box->setEnabled(false);  // a box that takes no touches does not open
    EXPECT_FALSE(driver.openComboBox(box));
}

TEST_F(ComboBoxTest, SettingRowsWhileTheListShowsReloadsIt) {
    box->setRows({"a", "b"});
    ASSERT_TRUE(driver.openComboBox(box));
    box->setRows({"一", "二", "三", "四", "五", "六", "七", "八"});
    EXPECT_TRUE(box->isListShown());
    EXPECT_EQ(box->listView()->numberOfRowsInSection(0), 8);
    EXPECT_EQ(rowText(1), "二");
    // Until the screen sets a frame the list grows with the rows, to six at most.
    EXPECT_EQ(box->listView()->frame(), Rect(5, 94, 90, 6 * ComboBox::kRowHeight));

    ASSERT_TRUE(driver.pickComboRow(box, 7));  // scrolled into view first
    EXPECT_EQ(screen->reports, (Reports{{7, "八", false}}));
}

TEST_F(ComboBoxTest, TheScreenPlacesTheListAlsoWhileItShows) {
    auto under = make<Button>(Rect(0, 300, 375, 44));
    under->setTitle("确定", ControlState::Normal);
    window->insertSubview(under, 0);
    box->setRows({"a", "b", "c"});
    box->setListFrame(Rect(15, 149, 90, 90));

    ASSERT_TRUE(driver.openComboBox(box));
    EXPECT_EQ(box->listView()->frame(), Rect(15, 149, 90, 90));
    // Following the content the box scrolls with, or covering the whole window.
    box->setListFrame(Rect(15, 120, 90, 90));
    EXPECT_EQ(box->listView()->frame(), Rect(15, 120, 90, 90));
    EXPECT_EQ(box->listFrame(), Rect(15, 120, 90, 90));
    box->setListFrame(window->bounds());
    EXPECT_EQ(box->listView()->frame(), window->bounds());
    std::string reason;
    EXPECT_FALSE(driver.canTouch(*under, &reason));
    EXPECT_EQ(reason, "covered by a UITableView");
    ASSERT_TRUE(driver.pickComboRow(box, 2));
    EXPECT_TRUE(driver.canTouch(*under));
    EXPECT_EQ(screen->reports, (Reports{{2, "c", false}}));
}

// The list drops over a form's text and a button: what shows there, and what a
// finger on a row reaches, is the list.
TEST_F(ComboBoxTest, TheOpenListHidesWhatLiesBelowAndTakesTheTapsOnItsRows) {
    auto text = make<Label>(Rect(5, 100, 80, 30));
    text->setText("借款标题:");
    window->addSubview(text);
    int tapsBelow = 0;
    auto below = make<Button>(Rect(0, 130, 375, 44));
    below->addAction([&](Control&) { ++tapsBelow; }, ControlEvent::TouchUpInside);
    window->addSubview(below);
    box->setRows({"年", "月", "日"});

    ASSERT_TRUE(driver.openComboBox(box));
    const auto& list = box->listView();
    EXPECT_EQ(list->backgroundColor, Color::whiteColor());
    EXPECT_GT(list->layer.borderWidth, 0);
    EXPECT_LE(list->layer.borderWidth, 1);
    EXPECT_GT(list->layer.borderColor.alpha, 0);
    EXPECT_EQ(window->subviews().back(), list);
    EXPECT_FALSE(driver.canTouch(*text));

    // A finger on the third row, over the button.
    window->layoutIfNeeded();
    const Rect row = list->convertRect(list->rectForRowAtIndexPath({0, 2}), window.get());
    ASSERT_TRUE(below->frame().contains({row.midX(), row.midY()}));
    ASSERT_TRUE(TouchScreen::tap(*window, {row.midX(), row.midY()}));
    EXPECT_EQ(screen->reports, (Reports{{2, "日", false}}));
    EXPECT_EQ(tapsBelow, 0);
}

TEST_F(ComboBoxTest, TheListGoesWithTheBox) {
    box->setRows({"a"});
    ASSERT_TRUE(driver.openComboBox(box));
    auto list = box->listView();
    box->removeFromSuperview();
    EXPECT_EQ(list->superview(), nullptr);

    // The same when the view holding the box leaves the window (its screen goes).
    auto other = make<ComboBox>(Rect(5, 10, 90, 20));
    other->setRows({"b"});
    bar->addSubview(other);
    ASSERT_TRUE(driver.openComboBox(other));
    bar->removeFromSuperview();
    EXPECT_FALSE(other->isListShown());
    EXPECT_TRUE(window->subviews().empty());
}

}  // namespace
}  // namespace combo_box_test
}  // namespace kit

/*
 * Drives the side menu container and its filter panel as a user would, through a test driver and a
 * fake transport. The fixture logs a user in, builds the container from its factory, shows it in a
 * window and answers the list's first requests, so a test starts with three rows and a closed
 * panel. Tests then open the panel, expand its groups and tap boxes found by section and sub-row.
 * What was ticked is read two ways, from the panel's ScreenArr and from the boxes on screen, and
 * the two must agree. The list behind has to stay untouched throughout.
 */
#include "borrow/literature_audit_main_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/literature_audit_view_controller.h"
#include "borrow/screen_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/expandable_table_view_cell.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace literature_audit_main_view_controller_test {
namespace {

using Json = kit::Json;

// One option: its place and what its row shows.
struct Option {
    // Group index, 0 to 2; the panel's sections 3 and 4 hold no options.
    int section;
    // Counted from 1, because sub-row 0 would be the group's own heading row.
    int subRow;
    // Equals section * 100 + subRow, so section 2, sub-row 3 has tag 203.
    int tag;
    const char* text;
};

// Listed by rising tag. tickedTags() walks this list, so its result comes out in this order
// whatever order the boxes were ticked in.
const std::vector<Option> kOptions = {
    {0, 1, 1, "信用借款标"}, {0, 2, 2, "净值借款标"}, {0, 3, 3, "秒还借款标"}, {0, 4, 4, "机构担保标"},
    {0, 5, 5, "实地考察标"}, {1, 1, 101, "已通过"},   {1, 2, 102, "未通过"},   {1, 3, 103, "审核中"},
    {1, 4, 104, "未提交"},   {2, 1, 201, "有效"},     {2, 2, 202, "未提交"},   {2, 3, 203, "失效"},
    {2, 4, 204, "无效"},
};

// Three rows, a count the first test checks on the list. The error value "-1" is what marks a
// reply as successful here, and a null expire_time stands for a material without expiry.
Json materialsReply() {
    Json page = Json::array();
    for (int index = 1; index <= 3; ++index) {
        page.push_back({{"name", "资料" + std::to_string(index)},
                        {"status", 0},
                        {"strStatus", "未提交"},
                        {"expire_time", nullptr},
                        {"mark", "m-" + std::to_string(index)},
                        {"sign", "s-" + std::to_string(index)}});
    }
    return {{"error", "-1"}, {"msg", ""}, {"page", page}};
}

// Keeps the container and the four controllers inside it at hand, so that tests can reach the
// panel before it has ever been shown.
class LiteratureAuditMainTest : public testing::NetTestCase {
  protected:
    // The order matters: the user and the delegate have to be in place before the controllers
    // appear, since the list asks for its materials under that user's id as soon as it shows. The
    // controllers are then dug out of the two navigation containers, whose first entries are the
    // list and the panel.
    LiteratureAuditMainTest() {
        kit::Application::shared().reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        container = LiteratureAuditMainViewController::rootViewController();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        content = std::dynamic_pointer_cast<kit::NavigationController>(container->contentViewController());
        menu = std::dynamic_pointer_cast<kit::NavigationController>(container->menuViewController());
        list = std::dynamic_pointer_cast<LiteratureAuditViewController>(content->viewControllers().front());
        panel = std::dynamic_pointer_cast<ScreenViewController>(menu->viewControllers().front());
        // The count is read again on each pass, so a request sent while an earlier reply is being
        // handled is answered too. Those no longer pending are skipped, as an index keeps its
        // place after its answer.
        for (std::size_t index = 0; index < transport->count(); ++index) {
            if (!transport->isPending(index)) continue;
            transport->respond(index, 200, "text/plain", materialsReply().dump());
            drain();
        }
    }
    ~LiteratureAuditMainTest() override {
        // Drops open requests while the screens still exist, before the shared application state
        // is cleared for the next test.
        transport->abandonPending();
        kit::Application::shared().reset();
    }

    void showPanel() {
        container->presentMenuViewController();
        // Lets the opening animation run out; the layout after it creates the cells that the taps
        // and look-ups need.
        advance(1);
        panel->tableView->layoutIfNeeded();
    }
    void openAllGroups() {
        for (int section = 0; section < 3; ++section) {
            // A tap toggles a group, so one already open must be left alone or it would fold. A
            // failed ASSERT here leaves only this helper, not the test that called it.
            if (!panel->tableView->isExpanded({section, 0})) {
                ASSERT_TRUE(driver.tapExpandableRow(panel->tableView, {section, 0}));
            }
        }
    }
    // The check box of an option's row, scrolled into view.
    std::shared_ptr<kit::CheckBox> box(int section, int subRow) {
        auto table = panel->tableView;
        // Turns a group and sub-row into the table's real row. There is none while the group is
        // folded, and the caller then gets a null box.
        const auto path = table->tableIndexPath({section, 0}, subRow);
        if (!path) return nullptr;
        table->layoutIfNeeded();
        // The table holds cells just for rows in view, so a missing cell means the row must be
        // scrolled in and laid out before asking again.
        if (!table->cellForRowAtIndexPath(*path)) {
            table->scrollToRowAtIndexPath(*path, kit::TableViewScrollPosition::Middle, false);
            table->layoutIfNeeded();
        }
        auto cell = table->cellForRowAtIndexPath(*path);
        if (!cell) return nullptr;
        // The box is found by its type, not by position, so other views in the row do not disturb
        // the search.
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto check = std::dynamic_pointer_cast<kit::CheckBox>(view)) return check;
        }
        return nullptr;
    }
    // Toggles: a second call on the same option unticks it. Gives false when the group is folded
    // or the tap is refused, and callers must check that.
    [[nodiscard]] bool tick(int section, int subRow) {
        auto check = box(section, subRow);
        return check && driver.tap(check);
    }
    // A button of the last row, scrolled into view.
    [[nodiscard]] bool tapPanelButton(const std::string& title) {
        auto table = panel->tableView;
        // Section 4 is the buttons' row. With the groups open it can lie below the visible part,
        // where a tap could not reach it.
        table->scrollToRowAtIndexPath(*table->tableIndexPath({4, 0}), kit::TableViewScrollPosition::Bottom,
                                      false);
        table->layoutIfNeeded();
        return driver.tapButton(title);
    }
    // Reads the panel's data, in the order the options were ticked. Compare tickedTags(), which
    // reads the screen.
    std::vector<std::int64_t> chosenTags() const {
        std::vector<std::int64_t> tags;
        for (const auto& model : panel->ScreenArr) tags.push_back(model.Tag);
        return tags;
    }
    // Reads the boxes themselves and scrolls the table as it goes. An option in a folded group has
    // no box and counts as not ticked, so open the groups first.
    std::vector<int> tickedTags() {
        std::vector<int> tags;
        for (const auto& option : kOptions) {
            auto check = box(option.section, option.subRow);
            if (check && check->isChecked()) tags.push_back(option.tag);
        }
        return tags;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<LiteratureAuditMainViewController> container;
    std::shared_ptr<kit::NavigationController> content;
    std::shared_ptr<kit::NavigationController> menu;
    std::shared_ptr<LiteratureAuditViewController> list;
    std::shared_ptr<ScreenViewController> panel;
    kit::testing::Driver driver;
};

// ---- The container

TEST_F(LiteratureAuditMainTest, RootViewControllerHoldsTheListAndThePanelWithItsSettings) {
    // Guards the rest of the test: each pointer comes from a cast in the fixture and is null if
    // the controller had another type.
    ASSERT_TRUE(content && menu && list && panel);
    EXPECT_FALSE(content->isNavigationBarHidden());
    // The panel's table starts at this margin, which the panel test checks on the table's frame.
    EXPECT_EQ(panel->leftMargin, 60);
    EXPECT_EQ(container->direction, kit::SideMenuDirection::Right);
    // The container is its own delegate. The cast gives both sides the same pointer type, adjusted
    // to the delegate part of the object.
    EXPECT_EQ(container->delegate.lock().get(),
              static_cast<kit::SideMenuControllerDelegate*>(container.get()));

    EXPECT_EQ(container->menuPreferredStatusBarStyle, kit::StatusBarStyle::LightContent);
    EXPECT_FALSE(container->menuPrefersStatusBarHidden);
    EXPECT_TRUE(container->contentShadow.enabled);
    EXPECT_EQ(container->contentShadow.color, kit::Color::blackColor());
    EXPECT_EQ(container->contentShadow.offset, (kit::Size{0, 0}));
    EXPECT_DOUBLE_EQ(container->contentShadow.opacity, 0.6);
    EXPECT_DOUBLE_EQ(container->contentShadow.radius, 12);
    EXPECT_FALSE(container->fadeMenuView);
    EXPECT_FALSE(container->bouncesHorizontally);
    EXPECT_DOUBLE_EQ(container->leftSide.contentScale, 0.8);
    EXPECT_DOUBLE_EQ(container->rightSide.contentScale, 1.0);
    EXPECT_DOUBLE_EQ(container->leftSide.contentCenterShift, 80);
    EXPECT_DOUBLE_EQ(container->rightSide.contentCenterShift, 100);
    EXPECT_FALSE(container->panFromEdge);
    EXPECT_FALSE(container->scaleMenuView);
    EXPECT_FALSE(container->parallaxEnabled);
    EXPECT_FALSE(container->scaleBackgroundImageView);
    EXPECT_FALSE(container->leftSide.panToOpen);
    EXPECT_FALSE(container->rightSide.panToOpen);

    // The list shows and has loaded; the panel is not even built.
    EXPECT_EQ(list->appearance(), kit::Appearance::Appeared);
    // Three is the number of rows in materialsReply(). The fixture may have answered more than one
    // page-1 request, so a larger number would mean rows were added instead of replaced.
    EXPECT_EQ(list->dataArrays.size(), 3u);
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_FALSE(panel->isViewLoaded());
}

TEST_F(LiteratureAuditMainTest, NothingTheUserDoesOnTheListShowsThePanel) {
    // Taken after the fixture's replies, so any difference at the end comes from the gestures
    // below.
    const auto sent = transport->count();
    // True means just that the pan was delivered. The menu stays shut because panToOpen is off on
    // both sides.
    EXPECT_TRUE(driver.pan(container->view(), {-200, 0}));
    EXPECT_TRUE(driver.pan(container->view(), {200, 0}));
    // No control of the list sends ScreenClick; it is called directly.
    list->ScreenClick();
    // Gives an opening animation time to run, so a menu that started to open would be noticed.
    advance(1);
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(transport->count(), sent);
}

TEST_F(LiteratureAuditMainTest, ChangeRightMenuWrapsTheControllerInANewNavigationContainer) {
    auto other = kit::make<kit::ViewController>();
    container->changeRightMenu(other);
    auto wrapper = std::dynamic_pointer_cast<kit::NavigationController>(container->menuViewController());
    ASSERT_TRUE(wrapper);
    EXPECT_NE(wrapper, menu);
    EXPECT_EQ(wrapper->viewControllers().front(), other);
    // The replaced menu must be detached from the container, not merely hidden behind the new one.
    EXPECT_EQ(menu->parentViewController(), nullptr);
    container->presentMenuViewController();
    advance(1);
    EXPECT_EQ(other->appearance(), kit::Appearance::Appeared);
}

// ---- The panel

TEST_F(LiteratureAuditMainTest, ThePanelShowsItsGroupsOptionsAndButtons) {
    showPanel();
    EXPECT_EQ(panel->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(menu->navigationBar()->barTintColor, kit::Color::rgb(0x18, 0xb1, 0x5f));
    EXPECT_FALSE(menu->isNavigationBarHidden());
    auto title = std::dynamic_pointer_cast<kit::Label>(panel->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "筛选条件");
    EXPECT_EQ(title->textAlignment, kit::TextAlignment::Right);
    EXPECT_EQ(title->frame().size, (kit::Size{120, 40}));
    EXPECT_EQ(panel->view()->backgroundColor, kit::Color::whiteColor());

    auto table = panel->tableView;
    EXPECT_EQ(table->frame().x(), 60);
    EXPECT_EQ(table->frame().maxX(), panel->view()->bounds().width());
    // Three groups, then an empty row, then the row with the two buttons.
    EXPECT_EQ(table->numberOfSections(), 5);
    const std::vector<std::string> titles = {"借款类型", "审核状态", "有效期"};
    for (int section = 0; section < 3; ++section) {
        auto cell = table->cellForRowAtIndexPath(*table->tableIndexPath({section, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), titles[section]);
        EXPECT_EQ(cell->textLabel()->font(), kit::Font::boldSystemFont(14));
    }
    // The empty row takes no touches and opens nothing; the buttons' row opens nothing.
    EXPECT_FALSE(driver.tapExpandableRow(table, {3, 0}));
    // The result tells whether the row took the tap, not whether it opened, so expansion is
    // checked separately below.
    EXPECT_TRUE(driver.tapExpandableRow(table, {4, 0})) << driver.lastRefusal();
    EXPECT_FALSE(table->isExpanded({3, 0}));
    EXPECT_FALSE(table->isExpanded({4, 0}));
    auto buttons = table->cellForRowAtIndexPath(*table->tableIndexPath({4, 0}));
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->selectionStyle, kit::TableViewCellSelectionStyle::None);
    for (const auto& button : {panel->emptyBtn, panel->SureBtn}) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame().size, (kit::Size{90, 25}));
        EXPECT_EQ(button->titleLabel()->font(), kit::Font::named("Arial-BoldMT", 13));
        EXPECT_EQ(button->layer.cornerRadius, 3);
    }
    EXPECT_EQ(panel->emptyBtn->currentTitle(), "清空");
    EXPECT_EQ(panel->emptyBtn->backgroundColor, kit::Color::grayColor());
    EXPECT_EQ(panel->SureBtn->currentTitle(), "确定");
    EXPECT_EQ(panel->SureBtn->backgroundColor, kit::Color::rgb(0x18, 0xb1, 0x5f));
    EXPECT_EQ(panel->SureBtn->currentTitleColor(), kit::Color::whiteColor());

    // Every option's row, text and box tag.
    openAllGroups();
    for (const auto& option : kOptions) {
        SCOPED_TRACE(option.text);
        // This also scrolls the row into view, which the cell look-up further down relies on.
        auto check = box(option.section, option.subRow);
        ASSERT_TRUE(check);
        EXPECT_EQ(check->tag, option.tag);
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(check->currentImage(), "checkbox1_unchecked.png");
        EXPECT_EQ(check->checkedImage(), "checkbox1_checked.png");
        EXPECT_EQ(check->title(), "");
        // Placed from the right edge: 90 in and 40 wide, it ends 50 points short of the view's
        // edge.
        EXPECT_EQ(check->frame(), kit::Rect(panel->view()->bounds().width() - 90, 5, 40, 40));
        auto cell = table->cellForRowAtIndexPath(*table->tableIndexPath({option.section, 0}, option.subRow));
        EXPECT_EQ(cell->textLabel()->text(), option.text);
        EXPECT_EQ(cell->textLabel()->textColor, kit::Color::grayColor());
        // The static function must yield the same number as the box carries, for example 102 for
        // section 1, sub-row 2.
        EXPECT_EQ(ScreenViewController::tagOf(option.section, 0, option.subRow), option.tag);
    }
    // Folding a group takes its options away again.
    // Back at the top, below the bar.
    table->setContentOffset({0, -table->contentInset().top}, false);
    table->layoutIfNeeded();
    ASSERT_TRUE(driver.tapExpandableRow(table, {0, 0}));
    // A folded group has no table row for its options, so the look-up comes back empty.
    EXPECT_FALSE(table->tableIndexPath({0, 0}, 1));
}

TEST_F(LiteratureAuditMainTest, TickingAndUntickingKeepsOneModelPerTickedOption) {
    showPanel();
    openAllGroups();
    ASSERT_TRUE(tick(1, 2));
    ASSERT_EQ(panel->ScreenArr.size(), 1u);
    EXPECT_EQ(panel->ScreenArr[0].Tag, 102);
    EXPECT_EQ(panel->ScreenArr[0].Checked, 1);
    EXPECT_EQ(panel->ScreenArr[0].name, "未通过");  // its row drew again after the tick

    // Ticking then unticking the same option leaves the choice as it was.
    ASSERT_TRUE(tick(0, 3));
    // The second tap removes the model again and must leave 102, ticked earlier, in place.
    ASSERT_TRUE(tick(0, 3));
    EXPECT_EQ(chosenTags(), (std::vector<std::int64_t>{102}));

    // Several options of one group may be ticked, kept in the order ticked.
    ASSERT_TRUE(tick(0, 5));
    ASSERT_TRUE(tick(0, 1));
    // Data keeps the ticking order, 102, 5, 1, while the boxes below are read in kOptions order,
    // 1, 5, 102.
    EXPECT_EQ(chosenTags(), (std::vector<std::int64_t>{102, 5, 1}));
    EXPECT_EQ(tickedTags(), (std::vector<int>{1, 5, 102}));
}

TEST_F(LiteratureAuditMainTest, TheTwoNotSubmittedOptionsAreIndependent) {
    showPanel();
    openAllGroups();
    // Tags 104 and 202 show the same text, so a choice matched by text would tick or untick both.
    ASSERT_TRUE(tick(1, 4));
    EXPECT_EQ(tickedTags(), (std::vector<int>{104}));
    ASSERT_TRUE(tick(2, 2));
    EXPECT_EQ(tickedTags(), (std::vector<int>{104, 202}));
    ASSERT_TRUE(tick(1, 4));
    EXPECT_EQ(tickedTags(), (std::vector<int>{202}));
    EXPECT_EQ(chosenTags(), (std::vector<std::int64_t>{202}));
    EXPECT_EQ(panel->ScreenArr[0].name, "未提交");
}

TEST_F(LiteratureAuditMainTest, AModelIsNamedOnlyWhenItsRowDraws) {
    showPanel();
    // A choice whose group is folded has no row to draw.
    panel->ScreenArr.push_back(ScreenModel{203, 1, std::nullopt});
    // Redraws with all groups folded. The model was put in by hand without a name, and no row with
    // tag 203 exists yet to supply one.
    panel->tableView->reloadData();
    panel->tableView->layoutIfNeeded();
    EXPECT_EQ(panel->ScreenArr[0].name, std::nullopt);
    ASSERT_TRUE(driver.tapExpandableRow(panel->tableView, {2, 0}));
    panel->tableView->layoutIfNeeded();
    EXPECT_EQ(panel->ScreenArr[0].name, "失效");
    EXPECT_TRUE(box(2, 3)->isChecked());
}

TEST_F(LiteratureAuditMainTest, EmptyUnticksEveryOptionOfEveryGroup) {
    showPanel();
    openAllGroups();
    // Picks from all three groups and not in tag order; the tags are 2, 101, 204 and 104.
    for (const auto& [section, subRow] : std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 4}, {1, 4}}) {
        ASSERT_TRUE(tick(section, subRow));
    }
    EXPECT_EQ(tickedTags(), (std::vector<int>{2, 101, 104, 204}));
    ASSERT_TRUE(tapPanelButton("清空"));
    // Both sides are checked, as an emptied array with boxes still drawn ticked would be a table
    // that was not redrawn.
    EXPECT_TRUE(panel->ScreenArr.empty());
    EXPECT_TRUE(tickedTags().empty());
}

TEST_F(LiteratureAuditMainTest, SureHidesThePanelAndLeavesTheListAsItWas) {
    showPanel();
    openAllGroups();
    ASSERT_TRUE(tick(0, 1));
    ASSERT_TRUE(tick(1, 3));
    // Request and row counts before closing: confirming the choice neither sends a request nor
    // changes the list.
    const auto sent = transport->count();
    const auto rows = list->dataArrays.size();
    ASSERT_TRUE(tapPanelButton("确定"));
    advance(1);
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(panel->appearance(), kit::Appearance::Disappeared);
    EXPECT_EQ(list->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(list->dataArrays.size(), rows);

    // Closing keeps the choice: the panel shows it again.
    showPanel();
    // The panel object outlives its closing, so the models for tags 1 and 103 are still there, and
    // the groups are still open for the boxes to be read.
    EXPECT_EQ(chosenTags(), (std::vector<std::int64_t>{1, 103}));
    EXPECT_EQ(tickedTags(), (std::vector<int>{1, 103}));
}

}  // namespace
}  // namespace literature_audit_main_view_controller_test
}  // namespace mw

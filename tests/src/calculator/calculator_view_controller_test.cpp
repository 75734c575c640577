/*
 * Checks the menu that leads to the four calculators: its sections and titles, the screen that
 * each row pushes, and its back action. The menu is presented modally in a container of its own,
 * so two navigation stacks exist: the fixture's `navigation` underneath and `container` on top.
 * Animated steps are followed by an advance of one transition duration before the stacks are
 * checked.
 */
#include "calculator/calculator_view_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "calculator/creditcal_view_controller.h"
#include "calculator/interestcalculator_view_controller.h"
#include "calculator/netvaluecalculator_view_controller.h"
#include "calculator/repayment_view_controller.h"
#include "calculator_fixture.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"

namespace mw {
namespace calculator_view_controller_test {
namespace {

class CalculatorMenuTest : public testing::CalculatorTestCase {
  protected:
    // The menu presented in its own container, as the side menu presents it.
    void present() {
        // The menu is the root of `container`, so a calculator pushed from it makes a stack of
        // two.
        menu = kit::make<CalculatorViewController>();
        container = kit::make<kit::NavigationController>(menu);
        opener->presentViewController(container, true);
        advance(kit::ViewController::transitionDuration);
    }
    std::shared_ptr<kit::TableViewCell> row(int section) {
        // Cells are looked up after a layout pass, so that the table has had the chance to make
        // them.
        menu->TableView->layoutIfNeeded();
        return menu->TableView->cellForRowAtIndexPath({section, 0});
    }

    std::shared_ptr<CalculatorViewController> menu;
    std::shared_ptr<kit::NavigationController> container;
};

TEST_F(CalculatorMenuTest, ShowsFourOneRowSectionsWithDisclosures) {
    present();
    EXPECT_EQ(menu->title(), "财富工具箱");
    const auto& table = menu->TableView;
    EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
    ASSERT_EQ(table->numberOfSections(), 4);
    const char* titles[] = {"信用计算器", "还款计算器", "净值计算器", "利率计算器"};
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table->numberOfRowsInSection(section), 1);
        auto cell = row(section);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), titles[section]);
        EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(table->rectForFooterInSection(section).height(), CalculatorViewController::kFooterHeight);
    }
}

TEST_F(CalculatorMenuTest, EachRowPushesItsCalculator) {
    present();
    // One check per section, in section order: entry 2 is for the net value calculator because its
    // row is in section 2.
    const std::vector<std::function<bool(const std::shared_ptr<kit::ViewController>&)>> opens{
        [](const auto& top) { return std::dynamic_pointer_cast<CreditcalViewController>(top) != nullptr; },
        [](const auto& top) { return std::dynamic_pointer_cast<RepaymentViewController>(top) != nullptr; },
        [](const auto& top) {
            return std::dynamic_pointer_cast<NetvaluecalculatorViewController>(top) != nullptr;
        },
        [](const auto& top) {
            const auto interest = std::dynamic_pointer_cast<InterestcalculatorViewController>(top);
            // The menu must open this screen with `status` 0; the interest calculator's own tests
            // set it to 1 when they preset a bid.
            return interest != nullptr && interest->status == 0;
        },
    };
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        // `tapRow` takes the row before the section, the reverse of the index path built in `row`.
        ASSERT_TRUE(driver.tapRow(menu->TableView, 0, section));
        EXPECT_TRUE(container->lastOperationAnimated());
        advance(kit::ViewController::transitionDuration);
        ASSERT_EQ(container->viewControllers().size(), 2u);
        EXPECT_TRUE(opens[static_cast<std::size_t>(section)](container->topViewController()));
        // The row must not stay selected once its calculator is open.
        EXPECT_FALSE(menu->TableView->indexPathForSelectedRow());
        // Back to a stack of one without animation; otherwise the next round would find three
        // screens instead of two.
        container->popViewController(false);
        drain();
    }
}

TEST_F(CalculatorMenuTest, TheBackImageDismissesTheWholeContainer) {
    present();
    ASSERT_TRUE(driver.tapRow(menu->TableView, 0, 2));
    advance(kit::ViewController::transitionDuration);
    ASSERT_EQ(container->viewControllers().size(), 2u);
    // The menu's own item, reached under the calculator: the bar shows the
    // calculator's items then, so no tap reaches it and it is called directly.
    menu->leftClick();
    advance(kit::ViewController::transitionDuration);
    // The container is gone from `opener` but still holds both screens, which shows that the
    // action dismissed it as a whole and did not pop the calculator.
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_EQ(container->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace calculator_view_controller_test
}  // namespace mw

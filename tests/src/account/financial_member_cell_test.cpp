/*
 * Checks the cell that shows a member's specialist figures. One test builds it next to an
 * ExtendCell at several screen widths and compares the two cells column by column. The other fills
 * it from an ExtendModel and reads the texts back. Both run on the shared application, which the
 * fixture resets before and after each test so that a screen size set here does not leak out.
 */
#include "account/financial_member_cell.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/extend_cell.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace financial_member_cell_test {
namespace {

class FinancialMemberCellTest : public kit::testing::TestCase {
  protected:
    FinancialMemberCellTest() { kit::Application::shared().reset(); }
    ~FinancialMemberCellTest() override { kit::Application::shared().reset(); }
};

// The specialist rows sit under the referral statistics: their columns line
// up with those above at every width and fill it without gaps.
TEST_F(FinancialMemberCellTest, ColumnsLineUpWithTheStatisticsAbove) {
    for (const double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        // The size has to be set before the cells are made: no width is handed to them, yet their
        // columns must end at this one.
        kit::Application::shared().setMainScreenSize({width, 667});
        auto cell = kit::make<FinancialMemberCell>(kit::TableViewCellStyle::Default, "cellStr");
        auto above = kit::make<ExtendCell>(kit::TableViewCellStyle::Default, "settingCell");
        const std::shared_ptr<kit::Label> columns[] = {cell->lastMonthL, cell->addMemberL, cell->totalMoney,
                                                       cell->totalUser};
        const std::shared_ptr<kit::Label> aboveColumns[] = {above->levelL, above->peopleNumL,
                                                            above->monthMoneyL, above->allMoneyL};
        for (std::size_t i = 0; i < 4; ++i) {
            // ASSERT leaves the test at once, so a missing label is not dereferenced below.
            ASSERT_NE(columns[i], nullptr);
            EXPECT_EQ(columns[i]->frame(), aboveColumns[i]->frame()) << i;
            EXPECT_EQ(columns[i]->textAlignment, kit::TextAlignment::Center) << i;
        }
        EXPECT_DOUBLE_EQ(cell->totalUser->frame().maxX(), width);
        // Exactly four labels, so a fifth one left in the content view would fail even if the
        // columns line up.
        EXPECT_EQ(kit::testing::Driver(cell->contentView()).findAllByClass("UILabel").size(), 4u);
    }
}

TEST_F(FinancialMemberCellTest, ShowsTheSpecialistFieldsOnly) {
    ExtendModel model;
    model.level = "直接推荐用户";
    model.peopleNum = "3";
    model.lastMonthMoney = "20500.75";
    model.addMemberTotal = "2";
    model.totalMoney = "91000";
    model.totalUser = "4";
    auto cell = kit::make<FinancialMemberCell>(kit::TableViewCellStyle::Default, "cellStr");
    cell->setCellModel(model);
    EXPECT_EQ((std::vector<std::string>{cell->lastMonthL->text(), cell->addMemberL->text(),
                                        cell->totalMoney->text(), cell->totalUser->text()}),
              (std::vector<std::string>{"20500.75", "2", "91000", "4"}));
    // The level is set in the model but must appear nowhere in the cell.
    EXPECT_EQ(kit::testing::Driver(cell).findByText("直接推荐用户"), nullptr);
}

}  // namespace
}  // namespace financial_member_cell_test
}  // namespace mw

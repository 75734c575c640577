/*
 * Checks a table row of four text columns: that they share the screen's width without gaps, and
 * that a model's texts land in the right ones. The cell is tested alone, without a table or a
 * screen controller. A fifth value, the commission, exists in the model but must not appear in the
 * row.
 */
#include "account/extend_cell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/extend_model.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace extend_cell_test {
namespace {

class ExtendCellTest : public kit::testing::TestCase {
  protected:
    ExtendCellTest() { kit::Application::shared().reset(); }
    ~ExtendCellTest() override { kit::Application::shared().reset(); }

    static std::shared_ptr<ExtendCell> makeCell() {
        return kit::make<ExtendCell>(kit::TableViewCellStyle::Default, "settingCell");
    }
};

TEST_F(ExtendCellTest, FourColumnsFillTheWidthWithoutGaps) {
    for (const double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        // Set before the cell is made, because the cell is given no width of its own and takes its
        // columns from the main screen.
        kit::Application::shared().setMainScreenSize({width, 667});
        auto cell = makeCell();
        const std::shared_ptr<kit::Label> columns[] = {cell->levelL, cell->peopleNumL, cell->monthMoneyL,
                                                       cell->allMoneyL};
        // Carries the right edge of one column to the next, which must begin exactly there. After
        // the last column it must equal the screen's width.
        double edge = 0;
        for (const auto& column : columns) {
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->frame().minX(), edge);
            EXPECT_EQ(column->frame().height(), 44);
            edge = column->frame().maxX();
        }
        EXPECT_DOUBLE_EQ(edge, width);
        EXPECT_EQ(cell->levelL->frame().width(), cell->peopleNumL->frame().width() + 40);
        // Exactly four labels are in the content view, so a hidden fifth column would be noticed
        // too.
        EXPECT_EQ(kit::testing::Driver(cell->contentView()).findAllByClass("UILabel").size(), 4u);
        EXPECT_EQ(cell->commissionL, nullptr);
    }
}

TEST_F(ExtendCellTest, CaptionAndValueRowsShowTheirFieldsButNotTheProfit) {
    ExtendModel captions;
    captions.level = "等级";
    captions.peopleNum = "人数";
    captions.monthMoney = "当月投资额";
    captions.allMoney = "投资总额";
    captions.commission = "累计收益";
    ExtendModel direct;
    direct.level = "直接推荐用户";
    direct.peopleNum = "3";
    direct.monthMoney = "12000.5";
    direct.allMoney = "86000";
    direct.commission = "432.18";

    // The same cell takes both models in turn, as a reused row does, so the second set of texts
    // must fully replace the first.
    auto cell = makeCell();
    for (const auto& [model, shown] :
         {std::pair{captions, std::vector<std::string>{"等级", "人数", "当月投资额", "投资总额"}},
          std::pair{direct, std::vector<std::string>{"直接推荐用户", "3", "12000.5", "86000"}}}) {
        cell->setCellModel(model);
        EXPECT_EQ((std::vector<std::string>{cell->levelL->text(), cell->peopleNumL->text(),
                                            cell->monthMoneyL->text(), cell->allMoneyL->text()}),
                  shown);
        // Searches the whole cell for the commission text, whichever label it might be in.
        EXPECT_EQ(kit::testing::Driver(cell).findByText(model.commission), nullptr);
    }
}

}  // namespace
}  // namespace extend_cell_test
}  // namespace mw

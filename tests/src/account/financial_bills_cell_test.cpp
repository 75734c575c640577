/*
 * Checks the list cell on its own, without a table or a window: where its views lie for a given
 * screen width, and how it looks before a bill is put in it. The application is reset around each
 * test because the screen size is shared state that one of them changes.
 */
#include "account/financial_bills_cell.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace financial_bills_cell_test {
namespace {

class FinancialBillsCellTest : public kit::testing::TestCase {
  protected:
    FinancialBillsCellTest() { kit::Application::shared().reset(); }
    ~FinancialBillsCellTest() override { kit::Application::shared().reset(); }
};

// For a screen of width w the title is w - 140 wide, the amount starts at w - 130 and the badges
// at w - 100 and w - 70. A width of 375 thus gives 235, 245, 275 and 305. The time label does not
// depend on the width.
TEST_F(FinancialBillsCellTest, TheViewsTakeTheirPlacesFromTheScreenWidth) {
    struct Case {
        double width;
        kit::Rect title, overdue, repay, money;
    };
    const Case cases[] = {
        // On a 320-point screen: a 180-point title, the amount from 190, the badges at 220 and 250.
        {320, {10, 8, 180, 20}, {220, 32, 20, 20}, {250, 32, 30, 20}, {190, 8, 100, 20}},
        {375, {10, 8, 235, 20}, {275, 32, 20, 20}, {305, 32, 30, 20}, {245, 8, 100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Set before the cell is made, since its frames are read straight afterwards with no
        // layout step in between.
        kit::Application::shared().setMainScreenSize({c.width, 568});
        auto cell = kit::make<FinancialBillsCell>(kit::TableViewCellStyle::Default, "cellid");
        EXPECT_EQ(cell->titleLabel->frame(), c.title);
        EXPECT_EQ(cell->overdueView->frame(), c.overdue);
        EXPECT_EQ(cell->repayView->frame(), c.repay);
        EXPECT_EQ(cell->moneyLabel->frame(), c.money);
        EXPECT_EQ(cell->timeLabel->frame(), kit::Rect(10, 30, 88, 15));
        // Straight on the cell, so that a screen's frames are the cell's own.
        for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
                 cell->titleLabel, cell->overdueView, cell->repayView, cell->moneyLabel, cell->timeLabel})
            EXPECT_EQ(view->superview().get(), cell.get());
    }
}

TEST_F(FinancialBillsCellTest, ANewCellShowsNoBadgesAndItsTextsInTheirStyles) {
    auto cell = kit::make<FinancialBillsCell>(kit::TableViewCellStyle::Default, "cellid");
    // No image at all, rather than a default one, so a row without a status shows no badge.
    EXPECT_EQ(cell->overdueView->image, nullptr);
    EXPECT_EQ(cell->repayView->image, nullptr);
    EXPECT_EQ(cell->titleLabel->text(), "");
    EXPECT_EQ(cell->moneyLabel->text(), "");
    EXPECT_EQ(cell->titleLabel->font(), kit::Font::boldSystemFont(14));
    EXPECT_EQ(cell->moneyLabel->font(), kit::Font::boldSystemFont(13));
    EXPECT_EQ(cell->moneyLabel->textColor, kit::Color::grayColor());
    EXPECT_EQ(cell->timeLabel->font(), kit::Font::boldSystemFont(12));
    EXPECT_EQ(cell->timeLabel->textAlignment, kit::TextAlignment::Left);
    EXPECT_EQ(cell->className(), "FinancialBillsCell");
}

}  // namespace
}  // namespace financial_bills_cell_test
}  // namespace mw

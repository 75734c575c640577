/*
 * Opens the bank-limit page inside a navigation container in a key window and checks its title,
 * its thirteen rows and its three-column layout. The fixture builds window, container and page as
 * members, its constructor puts the container on screen, and open() then pushes the page. Rows can
 * be read only after open(), which also lays out the table.
 */
#include "funds/bank_info_vc.h"

#include <gtest/gtest.h>

#include "funds/bank_info_cell.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace bank_info_vc_test {
namespace {

class BankInfoTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    BankInfoTest() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The title is set before the push, so it is in place when the page comes up. An empty one
    // stands for an opener that gave none, and the page then shows its default title.
    void open(const std::string& title = "") {
        page->infoTitle = title;
        navigation->pushViewController(page, false);
        drain();
        page->tableView->layoutIfNeeded();
    }
    // Scrolls without animation first, because a table holds cells only for rows near its visible
    // part. The result is null when there is no cell or it has another type.
    std::shared_ptr<BankInfoCell> row(int index) {
        page->tableView->scrollToRowAtIndexPath(kit::IndexPath{0, index}, kit::TableViewScrollPosition::Top,
                                                false);
        return std::dynamic_pointer_cast<BankInfoCell>(
            page->tableView->cellForRowAtIndexPath(kit::IndexPath{0, index}));
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation =
        kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
    std::shared_ptr<BankInfoVC> page = kit::make<BankInfoVC>();
    kit::testing::Driver driver;
};

TEST_F(BankInfoTest, TheTitleIsTheOpenersOrThePaymentServicesNote) {
    open();
    EXPECT_EQ(page->title(), "宝付充值说明");
    auto binding = kit::make<BankInfoVC>();
    binding->infoTitle = "绑定说明";
    navigation->pushViewController(binding, false);
    EXPECT_EQ(binding->title(), "绑定说明");
}

TEST_F(BankInfoTest, ThirteenBanksWithTheirLimitsInGroupsOfThree) {
    open();
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 13);
    struct Case {
        int row;
        const char* bank;
        const char* single;
        const char* day;
    };
    for (const Case& c :
         {Case{0, "工商银行", "30,000", "50,000"}, Case{4, "邮政储蓄银行", "5,000", "5,000"},
          Case{5, "中信银行", "30,000", "1,000,000"}, Case{12, "上海银行", "5,000", "50,000"}}) {
        const auto cell = row(c.row);
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(cell->bankNameL->text(), c.bank);
        EXPECT_EQ(cell->oneMoneyL->text(), c.single);
        EXPECT_EQ(cell->dayMoneyL->text(), c.day);
        EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
    }
    // The middle column starts one third in and is one third wide: on a screen 375 wide, both are
    // 125.
    const double third = mainScreenSize().width / 3;
    const auto cell = row(0);
    EXPECT_EQ(cell->oneMoneyL->frame(), kit::Rect(third, 0, third, 44));
    EXPECT_EQ(cell->dayMoneyL->textColor, kit::Color::rgb(127, 127, 127));
    EXPECT_NE(driver.findByText("单日(元)"), nullptr);
    // The page never asks the server.
    EXPECT_EQ(transport->count(), 0u);
}

}  // namespace
}  // namespace bank_info_vc_test
}  // namespace mw

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/financial_bills_cell.h"
#include "account/financial_bills_view_controller.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "src/account/month_bill_list_fixture.h"

namespace mw {
namespace paged_list_test {
namespace {

using Texts = std::vector<std::string>;

// 09:00 in GMT+8 on each day of 2024.
constexpr const char* kJul28 = "1722128400000";
constexpr const char* kJun15 = "1718413200000";
constexpr const char* kMay15 = "1715734800000";

std::string bill(const std::string& title, const std::string& time) {
    return R"({"title": ")" + title + R"(", "user_id": 10086, "income_amounts": 912.5, "sign": "fb-1",
        "status": 0, "id": 7101, "repayment_time": {"time": )" +
           time + "}}";
}

std::string listReply(const std::string& oneBill) {
    return R"({"error": "-1", "msg": "", "totalNum": 30, "list": [)" + oneBill + "]}";
}

// The month-grouped bill list (the lender's, over the shared bill list).
class BillListPagingTest
    : public testing::MonthBillListTest<FinancialBillsViewController, FinancialBillsCell> {
  protected:
    void show() {
        auto shown = kit::make<FinancialBillsViewController>();
        present(shown, kit::make<kit::NavigationController>(shown));
    }
    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
};

// A plain page 2 still out when a search or a filter asks for its page 1,
// and answered after it, belongs to the list before: it adds nothing, and
// the next pull-up asks for the new list's page 2.
TEST_F(BillListPagingTest, APlainPageAnsweredAfterANewListsFirstPageAddsNothing) {
    struct Case {
        const char* what;
        std::function<void()> startList;
        const char* key;
        const char* payType;
    };
    const Case cases[] = {
        {"search",
         [&] {
             ASSERT_TRUE(driver.tap(screen->searchBar->searchField()));
             ASSERT_TRUE(driver.type(screen->searchBar, "车辆"));
             ASSERT_TRUE(driver.search(screen->searchBar));
         },
         "车辆", "0"},
        // No control of the list offers the filter: its callback, directly.
        {"filter", [&] { screen->chooseAtSection(0, 2); }, "", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show();
        respondLast(listReply(bill("plain 1", kJul28)));
        ASSERT_TRUE(driver.loadMore(screen->listView));
        const std::size_t plainPage = transport->count() - 1;
        c.startList();
        const std::size_t newPage = transport->count() - 1;
        ASSERT_EQ(newPage, plainPage + 1);
        EXPECT_EQ(lastSent().at("currPage"), "1");

        respond(newPage, listReply(bill("found 1", kJun15)));
        respond(plainPage, listReply(bill("plain 2", kJul28)));
        EXPECT_EQ(titles(), (Texts{"2024年06月"}));
        EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
        EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());

        ASSERT_TRUE(driver.loadMore(screen->listView));
        EXPECT_EQ(lastSent().at("currPage"), "2");
        EXPECT_EQ(lastSent().at("key"), c.key);
        EXPECT_EQ(lastSent().at("payType"), c.payType);
        respondLast(listReply(bill("found 2", kMay15)));
        EXPECT_EQ(titles(), (Texts{"2024年06月", "2024年05月"}));
        EXPECT_EQ(texts(1, 0).at(0), "found 2");
    }
}

}  // namespace
}  // namespace paged_list_test
}  // namespace mw

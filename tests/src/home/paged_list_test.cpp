#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "home/investment_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/test_roles.h"

namespace mw {
namespace paged_list_test {
namespace {

// A successful operation-10 reply whose list holds the bids `prefix`1 … `prefix`count.
std::string bids(const std::string& prefix, int count) {
    std::string items;
    for (int i = 1; i <= count; ++i) {
        items += (i > 1 ? "," : "") + std::string(R"({"id": ")") + prefix + std::to_string(i) +
                 R"(", "title": "标", "amount": "10000", "apr": "12", "loan_schedule": "50"})";
    }
    return R"({"error": "-1", "msg": "", "list": [)" + items + "]}";
}

// The Investment tab's list, shown in its navigation container.
class InvestmentPagingTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    InvestmentPagingTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        InvestmentViewController::resetSortDirections();
    }
    ~InvestmentPagingTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        InvestmentViewController::resetSortDirections();
    }

    // Shows the list with a plain page 1 of `rows` bids.
    void showWith(int rows) {
        screen = kit::make<InvestmentViewController>();
        window = kit::make<kit::Window>();
        window->setRootViewController(kit::make<BaseNavigationVC>(screen));
        window->makeKeyAndVisible();
        drain();
        respond(transport->count() - 1, bids("a", rows));
    }
    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
        advance(1);  // the table has taken the rows, the pull-up indicator has ended
    }
    std::string lastSent(const std::string& key) const {
        return transport->last().parameter(key).value_or("(none)");
    }
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& bid : screen->dataArrays) ids.push_back(bid->borrowId);
        return ids;
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<InvestmentViewController> screen;
    std::shared_ptr<kit::Window> window;
};

// A plain page 2 still out when a search, a filter or a sort asks for its
// page 1, and answered after it, belongs to the list before: it adds
// nothing, and the next pull-up asks for the new list's own page 2.
TEST_F(InvestmentPagingTest, APlainPageAnsweredAfterANewListsFirstPageAddsNothing) {
    struct Case {
        const char* what;
        std::function<void()> startList;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"search",
         [&] {
             ASSERT_TRUE(driver.type(screen->searchBar, "abc"));
             ASSERT_TRUE(driver.search(screen->searchBar));
         },
         "keywords", "abc"},
        // The filter panel's post: no control of the list opens the panel.
        {"filter",
         [] {
             kit::NotificationCenter::defaultCenter().post("screen1",
                                                           std::vector<std::string>{"2", "0", "0", "", ""});
         },
         "apr", "2"},
        // The sort bar is built off screen: a tap on its item where it lies.
        {"sort",
         [&] {
             kit::testing::Driver bar(screen->sortContentView);
             ASSERT_TRUE(bar.tap(screen->sortArrays[1]));
         },
         "orderType", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showWith(10);
        ASSERT_TRUE(driver.loadMore(screen->tableView));
        const std::size_t plainPage = transport->count() - 1;
        ASSERT_EQ(lastSent("currPage"), "2");
        c.startList();
        const std::size_t newPage = transport->count() - 1;
        ASSERT_EQ(newPage, plainPage + 1);
        EXPECT_EQ(lastSent("currPage"), "1");

        respond(newPage, bids("n", 10));
        respond(plainPage, bids("b", 10));
        EXPECT_EQ(shownIds().size(), 10u);
        EXPECT_EQ(shownIds().front(), "n1");
        EXPECT_EQ(screen->tableView->numberOfSections(), 10);

        ASSERT_TRUE(driver.loadMore(screen->tableView));
        EXPECT_EQ(lastSent("currPage"), "2");
        EXPECT_EQ(lastSent(c.key), c.expected);
        respond(transport->count() - 1, bids("m", 3));
        EXPECT_EQ(shownIds().size(), 13u);
        EXPECT_EQ(shownIds().back(), "m3");
        transport->abandonPending();
    }
}

}  // namespace
}  // namespace paged_list_test
}  // namespace mw

// The borrower's paged lists when the user pulls up while a reload is out:
// the pull asks for nothing, and once the reload's page 1 has come the next
// pull-up asks for its page 2 (not the page after the list shown before).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/auditing_view_controller.h"
#include "borrow/bill_overdue_integral_detail_view_controller.h"
#include "borrow/integral_detail_audit_information_view_controller.h"
#include "borrow/literature_audit_view_controller.h"
#include "borrow/normal_integral_reimbursement_detail_view_controller.h"
#include "borrow/payment_view_controller.h"
#include "borrow/review_integral_detail_view_controller.h"
#include "borrow/successful_borrowing_integral_detail_view_controller.h"
#include "borrow/successful_tender_integral_subsidiary_view_controller.h"
#include "borrow/successfully_view_controller.h"
#include "borrow/tender_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace paged_list_test {
namespace {

using Json = kit::Json;

// One list: its screen and the table that pages.
struct List {
    // Kept under the base type, since open() only needs something it can put into a navigation
    // container.
    std::shared_ptr<kit::ViewController> screen;
    // Looked up on each call instead of stored, so a table the screen creates or replaces after
    // listOf() has run is still the one the test drives.
    std::function<std::shared_ptr<kit::TableView>()> table;
};

// Takes any screen class with a tableView member. The lambda holds its own shared_ptr, so the
// screen lives as long as the List does.
template <class Screen>
List listOf(std::shared_ptr<Screen> screen) {
    return {screen, [screen] { return screen->tableView; }};
}

struct Case {
    const char* name;
    // A factory rather than a screen: the table below is built before any test runs, while the
    // screens must be made after the fixture has set up the application.
    std::function<List()> make;
};

const std::vector<Case> kCases{
    {"under audit", [] { return listOf(kit::make<AuditingViewController>()); }},
    {"waiting for full", [] { return listOf(kit::make<TenderViewController>()); }},
    {"in repayment", [] { return listOf(kit::make<PaymentViewController>()); }},
    {"successful", [] { return listOf(kit::make<SuccessfullyViewController>()); }},
    {"audit points", [] { return listOf(kit::make<IntegralDetailAuditInformationViewController>()); }},
    {"repayment points", [] { return listOf(kit::make<NormalIntegralReimbursementDetailViewController>()); }},
    {"borrowing points", [] { return listOf(kit::make<SuccessfulBorrowingIntegralDetailViewController>()); }},
    {"tender points", [] { return listOf(kit::make<SuccessfulTenderIntegralSubsidiaryViewController>()); }},
    {"overdue points", [] { return listOf(kit::make<BillOverdueIntegralDetailViewController>()); }},
    {"audit subjects", [] { return listOf(kit::make<ReviewIntegralDetailViewController>()); }},
    {"audit materials", [] { return listOf(kit::make<LiteratureAuditViewController>()); }},
};

// A page of `count` rows from row `from`, under the keys of every list: the
// bid and material lists read "page", the point lists "list"."page".
Json pageOf(int from, int count) {
    // Rows are numbered through from `from`, so pageOf(3, 2) brings 行3 and 行4 and follows on from
    // pageOf(0, 3). The total of 99 stays above the five rows a list holds at most here.
    Json rows = Json::array();
    for (int index = from; index < from + count; ++index) {
        const std::string name = "行" + std::to_string(index);
        rows.push_back({{"title", name}, {"name", name}, {"id", index}});
    }
    return {{"error", "-1"},    {"msg", ""},    {"totalNum", 99},
            {"creditLimit", 1}, {"page", rows}, {"list", {{"totalCount", 99}, {"page", rows}}}};
}

class PagedListTest : public testing::NetTestCase {
  protected:
    PagedListTest() {
        // The application is a shared object, so whatever an earlier test left in it goes first.
        // The user is in place before the delegate is set and before any list opens.
        kit::Application::shared().reset();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~PagedListTest() override {
        // The banner and the application outlive the fixture, so both are cleared here, after the
        // requests still waiting for an answer are dropped.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Runs once for each case on the same opener: the previous screen is dismissed first, and its
    // unanswered requests are abandoned so that answerAll() serves the new list alone.
    void open(const Case& c) {
        if (opener->presentedViewController()) {
            opener->dismissViewController(false);
            drain();
        }
        transport->abandonPending();
        list = c.make();
        opener->presentViewController(kit::make<BaseNavigationVC>(list.screen), false);
        drain();
    }
    // Answers every request on its way with `body`, oldest first.
    void answerAll(const Json& body) {
        // The count is read again on each pass, so a request sent while an answer is being handled
        // gets the same body in the same call. Requests already settled are skipped.
        for (std::size_t index = 0; index < transport->count(); ++index) {
            if (!transport->isPending(index)) continue;
            transport->respond(index, 200, "text/plain", body.dump());
            drain();
        }
    }
    std::string lastPage() const { return transport->last().parameter("currPage").value_or(""); }
    // These tables give each row a section of its own, so sections are what is counted.
    int rows() const { return list.table()->numberOfSections(); }
    bool pulling() const {
        return kit::RefreshHeader::of(*list.table())->isRefreshing() ||
               kit::LoadMoreFooter::of(*list.table())->isRefreshing();
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    List list;
    kit::testing::Driver driver;
};

// The row counts trace the pages: 3, then 3 + 2 = 5, then 1 once the reload replaces them, then 1
// + 2 = 3.
TEST_F(PagedListTest, APullUpWhileAReloadIsOutAsksNothingAndTheReloadGoesOnFromItsPageTwo) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        open(c);
        answerAll(pageOf(0, 3));
        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(lastPage(), "2");
        answerAll(pageOf(3, 2));
        ASSERT_EQ(rows(), 5);

        ASSERT_TRUE(driver.pullToRefresh(list.table()));
        EXPECT_EQ(lastPage(), "1");
        // Long enough for a list that ends its pulls on the clock to have ended the reload's.
        advance(2);
        // The pull-up gesture itself succeeds, so only an unchanged request count shows that it
        // asked for nothing.
        const std::size_t sent = transport->count();
        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(transport->count(), sent) << "a page asked while the reload is out";

        // A single row tells replacing from appending: a reload added to the old rows would leave
        // 6.
        answerAll(pageOf(10, 1));
        advance(2);
        EXPECT_EQ(rows(), 1);
        EXPECT_FALSE(pulling());
        ASSERT_TRUE(driver.loadMore(list.table()));
        // Page 2 was already loaded before the reload, so a page counter that was not set back
        // would ask for 3 here.
        EXPECT_EQ(lastPage(), "2");
        answerAll(pageOf(11, 2));
        EXPECT_EQ(rows(), 3);
    }
}

}  // namespace
}  // namespace paged_list_test
}  // namespace mw

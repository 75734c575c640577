// The credit rules and the audit subjects' points against the stand-in
// server: the levels, the point rules and the subject library as shipped,
// paged six at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/credit_rating_rule_cell.h"
#include "borrow/credit_rules_view_controller.h"
#include "borrow/credit_score_rule_cell.h"
#include "borrow/review_integral_detail_cell.h"
#include "borrow/review_integral_detail_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace credit_rules_data_test {
namespace {

class CreditRulesData : public testing::StandInTestCase {
  protected:
    // The user is placed in the delegate before the window is shown, and each test pushes its page
    // later, so a page never starts without a user.
    CreditRulesData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~CreditRulesData() override { kit::Application::shared().reset(); }

    // Runs the main loop until the condition holds or ten seconds pass, and returns which it was.
    // Callers wrap it in ASSERT_TRUE, since the checks after it read what the wait was for.
    bool waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10.0); }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(CreditRulesData, TheShippedLevelsAndPointRulesShow) {
    auto rules = kit::make<mw::CreditRulesViewController>();
    navigation->pushViewController(rules, false);
    const auto rating = rules->creditRatingRuleView;
    const auto score = rules->creditScoreRuleView;
    // The two views on the page fill separately, so the wait needs both: rows in the rating list
    // and a subject count other than 0 in the score bean. Waiting for one alone could read the
    // other too early.
    ASSERT_TRUE(waitFor([&] { return !rating->dataArrays.empty() && score->bean->auditItemCount != 0; }));
    EXPECT_FALSE(driver.banner().visible);

    ASSERT_EQ(rating->tableView->numberOfSections(), 5);
    // The cast gives null when the table returns another kind of cell, or none, and the assertion
    // after it stops the test before the labels are touched.
    const auto first =
        std::dynamic_pointer_cast<mw::CreditRatingRuleCell>(rating->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->RatingLabel->text(), "HR");
    const auto picture = kit::ImageLoader::record(*first->RatingImg);
    ASSERT_TRUE(picture);
    // The whole address is compared here, so the picture's path must have been joined to the
    // address of this test's own server.
    EXPECT_EQ(picture->url, address() + "/images/credit_level.png");
    // Level B sends whether overdue bills cost points as a number.
    ASSERT_TRUE(driver.tapRow(rating->tableView, 0, 2));
    EXPECT_TRUE(driver.findByText("是否允许逾期扣分: 1"));
    EXPECT_TRUE(driver.findByText("最低审核科目数量: 4"));

    const auto auditRow =
        std::dynamic_pointer_cast<mw::CreditScoreRuleCell>(score->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(auditRow);
    EXPECT_EQ(auditRow->ScoreLabel->text(), "审核科目库共有12个审核资料科目：");
    const auto limitRow =
        std::dynamic_pointer_cast<mw::CreditScoreRuleCell>(score->tableView->cellForRowAtIndexPath({5, 0}));
    EXPECT_EQ(limitRow->ScoreLabel->text(), "信用积分1分可借：100 元");
}

TEST_F(CreditRulesData, TheSubjectLibraryPagesSixAtATime) {
    auto subjects = kit::make<mw::ReviewIntegralDetailViewController>();
    // The return type is set before the push, so the page already knows how it was opened when it
    // loads.
    subjects->returnType = mw::ReviewIntegralDetailViewController::kPushedFromRules;
    navigation->pushViewController(subjects, false);
    // The waits count the pages read and not the rows. The third page brings no rows, so a wait
    // for more rows would never end there, while the page count still moves from 2 to 3.
    ASSERT_TRUE(waitFor([&] { return subjects->cursor.pagesRead() == 1; }));
    ASSERT_EQ(subjects->dataArrays.size(), 6u);
    const auto first = std::dynamic_pointer_cast<mw::ReviewIntegralDetailCell>(
        subjects->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLabel->text(), "身份证（编号:301）");
    EXPECT_EQ(first->imgLabel->text(), "图片");

    ASSERT_TRUE(driver.loadMore(subjects->tableView));
    ASSERT_TRUE(waitFor([&] { return subjects->cursor.pagesRead() == 2; }));
    // 6 + 6 = 12 subjects, the same number that the rules page states in its first score row. Both
    // figures have to change together when the library does.
    ASSERT_EQ(subjects->dataArrays.size(), 12u);
    // 305 sends its figures as text: 30 points at 100 yuan.
    EXPECT_EQ(subjects->dataArrays[4]->creditLimit, 3000);
    // Indexes 10 and 11 lie on the second page, so these two checks also show that later rows are
    // appended after the first six and do not replace them.
    EXPECT_EQ(subjects->dataArrays[10]->type, 7);
    EXPECT_EQ(subjects->dataArrays[11]->descriptionStr, "");

    // A page past the last adds nothing.
    ASSERT_TRUE(driver.loadMore(subjects->tableView));
    // The empty page still counts as read. The row count stays at 12 and no banner appears, so
    // reaching the end is not treated as a failure.
    ASSERT_TRUE(waitFor([&] { return subjects->cursor.pagesRead() == 3; }));
    EXPECT_EQ(subjects->dataArrays.size(), 12u);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace credit_rules_data_test
}  // namespace standin

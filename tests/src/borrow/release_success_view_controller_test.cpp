/*
 * Drives the page shown after a loan bid is published, checking its texts, the layout of its
 * material list and its ways out. A fixture builds a fresh window and navigation stack through
 * show(), and the tests then read the page's labels and frames directly or tap through the driver.
 * Since show() replaces the fixture's root, navigation, window and page, a test can call it once
 * per table row, and pointers taken from an earlier call no longer describe the current screen.
 */
#include "borrow/release_success_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "borrow/literature_audit_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/test_roles.h"

namespace mw {
namespace release_success_view_controller_test {
namespace {

class ReleaseSuccessTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // Members are constructed before this body runs and destroyed after the destructor's body, so
    // both resets happen while applicationRoles and the driver exist.
    ReleaseSuccessTest() { kit::Application::shared().reset(); }
    ~ReleaseSuccessTest() override { kit::Application::shared().reset(); }

    // The page as the publishing form pushes it: root, form, page.
    void show(std::vector<std::string> materials) {
        root = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The plain controller stands in for the form. Without this middle level, going back one
        // step and going back to the root would give the same stack.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        page = kit::make<ReleaseSuccessViewController>();
        // The fields are filled before the push, so they are in place by the time the navigation
        // controller needs the page's view.
        page->idString = "20240701001";
        page->amountString = "1000.50";
        page->titleString = "周转借款";
        page->stateString = "等待平台审核中...";
        page->requiredArr = std::move(materials);
        navigation->pushViewController(page, false);
        drain();
    }

    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<ReleaseSuccessViewController> page;
};

TEST_F(ReleaseSuccessTest, ShowsTheBidAsTheFormGaveIt) {
    show({});
    EXPECT_EQ(page->title(), "发布成功");
    std::vector<std::string> values;
    // Order matters in the comparison: number, amount, title, state. The page adds only the "¥ "
    // prefix, and "1000.50" must keep its trailing zero.
    for (const auto& label : page->valueLabels) values.push_back(label->text());
    // The amount exactly as typed.
    EXPECT_EQ(values,
              (std::vector<std::string>{"20240701001", "¥ 1000.50", "周转借款", "等待平台审核中..."}));
    for (const char* title : {"借款标编号:", "借款金额:", "借款标标题:", "借款标状态:", "提交审核材料"})
        EXPECT_TRUE(driver.findByText(title)) << title;
}

// Materials stand two to a row, odd positions left, even right, numbered from 1.
TEST_F(ReleaseSuccessTest, MaterialsStandTwoToARow) {
    // For index k, the expected row is k / 2 and left holds when k is even: the third name, k = 2,
    // is "3." in row 1 on the left.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        std::vector<int> rows;
        std::vector<bool> left;
    };
    const Case cases[] = {
        {{}, {}, {}, {}},
        {{"身份证"}, {"1.身份证"}, {0}, {true}},
        {{"身份证", "工作证明", "收入证明"},
         {"1.身份证", "2.工作证明", "3.收入证明"},
         {0, 0, 1},
         {true, false, true}},
        {{"a", "b", "c", "d"}, {"1.a", "2.b", "3.c", "4.d"}, {0, 0, 1, 1}, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        show(c.names);
        // Fatal on a mismatch, because the loop below indexes materialLabels up to the expected
        // count.
        ASSERT_EQ(page->materialLabels.size(), c.texts.size());
        const kit::Rect heading = page->materialsTitle->frame();
        double leftX = 0;
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            const auto& label = page->materialLabels[k];
            EXPECT_EQ(label->text(), c.texts[k]);
            // Row 0 shares the heading's y and each further row is 30 lower, so the third material
            // sits at heading.y() + 30.
            EXPECT_EQ(label->frame().y(), heading.y() + 30 * c.rows[k]);
            EXPECT_GT(label->frame().x(), heading.x());
            // The first label sets the left column's x. Later labels are compared with it exactly,
            // so a right-hand label only has to differ from it.
            if (k == 0) leftX = label->frame().x();
            EXPECT_EQ(label->frame().x() == leftX, c.left[k]);
        }
        // The buttons stay below the last row.
        const double lastBottom =
            c.texts.empty() ? heading.maxY() : page->materialLabels.back()->frame().maxY();
        EXPECT_GT(page->submitButton->frame().y(), lastBottom);
        EXPECT_GT(page->prepareButton->frame().y(), page->submitButton->frame().maxY());
    }
}

TEST_F(ReleaseSuccessTest, BothWaysBackLeaveTheFormToo) {
    struct Case {
        const char* name;
        std::function<bool(kit::testing::Driver&)> leave;
        bool animated;
    };
    // Both exits must end at the same stack and differ only in animation, which the root's
    // appearance state reveals right after the tap.
    const Case cases[] = {
        {"back button", [](kit::testing::Driver& d) { return d.tap(d.findByImage("nav_back")); }, true},
        {"prepare later", [](kit::testing::Driver& d) { return d.tapButton("现在去准备资料，回头提交"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show({"身份证"});
        ASSERT_TRUE(c.leave(driver));
        // Without animation the root has appeared at once; with it, it is still appearing.
        EXPECT_EQ(root->appearance(), c.animated ? kit::Appearance::Appearing : kit::Appearance::Appeared);
        // Lets the animated pop finish before the stack is compared. Only the very same root
        // object may remain, with both form and page gone.
        advance(1);
        EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{root}));
    }
}

TEST_F(ReleaseSuccessTest, SubmittingPresentsTheAuditListOverThePage) {
    show({"身份证"});
    ASSERT_TRUE(driver.tapButton("资料已准备好，现在提交"));
    advance(1);
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(page->presentedViewController());
    // Fatal, since the next line dereferences the pointer; the cast gives null if nothing was
    // presented or it isn't a navigation controller.
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<LiteratureAuditViewController>(presented->topViewController()));
    // The audit list has its own navigation controller, so the page must still be on top of the
    // original stack.
    EXPECT_EQ(navigation->topViewController(), page);
}

}  // namespace
}  // namespace release_success_view_controller_test
}  // namespace mw

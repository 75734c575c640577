// The loan product's credit-line page and description page: what they ask,
// what they show, and where "发布借款" leads from each.

#include <gtest/gtest.h>

#include "account/account_info_view_controller.h"
#include "app/app_delegate.h"
#include "borrow/credit_borrowing_scale_view_controller.h"
#include "borrow/product_description_view_controller.h"
#include "borrow/reimbursement_process_view.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "signin/activation_view_controller.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace product_pages_test {
namespace {

using Text = std::optional<std::string>;

enum class Page { CreditLine, Description };

// Labels the failing page in the trace of tests that loop over both.
const char* nameOf(Page page) {
    return page == Page::CreditLine ? "credit line" : "description";
}

// A product as operation 19 answers it; `flags` are its "isAddBaseInfo" and
// "isEmailVerified" members as JSON (empty for none).
std::string productReply(const std::string& flags = R"("isAddBaseInfo": "1", "isEmailVerified": "1")") {
    // Numbers and texts are mixed on purpose of coverage: loanRate is 12 but monRate is "1". The
    // flags are spliced in as raw JSON after a comma, which is left out when there are none so
    // that the object still parses.
    return R"({"error": "-1", "msg": "", "limitRange": "3000-500000",
        "applyconditons": "年满22周岁，信用良好。",
        "reviewMaterial": [{"auditItem": {"name": "身份认证"}}, {"auditItem": {"name": "工作认证"}}],
        "optReviewMaterial": [{"auditItem": {"name": "房产认证"}}, {"auditItem": {"name": "购车认证"}},
                              {"auditItem": {"name": "结婚认证"}}],
        "productFeatures": "无需抵押", "suitsCrowd": "工薪阶层", "loanRate": 12, "monRate": "1",
        "periodYear": 1, "periodMonth": "12", "periodDay": 360, "tenderTime": "7", "uditTime": 3,
        "repayWay": [{"name": "等额本息"}, {"name": "先息后本"}], "poundage": "服务费2%")" +
           std::string(flags.empty() ? "" : ", ") + flags + "}";
}

// A product reply with `count` optional materials named M1, M2, ...
std::string materialsReply(int count) {
    // A count of 2 gives M1 and M2, and 0 gives an empty list. Here "error" and "limitRange" are
    // numbers, where productReply() sends texts.
    std::string materials;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) materials += ",";
        materials += R"({"auditItem": {"name": "M)" + std::to_string(i) + R"("}})";
    }
    return R"({"error": -1, "limitRange": 100, "reviewMaterial": [], "optReviewMaterial": [)" + materials +
           "]}";
}

// The pages pushed, as their openers push them, onto a container in the key
// window of a running application with a logged-in user.
class ProductPagesTest : public testing::NetTestCase {
  protected:
    // The delegate and its user must be there before a page opens, since the product request
    // carries the user's id.
    ProductPagesTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        logIn();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        stage();
    }
    ~ProductPagesTest() override { kit::Application::shared().reset(); }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
    }
    // A new window and container, nothing on it but the opener.
    void stage() {
        // Replaces the window and container but not the transport, so request counts run on from
        // one stage to the next. Tests that stage repeatedly therefore compare with a count taken
        // just before, or look up the latest request.
        window = kit::make<kit::Window>();
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // The id and name are set before the push because the page asks for its product as it comes
    // into view. The default name is the instant-repayment one, so a form opened from this page
    // has isRepayment 1 unless a test passes another name.
    std::shared_ptr<CreditBorrowingScaleViewController> openCreditLine(const std::string& id = "5",
                                                                       const std::string& name = "秒还借款") {
        auto page = kit::make<CreditBorrowingScaleViewController>();
        page->productId = id;
        page->titleStr = name;
        navigation->pushViewController(page, false);
        drain();
        return page;
    }
    // Takes no name: this page is given the product id alone, which is why its form cannot be of
    // the instant-repayment kind.
    std::shared_ptr<ProductDescriptionViewController> openDescription(const std::string& id = "5") {
        auto page = kit::make<ProductDescriptionViewController>();
        page->productid = id;
        navigation->pushViewController(page, false);
        drain();
        return page;
    }
    std::shared_ptr<kit::ViewController> open(Page page) {
        if (page == Page::CreditLine) return openCreditLine();
        return openDescription();
    }
    // The latest product request.
    std::size_t productRequest() const {
        // Searches from the newest request back. The index is unsigned, so it is tested before it
        // is decremented: the body sees count - 1 down to 0, and nothing at all when no request
        // was sent.
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->request(i).parameter("OPT") == Text("19")) return i;
        }
        // Records a failure without stopping the test, so the caller goes on with index 0.
        ADD_FAILURE() << "no product request";
        return 0;
    }
    // Replies to the newest product request only. With two pages on the container that is the one
    // whose page asked last.
    void answer(const std::string& body) {
        transport->respond(productRequest(), 200, "text/plain", body);
        drain();
    }
    // Only taps. The caller must check the result and then drain, so that the screen change has
    // happened before it looks.
    [[nodiscard]] bool publish() { return driver.tapButton("发布借款"); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- "发布借款"

enum class Outcome { Form, Profile, Activation, Nothing };

// The cases fix the order of the checks: an e-mail flag of 0 leads to activation whatever the
// profile flag says, then a profile flag of 0 leads to the profile, and the form needs both to be
// 1. Any other value does nothing.
TEST_F(ProductPagesTest, PublishFollowsTheProductFlagsTheSameWayOnBothPages) {
    struct Case {
        const char* name;
        // An empty text differs from nothing: it stands for a reply without the flags, which read
        // as 0 and lead to activation, while no reply at all leaves the button without effect.
        std::optional<std::string> flags;  // nothing: no reply yet
        Outcome outcome;
    };
    const Case cases[] = {
        {"both 1 as text", R"("isAddBaseInfo": "1", "isEmailVerified": "1")", Outcome::Form},
        {"both 1 as numbers", R"("isAddBaseInfo": 1, "isEmailVerified": 1)", Outcome::Form},
        {"profile missing", R"("isAddBaseInfo": "0", "isEmailVerified": "1")", Outcome::Profile},
        {"e-mail not verified", R"("isAddBaseInfo": "1", "isEmailVerified": "0")", Outcome::Activation},
        {"neither", R"("isAddBaseInfo": 0, "isEmailVerified": 0)", Outcome::Activation},
        {"odd profile, e-mail not verified", R"("isAddBaseInfo": "2", "isEmailVerified": "0")",
         Outcome::Activation},
        {"flags missing read as 0", "", Outcome::Activation},
        {"flags null read as 0", R"("isAddBaseInfo": null, "isEmailVerified": null)", Outcome::Activation},
        {"odd profile", R"("isAddBaseInfo": "2", "isEmailVerified": "1")", Outcome::Nothing},
        {"odd e-mail", R"("isAddBaseInfo": "1", "isEmailVerified": "2")", Outcome::Nothing},
        {"no reply yet", std::nullopt, Outcome::Nothing},
    };
    for (const Page kind : {Page::CreditLine, Page::Description}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + ": " + c.name);
            // A fresh container for each case, so a page pushed or presented by the case before
            // cannot pass for this one's outcome.
            stage();
            const auto page = open(kind);
            if (c.flags) answer(productReply(*c.flags));
            advance(10);  // no banner of the load left
            // Counted after the load has settled, so a later difference can come only from the tap
            // on the button.
            const std::size_t sent = transport->count();
            ASSERT_TRUE(publish());
            drain();

            // Each cast gives null unless the screen is of that class, so the pointer that is set
            // tells where the tap led.
            const auto top = navigation->topViewController();
            const auto form = std::dynamic_pointer_cast<ReleaseBorrowInfoViewController>(top);
            const auto activation = std::dynamic_pointer_cast<ActivationViewController>(top);
            const auto presented =
                std::dynamic_pointer_cast<kit::NavigationController>(navigation->presentedViewController());
            const auto banner = driver.banner();
            switch (c.outcome) {
                case Outcome::Form:
                    ASSERT_NE(form, nullptr);
                    EXPECT_EQ(form->productID, "5");
                    // The instant-repayment kind comes from the name on the credit-line page only.
                    EXPECT_EQ(form->isRepayment, kind == Page::CreditLine ? 1 : 0);
                    // The same form is pushed with animation from the credit-line page and without
                    // it from the description page.
                    EXPECT_EQ(navigation->lastOperationAnimated(), kind == Page::CreditLine);
                    EXPECT_FALSE(banner.visible);
                    break;
                case Outcome::Profile: {
                    // The profile is presented over the container rather than pushed, so the
                    // product page is still on top of the stack and the profile is the first
                    // screen inside the presented container.
                    EXPECT_EQ(top, page);
                    ASSERT_NE(presented, nullptr);
                    const auto profile = std::dynamic_pointer_cast<AccountInfoViewController>(
                        presented->viewControllers().front());
                    ASSERT_NE(profile, nullptr);
                    EXPECT_TRUE(presented->presentedAnimated());
                    // The profile is told which page opened it, by number and by a reference that
                    // has to be locked to be read. Only the opener's reference is set; the other
                    // must stay null.
                    EXPECT_EQ(profile->typeNum, kind == Page::CreditLine ? 1 : 2);
                    EXPECT_EQ(profile->cbsVC.lock(), kind == Page::CreditLine ? page : nullptr);
                    EXPECT_EQ(profile->pdpVC.lock(), kind == Page::Description ? page : nullptr);
                    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
                    EXPECT_EQ(banner.text, "请先完善资料!");
                    break;
                }
                case Outcome::Activation:
                    ASSERT_NE(activation, nullptr);
                    EXPECT_TRUE(navigation->lastOperationAnimated());
                    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
                    EXPECT_EQ(banner.text, "请先激活帐号!");
                    break;
                case Outcome::Nothing:
                    EXPECT_EQ(top, page);
                    EXPECT_EQ(presented, nullptr);
                    EXPECT_FALSE(banner.visible);
                    // Doing nothing includes the network: the tap may not even repeat the product
                    // request.
                    EXPECT_EQ(transport->count(), sent);
                    break;
            }
            // Only the profile is presented; the form and the activation page are pushed.
            if (c.outcome != Outcome::Profile) {
                EXPECT_EQ(presented, nullptr);
            }
            // The login prompt is an alert, and with a user logged in it must not come up in any
            // of the cases.
            EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
        }
    }
}

// The reply has both flags at 1, which would open the form for a logged-in user. The prompt coming
// up instead shows that the user is checked before the flags count.
TEST_F(ProductPagesTest, PublishWithoutAUserPromptsTheLoginOnBothPages) {
    for (const Page kind : {Page::CreditLine, Page::Description}) {
        SCOPED_TRACE(nameOf(kind));
        // Taken away before the page opens, because the id goes out with the request made on
        // opening.
        app->userInfo = nullptr;
        stage();
        const auto page = open(kind);
        // A visitor gets the page: the request names no one.
        EXPECT_EQ(transport->request(productRequest()).parameter("id"), Text(""));
        answer(productReply());
        ASSERT_TRUE(publish());
        drain();
        ASSERT_NE(driver.topAlert(), nullptr);
        EXPECT_EQ(driver.topAlert()->title, "登录提示");
        EXPECT_EQ(navigation->topViewController(), page);
        // Closes the prompt so that the next pass does not find it as its own top alert.
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        advance(1);
        logIn();
    }
}

// Only the credit-line page knows the product's name: the instant-repayment
// product's form is of that kind from there and not from its description.
TEST_F(ProductPagesTest, TheInstantRepaymentKindComesFromTheCreditLinePageOnly) {
    struct Case {
        const char* name;
        std::int64_t fromCreditLine;
    };
    // The third name ends in a space and gives 0: the name has to match exactly and is not
    // trimmed.
    for (const Case& c : {Case{"秒还借款", 1}, Case{"信用借款", 0}, Case{"秒还借款 ", 0}}) {
        SCOPED_TRACE(c.name);
        stage();
        openCreditLine("5", c.name);
        // The default flags are both 1, so the tap goes straight to the form in each case.
        answer(productReply());
        ASSERT_TRUE(publish());
        drain();
        auto form =
            std::dynamic_pointer_cast<ReleaseBorrowInfoViewController>(navigation->topViewController());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->isRepayment, c.fromCreditLine);
    }
    stage();
    // The second half takes the longer way: from the instant-repayment product's credit-line page
    // through its first row to the description. The id travels along, the name does not, so the
    // form has the right product but isRepayment 0.
    const auto credit = openCreditLine("5", "秒还借款");
    answer(productReply());
    ASSERT_TRUE(driver.tapRow(credit->listView, 0, 0));
    drain();
    auto description =
        std::dynamic_pointer_cast<ProductDescriptionViewController>(navigation->topViewController());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->productid, "5");
    // Goes to the description's own request, which is now the newest; the credit-line page was
    // answered before the tap.
    answer(productReply());
    ASSERT_TRUE(publish());
    drain();
    auto form = std::dynamic_pointer_cast<ReleaseBorrowInfoViewController>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->productID, "5");
    EXPECT_EQ(form->isRepayment, 0);
}

// A refusal or a lost request after a good reply leaves the flags it brought.
TEST_F(ProductPagesTest, FailuresKeepTheFlagsOfTheLastGoodReply) {
    // The first reply sets the profile flag to 0 and the e-mail flag to 1. The refusal then
    // carries 1 for both, so a page that read flags from a refusal would open the form instead of
    // the profile.
    auto page = openCreditLine();
    answer(productReply(R"("isAddBaseInfo": "0", "isEmailVerified": "1")"));
    ASSERT_TRUE(driver.tapRow(page->listView, 0, 0));  // away and back: the page asks again
    drain();
    navigation->popViewController(false);
    drain();
    // On coming back the page has sent a newer request than the description's, so this refusal
    // reaches the credit-line page.
    answer(R"({"error": "-8", "msg": "借款产品不存在", "isAddBaseInfo": "1", "isEmailVerified": "1"})");
    EXPECT_EQ(driver.banner().text, "借款产品不存在");
    EXPECT_EQ(page->isBaseInfo, 0);
    EXPECT_EQ(page->isEmail, 1);
    // Lets the refusal's banner go, so the one read below can only come from the tap.
    advance(10);
    ASSERT_TRUE(publish());
    drain();
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(driver.banner().text, "请先完善资料!");
}

// ---- The credit-line page

TEST_F(ProductPagesTest, TheCreditLinePageAsksEachTimeItComesIntoView) {
    // Covers what the request carries, how the bar looks, and that the request follows the page's
    // visibility.
    auto page = openCreditLine("3", "抵押借款");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("19"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("productId"), Text("3"));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "抵押借款");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    ASSERT_NE(page->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem()->title, "发布借款");

    // Leaving cancels the request in flight; coming back asks again.
    ASSERT_TRUE(driver.tapRow(page->listView, 0, 0));
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(transport->request(productRequest()).parameter("productId"), Text("3"));
    // The newest request of all is the product one, asked for product 3 by the page that came
    // back.
    EXPECT_EQ(productRequest(), transport->count() - 1);
    // At least three: the first one, the description's, and the one sent on coming back.
    EXPECT_GE(transport->count(), 3u);
}

// The range gets its unit added on this page, and the optional materials are numbered from 1 in
// the order of the reply.
TEST_F(ProductPagesTest, TheCreditLinePageShowsRangeAndMaterials) {
    auto page = openCreditLine();
    answer(productReply());
    EXPECT_EQ(page->RangeLabel2->text(), "3000-500000元");
    // Each required material wrapped in single spaces.
    EXPECT_EQ(page->dataLabel1->text(), " 身份认证  工作认证 ");
    EXPECT_EQ(page->titleArr, (std::vector<std::string>{"1.房产认证", "2.购车认证", "3.结婚认证"}));
    ASSERT_EQ(page->materialLabels.size(), 3u);
    // The labels run in two columns, at x 75 and 190, with rows 20 apart: the first two share y
    // 110 and the third starts the next row at 130.
    EXPECT_EQ(page->materialLabels[0]->frame(), kit::Rect(75, 110, 150, 30));
    EXPECT_EQ(page->materialLabels[1]->frame(), kit::Rect(190, 110, 150, 30));
    EXPECT_EQ(page->materialLabels[2]->frame(), kit::Rect(75, 130, 150, 30));
    EXPECT_EQ(page->materialLabels[2]->text(), "3.结婚认证");
    EXPECT_NE(driver.findByText(CreditBorrowingScaleViewController::kPrompt), nullptr);
}

// Up to eight materials the tip stays at 190 and the list at 235. Beyond that the tip is at 115 +
// 20 * (count / 2), rounded down, with the list 50 below it and the content ending 300 below the
// list's top: 13 gives 115 + 120 = 235, then 285 and 585.
TEST_F(ProductPagesTest, MoreThanEightOptionalMaterialsPushTheTipAndTheListDown) {
    struct Case {
        int count;
        double promptTop;
        double listTop;
        double contentHeight;
    };
    const Case cases[] = {
        {0, 190, 235, 545},  {8, 190, 235, 545},  {9, 195, 245, 545},
        {10, 215, 265, 565}, {11, 215, 265, 565}, {13, 235, 285, 585},
    };
    auto page = openCreditLine();
    // From most to fewest and back: each reply lays the page out afresh.
    for (const int order : {0, 1}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // The first round runs the table backwards from 13 to 0, the second forwards from 0 to
            // 13, so the layout has to both shrink and grow.
            const Case& c = cases[order == 0 ? std::size(cases) - 1 - i : i];
            SCOPED_TRACE(c.count);
            // The same page object is taken off and pushed again. That makes it ask anew while it
            // still holds the labels of the reply before, which is what could be left behind.
            navigation->popViewController(false);
            drain();
            navigation->pushViewController(page, false);
            drain();
            answer(materialsReply(c.count));
            EXPECT_EQ(page->PromptLabel->frame().y(), c.promptTop);
            EXPECT_EQ(page->listView->frame().y(), c.listTop);
            EXPECT_EQ(page->scrollView->contentSize().height, c.contentHeight);
            ASSERT_EQ(page->materialLabels.size(), static_cast<std::size_t>(c.count));
            // Exactly one first label, or none for an empty list: labels of the earlier reply must
            // be gone from the screen, not just from the vector.
            EXPECT_EQ(driver.findAllByText("1.M1").size(), c.count > 0 ? 1u : 0u);
            if (c.count > 0) {
                const auto& last = page->materialLabels.back();
                EXPECT_EQ(last->text(), kit::format("%d.M%d", c.count, c.count));
                // Worked from the last label's index, count - 1. For 10 materials the index is 9,
                // so row 4 at y 190 in the right column; for 13 it is 12, so row 6 at y 230 in the
                // left one.
                EXPECT_EQ(last->frame().y(), 110 + 20 * ((c.count - 1) / 2));
                EXPECT_EQ(last->frame().x(), (c.count - 1) % 2 == 0 ? 75 : 190);
            }
        }
    }
}

// The first row pushes a page, as other tests here use it; the second and third fold a view out
// inside the list instead.
TEST_F(ProductPagesTest, TheListOpensTheDescriptionAndFoldsOutConditionsAndRepayment) {
    auto page = openCreditLine("1", "信用借款");
    answer(productReply());
    ASSERT_TRUE(driver.tapRow(page->listView, 0, 1));
    ASSERT_TRUE(page->listView->isFoldOpen());
    EXPECT_EQ(page->listView->foldIndexPath(), kit::IndexPath::forRow(0, 1));
    ASSERT_NE(page->requireView, nullptr);
    EXPECT_EQ(page->listView->foldContentView(), page->requireView);
    EXPECT_EQ(page->requireView->textlabel->text(), "年满22周岁，信用良好。");
    EXPECT_EQ(page->requireView->frame().height(), 70);
    // The list does not scroll while a fold is open.
    EXPECT_FALSE(page->listView->scrollEnabled);

    // The open fold is closed by a tap beside it and given a second to finish before the next row
    // is tapped, so the content read next belongs to that row.
    ASSERT_TRUE(driver.tapOutsideFold(page->listView));
    advance(1);
    EXPECT_FALSE(page->listView->isFoldOpen());
    ASSERT_TRUE(driver.tapRow(page->listView, 0, 2));
    // The cast also proves which view was folded out, since the list hands back its content under
    // a general type.
    const auto process =
        std::dynamic_pointer_cast<ReimbursementProcessView>(page->listView->foldContentView());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->frame().height(), 150);
    // Searched through a driver rooted at the folded view, so the same text elsewhere on the
    // screen cannot count.
    for (const char* step : {"电脑上还款:", "手机上还款:", "1.登陆我的账户", "1.安装APP", "6.成功还款"}) {
        EXPECT_FALSE(kit::testing::Driver(process).findAllByText(step).empty()) << step;
    }
    EXPECT_EQ(kit::testing::Driver(process).findAllByText("→").size(), 4u);
    EXPECT_EQ(kit::testing::Driver(process).findAllByText("←").size(), 4u);
}

// ---- The description page

TEST_F(ProductPagesTest, TheDescriptionPageAsksOnceWhenItLoads) {
    // One request on opening, with the same operation and parameters as the credit-line page
    // sends.
    auto page = openDescription("2");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("19"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("productId"), Text("2"));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "产品描述");
    answer(productReply());

    // Coming back into view does not ask again.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(page->infoArr.size(), 6u);
}

// Each term is put together from several members: loanRate 12 and monRate "1" give 12%(即月利率:1%).
// Every repayment way is followed by a comma, the last one too.
TEST_F(ProductPagesTest, TheDescriptionPageShowsTheTermsAsTheServerRendersThem) {
    auto page = openDescription();
    // Before the reply the boxes show their titles only.
    EXPECT_TRUE(page->infoViews.empty());
    EXPECT_NE(driver.findByText("额度范围:"), nullptr);
    answer(productReply());
    EXPECT_EQ(page->featuretextView->text(), "无需抵押");
    EXPECT_EQ(page->crowdtextView->text(), "工薪阶层");
    EXPECT_EQ(page->chargetextView->text(), "服务费2%");
    // The range without a unit; rates and periods as sent, text or number.
    EXPECT_EQ(page->infoArr,
              (std::vector<std::string>{"3000-500000", "12%(即月利率:1%)", "1(年),12(月),360(日)", "7日",
                                        "满标后3个工作日", "等额本息,先息后本,"}));
    // Has to hold before the loop below, which indexes the views and the terms up to 5.
    ASSERT_EQ(page->infoViews.size(), 6u);
    const kit::Rect frames[] = {{70, 7, 250, 30},  {70, 32, 250, 30},  {70, 50, 250, 40},
                                {70, 80, 250, 40}, {70, 107, 250, 30}, {70, 130, 250, 40}};
    // View i shows term i at a fixed frame. The views are for reading only, so they take neither
    // edits nor touches.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(page->infoViews[i]->text(), page->infoArr[i]) << i;
        EXPECT_EQ(page->infoViews[i]->frame(), frames[i]) << i;
        EXPECT_FALSE(page->infoViews[i]->editable) << i;
        EXPECT_FALSE(page->infoViews[i]->userInteractionEnabled) << i;
    }
}

// ---- Damaged replies and failures

TEST_F(ProductPagesTest, DamagedRepliesShowTheEmptyCases) {
    // `required` is the joined text of the required materials, `optional` the number of numbered
    // titles, and `terms` the six texts of the description page.
    struct Case {
        const char* name;
        const char* reply;
        const char* required;
        std::size_t optional;
        std::vector<std::string> terms;
    };
    // A null or a text in place of a list counts as an empty list, and missing values leave just
    // the units around them. Items without a name still count: three required ones give two spaces
    // each, six in all, and three repayment ways give three commas.
    const Case cases[] = {
        {"lists missing, members null",
         R"({"error": "-1", "limitRange": null, "loanRate": null, "monRate": null, "repayWay": null})",
         "",
         0,
         {"", "%(即月利率:%)", "(年),(月),(日)", "日", "满标后个工作日", ""}},
        {"texts where lists belong",
         R"({"error": "-1", "reviewMaterial": "身份认证", "optReviewMaterial": "房产认证", "repayWay": "等额本息"})",
         "",
         0,
         {"", "%(即月利率:%)", "(年),(月),(日)", "日", "满标后个工作日", ""}},
        {"items without a name",
         R"({"error": "-1", "reviewMaterial": [{"auditItem": {}}, {"auditItem": null}, "x"],
             "optReviewMaterial": [{}, {"auditItem": {"name": 7}}], "repayWay": [{}, {"name": null}, 3]})",
         "      ",
         2,
         {"", "%(即月利率:%)", "(年),(月),(日)", "日", "满标后个工作日", ",,,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pages are opened on one stage, the description on top of the credit line, and get
        // the same damaged reply.
        stage();
        auto credit = openCreditLine();
        answer(c.reply);
        EXPECT_EQ(credit->RangeLabel2->text(), "元");
        EXPECT_EQ(credit->dataLabel1->text(), c.required);
        EXPECT_EQ(credit->titleArr.size(), c.optional);
        // A reply without the flag reads as 0, the same as a profile not filled in.
        EXPECT_EQ(credit->isBaseInfo, 0);
        auto description = openDescription();
        answer(c.reply);
        EXPECT_EQ(description->infoArr, c.terms);
        EXPECT_EQ(description->featuretextView->text(), "");
    }
    // Calls the builder directly, without a page, for a name sent as a number: it is written out
    // as text, comma included. Index 5 is the repayment term, the last of the six.
    EXPECT_EQ(ProductDescriptionViewController::termsOf(kit::Value(kit::Json::parse(
                  R"({"optReviewMaterial": [{"auditItem": {"name": 7}}], "repayWay": [{"name": 7}]})")))[5],
              "7,");
}

// Four ways to end up without a product, each on a fresh stage so that no banner or page of the
// one before is taken for its own: a refusal, a timeout, leaving the page, and no network.
TEST_F(ProductPagesTest, RefusalsNoNetworkAndLostRequestsOnBothPages) {
    for (const Page kind : {Page::CreditLine, Page::Description}) {
        SCOPED_TRACE(nameOf(kind));
        stage();
        open(kind);
        // Only a refusal has a message from the server, and that message is shown as it came.
        answer(R"({"error": "-8", "msg": "借款产品不存在"})");
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, "借款产品不存在");
        advance(10);

        // A transport failure or a cancellation shows nothing.
        stage();
        open(kind);
        transport->fail(productRequest(), kit::Error::timedOut());
        drain();
        EXPECT_FALSE(driver.banner().visible);
        stage();
        open(kind);
        // Leaving the page cancels its request, and the cancellation must not be reported to the
        // user as a failure.
        navigation->popViewController(false);
        drain();
        EXPECT_TRUE(transport->wasCancelled(productRequest()));
        EXPECT_FALSE(driver.banner().visible);

        // Switched off before the page opens, because the network is looked at when the request
        // would be sent. The setting is shared, so it is switched on again at the end of the pass
        // for the second page.
        kit::Reachability::setNetworkAvailable(false);
        stage();
        const std::size_t sent = transport->count();
        open(kind);
        // Nothing reaches the transport; the banner comes from the check alone.
        EXPECT_EQ(transport->count(), sent);
        EXPECT_EQ(driver.banner().text, "无可用网络");
        // Without a reply "发布借款" does nothing for a logged-in user.
        advance(10);
        ASSERT_TRUE(publish());
        // Two controllers are the opener and the page itself, so the tap has pushed nothing.
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_FALSE(driver.banner().visible);
        kit::Reachability::setNetworkAvailable(true);
    }
}

}  // namespace
}  // namespace product_pages_test
}  // namespace mw

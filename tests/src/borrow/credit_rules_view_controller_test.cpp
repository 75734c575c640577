/*
 * Checks how credit rating and credit score rules are read from JSON and shown on a container
 * screen with two tabbed pages. Two plain tests feed JSON straight to the record parsers. The rest
 * share a fixture that puts the screen on a navigation stack, plays the server through a fake
 * transport and moves time by hand. A typical test opens the screen, answers the newest request
 * for operation "113" (ratings) or "114" (points), then reads the table cells back. Replies and
 * animations take effect when the test drains the queue or advances the clock, so the order of
 * those calls matters.
 */
#include "borrow/credit_rules_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/credit_rating_rule.h"
#include "borrow/credit_rating_rule_cell.h"
#include "borrow/credit_score_rule.h"
#include "borrow/credit_score_rule_cell.h"
#include "borrow/review_integral_detail_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace credit_rules_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// ---- The records

TEST(CreditRatingRuleTest, ReadsALevelAndTakesBadMembersAsEmpty) {
    kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
    // One JSON item, followed by the values expected from it. The two counts are whole numbers;
    // the other members are compared as text.
    struct Case {
        const char* item;
        const char* image;
        std::int64_t minCreditScore;
        std::int64_t minAuditItems;
        const char* isAllowOverdue;
        const char* mustItems;
        const char* suggest;
        const char* name;
    };
    // The counts cover each form a server might send: a number, a numeric text, a text with a
    // fraction ("4.9" gives 4, cut rather than rounded), a text that is no number, and null.
    const std::vector<Case> cases = {
        {R"({"name": "AA", "image_filename": "/images/aa.png", "min_credit_score": 160, "min_audit_items": 8,
             "is_allow_overdue": "否", "must_items": "身份证", "suggest": "最高额度"})",
         "http://server.test/images/aa.png", 160, 8, "否", "身份证", "最高额度", "AA"},
        // An absolute picture stays as it is; counts as text; a number where a
        // text belongs shows its digits.
        {R"({"name": "B", "image_filename": "https://cdn.test/b.png", "min_credit_score": "60",
             "min_audit_items": "4.9", "is_allow_overdue": 1, "must_items": 3, "suggest": ""})",
         "https://cdn.test/b.png", 60, 4, "1", "3", "", "B"},
        // Nothing usable: every member empty or 0, no picture.
        {R"({"name": null, "image_filename": null, "min_credit_score": "many", "min_audit_items": null,
             "is_allow_overdue": null, "must_items": [], "suggest": {}})",
         "", 0, 0, "", "", "", ""},
        {R"({})", "", 0, 0, "", "", "", ""},
        // Counts past 32 bits read as missing ones.
        {R"({"min_credit_score": 99999999999, "min_audit_items": -99999999999})", "", 0, 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The expectations below do not stop the test, so a failure is reported together with the
        // JSON text of its case.
        SCOPED_TRACE(c.item);
        const Json json = kit::parseJson(c.item);
        const auto rule = CreditRatingRule::fromItem(kit::Value(json));
        EXPECT_EQ(rule->imageFileName, c.image);
        EXPECT_EQ(rule->minCreditScore, c.minCreditScore);
        EXPECT_EQ(rule->minAuditItems, c.minAuditItems);
        EXPECT_EQ(rule->isAllowOverdue, c.isAllowOverdue);
        EXPECT_EQ(rule->mustItems, c.mustItems);
        EXPECT_EQ(rule->suggest, c.suggest);
        EXPECT_EQ(rule->name, c.name);
        // No case supplies a row id, so it has to stay at 0 whatever else was read.
        EXPECT_EQ(rule->rowId, 0);
    }
}

TEST(CreditScoreRuleTest, ReadsEachFigureAsAWholeNumber) {
    const Json reply = kit::parseJson(R"({"investpoints": 7.9, "creditLimit": "100", "normalPayPoints": "2.5",
        "auditItemCount": null, "overDuePoints": "x", "fullBidPoints": 3})");
    const auto rule = CreditScoreRule::fromReply(kit::Value(reply));
    // Fractions are cut, not rounded, whether they come as a number or as text: 7.9 gives 7 and
    // "2.5" gives 2. A null and the text "x" both give 0.
    EXPECT_EQ(rule->investpoints, 7);
    EXPECT_EQ(rule->creditLimit, 100);
    EXPECT_EQ(rule->normalPayPoints, 2);
    EXPECT_EQ(rule->auditItemCount, 0);
    EXPECT_EQ(rule->overDuePoints, 0);
    EXPECT_EQ(rule->fullBidPoints, 3);
}

// ---- The container and its pages

Json level(const std::string& name, const Json& overdue = "是") {
    // One level as the server sends it. The audit count is a text while the score is a number, so
    // both forms pass through the screen. The overdue member takes any Json: passing the number 1
    // makes the page show "1" instead of the default "是".
    return {{"name", name},
            {"image_filename", "/images/" + name + ".png"},
            {"min_credit_score", 60},
            {"min_audit_items", "4"},
            {"is_allow_overdue", overdue},
            {"must_items", "身份证、信用报告"},
            {"suggest", "可申请中等额度借款"}};
}

Json levels(const std::vector<Json>& list) {
    // An "error" of "-1" marks a reply that is accepted; the tests with "-4" and -3 see the old
    // rows kept and the message shown.
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

Json points() {
    // Mixed number forms again: 2.9 is displayed as 2 and the text "100" as 100. The six values
    // differ from one another, so a figure landing in the wrong row shows up.
    return {{"error", "-1"},          {"msg", ""},
            {"investpoints", 1},      {"creditLimit", "100"},
            {"normalPayPoints", 2.9}, {"auditItemCount", 12},
            {"overDuePoints", 5},     {"fullBidPoints", 3}};
}

// Fixture holding the app, window and navigation stack. The members with initialisers exist before
// the constructor body runs, while screen, rating and score stay null until open() is called. A
// test that needs another starting state, such as no user, has to set it between construction and
// open().
class CreditRulesTest : public testing::NetTestCase {
  protected:
    CreditRulesTest() {
        // The application and the image loader are shared by the whole process, so whatever an
        // earlier test left in them is cleared before this one builds its window.
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        user = kit::make<UserInfo>();
        // The pages send their requests when a user is present; without one they prompt instead,
        // as the test that clears it shows.
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        navigation = kit::make<BaseNavigationVC>(categories);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~CreditRulesTest() override {
        // Tests may finish with requests unanswered, so these are given up first. This body runs
        // before the members and the base class are destroyed, which means the screens and the
        // transport still exist here.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // Pushed as the credit-point categories push it.
    void open() {
        // Building and pushing the container starts both page requests, and nothing answers them
        // here. The push is not animated, so draining is enough and the clock stays where it was.
        // The two page pointers are taken from the container for the tests to use directly.
        screen = kit::make<CreditRulesViewController>();
        navigation->pushViewController(screen, false);
        drain();
        rating = screen->creditRatingRuleView;
        score = screen->creditScoreRuleView;
    }
    // The request with operation `opt` sent last, by its index.
    std::size_t lastOf(const std::string& opt) const {
        // Walks backwards, since a pull-down sends the same operation again and the newest one is
        // wanted. The index is unsigned, so it is tested before being lowered: with a count of 2
        // the body sees 1, then 0, and with a count of 0 it is not entered.
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->request(i).parameter("OPT") == opt) return i;
        }
        // This marks the test as failed without stopping it; the 0 is there because a value must
        // be returned.
        ADD_FAILURE() << "no request " << opt;
        return 0;
    }
    // Answers the newest request for the operation with status 200, even for a refusal, because
    // the refusal is carried by "error" in the body. Draining afterwards lets the caller look at
    // the result at once.
    void answer(const std::string& opt, const Json& body) {
        transport->respond(lastOf(opt), 200, "text/plain", body.dump());
        drain();
    }
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            // These two parameters are left out so that the remaining ones can be compared as an
            // exact set.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::size_t sentCount(const std::string& opt) const {
        std::size_t count = 0;
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == opt;
        return count;
    }
    // Each level is a section with a single row, so the section number picks the level and the row
    // is 0. Layout runs first so that the cell is up to date. The result is null when there is no
    // cell or it has another type, so callers check it.
    std::shared_ptr<CreditRatingRuleCell> levelRow(int section) {
        rating->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<CreditRatingRuleCell>(
            rating->tableView->cellForRowAtIndexPath({section, 0}));
    }
    std::shared_ptr<CreditScoreRuleCell> pointRow(int section) {
        score->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<CreditScoreRuleCell>(
            score->tableView->cellForRowAtIndexPath({section, 0}));
    }
    // The page counts as current once the fade has ended, hence the advance before the last check.
    // A failed ASSERT leaves this helper but not the test that called it.
    void showPoints() {
        ASSERT_TRUE(driver.tap(screen->scoreButton));
        advance(CreditRulesViewController::kSwapDuration);
        ASSERT_EQ(screen->currentVC, score);
    }
    std::vector<std::string> pointTexts() {
        std::vector<std::string> rows;
        // A missing cell adds a marker instead of being skipped, so the later rows keep their
        // places in the comparison.
        for (int section = 0; section < score->tableView->numberOfSections(); ++section) {
            const auto cell = pointRow(section);
            rows.push_back(cell ? cell->nameLabel->text() + " | " + cell->ScoreLabel->text() : "(no row)");
        }
        return rows;
    }
    // The "查看积分明细" buttons a user can see, in the whole window.
    std::size_t visibleSubjectButtons() const {
        // Rows after the first keep a hidden button with the same title. Those may be found by
        // text, so a match is counted when it is really visible.
        std::size_t count = 0;
        for (const auto& view : driver.findAllByText(CreditScoreRuleCell::kSubjectsTitle))
            count += view->isVisibleInTree();
        return count;
    }
    // No visible banner reads as an empty text, which lets a test check for silence with one
    // comparison.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<UserInfo> user;
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> categories = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<CreditRulesViewController> screen;
    std::shared_ptr<CreditRatingRuleViewController> rating;
    std::shared_ptr<CreditScoreRuleViewController> score;
    kit::testing::Driver driver;
};

TEST_F(CreditRulesTest, BothPagesAskWhileTheContainerIsBuiltAndTheRatingsShowFirst) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "信用等级规则");
    ASSERT_TRUE(navigation->navigationBar()->barTintColor.has_value());
    EXPECT_EQ(*navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    const auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());

    EXPECT_EQ(screen->ratingButton->titleForState(kit::ControlState::Normal), "信用等级规则");
    EXPECT_EQ(screen->scoreButton->titleForState(kit::ControlState::Normal), "信用积分规则");
    EXPECT_TRUE(screen->ratingButton->isSelected());
    EXPECT_FALSE(screen->scoreButton->isSelected());
    EXPECT_EQ(screen->currentVC, rating);
    // Both pages are children from the start, but just the current one has its view inside the
    // container. The other already has its frame, with its top at 104, before it is ever shown.
    EXPECT_EQ(rating->view()->superview(), screen->view());
    EXPECT_EQ(score->view()->superview(), nullptr);
    EXPECT_EQ(score->view()->frame().y(), 104);
    EXPECT_EQ(screen->childViewControllers().size(), 2u);

    // No user id travels with either request.
    ASSERT_EQ(transport->count(), 2u);
    // The index order is also the order of sending: ratings first, then points.
    EXPECT_EQ(transport->request(0).path, "/app/services");
    EXPECT_EQ(sent(0), (Params{{"OPT", "113"}, {"body", ""}}));
    EXPECT_EQ(sent(1), (Params{{"OPT", "114"}, {"body", ""}}));
    // Until the point rules come, their six rows read 0.
    EXPECT_EQ(
        pointTexts(),
        (std::vector<std::string>{
            "审核资料积分 | 审核科目库共有0个审核资料科目：", "正常还款积分 | 每正常还款一期账单积：0 分",
            "成功还款积分 | 每成功满标一个借款标积：0 分", "成功投标积分 | 每成功投标一次积：0 分",
            "账单逾期积分 | 每逾期账单一次扣：0 分", "信用额度 | 信用积分1分可借：0 元"}));
}

TEST_F(CreditRulesTest, ATouchDownOnTheOtherTabFadesInATenthAndTheShownTabDoesNothing) {
    open();
    // Tapping the tab already shown must not record a transition; the optional stays empty until a
    // real swap is asked for.
    ASSERT_TRUE(driver.tap(screen->ratingButton));
    EXPECT_FALSE(screen->lastChildTransition().has_value());
    EXPECT_TRUE(screen->ratingButton->isSelected());

    // The button answers its touch-down, before the finger lifts.
    ASSERT_TRUE(driver.pressAndHold(screen->scoreButton));
    const auto& asked = screen->lastChildTransition();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->duration, 0.1);
    EXPECT_EQ(asked->options, kit::AnimationOptions::TransitionCrossDissolve);
    // The buttons change state as soon as the swap begins, while currentVC and the view hierarchy
    // follow when the fade is over.
    EXPECT_FALSE(screen->ratingButton->isSelected());
    EXPECT_TRUE(screen->scoreButton->isSelected());
    EXPECT_EQ(screen->currentVC, rating);  // until the fade ends
    ASSERT_TRUE(driver.releasePress());
    // Matches the fade's duration, so its completion has run and the old page's view has been
    // taken out.
    advance(0.1);
    EXPECT_EQ(screen->currentVC, score);
    EXPECT_EQ(score->view()->superview(), screen->view());
    EXPECT_EQ(rating->view()->superview(), nullptr);
    // The page that left stopped its request.
    EXPECT_TRUE(transport->wasCancelled(lastOf("113")));

    // The same rule holds for the second tab once it is shown: a repeated tap changes neither page
    // nor selection.
    ASSERT_TRUE(driver.tap(screen->scoreButton));
    advance(0.1);
    EXPECT_EQ(screen->currentVC, score);
    EXPECT_TRUE(screen->scoreButton->isSelected());
    EXPECT_FALSE(screen->ratingButton->isSelected());

    ASSERT_TRUE(driver.tap(screen->ratingButton));
    advance(0.1);
    EXPECT_EQ(screen->currentVC, rating);
    EXPECT_TRUE(screen->ratingButton->isSelected());
    EXPECT_FALSE(screen->scoreButton->isSelected());
}

TEST_F(CreditRulesTest, BackPopsTheRules) {
    open();
    // The first left item is the back button; the advance after the tap gives the pop animation
    // time to finish.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), categories);
}

TEST_F(CreditRulesTest, TheRatingLevelsShowWithTheirPicturesAndFoldOpenTheirRules) {
    open();
    // Three levels cover the variants: a relative picture, an overdue value sent as a number, and
    // an absolute picture URL that must not get the server address in front.
    Json absolute = level("AA", "否");
    absolute["image_filename"] = "https://cdn.test/aa.png";
    answer("113", levels({level("HR"), level("B", 1), absolute}));
    ASSERT_EQ(rating->tableView->numberOfSections(), 3);
    EXPECT_EQ(rating->tableView->rectForRowAtIndexPath({0, 0}).height(), 65);
    EXPECT_EQ(rating->tableView->rectForHeaderInSection(1).height(), 2);
    const std::vector<std::string> names{"HR", "B", "AA"};
    const std::vector<std::string> pictures{"http://server.test/images/HR.png",
                                            "http://server.test/images/B.png", "https://cdn.test/aa.png"};
    for (int section = 0; section < 3; ++section) {
        const auto cell = levelRow(section);
        ASSERT_TRUE(cell);
        // The identifier carries the section number, so the cell of one level is not handed out
        // for another: section 2 uses "cellid2".
        EXPECT_EQ(cell->reuseIdentifier(), "cellid" + std::to_string(section));
        EXPECT_EQ(cell->RatingLabel->text(), names[section]);
        const auto picture = kit::ImageLoader::record(*cell->RatingImg);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->url, pictures[section]);
        EXPECT_EQ(picture->placeholder, std::optional<std::string>("news_image_default"));
    }

    // A tap on the arrow reaches the row: the level's rules fold open.
    ASSERT_TRUE(driver.tap(levelRow(1)->moreBtn));
    // The fold belongs to section 1, level B. Scrolling is off while it is open and has to come
    // back once it closes.
    ASSERT_TRUE(rating->tableView->isFoldOpen());
    EXPECT_EQ(rating->tableView->foldIndexPath(), (kit::IndexPath{1, 0}));
    EXPECT_EQ(rating->tableView->foldContentView()->frame().height(), 140);
    EXPECT_FALSE(rating->tableView->scrollEnabled);
    // These lines come from level B, whose overdue member was the number 1, so that line ends in
    // "1" and not in "是". The audit count was the text "4" and shows as 4.
    for (const char* line : {"最低信用积分: 60", "最低审核科目数量: 4", "是否允许逾期扣分: 1",
                             "必审科目: 身份证、信用报告", "信贷建议: 可申请中等额度借款"})
        EXPECT_TRUE(driver.findByText(line)) << line;

    ASSERT_TRUE(driver.tapOutsideFold(rating->tableView));
    advance(1);
    EXPECT_FALSE(rating->tableView->isFoldOpen());
    EXPECT_TRUE(rating->tableView->scrollEnabled);

    // The row comes before the section in this call, the reverse of an index path: 0, 2 is the
    // only row of the third level, AA, whose overdue value is "否".
    ASSERT_TRUE(driver.tapRow(rating->tableView, 0, 2));
    EXPECT_TRUE(driver.findByText("是否允许逾期扣分: 否"));
}

TEST_F(CreditRulesTest, ARatingReplyIsDrawnWhenStoredAndTheClockEndsThePullDown) {
    open();
    // Lets the time of the opening refresh run out with no reply yet, so the answer below cannot
    // rely on a timed reload to draw its rows.
    advance(1.5);
    // Answered after the timed reload: drawn at once, and a fold opens on it.
    answer("113", levels({level("HR"), level("E")}));
    ASSERT_EQ(rating->tableView->numberOfSections(), 2);
    ASSERT_TRUE(driver.tapRow(rating->tableView, 0, 1));
    EXPECT_TRUE(rating->tableView->isFoldOpen());
    // While it is open the list does not scroll: a pull first closes it.
    EXPECT_FALSE(driver.pullToRefresh(rating->tableView));
    ASSERT_TRUE(driver.tapOutsideFold(rating->tableView));
    advance(1);

    ASSERT_TRUE(driver.pullToRefresh(rating->tableView));
    // One request from opening the screen and one from the pull. The earlier pull, made while the
    // fold was open, added none.
    EXPECT_EQ(sentCount("113"), 2u);
    EXPECT_TRUE(kit::RefreshHeader::of(*rating->tableView)->isRefreshing());
    // The second request is still unanswered, so it is the clock that ends the refresh here, not a
    // reply.
    advance(1.5);
    EXPECT_FALSE(kit::RefreshHeader::of(*rating->tableView)->isRefreshing());
    // Fewer levels: the table never counts one it does not hold, and the
    // fold of a row that has gone does not open.
    answer("113", levels({level("A")}));
    EXPECT_EQ(rating->tableView->numberOfSections(), 1);
    // No row is left to tap: the selection of the row that has gone comes from code.
    rating->moreBtnClick({1, 0});
    EXPECT_FALSE(rating->tableView->isFoldOpen());
    // Waits out any animation to show that scrolling was not left switched off by the refused
    // fold.
    advance(1);
    EXPECT_TRUE(rating->tableView->scrollEnabled);
}

TEST_F(CreditRulesTest, ARefusalOrABadReplyKeepsOrEmptiesWithoutACrash) {
    open();
    answer("113", levels({level("HR"), level("E")}));
    answer("114", points());

    ASSERT_TRUE(driver.pullToRefresh(rating->tableView));
    // A refusal shows its message, keeps the two levels already stored and ends the refresh at
    // once, with no advance of the clock.
    answer("113", {{"error", "-4"}, {"msg", "系统繁忙"}});
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(rating->tableView->numberOfSections(), 2);
    EXPECT_FALSE(kit::RefreshHeader::of(*rating->tableView)->isRefreshing());

    showPoints();
    ASSERT_TRUE(driver.pullToRefresh(score->tableView));
    // The code is a number here and a text in the ratings case; both forms count as a refusal. The
    // row below still shows the 100 from the earlier good reply.
    answer("114", {{"error", -3}, {"msg", "请稍后再试"}});
    EXPECT_EQ(bannerText(), "请稍后再试");
    EXPECT_EQ(pointRow(5)->ScoreLabel->text(), "信用积分1分可借：100 元");

    // A null, a text or an object where the levels belong: no levels.
    for (const Json& list : {Json(nullptr), Json("none"), Json::object()}) {
        // Each pass sends a fresh request first, since the answer goes to the newest one. An
        // accepted reply without a usable list empties the table, unlike a refusal, which keeps
        // it.
        ASSERT_TRUE(driver.pullToRefresh(rating->tableView));
        answer("113", {{"error", "-1"}, {"list", list}});
        EXPECT_EQ(rating->tableView->numberOfSections(), 0) << list.dump();
    }
    ASSERT_TRUE(driver.pullToRefresh(rating->tableView));
    // Entries that are not objects are dropped one by one, so null and "x" vanish and level A
    // remains as the single section.
    answer("113", {{"error", "-1"}, {"list", {nullptr, "x", level("A")}}});
    EXPECT_EQ(rating->tableView->numberOfSections(), 1);
}

TEST_F(CreditRulesTest, ThePointRulesShowTheirFiguresAndOnlyTheFirstRowLeadsOn) {
    open();
    showPoints();
    answer("114", points());
    // The rows do not follow the order of the reply: fullBidPoints (3) fills the third row and
    // investpoints (1) the fourth. The 2.9 sent for normal payments reads 2.
    EXPECT_EQ(
        pointTexts(),
        (std::vector<std::string>{
            "审核资料积分 | 审核科目库共有12个审核资料科目：", "正常还款积分 | 每正常还款一期账单积：2 分",
            "成功还款积分 | 每成功满标一个借款标积：3 分", "成功投标积分 | 每成功投标一次积：1 分",
            "账单逾期积分 | 每逾期账单一次扣：5 分", "信用额度 | 信用积分1分可借：100 元"}));
    EXPECT_EQ(score->tableView->rectForRowAtIndexPath({0, 0}).height(), 75);

    // However often the rows are drawn again, one button, on the first row.
    for (int pass = 0; pass < 3; ++pass) {
        // Reloading and scrolling away and back makes the table draw its rows repeatedly. A button
        // added on each draw, or left visible on a reused cell, would raise the count checked
        // below above 1.
        score->tableView->reloadData();
        driver.scroll(score->tableView, {0, 200});
        score->tableView->layoutIfNeeded();
        driver.scroll(score->tableView, {0, 0});
        score->tableView->layoutIfNeeded();
    }
    for (int section = 1; section < 6; ++section)
        EXPECT_TRUE(pointRow(section)->applysubjectsBtn->hidden) << section;
    EXPECT_EQ(visibleSubjectButtons(), 1u);
    const auto first = pointRow(0);
    ASSERT_FALSE(first->applysubjectsBtn->hidden);
    EXPECT_EQ(first->applysubjectsBtn->frame().width(), 180);
    EXPECT_GT(first->applysubjectsBtn->frame().x(), first->ScoreLabel->frame().x());

    // A missing figure reads 0.
    ASSERT_TRUE(driver.pullToRefresh(score->tableView));
    // An accepted reply replaces all the figures, so the missing limit reads 0 rather than keeping
    // the 100 shown before.
    Json partial = points();
    partial.erase("creditLimit");
    answer("114", partial);
    EXPECT_EQ(pointRow(5)->ScoreLabel->text(), "信用积分1分可借：0 元");

    ASSERT_TRUE(driver.tap(pointRow(0)->applysubjectsBtn));
    advance(1);
    const auto subjects =
        std::dynamic_pointer_cast<ReviewIntegralDetailViewController>(navigation->topViewController());
    // The cast gives null if the tap led elsewhere, so this stops the test before the page is
    // read. Going back must then return to the same rules screen object.
    ASSERT_TRUE(subjects);
    EXPECT_EQ(subjects->returnType, "积分规则");
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(CreditRulesTest, WithoutAUserBothPagesPromptAndSendNothing) {
    // The user is removed before open(), because the pages ask while the container is being built;
    // afterwards the requests would already be out.
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    // One prompt from each page, as both load at once although a single page is visible.
    ASSERT_EQ(driver.alerts().size(), 2u);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

TEST_F(CreditRulesTest, WithoutANetworkEachPullEndsAndSaysSo) {
    open();
    // Switched off after opening, so the first two requests went out normally and just the pull
    // meets the missing network.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(rating->tableView));
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(kit::RefreshHeader::of(*rating->tableView)->isRefreshing());
    // Clears the message so that the empty text at the end proves the transport failure raised no
    // banner of its own.
    kit::Banner::shared()->dismiss();
    // A transport failure ends the pull-down silently.
    kit::Reachability::setNetworkAvailable(true);
    showPoints();
    ASSERT_TRUE(driver.pullToRefresh(score->tableView));
    // The newest "114" is the one sent by the pull, not the one from opening the screen. Failing
    // it has to end the refresh without any advance of the clock.
    transport->fail(lastOf("114"), kit::Error::timedOut());
    drain();
    EXPECT_FALSE(kit::RefreshHeader::of(*score->tableView)->isRefreshing());
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace credit_rules_view_controller_test
}  // namespace mw

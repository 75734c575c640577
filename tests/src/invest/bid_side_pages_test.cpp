// The pages a bid's detail folds open: each is as high as the content it
// shows, and the material and award pages lay out what the opener gives them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "invest/cbo_risk_control_system_view_controller.h"
#include "invest/details_description_view_controller.h"
#include "invest/historical_record_view_controller.h"
#include "invest/material_audit_subject_view_controller.h"
#include "invest/tender_award_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "screen/main_screen.h"

namespace mw {
namespace bid_side_pages_test {
namespace {

using Subject = MaterialAuditSubjectViewController::Subject;

// Each test builds a page directly, without a window or a navigation stack, and reads the frames
// and texts of its views. Values that shape a page are set before view() is called, while the
// material and award pages get their rows and labels through a separate call after it.
class BidSidePagesTest : public kit::testing::TestCase {
  protected:
    // Searches only below the given page. The result is null when the view with that text is not a
    // T, so callers assert on it before reading a frame.
    template <class T>
    std::shared_ptr<T> find(const std::shared_ptr<kit::View>& page, std::string_view text) {
        return std::dynamic_pointer_cast<T>(kit::testing::Driver(page).findByText(text));
    }
};

TEST_F(BidSidePagesTest, TheDescriptionIsAsHighAsItsMeasuredSize) {
    const double width = mainScreenSize().width;
    // A height of 0 gives a page 20 high and a height of 64 gives one of 84, so the 20 points of
    // padding are there even for text measured as empty.
    for (const double height : {0.0, 64.0}) {
        auto page = kit::make<DetailsDescriptionViewController>();
        page->textString = "借款用于门店装修。";
        // The opener measures the text and passes the size in. Its width is 30 less than the
        // screen, which leaves 15 on each side of a label placed at x 15.
        page->labelSize = kit::Size{width - 30, height};
        const auto view = page->view();
        EXPECT_EQ(view->frame().height(), height + 20);
        EXPECT_EQ(view->backgroundColor, kit::Color::whiteColor());
        ASSERT_NE(page->textlabel, nullptr);
        EXPECT_EQ(page->textlabel->frame(), kit::Rect(15, 0, width - 30, height + 20));
        EXPECT_EQ(page->textlabel->text(), "借款用于门店装修。");
        EXPECT_EQ(page->textlabel->numberOfLines(), 0);
        EXPECT_EQ(page->textlabel->lineBreakMode(), kit::LineBreak::CharWrapping);
        EXPECT_EQ(page->textlabel->font(), kit::Font::boldSystemFont(13));
    }
}

TEST_F(BidSidePagesTest, TheRiskReviewIsAFixedPage) {
    auto page = kit::make<CBORiskControlSystemViewController>();
    page->CBOtextString = "已完成实地考察。";
    EXPECT_EQ(page->view()->frame(), kit::Rect(0, 0, 1000, 80));
    // The label is higher than the page: it runs from -5 to 85 on a page of 80, so it reaches 5
    // past both edges and stays centred at 40.
    EXPECT_EQ(page->textlabel->frame(), kit::Rect(30, -5, 260, 90));
    EXPECT_EQ(page->textlabel->text(), "已完成实地考察。");
}

TEST_F(BidSidePagesTest, TheHistoryRowsPairTitlesAndValues) {
    auto page = kit::make<HistoricalRecordViewController>();
    page->timeString = "2023-03-15";
    page->successfulnumString = "5  次";
    page->normalnumString = "18  次";
    page->limitnumString = "0  次";
    page->repaymentString = "26000.00  元";
    page->borrowString = "150000.00  元";
    page->tendernumString = "7  次";
    page->receiptString = "0.00  元";
    const auto view = page->view();
    EXPECT_EQ(view->frame(), kit::Rect(0, 0, 1000, 210));
    struct Row {
        const char* title;
        const char* value;
    };
    // Titles are padded with leading spaces and values have two spaces before the unit. Rows are
    // looked up by these texts, so the spacing has to match exactly. No two values are alike, so a
    // value paired with the wrong title shows up at the wrong height.
    const Row rows[] = {{"       注册时间:", "2023-03-15"}, {"成功借款次数:", "5  次"},
                        {"正常还款次数:", "18  次"},        {"逾期还款次数:", "0  次"},
                        {"   待还款金额:", "26000.00  元"}, {"共计借入金额:", "150000.00  元"},
                        {"理财投标笔数:", "7  次"},         {"   待收款金额:", "0.00  元"}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Rows are 25 apart and labels 30 high. The last row, i = 7, starts at 5 + 175 = 180 and
        // ends at 210, which is the height of the page.
        const double y = 5 + 25 * i;
        auto title = find<kit::Label>(view, rows[i].title);
        auto value = find<kit::Label>(view, rows[i].value);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(title->frame(), kit::Rect(10, y, 150, 30));
        EXPECT_EQ(value->frame(), kit::Rect(110, y, 150, 30));
        EXPECT_EQ(title->font(), kit::Font::boldSystemFont(13));
        EXPECT_EQ(value->textColor, kit::Color::lightGrayColor());
    }
}

// Covers how a row's button, icon and state text follow from the subject, and how the page takes
// its height from the number of rows.
TEST_F(BidSidePagesTest, MaterialRowsByStateAndVisibility) {
    auto page = kit::make<MaterialAuditSubjectViewController>();
    // This is the height before any rows are added. addAuditRows replaces it below.
    EXPECT_EQ(page->view()->frame(), kit::Rect(0, 0, 1000, 260));
    struct Case {
        Subject subject;
        const char* button;
        bool touches;
        const char* image;
        const char* state;
    };
    // The button opens a material only if there is a path and the last value is not "0". The third
    // case has a path but "0", the fourth has "1" but no path, and both are closed. An empty last
    // value, as in the second case, leaves the button open. For the state, a text that is neither
    // passed nor under review counts as not passed, and so does an empty one.
    const std::vector<Case> cases = {
        {{"身份认证", "通过审核", "/a.png", "1"}, "查看", true, "loan_pass", "通过"},
        {{"工作认证", "审核中", "/b.png", ""}, "查看", true, "loan_wait", "待审核"},
        {{"收入认证", "未通过", "/c.png", "0"}, "不可见", false, "loan_nopass", "未通过"},
        {{"房产认证", "", std::nullopt, "1"}, "不可见", false, "loan_nopass", "未通过"},
        {{"车产认证", "审核失败", std::nullopt, "0"}, "不可见", false, "loan_nopass", "未通过"},
    };
    std::vector<Subject> subjects;
    for (const auto& c : cases) subjects.push_back(c.subject);
    const auto buttons = page->addAuditRows(subjects);
    // Five rows give 150 + 25 = 175. The last button starts at 140 + 5 = 145 and is 30 high, so it
    // ends exactly there.
    EXPECT_EQ(page->view()->frame(), kit::Rect(0, 0, 1000, 30 * 5 + 25));
    ASSERT_EQ(buttons.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].subject.name);
        const double k = 35 * static_cast<double>(i);
        // Tags start at 100 and follow the order of the subjects. A tag therefore leads from a
        // button back to its subject: 102 is the third.
        const int tag = 100 + static_cast<int>(i);
        EXPECT_EQ(buttons[i]->tag, tag);
        EXPECT_EQ(buttons[i]->frame(), kit::Rect(250, k + 5, 80, 30));
        EXPECT_EQ(buttons[i]->currentTitle(), cases[i].button);
        EXPECT_EQ(buttons[i]->userInteractionEnabled, cases[i].touches);
        std::shared_ptr<kit::ImageView> image;
        std::shared_ptr<kit::Label> state;
        // A row's button, icon and state label share one tag, so the type of the view tells them
        // apart. The name label is looked up by its text further down.
        for (const auto& view : page->view()->subviews()) {
            if (view->tag != tag) continue;
            if (auto found = std::dynamic_pointer_cast<kit::ImageView>(view)) image = found;
            if (auto found = std::dynamic_pointer_cast<kit::Label>(view)) state = found;
        }
        ASSERT_NE(image, nullptr);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(image->frame(), kit::Rect(130, k + 8, 25, 25));
        // An icon view without an image compares as an empty name, so it fails the check instead
        // of dereferencing null.
        EXPECT_EQ(image->image ? image->image->name() : "", cases[i].image);
        EXPECT_EQ(state->text(), cases[i].state);
        // Only the first case has passed, so only its state text is green. Waiting and refused
        // rows are both grey.
        EXPECT_EQ(state->textColor, i == 0 ? kit::Color::rgb(0x18, 0xb1, 0x5f) : kit::Color::grayColor());
        auto name = find<kit::Label>(page->view(), cases[i].subject.name);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->frame(), kit::Rect(10, k + 5, 100, 30));
    }

    // Three materials: 115 pt; none: 25 pt and nothing in it.
    auto three = kit::make<MaterialAuditSubjectViewController>();
    // Takes the first three subjects, which gives 30 * 3 + 25 = 115.
    three->addAuditRows({subjects.begin(), subjects.begin() + 3});
    EXPECT_EQ(three->view()->frame().height(), 115);
    auto none = kit::make<MaterialAuditSubjectViewController>();
    EXPECT_TRUE(none->addAuditRows({}).empty());
    EXPECT_EQ(none->view()->frame().height(), 25);
    EXPECT_TRUE(none->view()->subviews().empty());
}

TEST_F(BidSidePagesTest, TheAwardFollowsItsAmountOrSaysThereIsNone) {
    auto none = kit::make<TenderAwardViewController>();
    EXPECT_EQ(none->view()->frame(), kit::Rect(0, 0, 1000, 70));
    none->addAwardLabels("0");
    // With no award the caption and the amount are emptied but not left out: all three labels are
    // still on the page, and callers can rely on them being there.
    EXPECT_EQ(none->captionLabel->text(), "");
    EXPECT_EQ(none->amountLabel->text(), "");
    EXPECT_EQ(none->ruleLabel->text(), "不设置奖励");
    // The rule text starts at x 20, where the caption stands when there is an award, so the
    // message is not pushed to the right by two empty labels.
    EXPECT_EQ(none->ruleLabel->frame(), kit::Rect(20, 20, 260, 30));
    EXPECT_EQ(none->view()->subviews().size(), 3u);

    for (const char* amount : {"50", "1200.50"}) {
        SCOPED_TRACE(amount);
        auto award = kit::make<TenderAwardViewController>();
        // The result is not needed. The call comes first so that the page's view exists before
        // labels are added, the same order as in the case without an award.
        award->view();
        award->addAwardLabels(amount);
        EXPECT_EQ(award->captionLabel->text(), "固定奖金");
        EXPECT_EQ(award->captionLabel->frame(), kit::Rect(20, 20, 120, 30));
        // The amount is shown as it was given: "50" stays "50" and is not padded to two decimals.
        EXPECT_EQ(award->amountLabel->text(), amount);
        EXPECT_EQ(award->amountLabel->textColor, kit::Color::redColor());
        EXPECT_EQ(award->ruleLabel->text(), "元，按投标比例分配。");
        // On one line, each after the one before.
        const kit::Rect amountFrame = award->amountLabel->frame();
        EXPECT_EQ(amountFrame.x(), 80);
        // The width depends on the measured text, so it is only bounded here. The rule label is
        // then checked against the real edge: an amount 40 wide would end at 120 and put the rule
        // at 130.
        EXPECT_GT(amountFrame.width(), 5);
        EXPECT_LT(amountFrame.width(), 80);
        const kit::Rect ruleFrame = award->ruleLabel->frame();
        EXPECT_EQ(ruleFrame.x(), amountFrame.maxX() + 10);
        EXPECT_EQ(ruleFrame.y(), 20);
        EXPECT_GT(ruleFrame.width(), 15 + 100);
    }
}

}  // namespace
}  // namespace bid_side_pages_test
}  // namespace mw

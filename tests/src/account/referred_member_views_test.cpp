/*
 * Checks the two views of a referred member: the short table cell and the strip with the details.
 * Both are fed from a Member built by member(), but the cell takes the record whole through
 * fillCellWithObject, while makeDetail copies single fields into the controller. The order matters
 * for both: the cell is filled and then laid out before it is read, and the detail needs its
 * fields before view() is first called, because its labels take their texts at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/extension_detail_view_controller.h"
#include "account/member.h"
#include "account/member_table_view_cell.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/text_metrics.h"
#include "screen/color_tools.h"

namespace mw {
namespace referred_member_views_test {
namespace {

// The day goes in twice, as "03-08" in dateTime and as "2016-03-08" in registrationDate, so a test
// can tell which of the two a view shows. The amounts are ready-made text.
Member member(const std::string& name, const std::string& day, bool active) {
    Member record;
    record.name = name;
    record.dateTime = day;
    record.registrationDate = "2016-" + day;
    record.loan = "0.00";
    record.manage = "3000.00";
    record.bonus = "12.50";
    record.isActive = active;
    return record;
}

class ReferredMemberViewsTest : public kit::testing::TestCase {
  protected:
    ReferredMemberViewsTest() {
        kit::Application::shared().reset();
        // The detail's strip is expected to be as wide as this, so the size is set before a test
        // makes any view.
        kit::Application::shared().setMainScreenSize({375, 667});
    }
    ~ReferredMemberViewsTest() override { kit::Application::shared().reset(); }

    static std::shared_ptr<MemberTableViewCell> makeCell() {
        return kit::make<MemberTableViewCell>(kit::TableViewCellStyle::Subtitle, "settingCell");
    }
    // Leaves the view unloaded, so the caller can still change a field before calling view(). The
    // name and the short date are not passed on.
    static std::shared_ptr<ExtensionDetailViewController> makeDetail(const Member& record) {
        auto detail = kit::make<ExtensionDetailViewController>();
        detail->registrationDate = record.registrationDate;
        detail->loan = record.loan;
        detail->manage = record.manage;
        detail->bonus = record.bonus;
        return detail;
    }
};

TEST_F(ReferredMemberViewsTest, ACellWithoutARecordShowsOnlyTheBadge) {
    auto cell = makeCell();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->name->text(), "");
    EXPECT_EQ(cell->dateTime->text(), "");
    EXPECT_EQ(cell->youxiao->text(), "有效");
    EXPECT_EQ(cell->youxiao->backgroundColor, ColorTools::colorWithHexString("#18b15f"));
    EXPECT_EQ(cell->youxiao->textColor, kit::Color::whiteColor());
    // On the cell itself, laid out against the width a new cell has (320),
    // not the screen's.
    EXPECT_EQ(cell->name->superview().get(), cell.get());
    EXPECT_EQ(cell->name->frame(), kit::Rect(10, 8, 150, 20));
    // The date's box ends at 150 + 150 = 300, and its text is aligned right, away from the name.
    EXPECT_EQ(cell->dateTime->frame(), kit::Rect(150, 8, 150, 20));
    EXPECT_EQ(cell->dateTime->textAlignment, kit::TextAlignment::Right);
    EXPECT_EQ(cell->youxiao->frame(), kit::Rect(10, 40, 50, 20));
    // Something other than a member shows nothing.
    cell->fillCellWithObject(std::string("张三"));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->name->text(), "");
}

TEST_F(ReferredMemberViewsTest, EveryMemberShowsNameDayAndTheSameBadgeAfterLayout) {
    // One cell takes both members in turn, as a table reuses its cells, so the second round also
    // shows that the first member's texts are replaced.
    auto cell = makeCell();
    for (const Member& record : {member("张三", "03-08", true), member("李四", "11-30", false)}) {
        SCOPED_TRACE(record.name);
        cell->fillCellWithObject(record);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->name->text(), record.name);
        EXPECT_EQ(cell->dateTime->text(), record.dateTime);
        // An inactive member is badged "有效" as well.
        EXPECT_EQ(cell->youxiao->text(), "有效");
        EXPECT_FALSE(cell->youxiao->hidden);
        // The long date and the volumes stay off the row.
        EXPECT_EQ(kit::testing::Driver(cell).findByText(record.registrationDate), nullptr);
        EXPECT_EQ(kit::testing::Driver(cell).findByText(record.manage), nullptr);
    }
}

TEST_F(ReferredMemberViewsTest, TheDetailShowsItsFourLinesOnA130PointStrip) {
    auto detail = makeDetail(member("张三", "03-08", true));
    // Changed before view() is called, so the loan line below shows 2000.00 and not the 0.00 that
    // member() put in.
    detail->loan = "2000.00";
    const auto view = detail->view();
    EXPECT_EQ(view->frame(), kit::Rect(0, 0, 375, 130));
    EXPECT_EQ(view->backgroundColor, kit::Color::whiteColor());

    struct Line {
        std::shared_ptr<kit::Label> label;
        const char* text;
        double y;
    };
    // The lines are 30 points apart. The last one starts at 98 and is 20 high, so it ends at 118,
    // inside the strip of 130.
    const Line lines[] = {{detail->registrationDateLabel, "注册时间: 2016-03-08", 8},
                          {detail->loanLabel, "借款交易额: ￥2000.00", 38},
                          {detail->manageLabel, "理财交易额: ￥3000.00", 68},
                          {detail->bonusLabel, "CPS奖金: ￥12.50", 98}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        // Stops the test before the label is used, should the view have loaded without making it.
        ASSERT_NE(line.label, nullptr);
        EXPECT_EQ(line.label->text(), line.text);
        EXPECT_EQ(line.label->frame(), kit::Rect(10, line.y, 150, 20));
        EXPECT_EQ(line.label->font(), kit::Font::named("Arial", 14));
    }
    // The grey rule along the top edge.
    const auto rule = kit::testing::Driver(view).find(
        [](const kit::View& v) { return v.frame() == kit::Rect(0, 0.1, 375, 1); });
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->backgroundColor, kit::Color::rgb(245, 245, 245));

    // Read once, when the view loads.
    detail->loan = "9999.00";
    EXPECT_EQ(detail->loanLabel->text(), "借款交易额: ￥2000.00");
}

TEST_F(ReferredMemberViewsTest, LongTextsAreCutAtTheLabelsWidth) {
    const std::string longName = "上海浦东新区张江高科技园区某某某某投资管理有限公司";
    const std::string longBonus = "123456789012345678901234567890.00";
    auto cell = makeCell();
    Member record = member(longName, "03-08", true);
    // Set before makeDetail, which copies the bonus as it stands at that moment.
    record.bonus = longBonus;
    cell->fillCellWithObject(record);
    cell->layoutIfNeeded();
    auto detail = makeDetail(record);
    // Called only for its effect: it loads the view, and with it the bonus label that the loop
    // below takes from the controller.
    detail->view();

    for (const auto& label : {cell->name, detail->bonusLabel}) {
        SCOPED_TRACE(label->text());
        // The text needs more than the label has; the label keeps its one
        // line and width and cuts the tail.
        EXPECT_GT(kit::textWidth(label->text(), label->font()), 150);
        EXPECT_EQ(label->frame().width(), 150);
        EXPECT_EQ(label->numberOfLines(), 1);
        EXPECT_EQ(label->lineBreakMode(), kit::LineBreak::TruncatingTail);
        // The font must not shrink to make the text fit, or nothing would be cut.
        EXPECT_FALSE(label->adjustsFontSizeToFitWidth);
    }
}

}  // namespace
}  // namespace referred_member_views_test
}  // namespace mw

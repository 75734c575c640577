/*
 * Feeds JSON rows through InvestModel::fromRow into InvestCell::setInvestModel and compares the
 * label texts and frames that come out. The tab number picks the keys read from the row, the
 * captions and the shape: seven labels for tab 0, eleven for the other tabs. Checks by position
 * rely on the layout order, so a label added or moved in the cell shifts the expected lists and
 * the fixed indexes. The fixture resets the shared application around each test, because one test
 * changes its screen size.
 */
#include "account/invest_cell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/invest_model.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace invest_cell_test {
namespace {

class InvestCellTest : public kit::testing::TestCase {
  protected:
    InvestCellTest() { kit::Application::shared().reset(); }
    ~InvestCellTest() override { kit::Application::shared().reset(); }

    // A cell as the list of `tab` makes it, showing `row`.
    static std::shared_ptr<InvestCell> rowOfTab(std::int64_t tab, const kit::Json& row) {
        // The third argument chooses the long shape, so a number no list has, such as 3, still
        // gets eleven labels.
        auto cell = kit::make<InvestCell>(kit::TableViewCellStyle::Default, "cellStr", tab != 0);
        cell->setInvestModel(InvestModel::fromRow(row, tab), tab);
        return cell;
    }
    // Every label text of the cell, in the order they were laid out.
    static std::vector<std::string> texts(InvestCell& cell) {
        // In a long cell index 7 is the period and index 9 the receive time; a short cell ends at
        // index 6.
        std::vector<std::string> result;
        for (const auto& label : kit::testing::Driver(cell.contentView()).findAllByClass("UILabel")) {
            result.push_back(kit::testing::Driver::textOf(*label));
        }
        return result;
    }
};

// The labels in layout order: name, amount, its caption, money, its caption,
// time, its caption, then (long shape) period, its caption, receive time, its
// caption.
TEST_F(InvestCellTest, EachTabFillsItsRowFromItsOwnKeys) {
    // Tab 2 adds two keys for its money: 1000 + 36.25 gives 1036.25. For tab 3 the row has values,
    // yet none is read and the captions chosen by tab stay blank; the period and receive time
    // captions show regardless, and the unread period comes out as 0 months.
    const struct {
        const char* name;
        std::int64_t tab;
        const char* row;
        std::vector<std::string> shown;
    } cases[] = {
        {"tender records",
         0,
         R"({"title": "车贷周转", "time": "2016-05-03 10:20", "invest_amount": 5000, "interest_amount": 112.5})",
         {"车贷周转", "5000", "投资金额", "112.5", "应收利息", "2016-05-03 10:20", "投标时间"}},
        {"being repaid",
         1,
         R"({"investId": 88, "title": "经营借款", "amount": "2000.00", "total_amount": 2080.4,
             "time": "2016-05-01", "receive_time": "2016-08-01", "period": 3, "period_unit": 0})",
         {"经营借款", "2000.00", "投资金额", "2080.4", "待收本息", "2016-05-01", "投标时间", "3 月",
          "借款期限", "2016-08-01", "回款时间"}},
        // The repaid list stores its two times crosswise.
        {"repaid",
         2,
         R"({"title": "装修贷", "amount": 1000, "received_corpus": 1000, "received_interest": 36.25,
             "time": "2016-09-30", "receive_time": "2016-03-30", "period": 180, "period_unit": 1})",
         {"装修贷", "1000", "投资金额", "1036.25", "实收本息", "2016-03-30", "投标时间", "180 日", "借款期限",
          "2016-09-30", "回款时间"}},
        {"a tab no list has",
         3,
         R"({"title": "装修贷", "amount": 1000, "time": "2016-09-30", "period": 6})",
         {"", "", "", "", "", "", "", "0 月", "借款期限", "", "回款时间"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = rowOfTab(c.tab, kit::parseJson(c.row));
        EXPECT_EQ(texts(*cell), c.shown);
    }
    // The id is shown in no label, so the model is asked for it directly.
    const auto model = InvestModel::fromRow(kit::parseJson(cases[1].row), 1);
    EXPECT_EQ(model.investId, 88);
}

TEST_F(InvestCellTest, TheRepaidSumIsTheSumToTheCent) {
    // The amounts are spliced into the row as raw JSON, so text needs its own quotes while null
    // and numbers go bare. In plain double arithmetic 0.1 + 0.2 is 0.30000000000000004, hence the
    // exact check on 0.3. A part that is null or not numeric drops out ("abc" and 2 give 2), and
    // with both parts gone the label is empty, not 0.
    const struct {
        const char* corpus;
        const char* interest;
        const char* shown;
    } cases[] = {
        {"1000.1", "0.2", "1000.3"},
        {R"("1000.1")", "0.2", "1000.3"},  // text and number alike
        {"0.1", "0.2", "0.3"},
        {"16777217.01", "0", "16777217.01"},  // beyond what single precision
                                              // holds
        {"1000", "36", "1036"},
        {"500.5", "null", "500.5"},
        {"null", "null", ""},
        {R"("abc")", "2", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.corpus) + " + " + c.interest);
        const auto row = kit::parseJson(std::string(R"({"title": "t", "amount": 1, "received_corpus": )") +
                                        c.corpus + R"(, "received_interest": )" + c.interest + "}");
        auto cell = rowOfTab(2, row);
        EXPECT_EQ(cell->investMoneyL->text(), c.shown);
    }
    // Without either key there is nothing to show.
    EXPECT_EQ(rowOfTab(2, kit::parseJson(R"({"title": "t"})"))->investMoneyL->text(), "");
}

TEST_F(InvestCellTest, MissingOrOddValuesShowEmpty) {
    // Text is shown as it came, with its zeros kept (12.50), and a numeric time as its digits.
    // Null, true, arrays, objects and absent keys leave the label empty, with no "null" or 0 in
    // their place.
    const struct {
        const char* name;
        std::int64_t tab;
        const char* row;
        std::string amount, money, time, receiveTime;
    } cases[] = {
        {"null tender time", 0, R"({"title": "a", "time": null, "invest_amount": 1, "interest_amount": 2})",
         "1", "2", "", ""},
        {"no keys at all", 0, R"({})", "", "", "", ""},
        {"null and odd amounts", 0,
         R"({"time": "2016-01-01", "invest_amount": null, "interest_amount": {"v": 1}})", "", "",
         "2016-01-01", ""},
        {"amount as true", 1, R"({"amount": true, "total_amount": [1], "time": null, "receive_time": null})",
         "", "", "", ""},
        {"null repaid times", 2, R"({"amount": "12.50", "time": null, "receive_time": null})", "12.50", "",
         "", ""},
        {"times as numbers", 1, R"({"time": 20160501, "receive_time": 20160801})", "", "", "20160501",
         "20160801"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = rowOfTab(c.tab, kit::parseJson(c.row));
        EXPECT_EQ(cell->investAmountL->text(), c.amount);
        EXPECT_EQ(cell->investMoneyL->text(), c.money);
        EXPECT_EQ(cell->investTimeL->text(), c.time);
        // A short cell has seven labels, so index 9 would run past the end of the list; the
        // receiveTime column is not checked for tab 0.
        if (c.tab != 0) {
            EXPECT_EQ(texts(*cell)[9], c.receiveTime);
        }
    }
}

TEST_F(InvestCellTest, ThePeriodNamesItsUnitOrNone) {
    // 0 gives months, 1 days and -1 years. A unit outside these, here 2, keeps the number and the
    // space after it but names nothing, while null counts as 0 and text is read as its number.
    const struct {
        const char* unit;
        const char* shown;
    } cases[] = {{"0", "6 月"},      {"1", "6 日"}, {"-1", "6 年"},
                 {R"("1")", "6 日"}, {"2", "6 "},   {"null", "6 月"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        for (const std::int64_t tab : {1, 2}) {
            auto cell =
                rowOfTab(tab, kit::parseJson(std::string(R"({"period": 6, "period_unit": )") + c.unit + "}"));
            EXPECT_EQ(texts(*cell)[7], c.shown);
        }
    }
}

TEST_F(InvestCellTest, AModelWithoutEitherTimeLeavesTheTimeEmpty) {
    auto cell = kit::make<InvestCell>(kit::TableViewCellStyle::Default, "cellStr", true);
    InvestModel first;
    first.investTime = "2016-05-03";
    cell->setInvestModel(first, 1);
    EXPECT_EQ(cell->investTimeL->text(), "2016-05-03");
    // A default model has neither time, so the date of the first fill must be cleared and not left
    // over.
    cell->setInvestModel(InvestModel(), 1);
    EXPECT_EQ(cell->investTimeL->text(), "");

    // A tender time that is set but empty wins over the returned time.
    InvestModel both;
    both.investTime = "";
    both.returnedTime = "2016-08-01";
    cell->setInvestModel(both, 1);
    EXPECT_EQ(cell->investTimeL->text(), "");
}

TEST_F(InvestCellTest, FillingValuesOnlyKeepsTheCaptionsAndReusedCellsKeepNothingElse) {
    auto cell = rowOfTab(2, kit::parseJson(R"({"title": "旧", "amount": 9, "received_corpus": 9,
                                               "time": "2016-09-30", "receive_time": "2016-03-30",
                                               "period": 3, "period_unit": 0})"));
    // Without a tab the cell writes name, amount, money and time and leaves the rest: captions,
    // period and receive time are still those of the repaid row, though this model was read as tab
    // 1. The old sum of 9 gives way to an empty text.
    cell->setInvestModel(InvestModel::fromRow(kit::parseJson(R"({"title": "新", "amount": 5})"), 1));
    EXPECT_EQ(texts(*cell), (std::vector<std::string>{"新", "5", "投资金额", "", "实收本息", "", "投标时间",
                                                      "3 月", "借款期限", "2016-09-30", "回款时间"}));

    // With a tab the same cell is filled whole: the money caption changes to that of tab 1, the
    // period returns to 0 months and the old receive time goes.
    cell->setInvestModel(InvestModel::fromRow(kit::parseJson(R"({"title": "新"})"), 1), 1);
    EXPECT_EQ(texts(*cell), (std::vector<std::string>{"新", "", "投资金额", "", "待收本息", "", "投标时间",
                                                      "0 月", "借款期限", "", "回款时间"}));
}

TEST_F(InvestCellTest, EachShapeFitsItsRowAtAnyScreenWidth) {
    for (const double width : {320.0, 375.0, 414.0}) {
        // The width is set before the cell is made, since the frames checked below are measured
        // against it.
        kit::Application::shared().setMainScreenSize({width, 667});
        for (const bool isLong : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + (isLong ? " long" : " short"));
            auto cell = kit::make<InvestCell>(kit::TableViewCellStyle::Default, "cellStr", isLong);
            EXPECT_EQ(cell->isShowReceiveTime(), isLong);
            // A short row given a period has nowhere to put it.
            cell->setInvestModel(InvestModel::fromRow(kit::parseJson(R"({"period": 6})"), 1), 1);
            const auto labels = kit::testing::Driver(cell->contentView()).findAllByClass("UILabel");
            EXPECT_EQ(labels.size(), isLong ? 11u : 7u);
            const double height = isLong ? InvestCell::kLongRowHeight : InvestCell::kShortRowHeight;
            for (const auto& label : labels) {
                const kit::Rect frame = label->frame();
                EXPECT_GE(frame.minX(), 0);
                EXPECT_LE(frame.maxX(), width);
                EXPECT_LE(frame.maxY(), height);
            }
            // The time column keeps to the right edge.
            EXPECT_EQ(cell->investTimeL->frame().maxX(), width - 20);
        }
    }
}

}  // namespace
}  // namespace invest_cell_test
}  // namespace mw

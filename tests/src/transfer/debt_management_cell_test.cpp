/*
 * Checks how a row of the debt transfer lists is read from JSON and how the resulting record is
 * shown in its table cell. The first fixture pins the device zone and sends JSON through readRow()
 * to see which strings and numbers the record keeps. The second leaves JSON out: record() builds a
 * record by hand and fill() puts it on a cell, for one of two lists that give the same status and
 * type numbers different words and colours. The badge tests fill a cell twice, because a reused
 * cell must keep nothing of the record it showed before.
 */
#include "transfer/debt_management_cell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/foundation/date_format.h"
#include "kit/testing/environment.h"
#include "kit/ui/image.h"
#include "screen/color_tools.h"
#include "transfer/debt_management.h"

namespace mw {
namespace debt_management_cell_test {
namespace {

using Json = kit::Json;
using List = DebtManagementCell::List;

const kit::Color kGreen = ColorTools::colorWithHexString("#18b15f");
const kit::Color kBlue = kit::Color::rgb(58, 164, 249);
const kit::Color kRed = kit::Color::rgb(255, 0, 0);
// An empty optional stands for a badge with no background colour set at all.
const std::optional<kit::Color> kNone;

// The defaults read a row the way the transfer list does. The assignment list is read by passing
// "transaction_time" and true, which also makes the record keep the row's signId.
DebtManagement readRow(const Json& row, const char* timeKey = "end_time", bool withSignId = false) {
    return DebtManagement::fromRow(kit::Value(row), timeKey, withSignId);
}

class DebtManagementTest : public kit::testing::TestCase {
  protected:
    // The day and month texts depend on the device's zone, so it is held for the whole test. As an
    // example, 1795831200000 ms is 28 November 2026, 02:00 in UTC and 10:00 here.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
};

// One row carries both times and a signId and is read twice, so a difference between the two
// records can come only from the arguments.
TEST_F(DebtManagementTest, ReadsARowOfEitherList) {
    const Json row = {{"title", "车辆抵押借款债权转让"},
                      {"status", "2"},
                      {"type", 1},
                      {"transfer_price", "3950.55"},
                      {"max_price", 4000.1},
                      {"signId", "as-1"},
                      {"sign", 8301},
                      {"name", "车辆抵押借款"},
                      {"end_time", {{"time", 1795831200000LL}}},
                      {"transaction_time", {{"time", 1796113800000LL}}}};
    const DebtManagement transfer = readRow(row);
    EXPECT_EQ(transfer.titleName, "车辆抵押借款债权转让");
    EXPECT_EQ(transfer.status, 2);
    EXPECT_EQ(transfer.type, 1);
    EXPECT_DOUBLE_EQ(transfer.transferPrice, 3950.55);
    EXPECT_DOUBLE_EQ(transfer.maxOfferPrice, 4000.1);
    // The row has sign as the number 8301 and the record keeps it as text, while status and
    // transfer_price go the other way, from text to numbers.
    EXPECT_EQ(transfer.sign, "8301");
    EXPECT_EQ(transfer.signId, "") << "the transfer list reads no sign id";
    EXPECT_EQ(transfer.bidName, "车辆抵押借款");
    EXPECT_EQ(transfer.endTime, "11-28");
    EXPECT_EQ(transfer.time1, "2026年11月");

    const DebtManagement assignment = readRow(row, "transaction_time", true);
    EXPECT_EQ(assignment.signId, "as-1");
    // With the other time key the same two fields hold the transaction time: 1796113800000 ms is 1
    // December 2026, 16:30 in GMT+8.
    EXPECT_EQ(assignment.endTime, "12-01");
    EXPECT_EQ(assignment.time1, "2026年12月");
}

// An explicit null leaves both texts empty. A missing or unusable time reads as 0 ms instead,
// which is 08:00 on 1 January 1970 in GMT+8. Digits sent as text still count as a time.
TEST_F(DebtManagementTest, ANullTimeHasNoMonthAndAMissingOneIsTimeZero) {
    struct Case {
        const char* name;
        Json row;
        const char* endTime;
        const char* month;
    };
    const Case cases[] = {
        {"null", {{"end_time", nullptr}}, "", ""},
        {"missing", Json::object(), "01-01", "1970年01月"},
        {"no time member", {{"end_time", Json::object()}}, "01-01", "1970年01月"},
        {"wrong type", {{"end_time", "2026-11-28"}}, "01-01", "1970年01月"},
        {"time as text", {{"end_time", {{"time", "1795831200000"}}}}, "11-28", "2026年11月"},
    };
    for (const Case& c : cases) {
        const DebtManagement record = readRow(c.row);
        EXPECT_EQ(record.endTime, c.endTime) << c.name;
        EXPECT_EQ(record.time1, c.month) << c.name;
    }
    // The device's zone: 1970-01-01 00:00 UTC is still 1969 five hours west.
    kit::ScopedDeviceTimeZone west(kit::TimeZone::fixed(-5 * 3600));
    EXPECT_EQ(readRow(Json::object()).time1, "1969年12月");
}

TEST_F(DebtManagementTest, WrongTypedMembersReadAsEmpty) {
    const DebtManagement record = readRow({{"title", nullptr},
                                           {"status", Json::array()},
                                           {"type", "x"},
                                           {"transfer_price", Json::object()},
                                           {"sign", true},
                                           {"name", nullptr}});
    EXPECT_EQ(record.titleName, "");
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.type, 0);
    EXPECT_EQ(record.transferPrice, 0);
    EXPECT_EQ(record.sign, "");
    EXPECT_EQ(record.bidName, "");
    // Here the row itself is not an object, and reading it still gives an empty record.
    EXPECT_EQ(readRow(Json("not a row")).titleName, "");
}

// ---- The row

class DebtManagementCellTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<DebtManagementCell> cell =
        kit::make<DebtManagementCell>(kit::TableViewCellStyle::Default, DebtManagementCell::kReuseIdentifier);
};

// The maximum offer has a third decimal on purpose, so that the price test can see rounding and
// not just padding.
DebtManagement record(int status, int type) {
    DebtManagement record;
    record.titleName = "债权";
    record.status = status;
    record.type = type;
    record.endTime = "11-28";
    record.transferPrice = 1000;
    record.maxOfferPrice = 1234.567;
    return record;
}

struct StatusCase {
    List list;
    int status;
    const char* text;
    // Kept apart from the text because the two do not go together: status 4 of the assignments has
    // no text and yet a blue badge.
    std::optional<kit::Color> colour;
};

TEST_F(DebtManagementCellTest, EachListShowsItsOwnStatusBadge) {
    const StatusCase cases[] = {
        {List::Transfers, 0, "审核中", kGreen},   {List::Transfers, 1, "转让中", kGreen},
        {List::Transfers, 2, "转让中", kGreen},   {List::Transfers, 3, "成功", kBlue},
        {List::Transfers, 4, "待确认", kBlue},    {List::Transfers, -1, "未通过", kRed},
        {List::Transfers, -2, "失败", kRed},      {List::Transfers, -3, "失败", kRed},
        {List::Transfers, -5, "失败", kRed},      {List::Transfers, -4, "", kNone},
        {List::Transfers, 7, "", kNone},          {List::Assignments, -1, "失败", kRed},
        {List::Assignments, 0, "竞拍中", kGreen}, {List::Assignments, 1, "成功", kGreen},
        {List::Assignments, 2, "待接受", kGreen}, {List::Assignments, 3, "待确认", kBlue},
        {List::Assignments, 4, "", kBlue},        {List::Assignments, -2, "", kRed},
        {List::Assignments, -4, "", kNone},       {List::Assignments, 9, "", kNone},
    };
    for (const StatusCase& c : cases) {
        // Each on a row that showed another record first, as a reused row does.
        cell->fill(record(c.status == 1 ? 3 : 1, 0), c.list);
        // The earlier fill uses status 1, or 3 when the case itself is 1, so the cell always
        // starts with another status. The blank cases then prove that the old text and colour are
        // cleared.
        cell->fill(record(c.status, 0), c.list);
        EXPECT_EQ(cell->stateLabel->text(), c.text) << c.status;
        EXPECT_EQ(cell->stateLabel->backgroundColor, c.colour) << c.status;
        EXPECT_EQ(cell->timeLabel->text(), "11-28");
        EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    }
}

TEST_F(DebtManagementCellTest, TheKindShowsAsAnImageOrALetterBadge) {
    struct Case {
        List list;
        int type;
        const char* image;
        const char* letter;
        std::optional<kit::Color> colour;
    };
    const Case cases[] = {
        {List::Transfers, 0, "state_set", "", kNone},
        {List::Transfers, 1, "state_set", "", kNone},
        {List::Transfers, 2, "state_auction", "", kNone},
        {List::Transfers, 5, "state_set", "", kNone},
        {List::Assignments, 0, nullptr, "竞", kit::Color::rgb(0, 255, 0)},
        {List::Assignments, 1, nullptr, "定", kit::Color::rgb(170, 170, 170)},
        {List::Assignments, 2, nullptr, "待", kRed},
        {List::Assignments, 5, nullptr, "", kNone},
    };
    for (const Case& c : cases) {
        auto row = kit::make<DebtManagementCell>(kit::TableViewCellStyle::Default, "cellid");
        row->fill(record(0, 2), c.list);
        // The fill before this one used type 2. A transfer of type 5 must therefore replace
        // "state_auction" with "state_set", and an assignment of type 5 must lose the red "待"
        // badge.
        row->fill(record(0, c.type), c.list);
        if (c.image) {
            // An assertion that ends the test here, since the next line reads through the image.
            ASSERT_TRUE(row->typeImg->image) << c.type;
            EXPECT_EQ(row->typeImg->image->name(), c.image) << c.type;
        } else {
            EXPECT_FALSE(row->typeImg->image) << "the bid-on list sets no kind image";
        }
        EXPECT_EQ(row->typeBtn->titleForState(kit::ControlState::Normal), c.letter) << c.type;
        EXPECT_EQ(row->typeBtn->backgroundColor, c.colour) << c.type;
    }
}

TEST_F(DebtManagementCellTest, PricesShowTwoDecimalsAndTheDateBadgeStaysGrey) {
    cell->fill(record(0, 0), List::Transfers);
    EXPECT_EQ(cell->titleLabel->text(), "债权");
    // Two decimals either way: 1000 is padded to 1000.00 and 1234.567 is rounded to 1234.57.
    EXPECT_EQ(cell->transferLabel->text(), "转让定价:1000.00");
    EXPECT_EQ(cell->highestLabel->text(), "最高竞价:1234.57");
    // The wrong colour is painted on first, so the grey found afterwards can only come from the
    // layout pass.
    cell->timeLabel->backgroundColor = kRed;
    cell->layoutSubviews();
    EXPECT_EQ(cell->timeLabel->backgroundColor, kit::Color::rgb(170, 170, 170));
    EXPECT_EQ(cell->timeLabel->frame(), kit::Rect(237, 5, 40, 20));
    EXPECT_EQ(cell->stateLabel->superview().get(), cell.get()) << "the subviews sit on the row itself";
}

}  // namespace
}  // namespace debt_management_cell_test
}  // namespace mw

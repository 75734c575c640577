/*
 * Checks how a message row is read from a server reply, how tall its cell becomes and what the
 * cell shows. A reply row becomes a MessageBox, whose content decides the row height; a cell is
 * given the record and copies it into its views at the next layout pass. The tests therefore fill
 * a cell and lay it out before reading its views.
 */
#include "messages/message_box_cell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/date_format.h"
#include "kit/testing/environment.h"
#include "messages/message_box.h"

namespace mw {
namespace message_box_cell_test {
namespace {

class MessageBoxCellTest : public kit::testing::TestCase {
  protected:
    // Gives the cell its own copy of the record, so a caller's later changes to the record do not
    // reach it. The layout pass comes last because the views take the record's values there.
    std::shared_ptr<MessageBoxCell> laidOut(const MessageBox& record, double width = 320) {
        auto cell =
            kit::make<MessageBoxCell>(kit::TableViewCellStyle::Subtitle, MessageBoxCell::kReuseIdentifier);
        cell->setFrame(kit::Rect(0, 0, width, 70));
        cell->fillCellWithObject(std::make_shared<MessageBox>(record));
        cell->layoutIfNeeded();
        return cell;
    }
};

TEST_F(MessageBoxCellTest, TheDotShowsForUnreadOnly) {
    struct Case {
        std::string status;
        bool dot;
    };
    // Only the exact text "未读" counts as unread; an empty or unknown status hides the dot.
    for (const Case& each :
         std::vector<Case>{{"未读", true}, {"已读", false}, {"", false}, {"unread", false}}) {
        MessageBox record;
        record.status = each.status;
        EXPECT_EQ(!laidOut(record)->statusV->hidden, each.dot) << each.status;
    }
}

TEST_F(MessageBoxCellTest, TheViewsTakeTheRecordAtTheNextLayoutAndAReusedCellShowsItsNewRecord) {
    MessageBox first;
    first.titleName = "回款到账通知";
    first.timeStr = "07-04";
    first.content = "本期回款已到账。";
    first.status = "未读";
    auto cell = laidOut(first, 375);
    EXPECT_EQ(cell->titleName->text(), "回款到账通知");
    EXPECT_EQ(cell->titleName->frame(), kit::Rect(35, 8, 200, 20));
    // The label is 70 wide and ends at the cell's right edge: 305 + 70 = 375.
    EXPECT_EQ(cell->timeLabel->frame(), kit::Rect(305, 8, 70, 20));
    EXPECT_EQ(cell->contentLabel->frame().x(), 35);
    EXPECT_EQ(cell->contentLabel->frame().width(), 260);
    // The dot is centred on the title's line: 12 + 12 / 2 and 8 + 20 / 2 are both 18. A radius of
    // 6, half its side, makes it round.
    EXPECT_EQ(cell->statusV->frame(), kit::Rect(13, 12, 12, 12));
    EXPECT_EQ(cell->statusV->layer.cornerRadius, 6);

    // Time and content stay unset on purpose: the reused cell must clear the first record's texts,
    // not keep them.
    MessageBox second;
    second.titleName = "平台公告";
    second.status = "已读";
    cell->fillCellWithObject(std::make_shared<MessageBox>(second));
    EXPECT_EQ(cell->titleName->text(), "回款到账通知");  // not before the layout pass
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleName->text(), "平台公告");
    EXPECT_EQ(cell->timeLabel->text(), "");
    EXPECT_EQ(cell->contentLabel->text(), "");
    EXPECT_TRUE(cell->statusV->hidden);
}

TEST_F(MessageBoxCellTest, RowsAre70PointsUntilTheTextTakes30ThenGrowWithIt) {
    MessageBox record;
    EXPECT_EQ(MessageBoxCell::rowHeight(record), 70);
    record.content = "本期回款已到账。";
    EXPECT_EQ(MessageBoxCell::rowHeight(record), 70);
    // One block is 801 characters; eight doublings make 801 × 256 = 205,056, enough for the
    // measured height to stop at the limit.
    record.content = std::string(400, 'x').append(" ").append(400, 'y');
    for (int i = 0; i < 8; ++i) record.content += record.content;
    const double measured = MessageBoxCell::contentHeight(record.content);
    EXPECT_EQ(measured, MessageBoxCell::kMeasureLimit);
    EXPECT_EQ(MessageBoxCell::rowHeight(record), MessageBoxCell::kMeasureLimit + 40);
    record.content = "第一行的文字比较长，需要在二百六十点的宽度里换行显示，第二行还有更多的文字内容。";
    const double wrapped = MessageBoxCell::contentHeight(record.content);
    // Below 30 the row would stay at 70 and the sum would not apply. At exactly 30 both rules give
    // 70, so the height does not jump.
    ASSERT_GE(wrapped, 30);
    EXPECT_EQ(MessageBoxCell::rowHeight(record), wrapped + 40);
}

TEST_F(MessageBoxCellTest, ARowIsReadFromAReplyWhateverItsMembersHold) {
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    // The time is midnight UTC on 4 July 2024, 08:00 at GMT+8. The id is a text here and a number
    // further down; both must be read as an integer.
    const kit::Json full{{"title", "投标成功"},
                         {"read_status", "未读"},
                         {"time", {{"time", 1720051200000.0}}},
                         {"content", "您已成功投资。"},
                         {"id", "9102"}};
    const MessageBox box = MessageBox::fromRow(full);
    EXPECT_EQ(box.titleName, "投标成功");
    EXPECT_EQ(box.status, "未读");
    EXPECT_EQ(box.timeStr, "07-04");
    EXPECT_EQ(box.content, "您已成功投资。");
    // Not a member of the reply: a new record starts with this value.
    EXPECT_EQ(box.selectall, "0");
    EXPECT_EQ(box.messageId, 9102);
    {
        // 02:00 on 4 July at GMT+8 is still 3 July at UTC.
        const kit::Json early{{"time", {{"time", 1720051200000.0 - 6 * 3600000.0}}}};
        EXPECT_EQ(MessageBox::fromRow(early).timeStr, "07-04");
        // Replaces the outer zone until the block ends, so the same row is read under two zones.
        kit::ScopedDeviceTimeZone utc{kit::TimeZone::fixed(0)};
        EXPECT_EQ(MessageBox::fromRow(early).timeStr, "07-03");
    }
    // Values that hold no usable time. Each must leave the time empty without spoiling the id next
    // to it.
    for (const kit::Json& time :
         {kit::Json(), kit::Json(nullptr), kit::Json("x"), kit::Json{{"time", nullptr}}}) {
        const MessageBox empty =
            MessageBox::fromRow(kit::Json{{"time", time}, {"id", 42}, {"title", nullptr}});
        EXPECT_EQ(empty.timeStr, "") << time.dump();
        EXPECT_EQ(empty.titleName, "");
        EXPECT_EQ(empty.messageId, 42);
    }
}

}  // namespace
}  // namespace message_box_cell_test
}  // namespace mw

#include "common/page_cursor.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/net/data_task.h"

namespace mw {
namespace page_cursor_test {
namespace {

// The pages a list asks for as its replies come, fail and come late.
TEST(PageCursorTest, CountsAPageOnlyWhenItsReplyIsReadIntoTheListThatShows) {
    PageCursor cursor;
    const auto first = cursor.first();
    EXPECT_EQ(first.number, 1);
    EXPECT_FALSE(cursor.next()) << "one page of a list out at a time";
    cursor.read(first);

    // A failed page is asked again.
    const auto second = cursor.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->number, 2);
    cursor.drop(*second);
    const auto again = cursor.next();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->number, 2);

    // A pull-down while page 2 is out: the late page 2 belongs to no list.
    const auto reload = cursor.first();
    EXPECT_FALSE(cursor.wants(*again));
    cursor.read(*again);
    EXPECT_EQ(cursor.pagesRead(), 0);
    EXPECT_TRUE(cursor.wants(reload));
    cursor.read(reload);
    const auto afterReload = cursor.next();
    ASSERT_TRUE(afterReload);
    EXPECT_EQ(afterReload->number, 2);
    // A dropped page of an older list does not free the one out now.
    cursor.drop(*again);
    EXPECT_FALSE(cursor.next());
}

TEST(PageCursorTest, ATaskTagCarriesItsPageAndKind) {
    PageCursor cursor;
    cursor.first(3);
    const auto page = cursor.first(7);
    const auto task = kit::make<kit::DataTask>(1, kit::HttpRequest::get("http://example.com"),
                                               std::weak_ptr<kit::HttpTransport>());
    task->tag = PageCursor::tag(page);
    const auto back = PageCursor::pageOf(*task);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, 7);
    EXPECT_EQ(back->list, page.list);
    EXPECT_EQ(back->number, 1);
    EXPECT_TRUE(cursor.wants(*back));
    for (const kit::DataTask::Tag& other :
         {kit::DataTask::Tag{}, kit::DataTask::Tag{2}, kit::DataTask::Tag{"1/2"},
          kit::DataTask::Tag{"page/x/1/1"}, kit::DataTask::Tag{"page/1/1"}}) {
        task->tag = other;
        EXPECT_FALSE(PageCursor::pageOf(*task));
    }
}

}  // namespace
}  // namespace page_cursor_test
}  // namespace mw

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/net/data_task.h"
#include "kit/net/error.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/paged_list.h"

namespace mw {
namespace paged_list_protocol_test {
namespace {

using Page = PageCursor::Page;

// A list over a table with both spinners, whose requests are kept instead of
// sent.
class PagedListProtocolTest : public ::testing::Test {
  protected:
    std::shared_ptr<kit::DataTask> sendPage(const Page& page) {
        asked.push_back(page);
        if (offline) return nullptr;
        auto task = kit::make<kit::DataTask>(kit::DataTask::nextIdentifier(),
                                             kit::HttpRequest::get("http://example.com"),
                                             std::weak_ptr<kit::HttpTransport>());
        task->tag = PageCursor::tag(page);
        tasks.push_back(task);
        return task;
    }

    PagedList makeList(PagedList::Options options = {}) {
        PagedList list([this](const Page& page) { return sendPage(page); }, options);
        list.showIn(table);
        return list;
    }

    void spin() {
        header->beginRefreshing();
        footer->beginRefreshing();
    }

    bool spinning() const { return header->isRefreshing() || footer->isRefreshing(); }

    // Reads the reply of the last request sent with `rows` rows, as a screen does.
    void answerLast(PagedList& list, std::size_t rows) {
        const auto page = list.pageOf(tasks.back());
        ASSERT_TRUE(page);
        list.read(*page, rows);
    }

    std::shared_ptr<kit::ScrollView> table = kit::make<kit::ScrollView>(kit::Rect(0, 0, 320, 480));
    std::shared_ptr<kit::RefreshHeader> header = kit::RefreshHeader::attach(*table, [] {});
    std::shared_ptr<kit::LoadMoreFooter> footer = kit::LoadMoreFooter::attach(*table, [] {});
    std::vector<Page> asked;
    std::vector<std::shared_ptr<kit::DataTask>> tasks;
    bool offline = false;
};

TEST_F(PagedListProtocolTest, AsksPageOneThenEachNextPageOnceItsPredecessorIsRead) {
    auto list = makeList();
    spin();
    EXPECT_TRUE(list.pull(7));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number, 1);
    EXPECT_EQ(asked[0].kind, 7);
    EXPECT_FALSE(list.more()) << "one page out at a time";
    EXPECT_TRUE(spinning()) << "the page out ends the spinners";

    answerLast(list, 20);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(list.cursor().pagesRead(), 1);

    for (const std::int64_t expected : {2, 3}) {
        spin();
        EXPECT_TRUE(list.more(2));
        EXPECT_EQ(asked.back().number, expected);
        EXPECT_EQ(asked.back().kind, 2);
        answerLast(list, 20);
        EXPECT_FALSE(spinning());
    }
    EXPECT_EQ(list.cursor().pagesRead(), 3);
}

TEST_F(PagedListProtocolTest, APageOfAListReplacedSinceIsNotTheListsNorAnyRequestButAPage) {
    auto list = makeList();
    list.pull();
    answerLast(list, 20);
    list.more();
    const auto older = tasks.back();
    list.reload(3);
    spin();

    EXPECT_FALSE(list.pageOf(older)) << "page 2 of the list before the reload";
    EXPECT_FALSE(list.failed(older));
    EXPECT_TRUE(spinning()) << "the reload's page ends the spinners, not a page of the list before";
    EXPECT_TRUE(PagedList::isPage(older));

    answerLast(list, 20);
    EXPECT_EQ(list.cursor().pagesRead(), 1);
    list.more();
    EXPECT_EQ(asked.back().number, 2) << "the new list goes on from its own page 2";

    auto other =
        kit::make<kit::DataTask>(kit::DataTask::nextIdentifier(), kit::HttpRequest::get("http://example.com"),
                                 std::weak_ptr<kit::HttpTransport>());
    other->tag = 5;
    EXPECT_FALSE(PagedList::isPage(other));
    EXPECT_FALSE(list.pageOf(other));
    EXPECT_FALSE(list.failed(other));
    EXPECT_FALSE(PagedList::isPage(nullptr));
}

TEST_F(PagedListProtocolTest, AnEmptyPageMovesTheCountOnOrNotAsTheListSays) {
    struct Case {
        PagedList::EmptyLaterPage option;
        std::int64_t pagesBefore;
        std::size_t rows;
        std::int64_t nextAsked;
    };
    using E = PagedList::EmptyLaterPage;
    const Case cases[] = {
        {E::MovesOn, 1, 0, 3},
        {E::AskedAgain, 1, 0, 2},
        {E::AskedAgain, 1, 4, 3},
        // An empty first page is an empty list, read either way.
        {E::AskedAgain, 0, 0, 2},
        {E::MovesOn, 0, 0, 2},
    };
    for (const Case& c : cases) {
        asked.clear();
        auto list = makeList({PagedList::PullDuringLoad::GivesUpLoad, c.option});
        list.pull();
        if (c.pagesBefore == 1) {
            answerLast(list, 20);
            list.more();
        }
        spin();
        answerLast(list, c.rows);
        EXPECT_FALSE(spinning());
        EXPECT_TRUE(list.more());
        EXPECT_EQ(asked.back().number, c.nextAsked)
            << static_cast<int>(c.option) << " after " << c.pagesBefore << " page(s), " << c.rows << " rows";
    }
}

TEST_F(PagedListProtocolTest, APullWhileAPageIsOutGivesItUpOrLeavesItToAnswerAsTheListSays) {
    struct Case {
        PagedList::PullDuringLoad option;
        bool asksAgain;
    };
    using P = PagedList::PullDuringLoad;
    for (const Case& c : {Case{P::GivesUpLoad, true}, Case{P::KeepsLoad, false}}) {
        asked.clear();
        tasks.clear();
        auto list = makeList({c.option, PagedList::EmptyLaterPage::MovesOn});
        list.pull();
        answerLast(list, 20);
        list.more();
        const auto out = tasks.back();
        spin();

        EXPECT_EQ(list.pull(), c.asksAgain);
        EXPECT_EQ(asked.size(), c.asksAgain ? 3u : 2u);
        EXPECT_EQ(out->state() == kit::DataTask::State::Cancelled, c.asksAgain);
        EXPECT_EQ(list.pageOf(out).has_value(), !c.asksAgain);
        EXPECT_EQ(list.holds(out), !c.asksAgain);
        EXPECT_TRUE(spinning());

        answerLast(list, 20);
        EXPECT_FALSE(spinning());
        EXPECT_EQ(list.cursor().pagesRead(), c.asksAgain ? 1 : 2) << static_cast<int>(c.option);
    }
}

TEST_F(PagedListProtocolTest, APageThatBroughtNothingEndsBothSpinnersAndIsAskedAgain) {
    enum class End { Failed, Refused, BroughtNothing, NotSent };
    for (const End end : {End::Failed, End::Refused, End::BroughtNothing, End::NotSent}) {
        asked.clear();
        offline = false;
        auto list = makeList();
        list.pull();
        answerLast(list, 20);
        spin();
        offline = end == End::NotSent;
        list.more();
        if (end == End::Failed) {
            EXPECT_TRUE(list.failed(tasks.back()));
        } else if (end != End::NotSent) {
            const auto page = list.pageOf(tasks.back());
            ASSERT_TRUE(page);
            end == End::Refused ? list.refused(*page) : list.broughtNothing(*page);
        }
        EXPECT_FALSE(header->isRefreshing()) << static_cast<int>(end);
        EXPECT_FALSE(footer->isRefreshing()) << static_cast<int>(end);
        EXPECT_FALSE(list.cursor().isLoading());
        offline = false;
        EXPECT_TRUE(list.more());
        EXPECT_EQ(asked.back().number, 2) << static_cast<int>(end);
    }
}

TEST_F(PagedListProtocolTest, AReplyEndsTheSpinnersUnlessTheScreenEndsThemOnItsOwnClock) {
    struct Case {
        PagedList::SpinnersOnReply option;
        bool refused;
        bool spinningAfter;
    };
    using S = PagedList::SpinnersOnReply;
    const Case cases[] = {
        {S::End, false, false},
        {S::End, true, false},
        {S::TurnOn, false, true},
        {S::TurnOn, true, true},
    };
    for (const Case& c : cases) {
        tasks.clear();
        auto list =
            makeList({PagedList::PullDuringLoad::GivesUpLoad, PagedList::EmptyLaterPage::MovesOn, c.option});
        spin();
        list.pull();
        const auto page = list.pageOf(tasks.back());
        ASSERT_TRUE(page);
        c.refused ? list.refused(*page) : list.read(*page, 20);
        EXPECT_EQ(spinning(), c.spinningAfter)
            << static_cast<int>(c.option) << (c.refused ? " refused" : " read");
        EXPECT_EQ(list.cursor().pagesRead(), c.refused ? 0 : 1);

        // A failure and a page not sent end them whatever the option: no reply is coming.
        spin();
        list.more();
        EXPECT_TRUE(list.failed(tasks.back()));
        EXPECT_FALSE(spinning()) << static_cast<int>(c.option);
        spin();
        offline = true;
        list.more();
        offline = false;
        EXPECT_FALSE(spinning()) << static_cast<int>(c.option);
    }
}

TEST_F(PagedListProtocolTest, APageNoReplyAnswersIsOfferedToTheStandInWhichHoldsItOutUntilItAnswers) {
    enum class Way { NotSent, TimedOut, Cancelled, GivenUpByAPull };
    struct Case {
        Way way;
        bool standInTakes;
        // What the stand-in is offered, and whether the page stays out for it.
        bool offered;
        bool staysOut;
    };
    const Case cases[] = {
        {Way::NotSent, true, true, true},     {Way::NotSent, false, true, false},
        {Way::TimedOut, true, true, true},    {Way::TimedOut, false, true, false},
        {Way::Cancelled, true, false, false}, {Way::GivenUpByAPull, true, false, true},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::to_string(static_cast<int>(c.way)) + (c.standInTakes ? " taken" : " left");
        asked.clear();
        tasks.clear();
        std::vector<Page> offered;
        PagedList::Options options;
        options.standIn = [&](const Page& page) {
            offered.push_back(page);
            return c.standInTakes;
        };
        auto list = makeList(options);
        spin();
        offline = c.way == Way::NotSent;
        list.pull(4);
        offline = false;
        const Page first = asked.back();
        if (c.way == Way::TimedOut) {
            EXPECT_TRUE(list.failed(tasks.back(), kit::Error::timedOut())) << label;
        }
        if (c.way == Way::Cancelled) {
            tasks.back()->cancel();
            EXPECT_TRUE(list.failed(tasks.back(), kit::Error::cancelled())) << label;
        }
        if (c.way == Way::GivenUpByAPull) {
            const auto givenUp = tasks.back();
            list.pull(4);
            EXPECT_FALSE(list.failed(givenUp, kit::Error::cancelled())) << label;
            EXPECT_TRUE(spinning()) << label << ": the pull's own page ends the spinners";
            EXPECT_FALSE(list.failed(givenUp, kit::Error::timedOut()))
                << label << ": a page of a list before";
        } else {
            EXPECT_FALSE(spinning()) << label << ": no reply is coming";
        }

        ASSERT_EQ(offered.size(), c.offered ? 1u : 0u) << label;
        if (c.offered) {
            EXPECT_EQ(offered[0].number, 1);
        }
        EXPECT_EQ(list.cursor().isLoading(), c.staysOut) << label;
        EXPECT_EQ(list.wants(first), c.staysOut && c.way != Way::GivenUpByAPull) << label;
        const std::size_t sent = asked.size();
        EXPECT_EQ(list.more(4), !c.staysOut) << label << ": one page out at a time";
        if (!c.staysOut) {
            EXPECT_EQ(asked.size(), sent + 1);
            EXPECT_EQ(asked.back().number, 1) << label << ": the page left is asked again";
            continue;
        }
        if (c.way == Way::GivenUpByAPull) continue;
        // The stand-in's answer is read as the page's.
        list.read(first, 20);
        EXPECT_EQ(list.cursor().pagesRead(), 1) << label;
        EXPECT_TRUE(list.more(4));
        EXPECT_EQ(asked.back().number, 2) << label;
    }
}

TEST_F(PagedListProtocolTest, AStandInThatFindsNothingDropsItsPageForTheNextPullToAskAgain) {
    std::vector<Page> offered;
    PagedList::Options options;
    options.standIn = [&](const Page& page) {
        offered.push_back(page);
        return true;
    };
    auto list = makeList(options);
    offline = true;
    list.pull();
    offline = false;
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_FALSE(list.more());
    list.drop(offered[0]);
    EXPECT_FALSE(list.cursor().isLoading());
    EXPECT_TRUE(list.more());
    EXPECT_EQ(asked.back().number, 1);
    // A later list's start: the stand-in's page is no page of it.
    list.reload();
    EXPECT_FALSE(list.wants(offered[0]));
}

}  // namespace
}  // namespace paged_list_protocol_test
}  // namespace mw

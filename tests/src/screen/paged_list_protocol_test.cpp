/*
 * Checks the protocol between a paged list, its requests and the two spinners of its table, and
 * then the rows kept on top of it. A pull or more call reaches sendPage, which records the page
 * and returns an unsent task; the test then plays the server by handing that task back with a
 * reply or an error. The list matches the task to the page it has out, and from that decides
 * whether to count the page, end the spinners or ignore the answer. One page is out at a time, and
 * a pull or reload starts a new list whose older pages no longer count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "kit/net/error.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/paged_list.h"
#include "screen/paged_rows.h"

namespace mw {
namespace paged_list_protocol_test {
namespace {

using Page = PageCursor::Page;

// A list over a table with both spinners, whose requests are kept instead of
// sent.
class PagedListProtocolTest : public ::testing::Test {
  protected:
    // Stands in for the network. The page is recorded before the offline check, so asked can grow
    // while tasks does not. Returning null tells the list that nothing was sent. The empty
    // transport pointer keeps the task from going anywhere, and the tag is what lets the list find
    // the page again from the task.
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

    // The list holds a callback to this fixture, so it must not outlive the test. It is given just
    // the table, and reaches the spinners through it.
    PagedList makeList(PagedList::Options options = {}) {
        PagedList list([this](const Page& page) { return sendPage(page); }, options);
        list.showIn(table);
        return list;
    }

    // Starts both spinners, so that a check can tell whether the list ended the pair and not just
    // the one that asked.
    void spin() {
        header->beginRefreshing();
        footer->beginRefreshing();
    }

    // True while either one turns; a false result therefore proves that both have ended.
    bool spinning() const { return header->isRefreshing() || footer->isRefreshing(); }

    // Reads the reply of the last request sent with `rows` rows, as a screen does.
    void answerLast(PagedList& list, std::size_t rows) {
        // Goes through the task's tag, as a real reply would. An empty result means the task is
        // not the page the list has out.
        const auto page = list.pageOf(tasks.back());
        ASSERT_TRUE(page);
        list.read(*page, rows);
    }

    // Must stay above the header and footer, whose initialisers attach themselves to it.
    std::shared_ptr<kit::ScrollView> table = kit::make<kit::ScrollView>(kit::Rect(0, 0, 320, 480));
    std::shared_ptr<kit::RefreshHeader> header = kit::RefreshHeader::attach(*table, [] {});
    std::shared_ptr<kit::LoadMoreFooter> footer = kit::LoadMoreFooter::attach(*table, [] {});
    // Pages requested, whether sent or not; tasks below holds the sent ones. Tests that loop clear
    // these where they count entries or need a fresh start.
    std::vector<Page> asked;
    std::vector<std::shared_ptr<kit::DataTask>> tasks;
    bool offline = false;
};

TEST_F(PagedListProtocolTest, AsksPageOneThenEachNextPageOnceItsPredecessorIsRead) {
    auto list = makeList();
    spin();
    // The kind, 7 here and 2 in the later calls, is passed through to the request with each call.
    EXPECT_TRUE(list.pull(7));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number, 1);
    EXPECT_EQ(asked[0].kind, 7);
    EXPECT_FALSE(list.more()) << "one page out at a time";
    EXPECT_TRUE(spinning()) << "the page out ends the spinners";

    answerLast(list, 20);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(list.cursor().pagesRead(), 1);

    // Each reply must be read before the next more call, or the call would return false as above.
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
    // Kept so that its answer can arrive after the list has been replaced.
    const auto older = tasks.back();
    list.reload(3);
    spin();

    EXPECT_FALSE(list.pageOf(older)) << "page 2 of the list before the reload";
    // An outdated page is told apart from a request that was no page at all, so a screen can drop
    // the first quietly and handle the second itself.
    EXPECT_EQ(list.failed(older, kit::Error::timedOut()), PagedList::Failure::GivenUp);
    EXPECT_TRUE(spinning()) << "the reload's page ends the spinners, not a page of the list before";
    // isPage looks at the tag alone and holds for pages of any list, while pageOf also asks
    // whether the page is still awaited.
    EXPECT_TRUE(PagedList::isPage(older));

    answerLast(list, 20);
    EXPECT_EQ(list.cursor().pagesRead(), 1);
    list.more();
    EXPECT_EQ(asked.back().number, 2) << "the new list goes on from its own page 2";

    auto other =
        kit::make<kit::DataTask>(kit::DataTask::nextIdentifier(), kit::HttpRequest::get("http://example.com"),
                                 std::weak_ptr<kit::HttpTransport>());
    // A tag of another type marks a request that has nothing to do with paging.
    other->tag = 5;
    EXPECT_FALSE(PagedList::isPage(other));
    EXPECT_FALSE(list.pageOf(other));
    EXPECT_EQ(list.failed(other, kit::Error::timedOut()), PagedList::Failure::NotAPage);
    EXPECT_FALSE(PagedList::isPage(nullptr));
}

TEST_F(PagedListProtocolTest, AnEmptyPageMovesTheCountOnOrNotAsTheListSays) {
    struct Case {
        const char* name;
        PagedList::EmptyLaterPage option;
        std::int64_t pagesBefore;
        std::size_t rows;
        std::int64_t nextAsked;
    };
    using E = PagedList::EmptyLaterPage;
    // With one page read before, the empty reply is page 2's: moving on asks for 3, asking again
    // asks for 2. AskedAgainFromPageOne extends the second rule to page 1 and does not restart the
    // list, so an empty page 2 still leads to 2.
    const Case cases[] = {
        {"empty later page moves on", E::MovesOn, 1, 0, 3},
        {"empty later page asked again", E::AskedAgain, 1, 0, 2},
        {"later page with rows moves on", E::AskedAgain, 1, 4, 3},
        // An empty first page is an empty list, read either way.
        {"empty page 1, later pages asked again", E::AskedAgain, 0, 0, 2},
        {"empty page 1, later pages move on", E::MovesOn, 0, 0, 2},
        {"empty page 1 asked again", E::AskedAgainFromPageOne, 0, 0, 1},
        {"empty later page asked again from page 1", E::AskedAgainFromPageOne, 1, 0, 2},
        {"page 1 with rows moves on", E::AskedAgainFromPageOne, 0, 4, 2},
    };
    for (const Case& c : cases) {
        asked.clear();
        auto list = makeList({PagedList::PullDuringLoad::GivesUpLoad, c.option});
        list.pull();
        if (c.pagesBefore == 1) {
            answerLast(list, 20);
            list.more();
        }
        // Started anew because reading page 1 has just ended both spinners.
        spin();
        answerLast(list, c.rows);
        EXPECT_FALSE(spinning()) << c.name;
        // Succeeds in every row: an empty page does not mark the end of the list, whichever option
        // is set.
        EXPECT_TRUE(list.more()) << c.name;
        EXPECT_EQ(asked.back().number, c.nextAsked) << c.name;
    }
}

TEST_F(PagedListProtocolTest, APullWhileAPageIsOutGivesItUpOrLeavesItToAnswerAsTheListSays) {
    struct Case {
        const char* name;
        PagedList::PullDuringLoad option;
        bool asksAgain;
    };
    using P = PagedList::PullDuringLoad;
    for (const Case& c : {Case{"gives up the page out", P::GivesUpLoad, true},
                          Case{"keeps the page out", P::KeepsLoad, false}}) {
        asked.clear();
        tasks.clear();
        auto list = makeList({c.option, PagedList::EmptyLaterPage::MovesOn});
        list.pull();
        answerLast(list, 20);
        list.more();
        // Page 2, which is still out when the pull comes.
        const auto out = tasks.back();
        spin();

        EXPECT_EQ(list.pull(), c.asksAgain) << c.name;
        // Pull and more make two requests; a pull that gives up the page adds page 1 as the third.
        EXPECT_EQ(asked.size(), c.asksAgain ? 3u : 2u) << c.name;
        EXPECT_EQ(out->state() == kit::DataTask::State::Cancelled, c.asksAgain) << c.name;
        EXPECT_EQ(list.pageOf(out).has_value(), !c.asksAgain) << c.name;
        EXPECT_EQ(list.holds(out), !c.asksAgain) << c.name;
        // Either way one page is still awaited, the new page 1 or the old page 2, so the spinners
        // go on.
        EXPECT_TRUE(spinning()) << c.name;

        answerLast(list, 20);
        EXPECT_FALSE(spinning()) << c.name;
        // The last task is page 1 of a new list in the first case, so the count starts over at 1.
        // In the second it is page 2 of the same list, which makes 2.
        EXPECT_EQ(list.cursor().pagesRead(), c.asksAgain ? 1 : 2) << c.name;
    }
}

TEST_F(PagedListProtocolTest, APageThatBroughtNothingEndsBothSpinnersAndIsAskedAgain) {
    // Four ways for page 2 to end without being counted. The list must come out of each in the
    // same state, ready to ask for page 2 again.
    enum class End { Failed, Refused, BroughtNothing, NotSent };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"failed", End::Failed},
                          {"refused", End::Refused},
                          {"brought nothing", End::BroughtNothing},
                          {"not sent", End::NotSent}};
    for (const auto& [name, end] : cases) {
        asked.clear();
        offline = false;
        auto list = makeList();
        list.pull();
        answerLast(list, 20);
        spin();
        // Switched on after page 1 was read, so that page 2 is the one not sent.
        offline = end == End::NotSent;
        list.more();
        // A failure is reported with the task, while refused and broughtNothing take the page
        // found from it. A page not sent needs no report, as the list learns of it from the null
        // task.
        if (end == End::Failed) {
            EXPECT_EQ(list.failed(tasks.back(), kit::Error::timedOut()), PagedList::Failure::Failed);
        } else if (end != End::NotSent) {
            const auto page = list.pageOf(tasks.back());
            ASSERT_TRUE(page);
            end == End::Refused ? list.refused(*page) : list.broughtNothing(*page);
        }
        EXPECT_FALSE(header->isRefreshing()) << name;
        EXPECT_FALSE(footer->isRefreshing()) << name;
        EXPECT_FALSE(list.cursor().isLoading()) << name;
        offline = false;
        EXPECT_TRUE(list.more()) << name;
        EXPECT_EQ(asked.back().number, 2) << name;
    }
}

TEST_F(PagedListProtocolTest, AReplyEndsTheSpinnersUnlessTheScreenEndsThemOnItsOwnClock) {
    struct Case {
        const char* name;
        PagedList::SpinnersOnReply option;
        bool refused;
        bool spinningAfter;
    };
    using S = PagedList::SpinnersOnReply;
    // TurnOn leaves the spinners to the screen after a reply, be it read or refused. The page
    // count does not depend on this option.
    const Case cases[] = {
        {"read, spinners end", S::End, false, false},
        {"refused, spinners end", S::End, true, false},
        {"read, the screen's clock", S::TurnOn, false, true},
        {"refused, the screen's clock", S::TurnOn, true, true},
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
        EXPECT_EQ(spinning(), c.spinningAfter) << c.name;
        // A refused page 1 is not counted, so the more call below asks for page 1 again; after a
        // read it asks for page 2.
        EXPECT_EQ(list.cursor().pagesRead(), c.refused ? 0 : 1) << c.name;

        // A failure and a page not sent end them whatever the option: no reply is coming.
        spin();
        list.more();
        EXPECT_EQ(list.failed(tasks.back(), kit::Error::timedOut()), PagedList::Failure::Failed) << c.name;
        EXPECT_FALSE(spinning()) << c.name;
        spin();
        // The failure above has freed the list to ask again. Being offline makes this request come
        // back null, which ends the spinners during the call itself.
        offline = true;
        list.more();
        offline = false;
        EXPECT_FALSE(spinning()) << c.name;
    }
}

TEST_F(PagedListProtocolTest, APageNoReplyAnswersIsOfferedToTheStandInWhichHoldsItOutUntilItAnswers) {
    enum class Way { NotSent, TimedOut, Cancelled, GivenUpByAPull };
    struct Case {
        const char* name;
        Way way;
        bool standInTakes;
        // What the stand-in is offered, and whether the page stays out for it.
        bool offered;
        bool staysOut;
    };
    const Case cases[] = {
        {"not sent, stand-in takes it", Way::NotSent, true, true, true},
        {"not sent, stand-in leaves it", Way::NotSent, false, true, false},
        {"timed out, stand-in takes it", Way::TimedOut, true, true, true},
        {"timed out, stand-in leaves it", Way::TimedOut, false, true, false},
        {"cancelled", Way::Cancelled, true, false, false},
        {"given up by a pull", Way::GivenUpByAPull, true, false, true},
    };
    for (const Case& c : cases) {
        const std::string label = c.name;
        asked.clear();
        tasks.clear();
        std::vector<Page> offered;
        PagedList::Options options;
        // Its return value tells the list whether an answer will still come. It refers to locals
        // declared before the list, which therefore live longer than the list does.
        options.standIn = [&](const Page& page) {
            offered.push_back(page);
            return c.standInTakes;
        };
        auto list = makeList(options);
        spin();
        offline = c.way == Way::NotSent;
        list.pull(4);
        offline = false;
        // Copied, because asked grows below and a reference into it could dangle.
        const Page first = asked.back();
        if (c.way == Way::TimedOut) {
            EXPECT_EQ(list.failed(tasks.back(), kit::Error::timedOut()), PagedList::Failure::Failed) << label;
        }
        if (c.way == Way::Cancelled) {
            // Cancelling the task is not enough; the list learns of it through the error reported
            // next.
            tasks.back()->cancel();
            EXPECT_EQ(list.failed(tasks.back(), kit::Error::cancelled()), PagedList::Failure::Cancelled)
                << label;
        }
        if (c.way == Way::GivenUpByAPull) {
            const auto givenUp = tasks.back();
            list.pull(4);
            // Both errors on this older page give GivenUp: that it belongs to a replaced list
            // counts for more than how it ended.
            EXPECT_EQ(list.failed(givenUp, kit::Error::cancelled()), PagedList::Failure::GivenUp) << label;
            EXPECT_TRUE(spinning()) << label << ": the pull's own page ends the spinners";
            EXPECT_EQ(list.failed(givenUp, kit::Error::timedOut()), PagedList::Failure::GivenUp)
                << label << ": a page of a list before";
        } else {
            EXPECT_FALSE(spinning()) << label << ": no reply is coming";
        }

        // Asserted, since the element is read next.
        ASSERT_EQ(offered.size(), c.offered ? 1u : 0u) << label;
        if (c.offered) {
            EXPECT_EQ(offered[0].number, 1);
        }
        EXPECT_EQ(list.cursor().isLoading(), c.staysOut) << label;
        // After a second pull the new page has the same number and kind as the first, yet the
        // first is no longer wanted. A page therefore also says which start of the list it belongs
        // to.
        EXPECT_EQ(list.wants(first), c.staysOut && c.way != Way::GivenUpByAPull) << label;
        const std::size_t sent = asked.size();
        EXPECT_EQ(list.more(4), !c.staysOut) << label << ": one page out at a time";
        if (!c.staysOut) {
            EXPECT_EQ(asked.size(), sent + 1);
            // Nothing has been read yet, so the count is still 0 and page 1 is next.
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

TEST_F(PagedListProtocolTest, AFailureIsAnsweredOnceByItsKind) {
    using F = PagedList::Failure;
    auto list = makeList();
    list.pull();
    answerLast(list, 20);

    auto other =
        kit::make<kit::DataTask>(kit::DataTask::nextIdentifier(), kit::HttpRequest::get("http://example.com"),
                                 std::weak_ptr<kit::HttpTransport>());
    // A text tag, such as a screen may put on its other requests, is no page either.
    other->tag = std::string("delete/7");
    spin();
    EXPECT_EQ(list.failed(other, kit::Error::timedOut()), F::NotAPage);
    EXPECT_TRUE(spinning()) << "no page of the list ended";
    // No task at all counts as no page, so the call can be made without a check.
    EXPECT_EQ(list.failed(nullptr, kit::Error::timedOut()), F::NotAPage);

    list.more();
    const auto givenUp = tasks.back();
    // Gives up page 2 and sends page 1 of a new list, so the errors below arrive for a page
    // already replaced.
    list.pull();
    spin();
    EXPECT_EQ(list.failed(givenUp, kit::Error::cancelled()), F::GivenUp);
    EXPECT_EQ(list.failed(givenUp, kit::Error::timedOut()), F::GivenUp) << "a page of a list before";
    EXPECT_TRUE(spinning()) << "the pull's own page ends the spinners";

    const auto pulled = tasks.back();
    pulled->cancel();
    // Cancelled and not GivenUp, since this page was still the one awaited. That is also why the
    // spinners end here but not above.
    EXPECT_EQ(list.failed(pulled, kit::Error::cancelled()), F::Cancelled);
    EXPECT_FALSE(spinning());
    EXPECT_TRUE(list.more());
    EXPECT_EQ(asked.back().number, 1) << "the cancelled page is asked again";

    spin();
    EXPECT_EQ(list.failed(tasks.back(), kit::Error::timedOut()), F::Failed);
    EXPECT_FALSE(spinning());
    EXPECT_FALSE(list.cursor().isLoading());
    // The first report took the page off the list, so a repeat finds nothing awaited and cannot
    // set off a second message or retry.
    EXPECT_EQ(list.failed(tasks.back(), kit::Error::timedOut()), F::GivenUp) << "answered once";
}

// ---- The rows a list keeps

struct Row {
    std::int64_t id = 0;
    // Reads through kit::integerValue, so an id given as text or left out does not need a case
    // here.
    static Row fromItem(const kit::Value& item) { return Row{kit::integerValue(item["id"])}; }
};

class PagedRowsProtocolTest : public PagedListProtocolTest {
  protected:
    using Rows = PagedRows<Row>;

    // The spinners on the table the rows are drawn in.
    PagedRowsProtocolTest() {
        // Replaces the spinners the base class attached to its plain scroll view, so that spin and
        // spinning act on those of this table.
        header = kit::RefreshHeader::attach(*tableView, [] {});
        footer = kit::LoadMoreFooter::attach(*tableView, [] {});
    }

    // Rows of a reply's "list"; a reply without one is of another shape.
    std::unique_ptr<Rows> makeRows(Rows::RowOptions rowOptions = {}, PagedList::Options options = {}) {
        // The reader turns a reply into rows. No value means the reply has another shape, while an
        // empty vector means a list without rows; the tests below depend on the two being kept
        // apart.
        auto rows =
            std::make_unique<Rows>([this](const Page& page) { return sendPage(page); },
                                   [this](const kit::Value& reply) -> std::optional<std::vector<Row>> {
                                       // Counted first, so that a reply of another shape also
                                       // shows up as a call.
                                       ++readerCalls;
                                       if (!reply["list"].isArray()) return std::nullopt;
                                       return rowsOf<Row>(reply["list"], &Row::fromItem);
                                   },
                                   options, std::move(rowOptions));
        rows->showIn(tableView);
        return rows;
    }

    static std::vector<std::int64_t> idsOf(const Rows& rows) {
        std::vector<std::int64_t> ids;
        for (const Row& row : rows.rows()) ids.push_back(row.id);
        return ids;
    }

    std::shared_ptr<kit::TableView> tableView =
        kit::make<kit::TableView>(kit::Rect(0, 0, 320, 480), kit::TableViewStyle::Plain);
    // Lets a test prove that a reply was dropped before its contents were looked at.
    int readerCalls = 0;
};

TEST_F(PagedRowsProtocolTest, APagesReplyReplacesAddsOrLeavesTheRowsAsItsKindSays) {
    using K = Rows::Kind;
    using R = Rows::Replaces;
    using E = PagedList::EmptyLaterPage;
    // The reply under test answers page 1 when pageOneHeld is false and page 2 when it is true.
    struct Case {
        const char* name;
        R replaces;
        E emptyLaterPage;
        // The rows held before: none, or page 1 of ids 1 and 2.
        bool pageOneHeld;
        // The reply to the page asked next (page 1 when none is held, page 2 else).
        const char* reply;
        K kind;
        std::vector<std::int64_t> rows;
        // The page the next pull-up asks for.
        std::int64_t nextAsked;
    };
    // Error "-1" marks a reply to be read; "-3" is refused although it carries a row. Both replies
    // of another shape answer page 2 here, where they count as an empty page: rows 1 and 2 stay
    // and page 3 is next. With EachPage, page 2 takes the place of the rows held, but the count
    // still goes on to 3.
    const Case cases[] = {
        {"first page",
         R::FirstPage,
         E::MovesOn,
         false,
         R"({"error": "-1", "list": [{"id": 5}, {"id": 6}]})",
         K::Read,
         {5, 6},
         2},
        {"later page appends",
         R::FirstPage,
         E::MovesOn,
         true,
         R"({"error": "-1", "list": [{"id": 3}]})",
         K::Read,
         {1, 2, 3},
         3},
        {"later page replaces a one-page list",
         R::EachPage,
         E::MovesOn,
         true,
         R"({"error": "-1", "list": [{"id": 3}]})",
         K::Read,
         {3},
         3},
        {"items not objects bring no row",
         R::FirstPage,
         E::MovesOn,
         true,
         R"({"error": "-1", "list": [7, "x", null, {"id": 4}]})",
         K::Read,
         {1, 2, 4},
         3},
        {"empty page 1 empties the list",
         R::FirstPage,
         E::MovesOn,
         false,
         R"({"error": "-1", "list": []})",
         K::Read,
         {},
         2},
        {"empty later page moves on",
         R::FirstPage,
         E::MovesOn,
         true,
         R"({"error": "-1", "list": []})",
         K::Read,
         {1, 2},
         3},
        {"empty later page asked again",
         R::FirstPage,
         E::AskedAgain,
         true,
         R"({"error": "-1", "list": []})",
         K::Read,
         {1, 2},
         2},
        {"refused page",
         R::FirstPage,
         E::MovesOn,
         true,
         R"({"error": "-3", "msg": "busy", "list": [{"id": 9}]})",
         K::Refused,
         {1, 2},
         2},
        {"page 1 of another shape keeps the rows",
         R::FirstPage,
         E::MovesOn,
         true,
         R"({"error": "-1", "list": {"id": 9}})",
         K::Read,
         {1, 2},
         3},
        {"later page of another shape brings no rows",
         R::FirstPage,
         E::MovesOn,
         true,
         R"({"error": "-1", "rows": [{"id": 9}]})",
         K::Read,
         {1, 2},
         3},
    };
    for (const Case& c : cases) {
        asked.clear();
        tasks.clear();
        int redraws = 0;
        // The row options are what a page replaces, the words for an empty page, and a callback to
        // redraw. The empty text means nothing is said.
        auto list = makeRows({c.replaces, "", [&] { ++redraws; }},
                             {PagedList::PullDuringLoad::GivesUpLoad, c.emptyLaterPage});
        list->pull();
        if (c.pageOneHeld) {
            const auto first = list->take(
                tasks.back(), kit::parseJson(R"({"error": "-1", "list": [{"id": 1}, {"id": 2}]})"));
            ASSERT_EQ(first.kind, K::Read) << c.name;
            EXPECT_TRUE(first.firstPage()) << c.name;
            list->more();
        }
        // Forgets the redraw that page 1 caused, so the count covers the reply under test alone.
        redraws = 0;
        spin();
        const kit::Json reply = kit::parseJson(c.reply);
        const auto taken = list->take(tasks.back(), reply);
        EXPECT_EQ(taken.kind, c.kind) << c.name;
        EXPECT_EQ(taken.page.number, asked.back().number) << c.name;
        EXPECT_EQ(idsOf(*list), c.rows) << c.name;
        // A page that was read redraws once even if it brought no rows; a refused one leaves the
        // table as drawn.
        EXPECT_EQ(redraws, c.kind == K::Read ? 1 : 0) << c.name;
        EXPECT_FALSE(spinning()) << c.name;
        EXPECT_TRUE(list->more()) << c.name;
        EXPECT_EQ(asked.back().number, c.nextAsked) << c.name;
    }
}

TEST_F(PagedRowsProtocolTest, APageOneOfAnotherShapeIsAskedAgainAndDrawsNothingNew) {
    int redraws = 0;
    auto list = makeRows({Rows::Replaces::FirstPage, "", [&] { ++redraws; }});
    list->pull();
    list->take(tasks.back(), kit::parseJson(R"({"error": "-1", "list": [{"id": 1}]})"));
    EXPECT_EQ(redraws, 1);
    list->pull();
    // On page 1 a text in place of the list counts as refused, unlike on page 2, where it is read
    // as empty. Otherwise the rows on screen would be replaced by nothing.
    const auto taken = list->take(tasks.back(), kit::parseJson(R"({"error": "-1", "list": "none"})"));
    EXPECT_EQ(taken.kind, Rows::Kind::Refused) << "nothing read: the rows shown stay";
    EXPECT_EQ(idsOf(*list), std::vector<std::int64_t>{1});
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(list->cursor().isLoading());
    EXPECT_TRUE(list->more());
    // The second pull began a new list, so the next page is 1 and not 2, although a row of the
    // earlier list is still held.
    EXPECT_EQ(asked.back().number, 1);
}

TEST_F(PagedRowsProtocolTest, ARequestNotTheListsPageLeavesTheRowsUnread) {
    using K = Rows::Kind;
    auto list = makeRows();
    list->pull();
    const auto givenUp = tasks.back();
    list->pull();
    const kit::Json reply = kit::parseJson(R"({"error": "-1", "list": [{"id": 9}]})");
    // The reply is a good one; it is turned away because of its task, which the second pull has
    // replaced.
    EXPECT_EQ(list->take(givenUp, reply).kind, K::GivenUp);

    auto other =
        kit::make<kit::DataTask>(kit::DataTask::nextIdentifier(), kit::HttpRequest::get("http://example.com"),
                                 std::weak_ptr<kit::HttpTransport>());
    other->tag = std::string("delete/9");
    EXPECT_EQ(list->take(other, reply).kind, K::NotAPage);
    EXPECT_EQ(list->take(nullptr, reply).kind, K::NotAPage);
    // The request is checked before the reply, so none of the three replies reached the reader.
    EXPECT_EQ(readerCalls, 0);
    EXPECT_TRUE(list->rows().empty());
    EXPECT_TRUE(list->cursor().isLoading()) << "the pull's own page is still awaited";
}

TEST_F(PagedRowsProtocolTest, AnEmptyPageSaysTheListsWordsAndOnlyThen) {
    const auto banner = kit::Banner::shared();
    struct Case {
        const char* name;
        std::string words;
        const char* reply;
        bool said;
    };
    // The words appear when a page was read, had no rows, and the list has words to say. A refused
    // reply stays silent even with an empty list, as it says nothing about how many rows there
    // are.
    const Case cases[] = {
        {"empty, with words", "没有更多数据", R"({"error": "-1", "list": []})", true},
        {"rows, with words", "没有更多数据", R"({"error": "-1", "list": [{"id": 1}]})", false},
        {"empty, no words", "", R"({"error": "-1", "list": []})", false},
        {"refused, with words", "没有更多数据", R"({"error": "1", "list": []})", false},
    };
    for (const Case& c : cases) {
        tasks.clear();
        auto list = makeRows({Rows::Replaces::FirstPage, c.words, nullptr});
        list->pull();
        // The banner is shared and may still hold the text of an earlier case, so a new showing is
        // told by its generation and not by its text.
        const auto before = banner->generation();
        list->take(tasks.back(), kit::parseJson(c.reply));
        EXPECT_EQ(banner->generation() != before, c.said) << c.name;
        if (c.said) {
            EXPECT_EQ(banner->text(), c.words) << c.name;
        }
    }
}

TEST_F(PagedRowsProtocolTest, ARowIsFoundByItsIndexOnlyAmongTheRowsHeld) {
    auto list = makeRows();
    list->pull();
    list->take(tasks.back(), kit::parseJson(R"({"error": "-1", "list": [{"id": 1}, {"id": 2}]})"));
    ASSERT_NE(list->at(1), nullptr);
    EXPECT_EQ(list->at(1)->id, 2);
    // Index 2 is the first past two rows. A row index kept from before a reload may point there,
    // and gets null instead of a bad read.
    for (const int outside : {-1, 2, 1 << 30}) EXPECT_EQ(list->at(outside), nullptr) << outside;
}

}  // namespace
}  // namespace paged_list_protocol_test
}  // namespace mw

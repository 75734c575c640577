#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "common/page_cursor.h"
#include "kit/net/data_task.h"
#include "kit/net/error.h"
#include "kit/ui/scroll_view.h"
#include "net/request_gate.h"

namespace mw {

// The loading side of a list a screen shows under a pull-down and, where it
// has one, a pull-up: which page to ask for, which reply is the one the list
// waits for, and the ending of both controls' spinners when it has come.
// PagedRows keeps the rows of such a list as well.
//
// The screen sends a page's request (tagged with PageCursor::tag, so that the
// reply is read by the request that produced it) and reads the rows of the
// reply the list hands back:
//
//     PagedList list{[this](const PageCursor::Page& page) { return requestData(page); }};
//     void headerRereshing() { list.pull(); }
//     void footerRereshing() { list.more(); }
//     ...in the reply:
//     const auto page = list.pageOf(task);
//     if (!page) return;                              // an older list's page, or no page
//     refused ? list.refused(*page) : (show the rows, list.read(*page, rows));
//     ...a failure:   if (list.failed(task, error) == PagedList::Failure::Failed) (tell the person);
//
// Every page-1 request starts a new list, whose pages replace what shows; a
// page of a list before it adds nothing when it comes. One page is out at a
// time, so a pull-up while one is out asks for nothing.
class PagedList {
  public:
    // What a pull-down does while a page of the list is out.
    enum class PullDuringLoad {
        // The user waits for it no longer: the pages out are cancelled and
        // page 1 of a new list is asked for.
        GivesUpLoad,
        // Nothing is asked: the page out answers for the pull too.
        KeepsLoad,
    };
    // What a page that brings no rows does to the page count.
    enum class EmptyLaterPage {
        // It was read: the next pull-up asks for the page after it.
        MovesOn,
        // A later page brought nothing: the next pull-up asks for it again.
        // An empty page 1 is an empty list, read.
        AskedAgain,
        // Any page, page 1 too, brought nothing: the next pull-up asks for
        // it again.
        AskedAgainFromPageOne,
    };
    // What the reply of a page, read or refused, does to the spinners.
    enum class SpinnersOnReply {
        End,
        // They turn on: the screen ends them on a clock of its own.
        TurnOn,
    };
    // What may answer for a page that brought no reply (it could not be
    // sent, or failed other than by being given up): a copy kept from an
    // earlier reply, say. It answers whether it takes the page, which then
    // stays out until it is read, refused or dropped; a page it leaves is
    // asked again by the next pull.
    using StandIn = std::function<bool(const PageCursor::Page& page)>;
    struct Options {
        PullDuringLoad pullDuringLoad = PullDuringLoad::GivesUpLoad;
        EmptyLaterPage emptyLaterPage = EmptyLaterPage::MovesOn;
        SpinnersOnReply spinnersOnReply = SpinnersOnReply::End;
        StandIn standIn = nullptr;
    };
    // Sends the request for `page` and answers the task sent; nullptr when
    // nothing went (no network, nobody logged in).
    using Sender = std::function<std::shared_ptr<kit::DataTask>(const PageCursor::Page& page)>;

    // With the options' defaults.
    explicit PagedList(Sender send);
    PagedList(Sender send, Options options);
    // A list of rows is owned as its list by screens over several row types.
    virtual ~PagedList() = default;
    PagedList(const PagedList&) = default;
    PagedList(PagedList&&) = default;
    PagedList& operator=(const PagedList&) = default;
    PagedList& operator=(PagedList&&) = default;

    // The table whose pull-down and pull-up spinners the list ends.
    void showIn(const std::shared_ptr<kit::ScrollView>& table);

    // The pull-down's action: page 1 of a new list of `kind`. Answers whether
    // a request was made.
    bool pull(int kind = 0);
    // Page 1 of a new list of `kind` (a filter changed, a change made) while
    // the pages out run on: their replies come to an older list.
    void reload(int kind = 0);
    // The pull-up's action: the page after those read; nothing while a page
    // is out. Answers whether a request was made.
    bool more(int kind = 0);

    // The page `task` was sent for when it is the one the list waits for;
    // nothing for a page of an older list and for any other request.
    std::optional<PageCursor::Page> pageOf(const std::shared_ptr<kit::DataTask>& task) const;
    // Whether `task` is a page request of any list.
    static bool isPage(const std::shared_ptr<kit::DataTask>& task);
    // Whether `page` is the one the list waits for (a page a stand-in took,
    // say, when its answer comes).
    bool wants(const PageCursor::Page& page) const { return cursor_.wants(page); }

    // `page` was read into the list with `rows` rows; the spinners end
    // (where the options say so).
    void read(const PageCursor::Page& page, std::size_t rows);
    // The server refused `page`: the next pull asks for it again; the
    // spinners end (where the options say so).
    void refused(const PageCursor::Page& page);
    // `page` came back with nothing the list keeps (a page past the records
    // the server counts, say): as refused.
    void broughtNothing(const PageCursor::Page& page);
    // `page` brought nothing and the spinners are the screen's to end: the
    // next pull asks for it again.
    void drop(const PageCursor::Page& page) { cursor_.drop(page); }

    // What a failed request was to the list, answered once by failed().
    enum class Failure {
        // No page request: one of the screen's own (a change, a check).
        NotAPage,
        // A page the list waits for no longer (given up by a pull, or of a
        // list before a reload): the page after it ends the spinners, and
        // there is nothing to tell.
        GivenUp,
        // The page the list waits for was cancelled (the screen went): the
        // spinners end, the next pull asks for it again, nothing is told.
        Cancelled,
        // The page the list waits for failed: it is offered to the stand-in,
        // the spinners end, the next pull asks for it again (where the
        // stand-in left it), and the person is to be told.
        Failed,
    };
    // `task` failed with `error`.
    Failure failed(const std::shared_ptr<kit::DataTask>& task, const kit::Error& error);
    // Whether `task` is the list's request out now (a cancelled page given up
    // by a pull is not).
    bool holds(const std::shared_ptr<kit::DataTask>& task) const { return gate_.holds(task); }

    void endRefreshing();

    // Where the list stands: the pages read, whether one is out.
    const PageCursor& cursor() const { return cursor_; }

  protected:
    // The table shown in, while it lives.
    std::shared_ptr<kit::ScrollView> table() const { return table_.lock(); }

  private:
    void send(const PageCursor::Page& page);
    // A page's reply was read or refused.
    void replied();
    // `page` brought no reply: the stand-in takes it, or the next pull asks
    // for it again.
    void unanswered(const PageCursor::Page& page);

    Sender send_;
    Options options_;
    PageCursor cursor_;
    // The pages out; a pull-down may give them up before it asks again.
    RequestGate gate_{RequestGate::Kind::Load};
    std::weak_ptr<kit::ScrollView> table_;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/net/data_task.h"

namespace mw {

// Where a paged list stands: which page to ask for next and whether a page's
// reply still belongs in the list that shows. Every paged list of the client
// counts its pages here and nowhere else.
//
// Every page-1 request (the first load, a pull-down, a search, a filter, a
// sort, a reload after a change) starts a new list, and the pages asked for
// by the lists before it are dropped when they come. The counter moves only
// when a page's reply is read into the list; a page that failed, was refused
// or cancelled (or, where the list says so, came back empty) is asked again
// by the next pull-up. One page of a list is out at a time, so a second pull
// while one is out asks for nothing.
//
//     const auto page = cursor.first();               // or cursor.next()
//     client().requestGet(kServicePath, parametersOf(page->number), PageCursor::tag(kRequestList, *page));
//     ...
//     const auto page = PageCursor::pageOf(*task);    // in the reply
//     if (!page || !cursor.wants(*page)) return;      // an older list's page
//     refused ? cursor.drop(*page) : (show the rows, cursor.read(*page));
class PageCursor {
  public:
    struct Page {
        // Which list (the cursor's count of page-1 requests).
        std::uint64_t list = 0;
        // From 1.
        std::int64_t number = 1;
        // The sender's kind of request.
        int kind = 0;
    };

    // Page 1 of a new list.
    Page first(int kind = 0);
    // The page after those read, of the list that shows; nothing while a
    // page of it is out.
    std::optional<Page> next(int kind = 0);
    // Whether `page` is the one the list that shows waits for.
    bool wants(const Page& page) const;
    // Its reply was read into the list: the next pull-up asks for the page after it.
    void read(const Page& page);
    // It brought nothing into the list: the next pull-up asks for it again.
    void drop(const Page& page);

    // The pages read into the list that shows.
    std::int64_t pagesRead() const { return pagesRead_; }
    // The page the next pull-up asks for.
    std::int64_t nextNumber() const { return pagesRead_ + 1; }
    // Whether a page of the list that shows is out.
    bool isLoading() const { return outstanding_ != 0; }

    // The tag a page request carries ("page/<kind>/<list>/<number>"), and
    // the page read back from a task; nothing for a task of another kind of
    // request.
    static std::string tag(const Page& page);
    static std::optional<Page> pageOf(const kit::DataTask& task);

  private:
    std::uint64_t list_ = 0;
    std::int64_t pagesRead_ = 0;
    // The number of the page out, 0 for none.
    std::int64_t outstanding_ = 0;
};

}  // namespace mw

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "kit/ui/table_view.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/paged_list.h"

namespace mw {

// What a reply was to a list of rows.
struct PageReply {
    enum class Kind {
        // No page request: one of the screen's own.
        NotAPage,
        // A page the list waits for no longer: nothing of it shows.
        GivenUp,
        // The server refused the page: the rows stay, the next pull asks for
        // it again. The screen tells the person as its screen says.
        Refused,
        // The rows of the page are in the list, and drawn.
        Read,
    };

    Kind kind = Kind::NotAPage;
    // The page replied to, where it was the list's (refused or read).
    PageCursor::Page page;

    // One of the screen's own requests, not a page.
    bool notAPage() const { return kind == Kind::NotAPage; }
    bool givenUp() const { return kind == Kind::GivenUp; }
    bool read() const { return kind == Kind::Read; }
    bool refused() const { return kind == Kind::Refused; }
    // Page 1 read: the list read back from its start.
    bool firstPage() const { return kind == Kind::Read && page.number == 1; }
};

// A paged list that keeps its rows: the screen says how to read one page's
// rows out of a reply and draws them from rows(); the list replaces or adds
// them, marks the page, ends the spinners, draws the table again and says
// the words of an empty page.
//
//     PagedRows<Bill> list{[this](const PageCursor::Page& page) { return requestData(page); },
//                          [this](const kit::Value& reply) { return rowsOf<Bill>(reply["list"],
//                          &Bill::fromRow); }};
//     ...in the reply:
//     if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
template <class Row>
class PagedRows : public PagedList {
  public:
    // The rows of one accepted page; nothing where the reply is of another
    // shape (no list where its rows should be).
    using Reader = std::function<std::optional<std::vector<Row>>(const kit::Value& reply)>;

    // Which pages replace the rows shown.
    enum class Replaces {
        // Page 1 replaces them, a later page adds to them.
        FirstPage,
        // Every page: the list is one page long.
        EachPage,
    };
    struct RowOptions {
        Replaces replaces = Replaces::FirstPage;
        // Said in a text banner when an accepted page brings no rows; nothing
        // where empty.
        std::string emptyPageWords = {};
        // Draws the rows again once they changed; where not given, the
        // table the list shows in (a TableView) reloads.
        std::function<void()> redraw = nullptr;
    };

    using Kind = PageReply::Kind;
    using Reply = PageReply;

    PagedRows(Sender send, Reader reader, Options options = {}, RowOptions rowOptions = {})
        : PagedList(std::move(send), std::move(options)),
          reader_(std::move(reader)),
          rowOptions_(std::move(rowOptions)) {}

    // Reads `answer`, the reply to `task`, into the rows where it is the
    // page the list waits for. A page-1 reply of another shape leaves the
    // rows shown and is asked for again; a later one brings no rows.
    Reply take(const std::shared_ptr<kit::DataTask>& task, const kit::Value& answer) {
        if (!isPage(task)) return {Kind::NotAPage, {}};
        const auto page = pageOf(task);
        if (!page) return {Kind::GivenUp, {}};
        if (!isSuccess(answer)) {
            refused(*page);
            return {Kind::Refused, *page};
        }
        auto arrived = reader_(answer);
        if (!arrived && page->number == 1) {
            broughtNothing(*page);
            return {Kind::Refused, *page};
        }
        if (!arrived) arrived.emplace();
        if (page->number == 1 || rowOptions_.replaces == Replaces::EachPage) rows_.clear();
        const std::size_t count = arrived->size();
        rows_.insert(rows_.end(), std::make_move_iterator(arrived->begin()),
                     std::make_move_iterator(arrived->end()));
        read(*page, count);
        redraw();
        if (count == 0 && !rowOptions_.emptyPageWords.empty()) showTextBanner(rowOptions_.emptyPageWords);
        return {Kind::Read, *page};
    }

    std::vector<Row>& rows() { return rows_; }
    const std::vector<Row>& rows() const { return rows_; }
    // The row drawn at `index`; nothing outside the rows held.
    const Row* at(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < rows_.size()
                   ? &rows_[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    // The rows drawn again (after a change the screen made to them).
    void redraw() {
        if (rowOptions_.redraw) {
            rowOptions_.redraw();
        } else if (const auto table = std::dynamic_pointer_cast<kit::TableView>(this->table())) {
            table->reloadData();
        }
    }

  private:
    Reader reader_;
    RowOptions rowOptions_;
    std::vector<Row> rows_;
};

// The rows of a reply's list: each object of `items` made a row by `make`;
// anything else in it, or a list that is none, brings no row.
template <class Row, class Make>
std::vector<Row> rowsOf(const kit::Value& items, Make&& make) {
    std::vector<Row> rows;
    for (const kit::Value& item : items.items()) {
        if (item.isObject()) rows.push_back(std::invoke(make, item));
    }
    return rows;
}

}  // namespace mw

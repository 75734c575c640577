#include "screen/paged_list.h"

#include <utility>

#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace mw {

PagedList::PagedList(Sender send) : PagedList(std::move(send), Options{}) {}

PagedList::PagedList(Sender send, Options options) : send_(std::move(send)), options_(options) {}

void PagedList::showIn(const std::shared_ptr<kit::ScrollView>& table) {
    table_ = table;
}

// ---- Requests

bool PagedList::pull(int kind) {
    if (options_.pullDuringLoad == PullDuringLoad::KeepsLoad) {
        if (cursor_.isLoading()) return false;
    } else {
        // A pull while pages are out: the user waits for them no longer.
        gate_.giveUp();
    }
    send(cursor_.first(kind));
    return true;
}

void PagedList::reload(int kind) {
    send(cursor_.first(kind));
}

bool PagedList::more(int kind) {
    const auto page = cursor_.next(kind);
    // The page out answers for this pull too.
    if (!page) return false;
    send(*page);
    return true;
}

void PagedList::send(const PageCursor::Page& page) {
    const auto task = send_(page);
    gate_.hold(task);
    if (task) return;
    // Nothing went: no spinner waits for a reply that never comes.
    unanswered(page);
    endRefreshing();
}

void PagedList::unanswered(const PageCursor::Page& page) {
    if (options_.standIn && options_.standIn(page)) return;
    cursor_.drop(page);
}

// ---- Replies

std::optional<PageCursor::Page> PagedList::pageOf(const std::shared_ptr<kit::DataTask>& task) const {
    const auto page = task ? PageCursor::pageOf(*task) : std::nullopt;
    if (!page || !cursor_.wants(*page)) return std::nullopt;
    return page;
}

bool PagedList::isPage(const std::shared_ptr<kit::DataTask>& task) {
    return task && PageCursor::pageOf(*task).has_value();
}

void PagedList::read(const PageCursor::Page& page, std::size_t rows) {
    const bool askedAgain = options_.emptyLaterPage == EmptyLaterPage::AskedAgainFromPageOne ||
                            (page.number > 1 && options_.emptyLaterPage == EmptyLaterPage::AskedAgain);
    if (rows == 0 && askedAgain) {
        cursor_.drop(page);
    } else {
        cursor_.read(page);
    }
    replied();
}

void PagedList::refused(const PageCursor::Page& page) {
    cursor_.drop(page);
    replied();
}

void PagedList::broughtNothing(const PageCursor::Page& page) {
    refused(page);
}

void PagedList::replied() {
    if (options_.spinnersOnReply == SpinnersOnReply::End) endRefreshing();
}

PagedList::Failure PagedList::failed(const std::shared_ptr<kit::DataTask>& task, const kit::Error& error) {
    if (!isPage(task)) return Failure::NotAPage;
    const auto page = pageOf(task);
    if (!page) return Failure::GivenUp;
    if (error.isCancellation()) {
        // No stand-in answers for it: the person left the list, or a pull
        // that gave it up asks for it again (the list then no longer wants it).
        cursor_.drop(*page);
        endRefreshing();
        return Failure::Cancelled;
    }
    unanswered(*page);
    endRefreshing();
    return Failure::Failed;
}

void PagedList::endRefreshing() {
    const auto table = table_.lock();
    if (!table) return;
    if (auto header = kit::RefreshHeader::of(*table)) header->endRefreshing();
    if (auto footer = kit::LoadMoreFooter::of(*table)) footer->endRefreshing();
}

}  // namespace mw

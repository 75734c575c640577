/*
 * Keeps a paged list's position and carries each page's identity through its request. first() or
 * next() marks a page as out, tag() writes it as text, pageOf() reads it back from the task, and
 * read() or drop() settles it.
 */
#include "common/page_cursor.h"

#include <charconv>
#include <string_view>
#include <variant>

namespace mw {

namespace {

constexpr std::string_view kPrefix = "page/";

template <class Number>
bool readNumber(std::string_view& text, Number& out, bool last) {
    // Only the last number may run to the end of the text; the others need a "/" after them.
    const auto end = last ? text.size() : text.find('/');
    if (end == std::string_view::npos || end == 0) return false;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + end, out);
    // Stopping before `end` means stray characters, as in "2x", and rejects the whole tag.
    if (error != std::errc() || ptr != text.data() + end) return false;
    text.remove_prefix(last ? end : end + 1);
    return true;
}

}  // namespace

PageCursor::Page PageCursor::first(int kind) {
    // The new number makes wants() refuse replies to earlier lists, so page 1 can be asked for
    // even while another page is out.
    ++list_;
    pagesRead_ = 0;
    outstanding_ = 1;
    return {list_, 1, kind};
}

std::optional<PageCursor::Page> PageCursor::next(int kind) {
    if (outstanding_ != 0) return std::nullopt;
    outstanding_ = pagesRead_ + 1;
    return Page{list_, outstanding_, kind};
}

bool PageCursor::wants(const Page& page) const {
    // With nothing out, outstanding_ is 0 and pagesRead_ + 1 is at least 1, so no page matches and
    // settling a page twice has no effect.
    return page.list == list_ && page.number == outstanding_ && page.number == pagesRead_ + 1;
}

void PageCursor::read(const Page& page) {
    if (!wants(page)) return;
    pagesRead_ = page.number;
    outstanding_ = 0;
}

void PageCursor::drop(const Page& page) {
    if (wants(page)) outstanding_ = 0;
}

std::string PageCursor::tag(const Page& page) {
    return std::string(kPrefix) + std::to_string(page.kind) + "/" + std::to_string(page.list) + "/" +
           std::to_string(page.number);
}

std::optional<PageCursor::Page> PageCursor::pageOf(const kit::DataTask& task) {
    const auto* text = std::get_if<std::string>(&task.tag);
    if (!text || !std::string_view(*text).starts_with(kPrefix)) return std::nullopt;
    std::string_view rest = std::string_view(*text).substr(kPrefix.size());
    Page page;
    if (!readNumber(rest, page.kind, false) || !readNumber(rest, page.list, false) ||
        !readNumber(rest, page.number, true)) {
        return std::nullopt;
    }
    return page;
}

}  // namespace mw

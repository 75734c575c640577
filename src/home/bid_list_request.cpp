/*
 * Turns a list request into a text tag and back, so that the tag alone restores kind, page and
 * order code. Both directions use the same name table: a kind missing there would be written with
 * an empty name and refused on the way back.
 */
#include "home/bid_list_request.h"

#include <array>
#include <string_view>
#include <utility>

#include "kit/foundation/format.h"
#include "kit/foundation/json.h"

namespace mw {

namespace {

constexpr std::array<std::pair<BidListRequest::Kind, std::string_view>, 4> kKindNames{{
    {BidListRequest::Kind::Reload, "reload"},
    {BidListRequest::Kind::NextPage, "nextPage"},
    {BidListRequest::Kind::Search, "search"},
    {BidListRequest::Kind::Filter, "filter"},
}};

}  // namespace

kit::DataTask::Tag BidListRequest::tag() const {
    std::string_view name;
    for (const auto& [candidate, text] : kKindNames) {
        if (candidate == kind) name = text;
    }
    return kit::format("%@:%ld:%@", name, page, orderType);
}

std::optional<BidListRequest> BidListRequest::fromTag(const kit::DataTask::Tag& tag) {
    const auto* text = std::get_if<std::string>(&tag);
    if (text == nullptr) return std::nullopt;
    const std::size_t first = text->find(':');
    // Without a first colon npos is passed on, as npos + 1 would wrap to 0 and search from the
    // start.
    const std::size_t second = first == std::string::npos ? first : text->find(':', first + 1);
    if (second == std::string::npos) return std::nullopt;

    BidListRequest request;
    const std::string_view name = std::string_view(*text).substr(0, first);
    bool known = false;
    for (const auto& [candidate, kindName] : kKindNames) {
        if (kindName == name) {
            request.kind = candidate;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    request.page = kit::longLongValue(std::string_view(*text).substr(first + 1, second - first - 1));
    // Takes all the rest: "nextPage:3:0" gives page 3 and order "0", and an order code with a
    // colon of its own stays whole.
    request.orderType = text->substr(second + 1);
    return request;
}

}  // namespace mw

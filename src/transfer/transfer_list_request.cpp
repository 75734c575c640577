/*
 * Writes a market request into a text tag and reads it back. tag() joins kind, mode, page and
 * cache name with colons; fromTag() splits the text again and returns nothing unless the parts,
 * the kind and the mode all fit.
 */
#include "transfer/transfer_list_request.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/format.h"
#include "kit/foundation/json.h"

namespace mw {

namespace {

// Both directions use this table; a kind without a row would be written with an empty name, which
// fromTag() refuses.
constexpr std::array<std::pair<TransferListRequest::Kind, std::string_view>, 4> kTransferKindNames{{
    {TransferListRequest::Kind::Reload, "reload"},
    {TransferListRequest::Kind::Filter, "filter"},
    {TransferListRequest::Kind::Search, "search"},
    {TransferListRequest::Kind::NextPage, "nextPage"},
}};

// Empty pieces are kept, so "search:1:1:" gives four parts, the last empty. The pieces point into
// `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t colon = text.find(':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos) return parts;
        text.remove_prefix(colon + 1);
    }
}

}  // namespace

kit::DataTask::Tag TransferListRequest::tag() const {
    std::string_view name;
    for (const auto& [candidate, text] : kTransferKindNames) {
        if (candidate == kind) name = text;
    }
    // The cache name must hold no colon: a fifth part makes fromTag() return nothing.
    return kit::format("%@:%d:%ld:%@", name, static_cast<int>(mode), page, cacheName);
}

std::optional<TransferListRequest> TransferListRequest::fromTag(const kit::DataTask::Tag& tag) {
    const auto* text = std::get_if<std::string>(&tag);
    if (text == nullptr) return std::nullopt;
    const auto parts = split(*text);
    if (parts.size() != 4) return std::nullopt;
    TransferListRequest request;
    bool known = false;
    for (const auto& [candidate, name] : kTransferKindNames) {
        if (name == parts[0]) {
            request.kind = candidate;
            known = true;
        }
    }
    const int mode = kit::intValue(parts[1]);
    // The range is checked before the cast, so only 0, 1 or 2 becomes a Mode.
    if (!known || mode < 0 || mode > 2) return std::nullopt;
    request.mode = static_cast<Mode>(mode);
    request.page = kit::longLongValue(parts[2]);
    request.cacheName = std::string(parts[3]);
    return request;
}

}  // namespace mw

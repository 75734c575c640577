#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/net/data_task.h"

namespace mw {

// What one request of the investment list asked for. It travels as the
// request's task tag, so a reply is read by the request that produced it
// even when a later request has changed the list's page, search or filter.
struct BidListRequest {
    enum class Kind {
        // Page 1 without search or filter: the only reply the list caches.
        Reload,
        // The page after the last one, in whatever mode the list is in.
        NextPage,
        Search,
        // Page 1 under a filter (a reload while a filter is in force, too).
        Filter,
    };

    Kind kind = Kind::Reload;
    std::int64_t page = 1;
    // The "orderType" sent, which names a reload's cache.
    std::string orderType = "0";

    // A reply to every kind but the next page replaces the list.
    bool replacesList() const { return kind != Kind::NextPage; }

    // "reload:1:0": kind, page, order code.
    kit::DataTask::Tag tag() const;
    // Nothing for a tag this list did not write.
    static std::optional<BidListRequest> fromTag(const kit::DataTask::Tag& tag);
};

}  // namespace mw

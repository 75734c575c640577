#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/net/data_task.h"

namespace mw {

// What one request of the transfer market asked for. It travels as the
// request's task tag, so a reply is read by the request that produced it even
// when a later sort, search, filter or pull has changed the market's mode and
// page.
struct TransferListRequest {
    enum class Kind {
        // Page 1 from a pull-down, a sort tap, an appearance or a finished
        // bid, with the filter in force if any: the only reply the market
        // caches, under `cacheName`.
        Reload,
        // Page 1 of a newly received filter.
        Filter,
        Search,
        // The page after the last one received, in `mode`.
        NextPage,
    };
    // The list's modes.
    enum class Mode { Plain = 0, Search = 1, Filter = 2 };

    Kind kind = Kind::Reload;
    Mode mode = Mode::Plain;
    std::int64_t page = 1;
    // A reload's cache file name (empty for the others).
    std::string cacheName;

    bool replacesList() const { return kind != Kind::NextPage; }

    // "reload:0:1:<cache name>": kind, mode, page, cache name.
    kit::DataTask::Tag tag() const;
    // Nothing for a tag the market did not write.
    static std::optional<TransferListRequest> fromTag(const kit::DataTask::Tag& tag);
};

}  // namespace mw

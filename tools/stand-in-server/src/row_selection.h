#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "service_query.h"

namespace standin {

// The "rows" of a data file: which items of a list a request gets. Rows come
// from the account's live bid catalogue ("from": "bids") or from an array in
// the file; then, in this order, "where" keeps rows whose members equal the
// given values, "search" keeps rows whose named fields contain the request's
// keyword, each "filters" entry keeps rows whose field falls in the band the
// request names (or equals the request's value), "limit" cuts the list, and
// "page" hands out one page of it. data/README.md describes each member.
class RowSelection {
  public:
    struct Result {
        nlohmann::json rows = nlohmann::json::array();
        // Matching rows before paging.
        std::size_t total = 0;
    };

    // Throws std::runtime_error describing the first thing wrong in `rules`.
    static void validate(const nlohmann::json& rules);

    // `bids` is the account's catalogue, used when the rules say "from": "bids".
    static Result select(const nlohmann::json& rules, const ServiceQuery& query, const nlohmann::json& bids);
};

}  // namespace standin

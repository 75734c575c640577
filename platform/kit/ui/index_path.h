#pragma once

#include <compare>

namespace kit {

// A row of a sectioned list, ordered by section, then row.
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return {section, row}; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace kit

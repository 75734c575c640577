#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mw {

// The texts a filter panel posted, element `index`; empty when the filter
// has fewer (none in force, or an older panel's shorter list).
std::string filterValue(const std::vector<std::string>& filter, std::size_t index);

}  // namespace mw

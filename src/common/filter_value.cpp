/*
 * Bounds-checked lookup by position, returning a copy the caller may keep.
 */
#include "common/filter_value.h"

namespace mw {

std::string filterValue(const std::vector<std::string>& filter, std::size_t index) {
    return index < filter.size() ? filter[index] : std::string();
}

}  // namespace mw

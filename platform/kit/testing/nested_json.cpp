/*
 * Wraps a value from the inside out, one array per pass; depth 0 gives `inner` back unwrapped.
 */
#include "kit/testing/nested_json.h"

#include <utility>

namespace kit::testing {

Json nestedArrays(std::size_t depth, Json inner) {
    for (std::size_t level = 0; level < depth; ++level) {
        Json outer = Json::array();
        outer.push_back(std::move(inner));
        inner = std::move(outer);
    }
    return inner;
}

}  // namespace kit::testing

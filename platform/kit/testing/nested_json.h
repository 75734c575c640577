#pragma once

#include <cstddef>

#include "kit/foundation/json.h"

namespace kit::testing {

// `inner` wrapped in arrays `depth` deep, built without the parser (which
// refuses such text) and moved, never copied: a copy recurses as deep as the
// nesting.
Json nestedArrays(std::size_t depth, Json inner);

}  // namespace kit::testing

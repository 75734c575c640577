#pragma once

#include <string>

#include "kit/foundation/json.h"
#include "net/reply.h"

namespace mw {

// A statistics figure as replyText reads it; the screens show a figure the
// reply leaves out (or sends as null) as "0" rather than as a blank.
inline std::string replyFigure(const kit::Value& value) {
    return replyText(value).value_or("0");
}

}  // namespace mw

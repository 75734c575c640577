#pragma once

#include <cstddef>
#include <string>

#include "kit/foundation/range.h"
#include "kit/ui/text_view.h"

namespace mw {

// The length a free-text description (a report, a question) is typed to.
inline constexpr std::size_t kDescriptionLimit = 70;

// Whether a description box takes a change the user makes. Replacing exactly
// one unit (a backspace) always goes through, so a full box can still be
// corrected; the return key ends editing and adds nothing; anything else is
// taken only while the text before it is shorter than `limit` UTF-16 units,
// so typing stops at the limit (a paste in one change may pass it).
bool acceptsLimitedTextChange(kit::TextView& textView, kit::Range range, const std::string& replacement,
                              std::size_t limit = kDescriptionLimit);

}  // namespace mw

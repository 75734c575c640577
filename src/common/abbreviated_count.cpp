/*
 * Shortens large counts for display.
 */
#include "common/abbreviated_count.h"

#include "kit/foundation/format.h"
#include "kit/foundation/json.h"

namespace mw {

std::string abbreviatedCount(const std::string& text) {
    const std::int64_t count = kit::integerValue(text);
    if (count <= 9999) return text;
    // The format rounds, so 10000 gives "1.0万" and 99999 gives "10.0万".
    return kit::format("%.1f万", static_cast<double>(count) / 10000);
}

}  // namespace mw

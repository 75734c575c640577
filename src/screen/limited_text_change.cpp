/*
 * Judges one edit by its range, then its replacement, then the present text.
 */
#include "screen/limited_text_change.h"

#include "kit/foundation/text.h"

namespace mw {

bool acceptsLimitedTextChange(kit::TextView& textView, kit::Range range, const std::string& replacement,
                              std::size_t limit) {
    if (range.length == 1) return true;
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    // With limit 70, a text of 69 units passes and one of 70 does not.
    return kit::text::toUtf16(textView.text()).size() < limit;
}

}  // namespace mw

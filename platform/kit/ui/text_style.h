#pragma once

#include "kit/ui/text_metrics.h"

namespace kit {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// How a text view breaks or cuts lines that do not fit. Only the wrapping
// matters to measurement: character wrapping breaks anywhere, every other mode
// measures as word wrapping (truncation and clipping draw nothing here).
enum class LineBreak {
    WordWrapping,
    CharWrapping,
    Clipping,
    TruncatingHead,
    TruncatingTail,
    TruncatingMiddle
};

inline LineBreakMode wrapModeFor(LineBreak mode) {
    return mode == LineBreak::CharWrapping ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
}

const char* toString(TextAlignment alignment);

}  // namespace kit

#pragma once

#include <cstddef>
#include <string_view>

namespace frontend {

// The longest start of `text` of at most `units` UTF-16 code units (the
// client's count) that ends between two characters as a person reads them:
// never inside a UTF-8 sequence nor a surrogate pair, nor between a
// character and the marks or joined characters that go with it, unless that
// one character alone is longer than `units` (a letter under a thousand
// accents), when it ends after the last code point that goes in. Bytes that
// are no UTF-8 count as one unit each run, as kit reads them (U+FFFD).
// Reads no further into the text than one character past the cut: what lies
// beyond costs nothing, however long.
std::string_view textPrefix16(std::string_view text, std::size_t units);

}  // namespace frontend

#pragma once

#include <string>

namespace mw {

// A count as the lists show it: the text itself up to 9999, from ten
// thousand on in units of ten thousand with one decimal ("12345" → "1.2万").
// The count is the text's leading whole number; text that does not start
// with one counts as 0 and stays as it is.
std::string abbreviatedCount(const std::string& text);

}  // namespace mw

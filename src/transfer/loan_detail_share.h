#pragma once

#include <string>

namespace mw {

// Shares the loan page at `link` (under the server's base address) through
// the share kit's sheet of every registered service; only a failed share
// shows anything, its description as an error banner.
void shareLoanDetails(const std::string& link);

}  // namespace mw

#pragma once

#include <string>

namespace mw {

// The transfer screens' share of a loan page: the page of the bid `bidId`
// (under the server's base address, the id escaped as a query value) through
// the share kit's sheet of every registered service; only a failed share
// shows anything, its description as an error banner.
void shareLoanDetails(const std::string& bidId);

}  // namespace mw

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/view.h"

namespace mw {

// The white strip over a bid records table: the page's full width, with the
// column headings in thirds along its foot, above the columns of
// AuctionRecordCell. Added to `page`; returned.
std::shared_ptr<kit::View> addAuctionRecordHeading(const std::shared_ptr<kit::View>& page,
                                                   const std::vector<std::string>& headings);

}  // namespace mw

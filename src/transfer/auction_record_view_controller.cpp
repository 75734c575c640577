#include "transfer/auction_record_view_controller.h"

namespace mw {

AuctionRecordViewController::~AuctionRecordViewController() = default;

}  // namespace mw

#include "transfer/auction_view_controller.h"

namespace mw {

AuctionViewController::~AuctionViewController() = default;

}  // namespace mw

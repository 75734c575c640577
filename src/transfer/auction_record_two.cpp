/*
 * Turns one bid object of a reply into the three texts that a row shows.
 */
#include "transfer/auction_record_two.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

AuctionRecordTwo AuctionRecordTwo::fromRecord(const kit::Value& bid) {
    return {displayText(bid["name"]), displayText(bid["offer_price"]),
            serverTimeText(bid["time"], "yyyy-MM-dd")};
}

}  // namespace mw

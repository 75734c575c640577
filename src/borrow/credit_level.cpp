/*
 * Turns a reply into a new record: the four figures go through replyDouble and so keep their
 * fractions, while the rating becomes an address that an image loader can use.
 */
#include "borrow/credit_level.h"

#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

std::shared_ptr<CreditLevel> CreditLevel::fromReply(const kit::Value& reply) {
    auto level = kit::make<CreditLevel>();
    level->creditScore = replyDouble(reply["creditScore"]);
    level->creditRating = imageAddress(reply["creditRating"]);
    level->lastCreditLine = replyDouble(reply["lastCreditLine"]);
    level->creditLimit = replyDouble(reply["creditLimit"]);
    level->overCreditLine = replyDouble(reply["overCreditLine"]);
    return level;
}

}  // namespace mw

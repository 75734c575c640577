#include "borrow/credit_level.h"

#include "common/image_address.h"

namespace mw {

std::shared_ptr<CreditLevel> CreditLevel::fromReply(const kit::Value& reply) {
    auto level = kit::make<CreditLevel>();
    level->creditScore = kit::doubleValue(reply["creditScore"]);
    level->creditRating = imageAddress(reply["creditRating"]);
    level->lastCreditLine = kit::doubleValue(reply["lastCreditLine"]);
    level->creditLimit = kit::doubleValue(reply["creditLimit"]);
    level->overCreditLine = kit::doubleValue(reply["overCreditLine"]);
    return level;
}

}  // namespace mw

/*
 * Builds a shared Repaymentcalculator from a calculation reply, reading each of its three fields
 * as a number through replyDouble.
 */
#include "calculator/repaymentcalculator.h"

#include "net/reply.h"

namespace mw {

std::shared_ptr<Repaymentcalculator> Repaymentcalculator::fromReply(const kit::Value& reply) {
    auto figures = std::make_shared<Repaymentcalculator>();
    figures->monRate = replyDouble(reply["monRate"]);
    figures->monPay = replyDouble(reply["monPay"]);
    figures->allPay = replyDouble(reply["allPay"]);
    return figures;
}

}  // namespace mw

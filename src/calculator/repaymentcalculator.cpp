#include "calculator/repaymentcalculator.h"

namespace mw {

std::shared_ptr<Repaymentcalculator> Repaymentcalculator::fromReply(const kit::Value& reply) {
    auto figures = std::make_shared<Repaymentcalculator>();
    figures->monRate = kit::doubleValue(reply["monRate"]);
    figures->monPay = kit::doubleValue(reply["monPay"]);
    figures->allPay = kit::doubleValue(reply["allPay"]);
    return figures;
}

}  // namespace mw

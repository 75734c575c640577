#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/base_vc.h"
#include "home/investment.h"

namespace mw {

// The interest calculator. For now the values an opener presets from a bid;
// the calculator itself comes with the calculators work.
class InterestcalculatorViewController : public BaseVC {
  public:
    ~InterestcalculatorViewController() override;

    // A calculator preset from a bid (status 1), as the investment list opens
    // it: amount and rate as whole numbers, the bid's term and calculator
    // fields; it hides the tab bar when pushed.
    static std::shared_ptr<InterestcalculatorViewController> presetFor(const Investment& bid);

    // 1: preset from a bid.
    std::int32_t status = 0;
    std::string bidAmout;
    std::string apr;
    std::string deadLine;
    std::int32_t deadperiodUnit = 0;
    std::uint64_t repayType = 0;
    std::int32_t deadType = 0;
    double bonus = 0;
    double awardScale = 0;
};

}  // namespace mw

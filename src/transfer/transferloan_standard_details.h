#pragma once

#include <string>

namespace mw {

// The loan behind one of the user's transfers, as the transferor's loan page
// keeps it between the reply and its labels.
struct TransferloanStandardDetails {
    std::string borrowid;
    std::string borrowerName;
    std::string borrowType;
    std::string borrowTitle;
    std::string bidCapital;
    std::string annualRate;
    std::string interestSum;
    std::string receivedAmount;
    std::string remainAmount;
    std::string expiryDate;
    std::string collectCapital;
};

}  // namespace mw

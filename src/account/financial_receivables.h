#pragma once

#include <cstdint>
#include <string>

namespace mw {

// A receivable with its amounts held as the server's text.
struct FinancialReceivables {
    std::string title;
    std::int64_t tenderId = 0;
    std::string smallImageFilename;
    std::string investAmount;
    std::string receivingAmount;
    std::string transferStatus;
    std::string hasReceivedAmount;
    std::int64_t overduePaybackPeriod = 0;
};

}  // namespace mw

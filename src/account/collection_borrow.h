#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One bid the lender has collected, as its favourites row shows it.
class CollectionBorrow {
  public:
    // The bid's id as the detail screen takes it.
    std::string rowId;
    std::string title;
    // Addresses of the credit-level and the loan-type pictures.
    std::string creditLevel;
    std::string type;
    std::int64_t status = 0;
    double amount = 0;
    double apr = 0;
    std::int64_t period = 0;
    std::int64_t periodUnit = 0;
    // The materials the bid asks for, and those the borrower has had passed.
    std::int64_t productItemCount = 0;
    std::int64_t userItemCountTrue = 0;
    // The id a removal from the favourites names.
    std::int64_t bidId = 0;
};

}  // namespace mw

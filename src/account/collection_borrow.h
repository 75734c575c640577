#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One bid the lender has collected, as its favourites row shows it.
class CollectionBorrow {
  public:
    std::string title;
    // Addresses of the credit-level and the loan-type pictures.
    std::string creditLevel;
    std::string type;
    double amount = 0;
    double apr = 0;
    std::int64_t period = 0;
    // The materials the bid asks for, and those the borrower has had passed.
    std::int64_t productItemCount = 0;
    std::int64_t userItemCountTrue = 0;
};

}  // namespace mw

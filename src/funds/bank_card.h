#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The bank card bound to the user's account: the card list fills it from its
// reply, the withdrawal screen from its own, and the bind-a-card screen is
// handed one.
class BankCard {
  public:
    // From the card list's "userBanks" object; what is missing reads as empty
    // text (and id 0).
    static BankCard fromUserBanks(const kit::Value& userBanks);
    // "**** **** **** " and the number's last 4 characters; a shorter number
    // whole.
    static std::string maskedNumber(const std::string& number);

    // Sent back as "accountId" to delete the card.
    std::int64_t bankCardId = 0;
    std::string bankName;
    // The masked number the list shows.
    std::string account;
    // The holder's name.
    std::string accountName;
    std::string branchBankName;
};

}  // namespace mw

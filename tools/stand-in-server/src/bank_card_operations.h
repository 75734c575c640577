#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's bank card (DemoAccount::bankCard), which only the demo
// lender ("id" / "user_id" / "userId" its profile id) has:
//
//   98  the card list: "totalNum" (0 or 1) and "userBanks", the card as one
//       object, missing without a card
//   133 deletes the card "accountId"
//   167 "sends" the SMS code for binding (the demo's fixed code) and lists
//       the banks a card can be of ("bankCodeNames"); to anybody
//   99  binds "bankCardNo" (12 to 19 digits) in "accountName" with the demo
//       code as "validateCode"; the card takes the place of any card bound
//       before, under a new id, its bank named by the number's first digits
class BankCardOperations {
  public:
    static constexpr const char* kListCode = "98";
    static constexpr const char* kDeleteCode = "133";
    static constexpr const char* kSmsCode = "167";
    static constexpr const char* kBindCode = "99";
    // Ids of cards bound in a run start above this.
    static constexpr long long kFirstBoundId = 600;

    // Registers the four operations for the demo lender of `accountData`
    // (data/account.json).
    static void install(OperationRegistry& operations, const nlohmann::json& accountData);

    // The bank of a card number, by its first digits; "银行卡" for one no
    // bank of the list starts with.
    static std::string bankOf(const std::string& cardNumber);
    static nlohmann::json bankNames();
};

}  // namespace standin

#pragma once

#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "operation_registry.h"

namespace standin {

// Real-name authentication and the escrow account with the payment company,
// for the demo lender only ("userId" its profile id; anybody else is asked to
// log in). Refusals are "error" -8 with a Chinese "msg".
//
//   173 "real_name" (Chinese characters only), "id_number" (as typed): the
//       profile's "realName" and "idcard", so the login reply carries them
//   177 the escrow state: "real_name", "id_number", "bindStatus" ("" none,
//       "0" registered, "1" authorised), "bindAccountStatus" (1 authorised,
//       else 0), "baofuAccount", "bindTime"
//   170 "sends" the demo SMS code to "mobile" and remembers it for that phone
//   169 registers the account ("has_bf_account" "0") or binds the one the
//       user has ("1", with the code of 170 for "mobile" as "bindCode");
//       needs the real name first, and only once
//
// and two addresses the client's web view (and the browser) load:
//   GET  /authorization?userId=   the authorisation page: a form while the
//                                 account waits for it
//   POST /authorization/confirm   the form's "userId": authorises the account
//                                 (404 for another user, 409 before 169)
class EscrowOperations {
  public:
    static constexpr const char* kRealNameCode = "173";
    static constexpr const char* kStateCode = "177";
    static constexpr const char* kSmsCode = "170";
    static constexpr const char* kRegisterCode = "169";
    static constexpr const char* kPagePath = "/authorization";

    // `lock` is the server's operation lock, taken by the two addresses;
    // `accountData` is data/account.json.
    static void install(OperationRegistry& operations, httplib::Server& http, std::mutex& lock,
                        const nlohmann::json& accountData);

    // One or more characters of the common CJK block
    // (U+4E00 to U+9FA5) and nothing else, as the client checks a name.
    static bool isChineseName(const std::string& text);
};

}  // namespace standin

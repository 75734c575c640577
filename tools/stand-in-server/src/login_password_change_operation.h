#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "demo_account.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// Operation 105, the login-password change of the security centre: "id" the
// demo lender, "oldloginpwd" its current password and "newloginpwd" the new
// one through the wire cipher, "cellPhone" its safe phone and "randomCode"
// the demo SMS code. Accepted, the new password is the one the next login
// checks.
class LoginPasswordChangeOperation {
  public:
    static constexpr const char* kCode = "105";

    LoginPasswordChangeOperation(std::string demoUserId, WireCipher cipher)
        : demoUserId_(std::move(demoUserId)), cipher_(std::move(cipher)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    std::string demoUserId_;
    WireCipher cipher_;
};

}  // namespace standin

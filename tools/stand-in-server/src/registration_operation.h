#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// Operation 2, the sign-up: "mobile" and "userName" the same mainland mobile
// number, not yet anyone's, "smsCode" the code sent to it, "password" the new
// password through the wire cipher, "recommendName" an optional referrer
// (taken as it comes). Success makes a user of the account who logs in with
// that phone and password, and uses the SMS code up.
class RegistrationOperation {
  public:
    static constexpr const char* kCode = "2";

    explicit RegistrationOperation(WireCipher cipher) : cipher_(std::move(cipher)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    WireCipher cipher_;
};

}  // namespace standin

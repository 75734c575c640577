#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// Operation 6, the second step of password recovery: "cellPhone" a mobile
// whose SMS code operation 5 verified, "newpwd" the new password through the
// wire cipher. Success replaces the password of the account the phone belongs
// to (the demo lender's when it is the demo profile's mobile) and uses the
// verification up.
class PasswordResetOperation {
  public:
    static constexpr const char* kCode = "6";

    explicit PasswordResetOperation(WireCipher cipher) : cipher_(std::move(cipher)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    WireCipher cipher_;
};

}  // namespace standin

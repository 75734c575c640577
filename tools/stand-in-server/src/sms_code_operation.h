#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 179, an SMS code for sign-up or password recovery: "cellPhone" a
// mainland mobile number, "imgcode" the code of the captcha picture
// "randomId". Nothing is really sent: the phone "gets" the demo's fixed code,
// which the account remembers for it until a sign-up or verification uses it.
class SmsCodeOperation {
  public:
    static constexpr const char* kCode = "179";

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 1, the login (and the client's silent re-login): "name" as typed
// and "pwd" as the wire cipher text of the password, checked against the demo
// lender and the users registered in this run. Success answers the profile and balances the client maps onto
// its current user; anything else "用户名或密码错误".
class LoginOperation {
  public:
    static constexpr const char* kCode = "1";

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;
};

}  // namespace standin

#pragma once

#include <httplib.h>

#include <string>

namespace standin {

// "GET /front/account/recharge?id=": the web recharge page an older client
// screen shows for its user. It only says where recharges are made; the id
// is escaped before it goes into the page.
class RechargeWebPage {
  public:
    static constexpr const char* kPath = "/front/account/recharge";

    static void install(httplib::Server& http);
    static std::string page(const std::string& userId);
};

}  // namespace standin

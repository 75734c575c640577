#pragma once

#include <httplib.h>

#include <string>

#include "reply_control.h"

namespace standin {

// The Events tab's game pages, small HTML of the server's own:
// - "GET /m/cellPhoneZpApp?userId=": the lucky-draw wheel, naming the user;
// - "GET /m/activityEggApp?userId=": the egg game, whose prize links to
//   "/m/goAppInvestPage" (where the client switches to its investment tab);
// - "GET /m/goAppInvestPage": the page that link opens.
// The user id is escaped before it goes into a page. With a reply control, the
// egg game's address answers the hostile page while the control asks for it.
class EventPages {
  public:
    static constexpr const char* kWheelPath = "/m/cellPhoneZpApp";
    static constexpr const char* kEggPath = "/m/activityEggApp";
    static constexpr const char* kInvestPath = "/m/goAppInvestPage";

    static void install(httplib::Server& http, const ReplyControl* control = nullptr);
    static std::string wheelPage(const std::string& userId);
    static std::string eggPage(const std::string& userId);
    static std::string investPage();
};

}  // namespace standin

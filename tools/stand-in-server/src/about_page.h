#pragma once

#include <httplib.h>

#include <string>

namespace standin {

// "GET /m/appAbout": the platform's about page that the client's about-us
// screen loads into its web view.
class AboutPage {
  public:
    static constexpr const char* kPath = "/m/appAbout";

    static void install(httplib::Server& http);
    static std::string page();
};

}  // namespace standin

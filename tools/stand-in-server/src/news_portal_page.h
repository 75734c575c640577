#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace standin {

// "GET /nc/article/headline/T1348647853363/<offset>-20.html": an outside news
// portal's headline list, so the client's portal loader can be pointed here
// in development. A JSON object whose first member holds the page's articles,
// one of each kind the loader tells apart; offsets past the list give an
// empty one.
class NewsPortalPage {
  public:
    static constexpr const char* kPathPattern = R"(/nc/article/headline/T1348647853363/(\d+)-20\.html)";

    static void install(httplib::Server& http);
    static nlohmann::ordered_json page(long offset);
};

}  // namespace standin

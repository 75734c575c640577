#pragma once

#include <cstdint>
#include <string>

namespace mw {

// The addresses of the outside news portal's headline list: the portal's
// scheme and host (the "newsPortalAddress" setting), "/nc/article/", then
// "<kind>/<channel id>/<offset>-20.html" with 20 articles a page.
class XTNewsURL {
  public:
    static constexpr const char* kChannelId = "T1348647853363";
    static constexpr int kPageSize = 20;

    static std::string shareNewsURLWithType(std::int32_t type, long pageNumber);
    // The channel kind: "headline" whatever the type.
    static std::string identifyWithType(std::int32_t type);
    // "<pageNumber × 20>-20".
    static std::string pageIdentifyWithPageNumber(long pageNumber);
};

}  // namespace mw

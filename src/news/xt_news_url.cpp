/*
 * Builds the address of one page of the headline list from the configured host, the channel and
 * the page's offset.
 */
#include "news/xt_news_url.h"

#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"

namespace mw {

std::string XTNewsURL::shareNewsURLWithType(std::int32_t type, long pageNumber) {
    const std::string base = kit::Bundle::main().setting("newsPortalAddress") + "/nc/article/";
    return base + kit::format("%s/%s/%s.html", identifyWithType(type).c_str(), kChannelId,
                              pageIdentifyWithPageNumber(pageNumber).c_str());
}

std::string XTNewsURL::identifyWithType(std::int32_t) {
    return "headline";
}

std::string XTNewsURL::pageIdentifyWithPageNumber(long pageNumber) {
    // The first number counts articles, not pages: page 0 gives "0-20" and page 2 gives "40-20".
    return kit::format("%ld-%d", pageNumber * kPageSize, kPageSize);
}

}  // namespace mw

/*
 * Serves a fixed headline list straight from the HTTP server, without the operation registry. The
 * route reads the offset out of the path and page builds the body; offsets other than 0 get the
 * same members with an empty list.
 */
#include "news_portal_page.h"

#include <string>

namespace standin {

namespace {

// The entries differ in the optional members they carry, such as "template", "imgextra",
// "specialID" or "TAG", and the last has no "url_3w". Adding or dropping one of these can change
// which kind an entry stands for.
nlohmann::json articles() {
    using nlohmann::json;
    return json::array({
        {{"template", "manual"}, {"title", "头条：理财市场平稳运行"}, {"imgsrc", "/images/banner1.png"}},
        {{"url_3w", "/news/2"},
         {"title", "五家银行下调存款利率"},
         {"imgsrc", "/images/bid1.png"},
         {"digest", "多家银行调整定期存款挂牌利率。"},
         {"replyCount", 12680}},
        {{"url_3w", "/news/3"},
         {"title", "图集：城市夜景"},
         {"imgsrc", "/images/bid2.png"},
         {"replyCount", 860},
         {"imgextra", json::array({{{"imgsrc", "/images/bid3.png"}}, {{"imgsrc", "/images/bid4.png"}}})}},
        {{"url_3w", "/news/4"},
         {"specialID", "S1"},
         {"title", "专题：个人养老金"},
         {"imgsrc", "/images/bid5.png"},
         {"digest", "政策、产品与选择。"}},
        {{"url_3w", "/news/5"},
         {"TAG", "独家"},
         {"title", "独家：年轻人的储蓄习惯"},
         {"imgsrc", "/images/bid6.png"},
         {"digest", "一份问卷里的答案。"},
         {"replyCount", 99}},
        {{"title", "没有链接的图文"},
         {"imgsrc", "/images/banner2.png"},
         {"digest", "只有摘要。"},
         {"replyCount", 3}},
    });
}

}  // namespace

nlohmann::ordered_json NewsPortalPage::page(long offset) {
    // An ordered_json writes members in the order they were added, so the article list must be set
    // before "ad" to come first.
    nlohmann::ordered_json body;
    // The demo list is shorter than one page: only the first page has articles.
    body["T1348647853363"] = offset == 0 ? articles() : nlohmann::json::array();
    body["ad"] = nlohmann::json::array();
    return body;
}

void NewsPortalPage::install(httplib::Server& http) {
    http.Get(kPathPattern, [](const httplib::Request& request, httplib::Response& response) {
        // Stays -1 when std::stol throws, and page treats that as past the list. The pattern
        // admits digits only, so a parsed offset can't be negative.
        long offset = -1;
        try {
            offset = std::stol(std::string(request.matches[1]));
        } catch (const std::exception&) {
            // Too many digits for an offset: past the list like any other.
        }
        response.set_content(page(offset).dump(), "application/json; charset=utf-8");
    });
}

}  // namespace standin

/*
 * Serves one fixed HTML page from a string literal on a single GET route, with its banner image
 * loaded from the same host by an absolute path.
 */
#include "about_page.h"

namespace standin {

std::string AboutPage::page() {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>关于我们</title></head><body>"
           "<h1>关于马罗威尔</h1>"
           "<p>马罗威尔是一家专注于个人与小微企业借贷撮合的网络借贷信息中介平台。</p>"
           "<p>出借资金由第三方支付机构托管，平台不触碰用户资金。</p>"
           "<img src=\"/images/banner3.png\" alt=\"资金托管\" style=\"width:100%\">"
           "<p>客服热线：400-820-5888</p>"
           "</body></html>";
}

void AboutPage::install(httplib::Server& http) {
    http.Get(kPath, [](const httplib::Request&, httplib::Response& response) {
        // The charset here matches the page's meta tag, so the Chinese text decodes properly.
        response.set_content(page(), "text/html; charset=utf-8");
    });
}

}  // namespace standin

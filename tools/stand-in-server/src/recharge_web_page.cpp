/*
 * Serves a static page that names the user from the "id" parameter and points to the client for
 * the recharge itself. A missing or empty id gives the request to log in instead; the id is not
 * checked against any account.
 */
#include "recharge_web_page.h"

#include "authorization_page.h"

namespace standin {

std::string RechargeWebPage::page(const std::string& userId) {
    const std::string line = userId.empty() ? "请先登录后再充值。"
                                            : "用户 " + AuthorizationPage::escaped(userId) +
                                                  "：充值由宝付支付完成，请在客户端的充值页输入金额。";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, "
           "initial-scale=1\"><title>充值</title></head>"
           "<body><h1>充值</h1><p>" +
           line + "</p></body></html>";
}

void RechargeWebPage::install(httplib::Server& http) {
    http.Get(kPath, [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(page(request.get_param_value("id")), "text/html; charset=utf-8");
    });
}

}  // namespace standin

/*
 * Builds three small HTML pages as strings and serves each at a fixed GET address. The wheel and
 * egg pages take their shared frame from pageDocument and their greeting from userLine, and both
 * link to the invest page. The handlers keep no state between requests, and the egg address alone
 * may send another page in place of its own.
 */
#include "event_pages.h"

#include "authorization_page.h"
#include "hostile_page.h"

namespace standin {

namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";

// Title and body go in as they stand, so a caller must first escape whatever came from a request,
// as userLine does with the user id.
std::string pageDocument(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           title + "</title></head><body>" + body + "</body></html>";
}

std::string userLine(const std::string& userId) {
    return userId.empty() ? "<p>请先登录后参加活动。</p>"
                          : "<p>用户 " + AuthorizationPage::escaped(userId) + "，今天还有 3 次机会。</p>";
}

}  // namespace

std::string EventPages::wheelPage(const std::string& userId) {
    return pageDocument("幸运大抽奖", "<h1>幸运大抽奖</h1>" + userLine(userId) +
                                          "<p>奖品：加息劵、现金红包、话费。</p>"
                                          "<p><a href=\"" +
                                          std::string(kInvestPath) + "\">去投资赚抽奖机会</a></p>");
}

std::string EventPages::eggPage(const std::string& userId) {
    return pageDocument("砸蛋活动", "<h1>砸蛋活动</h1>" + userLine(userId) +
                                        "<p>恭喜砸出 0.5% 加息劵一张！</p>"
                                        "<p><a href=\"" +
                                        std::string(kInvestPath) + "\">立即投资使用</a></p>");
}

std::string EventPages::investPage() {
    return pageDocument("立即投资", "<h1>立即投资</h1><p>请在客户端的投资页选择项目。</p>");
}

void EventPages::install(httplib::Server& http, const ReplyControl* control) {
    http.Get(kWheelPath, [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(wheelPage(request.get_param_value("userId")), kHtmlType);
    });
    // The lambda holds the bare pointer, so a control that is given must outlive the server's
    // handlers.
    http.Get(kEggPath, [control](const httplib::Request& request, httplib::Response& response) {
        // Without a control this stays empty and the egg page is sent. With one, it is asked at
        // each request, so a change takes effect without registering again.
        const std::optional<std::string> elsewhere = control ? control->hostilePage() : std::nullopt;
        response.set_content(
            elsewhere ? HostilePage::document(*elsewhere) : eggPage(request.get_param_value("userId")),
            kHtmlType);
    });
    http.Get(kInvestPath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content(investPage(), kHtmlType);
    });
}

}  // namespace standin

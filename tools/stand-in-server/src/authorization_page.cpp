/*
 * Builds the authorisation screens as complete HTML texts; nothing is stored or sent here. The
 * form, the bound answer and any short notice all end in one shared page frame, which inserts its
 * body as markup. Request and account values therefore have to pass through the escaping before
 * they reach the frame: the form does this value by value, while the bound answer leaves it to the
 * notice.
 */
#include "authorization_page.h"

namespace standin {

namespace {

// Puts `body` in unchanged, so a caller must already have escaped any text in it that is not
// markup.
std::string document(const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>宝付授权</title>"
           "<style>body{font-family:sans-serif;margin:24px 16px;color:#333}"
           "h1{font-size:20px;color:#d70029}p{font-size:14px;line-height:1.6}"
           "button{width:100%;height:44px;border:0;border-radius:4px;background:#3aa4f9;"
           "color:#fff;font-size:16px}</style></head><body>" +
           body + "</body></html>";
}

}  // namespace

// The account number is masked first and escaped second. The user id travels in a hidden field, so
// the confirmation's POST names the user again without any session.
std::string AuthorizationPage::form(const std::string& userId, const EscrowAccount& escrow) {
    return document(
        "<h1>宝付授权</h1>"
        "<p>宝付账户：" +
        escaped(EscrowAccount::masked(escrow.number())) +
        "</p>"
        "<p>确认授权后，平台将通过您的宝付托管账户办理投资、回款与提现。</p>"
        "<form method=\"post\" action=\"" +
        std::string(kConfirmPath) +
        "\">"
        "<input type=\"hidden\" name=\"userId\" value=\"" +
        escaped(userId) +
        "\">"
        "<button type=\"submit\">确认授权</button></form>");
}

std::string AuthorizationPage::bound(const EscrowAccount& escrow) {
    return notice("授权成功", "宝付账户 " + EscrowAccount::masked(escrow.number()) + " 已于 " +
                                  escrow.bindTime() + " 授权，请返回客户端。");
}

// Escapes both arguments, so callers pass plain text; text escaped beforehand would show its
// entities, "&amp;" becoming "&amp;amp;".
std::string AuthorizationPage::notice(const std::string& heading, const std::string& line) {
    return document("<h1>" + escaped(heading) + "</h1><p>" + escaped(line) + "</p>");
}

std::string AuthorizationPage::escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Each character is replaced once, in a single pass, so the ampersands of entities just
    // written are not escaped again: "a<b" gives "a&lt;b".
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace standin

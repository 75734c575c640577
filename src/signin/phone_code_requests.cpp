/*
 * Builds the requests and checks that lead to an SMS code and keeps no state of its own: the
 * picture and its id live with the caller. The "randomId" of a captcha reply is stored there and
 * must come back in the code request beside the text typed for that same picture.
 */
#include "signin/phone_code_requests.h"

#include "common/my_string.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/captcha_image.h"

namespace mw {

kit::Parameters captchaParameters() {
    return {{"OPT", "180"}, {"id", ""}};
}

void adoptCaptchaReply(const kit::Json& reply, kit::ImageView& picture,
                       std::optional<std::string>& pictureId) {
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    const kit::Value members(reply);
    picture.image = captchaImage(displayText(members["img"]));
    pictureId = replyText(members["randomId"]);
}

void reportCaptchaFailure(const kit::Error& error) {
    // Cancelling is the screen's own doing, so it needs no message.
    if (error.isCancellation()) return;
    showTextBanner("获取图形验证码失败");
}

std::optional<std::string> smsCodeRequestRefusal(const std::string& phone, const std::string& captchaText) {
    // With both inputs bad, only the phone's text is returned.
    if (!MyString::isMobileNumber(phone)) return "请输入有效的手机号码";
    if (captchaText.empty()) return "请输入图形验证码";
    return std::nullopt;
}

kit::Parameters smsCodeParameters(const std::string& phone, const std::string& captchaText,
                                  const std::string& pictureId) {
    return {{"OPT", "179"},
            {"body", ""},
            {"cellPhone", phone},
            {"imgcode", captchaText},
            {"randomId", pictureId}};
}

}  // namespace mw

/*
 * Takes a tap through the gate, the input checks and the picture check, in that order, and sends
 * the request only when all three pass.
 */
#include "signin/sms_code_request.h"

#include "net/server_settings.h"
#include "screen/banners.h"
#include "signin/phone_code_requests.h"

namespace mw {

SmsCodeRequest::Outcome SmsCodeRequest::send(NetWorkClient& client, const std::string& phone,
                                             const std::string& captchaText,
                                             const std::optional<std::string>& pictureId,
                                             kit::DataTask::Tag tag) {
    if (!gate_.isOpen()) return Outcome::Waiting;
    if (const auto refusal = smsCodeRequestRefusal(phone, captchaText)) {
        showTextBanner(*refusal);
        return Outcome::Refused;
    }
    // Comes after the input checks, so wrong input is reported first; below this line pictureId
    // holds a value.
    if (!pictureId) return Outcome::NeedsPicture;
    gate_.hold(
        client.requestGet(kServicePath, smsCodeParameters(phone, captchaText, *pictureId), std::move(tag)));
    return Outcome::Sent;
}

}  // namespace mw

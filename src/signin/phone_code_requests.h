#pragma once

#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/net/parameters.h"
#include "kit/ui/image_view.h"

namespace mw {

// What the sign-up and recovery forms share before an SMS code is sent: the
// picture captcha (operation 180, through the captcha path) and the code
// request (operation 179) that names the picture the user read.

// The captcha request.
kit::Parameters captchaParameters();

// A captcha reply: on success the picture and its id change together;
// otherwise the reply's "msg" shows in an error banner and both stay.
void adoptCaptchaReply(const kit::Json& reply, kit::ImageView& picture,
                       std::optional<std::string>& pictureId);
// A captcha that did not come: a text banner, unless the request was cancelled.
void reportCaptchaFailure(const kit::Error& error);

// The checks before a code is asked for, in order: the text of the first
// that fails, or nothing.
std::optional<std::string> smsCodeRequestRefusal(const std::string& phone, const std::string& captchaText);
// The code request for `phone`, naming the picture `pictureId` read as `captchaText`.
kit::Parameters smsCodeParameters(const std::string& phone, const std::string& captchaText,
                                  const std::string& pictureId);

}  // namespace mw

#pragma once

#include <memory>
#include <string>

#include "kit/ui/image.h"

namespace mw {

// The picture captcha a reply carries as Base64 text. Characters outside the
// Base64 alphabet (line breaks, spaces, padding) are skipped, as the
// server's text may carry them. Null when what remains does
// not decode to a picture.
std::shared_ptr<const kit::Image> captchaImage(const std::string& base64Text);

}  // namespace mw

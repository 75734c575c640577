#include "screen/captcha_image.h"

#include "kit/foundation/encoding.h"

namespace mw {

namespace {
bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::shared_ptr<const kit::Image> captchaImage(const std::string& base64Text) {
    std::string kept;
    kept.reserve(base64Text.size());
    for (const char c : base64Text) {
        if (isBase64Character(c)) kept.push_back(c);
    }
    // Padding is dropped with the rest; a length that cannot be whole
    // Base64 loses its stray last character rather than the whole picture.
    if (kept.size() % 4 == 1) kept.pop_back();
    const auto bytes = kit::base64Decode(kept);
    if (!bytes) return nullptr;
    return kit::Image::withData(*bytes, 1, "captcha");
}

}  // namespace mw

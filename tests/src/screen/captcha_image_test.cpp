#include "screen/captcha_image.h"

#include <gtest/gtest.h>

#include "kit/foundation/encoding.h"
#include "kit/ui/image_codec.h"

namespace mw {
namespace captcha_image_test {
namespace {

// A small picture as the server sends one: JPEG bytes in Base64.
std::string captchaText() {
    kit::Bitmap bitmap;
    bitmap.width = 8;
    bitmap.height = 4;
    bitmap.rgba.assign(8 * 4 * 4, 200);
    return kit::base64Encode(*kit::encodeJpeg(bitmap, 0.9));
}

TEST(CaptchaImage, DecodesThePictureSkippingCharactersOutsideTheAlphabet) {
    const std::string clean = captchaText();
    std::string noisy;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        noisy += clean[i];
        if (i % 16 == 15) noisy += "\r\n";
        if (i % 40 == 7) noisy += " ";
    }
    for (const std::string& text : {clean, noisy}) {
        const auto image = captchaImage(text);
        ASSERT_NE(image, nullptr) << text.substr(0, 30);
        EXPECT_EQ(image->pixelWidth(), 8);
        EXPECT_EQ(image->pixelHeight(), 4);
    }
}

// A picture no code of the client encoded: an 8×4 RGB PNG, its first pixel red
// and the rest grey 200, written with python3's zlib and struct, then `base64 -w0`.
TEST(CaptchaImage, DecodesAPictureEncodedElsewhere) {
    const std::string text =
        "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAECAIAAAA8r+mnAAAAE0lEQVR42mP4z8Bw"
        "AhvALkqWBAAkI0mou2wSlgAAAABJRU5ErkJggg==";
    const auto image = captchaImage(text);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 8);
    EXPECT_EQ(image->pixelHeight(), 4);
    EXPECT_EQ(image->pixelAt(0, 0), (kit::Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(7, 3), (kit::Image::Pixel{200, 200, 200, 255}));
}

TEST(CaptchaImage, TextThatIsNoPictureGivesNone) {
    for (const std::string text : {"", "!!!", "aGVsbG8gd29ybGQ=", "<null>"}) {
        EXPECT_EQ(captchaImage(text), nullptr) << text;
    }
}

}  // namespace
}  // namespace captcha_image_test
}  // namespace mw

/*
 * Makes a captcha from one random sequence: first the code, then its id, then the places of the
 * discs behind the digits. Each call moves the generator on, so a picture depends on the seed and
 * on the calls before it.
 */
#include "captcha_operation.h"

#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "png_writer.h"
#include "service_reply.h"

namespace standin {

namespace {

std::string base64(const std::string& bytes) {
    // One byte more than the Base64 text, for the NUL that EVP_EncodeBlock writes but leaves out
    // of its length.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length));
}

}  // namespace

CaptchaOperation::CaptchaOperation(std::optional<std::uint64_t> seed)
    : random_(seed ? *seed : std::random_device{}()) {}

nlohmann::json CaptchaOperation::operator()(const ServiceQuery& /*query*/, DemoAccount& account) {
    char code[8];
    // Padded to four digits, so 42 becomes 0042.
    std::snprintf(code, sizeof code, "%04u", static_cast<unsigned>(random_() % 10000));
    char randomId[40];
    std::snprintf(randomId, sizeof randomId, "%016llx", static_cast<unsigned long long>(random_()));

    Canvas canvas(100, 40, {240, 243, 247, 255});
    for (int i = 0; i < 6; ++i) {
        canvas.fillDisc(static_cast<int>(random_() % 100), static_cast<int>(random_() % 40), 6,
                        {180, 190, 205, 120});
    }
    // Drawn after the discs, so they cannot cover the digits; four digits at scale 5 are 75 wide
    // and start at x = 12.
    canvas.drawDigits(code, (100 - Canvas::digitsWidth(code, 5)) / 2, 8, 5, {60, 72, 96, 255});

    account.rememberCaptcha(randomId, code);
    return ServiceReply::success({{"img", base64(PngWriter::encode(canvas))}, {"randomId", randomId}});
}

}  // namespace standin

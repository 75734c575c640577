#include "wire_cipher.h"

// Single DES lives only in OpenSSL 3's deprecated low-level interface; it is
// what the client speaks, so the server has to speak it too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/des.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace standin {

namespace {

// UTF-8 text as GB18030 bytes; text ICU cannot convert gives no bytes, as on
// the client.
std::string toGB18030(std::string_view utf8) {
    if (utf8.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    std::vector<char> out(utf8.size() * 4 + 4);
    const int32_t length = ucnv_convert("GB18030", "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                        utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return {};
    return std::string(out.data(), static_cast<std::size_t>(length));
}

}  // namespace

WireCipher::WireCipher(std::string_view key) {
    if (key.size() < kKeyLength) throw std::invalid_argument("the cipher key is shorter than 8 bytes");
    key_ = std::string(key.substr(0, kKeyLength));
}

std::string WireCipher::encrypt(std::string_view utf8) const {
    std::string bytes = toGB18030(utf8);
    const std::size_t padding = kKeyLength - bytes.size() % kKeyLength;
    bytes.append(padding, static_cast<char>(padding));

    DES_cblock keyBlock{};
    std::memcpy(keyBlock, key_.data(), kKeyLength);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);  // the client ignores the parity bits too

    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kKeyLength) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, bytes.data() + offset, kKeyLength);
        DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
        for (const unsigned char byte : out) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 0x0F];
        }
    }
    return hex;
}

}  // namespace standin

#pragma GCC diagnostic pop

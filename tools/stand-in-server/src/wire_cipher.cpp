/*
 * Turns text into single-DES hexadecimal and back, with ICU for the character sets and OpenSSL for
 * the blocks. Encrypting runs text to GB18030 bytes, padding, 8-byte blocks and then hex digits;
 * decrypting undoes those steps in reverse and gives nullopt at the first one that fails. The
 * constructor fixes the key at exactly 8 bytes, and both directions rely on that when they build a
 * key schedule for each call. No state besides the key is kept, so equal texts under equal keys
 * give equal cipher texts.
 */
#include "wire_cipher.h"

// Single DES lives only in OpenSSL 3's deprecated low-level interface; it is
// what the client speaks, so the server has to speak it too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/des.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "hex_digit.h"

namespace standin {

namespace {

// UTF-8 text as GB18030 bytes; text ICU cannot convert gives no bytes, as on
// the client.
std::string toGB18030(std::string_view utf8) {
    if (utf8.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    // A GB18030 character takes at most 4 bytes and comes from at least one UTF-8 byte, so the
    // output fits.
    std::vector<char> out(utf8.size() * 4 + 4);
    const int32_t length = ucnv_convert("GB18030", "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                        utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return {};
    return std::string(out.data(), static_cast<std::size_t>(length));
}

std::optional<std::string> fromGB18030(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("GB18030", &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Refuse bytes that are not text instead of putting substitutes in.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // No GB18030 byte yields more than one UTF-16 unit: a four-byte character becomes at most a
    // surrogate pair.
    std::vector<UChar> utf16(bytes.size() + 1);
    const int32_t units = ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()),
                                        bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    // Closed before the status is looked at, so a failed conversion releases the converter too.
    ucnv_close(converter);
    if (U_FAILURE(status)) return std::nullopt;
    // One UTF-16 unit needs at most 3 UTF-8 bytes, and a surrogate pair needs 4 for its two units.
    std::vector<char> out(static_cast<std::size_t>(units) * 3 + 1);
    int32_t length = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(), units, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return std::string(out.data(), static_cast<std::size_t>(length));
}

DES_key_schedule scheduleOf(const std::string& key) {
    DES_cblock keyBlock{};
    std::memcpy(keyBlock, key.data(), WireCipher::kKeyLength);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);  // the client ignores the parity bits too
    return schedule;
}

}  // namespace

WireCipher::WireCipher(std::string_view key) {
    // scheduleOf copies 8 bytes without looking at the length, so a shorter key has to stop here.
    if (key.size() < kKeyLength) throw std::invalid_argument("the cipher key is shorter than 8 bytes");
    key_ = std::string(key.substr(0, kKeyLength));
}

std::string WireCipher::encrypt(std::string_view utf8) const {
    std::string bytes = toGB18030(utf8);
    // Always 1 to 8 bytes: 5 bytes of text get three of value 3, and 8 bytes get a whole extra
    // block of value 8. Decrypt can therefore always read the count from the last byte.
    const std::size_t padding = kKeyLength - bytes.size() % kKeyLength;
    bytes.append(padding, static_cast<char>(padding));

    DES_key_schedule schedule = scheduleOf(key_);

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

std::optional<std::string> WireCipher::decrypt(std::string_view hex) const {
    const std::size_t blockDigits = 2 * kKeyLength;
    // Whole blocks of 16 digits mean that hex[i + 1] exists below and that bytes.back() has a byte
    // to read.
    if (hex.empty() || hex.size() % blockDigits != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }

    DES_key_schedule schedule = scheduleOf(key_);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kKeyLength) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, bytes.data() + offset, kKeyLength);
        DES_ecb_encrypt(&in, &out, &schedule, DES_DECRYPT);
        std::memcpy(bytes.data() + offset, out, kKeyLength);
    }
    const auto padding = static_cast<unsigned char>(bytes.back());
    // The range check comes first because the loop and the resize subtract this count from the
    // size, which is at least 8.
    if (padding == 0 || padding > kKeyLength) return std::nullopt;
    for (std::size_t i = bytes.size() - padding; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != padding) return std::nullopt;
    }
    bytes.resize(bytes.size() - padding);
    // A block of nothing but padding leaves no bytes and comes back as an empty string, not as
    // nullopt.
    return fromGB18030(bytes);
}

}  // namespace standin

#pragma GCC diagnostic pop

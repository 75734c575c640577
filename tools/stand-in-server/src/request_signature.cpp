/*
 * Builds and checks the MD5 signature of a request's pairs. verify looks up the sent "_s", has
 * expected recompute the signature from signingText with the key appended, and compares the two.
 * Nothing is kept between calls.
 */
#include "request_signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <vector>

#include "utf8.h"

namespace standin {

namespace {

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace

std::string RequestSignature::signingText(const std::map<std::string, std::string>& values) {
    std::vector<std::pair<std::u16string, const std::pair<const std::string, std::string>*>> pairs;
    for (const auto& pair : values) {
        if (pair.first != "_s") pairs.emplace_back(toUtf16(pair.first), &pair);
    }
    // The map orders keys by their UTF-8 bytes, which differs from UTF-16 order once surrogates
    // appear: U+FF5E comes before U+1F600 as bytes, but after it as units (0xFF5E against 0xD83D).
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [units, pair] : pairs) {
        if (!text.empty()) text += '&';
        text += pair->first + "=" + pair->second;
    }
    return text;
}

std::string RequestSignature::expected(const std::map<std::string, std::string>& values,
                                       const std::string& key) {
    return md5Hex(signingText(values) + key);
}

bool RequestSignature::verify(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto sent = values.find("_s");
    if (sent == values.end()) return false;
    const std::string want = expected(values, key);
    // CRYPTO_memcmp reads want.size() bytes from both sides, so the lengths must match first. Its
    // running time doesn't depend on where the texts differ.
    return sent->second.size() == want.size() &&
           CRYPTO_memcmp(sent->second.data(), want.data(), want.size()) == 0;
}

}  // namespace standin

#include "kit/foundation/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

#include "kit/foundation/blocking_call.h"
#include "kit/foundation/encoding.h"

namespace kit {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        // Only an OpenSSL build without MD5 gets here; a wrong digest would
        // silently break every signature, so refuse loudly.
        throw std::runtime_error("MD5 is not available");
    }
    return hexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string pbkdf2Sha256(std::string_view secret, std::string_view salt, int iterations, std::size_t length,
                         const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::KeyDerivation, "PBKDF2", caller);
    std::string derived(length, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(length),
                          reinterpret_cast<unsigned char*>(derived.data())) != 1) {
        throw std::runtime_error("PBKDF2-HMAC-SHA256 is not available");
    }
    return derived;
}

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system has no cryptographic random source");
    }
    return bytes;
}

bool sameSecret(std::string_view a, std::string_view b) {
    // The lengths of what is compared here (hashes of one size) are no secret.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void wipe(std::string& secret) {
    // The whole capacity: a text that shrank keeps its old bytes past its end.
    secret.resize(secret.capacity());
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace kit

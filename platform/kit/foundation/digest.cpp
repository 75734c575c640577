#include "kit/foundation/digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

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

}  // namespace kit

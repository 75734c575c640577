#include "net/server_settings.h"

#include <stdexcept>

#include "common/encrypt_des.h"
#include "kit/foundation/bundle.h"

namespace mw {

std::string serverBaseAddress() {
    return kit::Bundle::main().setting("serverBaseAddress");
}

std::string signingKey() {
    return kit::Bundle::main().setting("signingKey");
}

}  // namespace mw

namespace mw {

void requireKeySettings() {
    if (signingKey().empty()) {
        throw std::runtime_error("the \"signingKey\" setting is missing (resources/settings.json or " +
                                 kit::Bundle::environmentName("signingKey") + ")");
    }
    if (cipherKey().size() < kCipherKeyLength) {
        throw std::runtime_error("the \"cipherKey\" setting is missing or shorter than " +
                                 std::to_string(kCipherKeyLength) + " bytes (resources/settings.json or " +
                                 kit::Bundle::environmentName("cipherKey") + ")");
    }
}

}  // namespace mw

/*
 * Reads the connection settings from the main bundle on each call, keeping no copy here, and
 * checks them as a group. The check stops at the first setting that fails, so with several wrong,
 * each run names just one.
 */
#include "net/server_settings.h"

#include <stdexcept>

#include "common/encrypt_des.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/url_check.h"

namespace mw {

std::string serverBaseAddress() {
    return kit::Bundle::main().setting("serverBaseAddress");
}

std::string signingKey() {
    return kit::Bundle::main().setting("signingKey");
}

void requireKeySettings() {
    if (signingKey().empty()) {
        throw std::runtime_error("the \"signingKey\" setting is missing (resources/settings.json or " +
                                 kit::Bundle::environmentName("signingKey") + ")");
    }
    // An empty key fails here too, and a longer one passes. The message gives the required length
    // but not the key, so the key stays out of whatever prints the exception.
    if (cipherKey().size() < kCipherKeyLength) {
        throw std::runtime_error("the \"cipherKey\" setting is missing or shorter than " +
                                 std::to_string(kCipherKeyLength) + " bytes (resources/settings.json or " +
                                 kit::Bundle::environmentName("cipherKey") + ")");
    }
    // An address added to kAddressSettings is checked here with no other change.
    for (const char* setting : kAddressSettings) {
        const std::string address = kit::Bundle::main().setting(setting);
        if (kit::isSafeAddress(address)) continue;
        throw std::runtime_error(std::string("the \"") + setting + "\" setting (\"" + address +
                                 "\") is not an https address: only this machine may be reached over plain "
                                 "http (resources/settings.json or " +
                                 kit::Bundle::environmentName(setting) + ")");
    }
}

}  // namespace mw

#pragma once

#include <string>

namespace mw {

// The path every business operation is sent to.
inline constexpr const char* kServicePath = "app/services";
// The path of the server's clock.
inline constexpr const char* kServerTimePath = "getDateTime";

// The server's base address ("http://host", no trailing "/"), from the
// application settings ("serverBaseAddress").
std::string serverBaseAddress();
// The key every signed request is signed with ("signingKey" of the settings).
std::string signingKey();

// The settings that carry traffic: the service, the payment gateway and the
// news portal.
inline constexpr const char* kAddressSettings[] = {"serverBaseAddress", "paymentGatewayAddress",
                                                   "newsPortalAddress"};

// Checked once at start-up: without a signing key no request is accepted,
// without a whole cipher key no password could be sent safely, and over
// plain http to another host the login and the deal password would cross the
// network in the clear, so the client refuses to start rather than run
// broken. Throws std::runtime_error naming the setting.
void requireKeySettings();

}  // namespace mw

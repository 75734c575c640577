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

}  // namespace mw

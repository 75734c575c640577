#pragma once

#include <optional>
#include <string_view>

namespace mw {

// The time a request was signed with ("_t"), as what settles a change needs
// it: whose clock gave it, and the device's own beside it.
struct SigningClock {
    // Seconds since 1970: the server's time, or, where the server gave none
    // in time, the device's, which the signature then carries.
    double seconds = 0;
    bool fromServer = false;
    // The device's clock as it signed.
    double deviceSeconds = 0;
};

// The server's time of day as it writes it ("2024-05-06 07:08:09", GMT+8),
// taken only in that exact shape; nothing for any other text, whatever its
// length.
std::optional<double> serverTimeSeconds(std::string_view text);

}  // namespace mw

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kit/foundation/call_site.h"

namespace kit {

// The MD5 digest (RFC 1321) of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

// PBKDF2 with HMAC-SHA-256 (RFC 8018): `length` bytes derived from a secret and
// its salt with `iterations` rounds, for keeping a short secret only as a slow
// hash.
// Slow on purpose: a blocking call (blocking_call.h) asked for by `caller`.
std::string pbkdf2Sha256(std::string_view secret, std::string_view salt, int iterations, std::size_t length,
                         const CallSite& caller = CallSite::current());

// `count` bytes from the system's cryptographic random source; throws when it
// has none, since a key or salt made without it would be guessable.
std::string randomBytes(std::size_t count);

// Whether two secrets are equal, taking the same time wherever they differ.
bool sameSecret(std::string_view a, std::string_view b);

// Overwrites the text's bytes before it is freed or reused.
void wipe(std::string& secret);

}  // namespace kit

#pragma once

#include <string_view>

namespace kit {

// Whether `text` forms an address the way the platform's address type reads
// one: nothing but the ASCII characters an address may carry (letters,
// digits and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; =) and "%" followed by
// two hexadecimal digits. A blank, a non-ASCII character, a quote, a brace or
// a bare "%" forms none, and neither does the empty text; such a text gives a
// request without an address, so a web view given it stays blank.
bool isAddressText(std::string_view text);

// Whether `address` ("scheme://host[:port]...") may carry the client's
// traffic: https with a host, or http to this machine (127.0.0.0/8, ::1,
// localhost), where the stand-in server runs and nothing crosses a network.
// Anything a parser could read as another host (a user part, a backslash, an
// odd port, a shortened or hexadecimal address) is not taken as this machine.
bool isSafeAddress(std::string_view address);

// Whether the client's own service ("serverBaseAddress") is https, so that
// what its server names is held to safe addresses too. Main loop only.
bool safeAddressesRequired();

// Whether the client may load or open `address`, one that a server named:
// any while the client's own service ("serverBaseAddress") is plain http,
// which only the stand-in on this machine may be; once the service is https,
// a web address (http or https, in whatever form, or one with no scheme,
// which a fetcher reads as it guesses) only when it is a safe one, so that a
// page or picture the server names cannot take the user off TLS. Other
// schemes are not this rule's to judge and pass. Main loop only.
bool mayLoadAddress(std::string_view address);

}  // namespace kit

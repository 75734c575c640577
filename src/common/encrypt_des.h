#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mw {

// The key every caller passes to the wire cipher: the "cipherKey" setting.
std::string cipherKey();

// The bytes of key the cipher uses; a shorter key is refused.
inline constexpr std::size_t kCipherKeyLength = 8;

// The wire cipher the server expects for passwords, answers and gesture codes.
// Despite the names it is single DES, ECB, PKCS#7 padding, under the first 8
// bytes of the key (the rest of the key has no effect); the text travels as
// GB18030 bytes and the cipher text as upper-case hexadecimal. DES is weak,
// but it is what the server speaks.
namespace encryptDES {

// 16 × (n / 8 + 1) hexadecimal digits for n GB18030 bytes. Text that cannot
// be encoded is enciphered as the empty text (one block of padding). A key
// shorter than 8 bytes is refused: the answer is the empty text, never a
// cipher text under a guessable key.
std::string encrypt3DES(std::string_view plain, std::string_view key);
// `bytes` padded to whole blocks as PKCS#7 pads them (1 to 8 bytes, each the
// count), in a buffer made at its padded size before anything is written to
// it: appending to a full one would move the password to a new buffer and
// free the old one with the password still in it.
std::string padded(std::string_view bytes);
// The text back from a cipher text made by encrypt3DES under the same key;
// anything else (not hexadecimal, not whole blocks, bad padding, bytes that
// are not GB18030, a key shorter than 8 bytes) gives the empty text.
std::string decrypt3DES(std::string_view cipherHex, std::string_view key);

}  // namespace encryptDES
}  // namespace mw

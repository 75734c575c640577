#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// The cipher the client puts passwords through before they travel: single
// DES, ECB, PKCS#7 padding, under the first 8 bytes of the key, over the
// text's GB18030 bytes, written as upper-case hexadecimal. The server keeps
// no passwords in the clear on the wire side: it compares cipher texts.
class WireCipher {
  public:
    static constexpr std::size_t kKeyLength = 8;

    // Throws std::invalid_argument for a key shorter than 8 bytes.
    explicit WireCipher(std::string_view key);

    std::string encrypt(std::string_view utf8) const;
    // The text back from a cipher text in either letter case; nullopt when it
    // is not whole hexadecimal blocks, its padding is wrong or its bytes are
    // not GB18030 text.
    std::optional<std::string> decrypt(std::string_view hex) const;

  private:
    std::string key_;
};

}  // namespace standin

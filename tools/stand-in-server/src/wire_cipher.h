#pragma once

#include <cstddef>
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

  private:
    std::string key_;
};

}  // namespace standin

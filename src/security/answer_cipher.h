#pragma once

#include <string>

#include "common/encrypt_des.h"

namespace mw {

// A safe-question answer travels only as cipher text; a field left without
// text sends the empty text.
inline std::string cipherOf(const std::string& answer) {
    return answer.empty() ? std::string() : encryptDES::encrypt3DES(answer, cipherKey());
}

}  // namespace mw

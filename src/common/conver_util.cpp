/*
 * Converts between raw bytes and their hexadecimal or Base64 text. Plain encoding is left to kit,
 * while the two hexadecimal readers are written out here because they treat characters that are no
 * digits differently.
 */
#include "common/conver_util.h"

#include <cctype>
#include <cstring>

#include "kit/foundation/encoding.h"

namespace mw {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Marks a character that is no digit; hexStrToNSData ends the pair there.
    return -1;
}

}  // namespace

std::string ConverUtil::NSDataToHexString(std::string_view bytes) {
    return kit::hexUpper(bytes);
}

std::string ConverUtil::hexStrToNSData(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int value = 0;
        for (const char c : hex.substr(i, 2)) {
            const int digit = hexDigit(c);
            if (digit < 0) {
                // Leaves only the inner loop, so the pair still yields a byte: "4G" gives 4 and
                // "G4" gives 0.
                break;
            }
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    return bytes;
}

std::string ConverUtil::base64Encoding(std::string_view bytes) {
    constexpr std::size_t groupsPerLine = 15;
    std::string out;
    const std::size_t wholeGroups = bytes.size() / 3;
    for (std::size_t group = 0; group < wholeGroups; ++group) {
        out += kit::base64Encode(bytes.substr(group * 3, 3));
        // Fifteen groups of four characters make 60, so 45 bytes give 60 characters and a closing
        // space.
        if ((group + 1) % groupsPerLine == 0) {
            out.push_back(' ');
        }
    }
    // Takes the last one or two bytes, or an empty piece when the size is a multiple of three.
    out += kit::base64Encode(bytes.substr(wholeGroups * 3));
    return out;
}

std::string ConverUtil::parseByte2HexString(const char* bytes) {
    return bytes == nullptr ? std::string() : kit::hexLower(std::string_view(bytes, std::strlen(bytes)));
}

std::string ConverUtil::parseByteArray2HexString(const char* bytes) {
    return bytes == nullptr ? std::string() : kit::hexUpper(std::string_view(bytes, std::strlen(bytes)));
}

std::string ConverUtil::parseHexToByteArray(std::string_view hex) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        // No character is refused: "G" is 71 and counts as -16, so "G1" gives -255, which the mask
        // below turns into 1.
        return static_cast<int>(static_cast<unsigned char>(c)) - 87;
    };
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>((value(hex[i]) * 16 + value(hex[i + 1])) & 0xFF));
    }
    return bytes;
}

}  // namespace mw

#pragma once

#include <string>
#include <string_view>

namespace mw {

// Byte and text conversions. Bytes are held in std::string.
class ConverUtil {
  public:
    // Upper-case hexadecimal, two digits per byte; no bytes give "".
    static std::string NSDataToHexString(std::string_view bytes);
    // Each whole pair of characters read as a hexadecimal number (either case);
    // a last single character is ignored. A pair that is not hexadecimal reads
    // like strtoul on the pair: its leading hexadecimal digits, or 0.
    static std::string hexStrToNSData(std::string_view hex);
    // Standard Base64 with one space after every 60 characters of whole
    // three-byte groups (also at the end); the padded final group never gets one.
    static std::string base64Encoding(std::string_view bytes);
    // The bytes up to the first zero byte in hexadecimal, lower or upper case;
    // a missing byte string gives "".
    static std::string parseByte2HexString(const char* bytes);
    static std::string parseByteArray2HexString(const char* bytes);
    // Two characters per byte; a digit counts its value, "A"-"F" 10-15, any
    // other character its code minus 87 (so "a"-"f" are 10-15), kept to 8 bits.
    // A last single character is ignored.
    static std::string parseHexToByteArray(std::string_view hex);
};

}  // namespace mw

/*
 * Turns bytes into text forms and back: percent-escapes, hexadecimal, Base64, and GB18030 from and
 * to UTF-8. The first three work byte by byte with small tables and shifts, so a multi-byte
 * character is simply several bytes to them. The GB18030 pair opens two ICU converters per call
 * and runs both directions through one shared loop. Hexadecimal, Base64 and GB18030 decoding give
 * up at the first bad input instead of returning a partial result.
 */
#include "kit/foundation/encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <memory>
#include <string>

namespace kit {

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The -1 has to be tested before two digits are combined; both decoders below do so.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string hex(std::string_view bytes, const char* digits) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // Plain char may be signed: without the cast a byte such as 0xE4 could be negative and
        // index before the table. As unsigned it splits into 14 and 4, "e4".
        const auto c = static_cast<unsigned char>(byte);
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0x0F]);
    }
    return out;
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Converts through ICU's pivot; nullopt at the first sequence either side
// cannot map, so a failure is never mistaken for text.
std::optional<std::string> transcode(UConverter* target, UConverter* source, std::string_view input) {
    std::string out;
    std::array<UChar, 1024> pivot{};
    // These two pointers mark UTF-16 units already read from the source but not yet written out.
    // They live outside the loop because a full output buffer can leave units waiting here for the
    // next round.
    UChar* pivotSource = pivot.data();
    UChar* pivotTarget = pivot.data();
    const char* in = input.data();
    const char* inEnd = input.data() + input.size();
    std::array<char, 4096> buffer{};
    bool flushed = false;
    bool reset = true;
    while (!flushed) {
        char* outPtr = buffer.data();
        // Fresh on each round, since ICU functions do nothing when handed a status that already
        // holds a failure.
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(target, source, &outPtr, buffer.data() + buffer.size(), &in, inEnd, pivot.data(),
                       &pivotSource, &pivotTarget, pivot.data() + pivot.size(), reset, true, &status);
        // Only the first round resets the converters; a later reset would drop the state of a
        // conversion still under way.
        reset = false;
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        // A full buffer is no failure: `in` and the pivot pointers remember where to go on. The
        // flush argument is true on every round because the whole input is already present, so a
        // character cut off at its end counts as an error.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            continue;
        }
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        flushed = true;
    }
    return out;
}

Converter openStrict(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // By default ICU puts a substitute character where it cannot convert. The STOP callbacks turn
    // that into an error status, which transcode relies on to answer nullopt.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

}  // namespace

std::string percentEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            out.push_back(byte);
        } else {
            out.push_back('%');
            out.push_back(kUpperDigits[c >> 4]);
            out.push_back(kUpperDigits[c & 0x0F]);
        }
    }
    return out;
}

std::string percentUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%41" gives 4 * 16 + 1 = 65, "A". The skip of 2 plus the loop's own step passes all
        // three characters, and output is not scanned again, so "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string hexUpper(std::string_view bytes) {
    return hex(bytes, kUpperDigits);
}

std::string hexLower(std::string_view bytes) {
    return hex(bytes, kLowerDigits);
}

std::optional<std::string> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, read as four groups of six: "Man" is 0x4D616E, groups 19, 22,
        // 5 and 46, "TWFu".
        const uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kBase64Alphabet[(n >> 18) & 63]);
        out.push_back(kBase64Alphabet[(n >> 12) & 63]);
        out.push_back(kBase64Alphabet[(n >> 6) & 63]);
        out.push_back(kBase64Alphabet[n & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: a lone "M" is 0x4D0000, groups 19 and 16, "TQ==".
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out.push_back(kBase64Alphabet[(n >> 18) & 63]);
        out.push_back(kBase64Alphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::size_t padding = 0;
    while (padding < 2 && !text.empty() && text.back() == '=') {
        text.remove_suffix(1);
        ++padding;
    }
    // A remainder of one character carries six bits, too few for a byte. Padding, when present,
    // must complete a group of four: "TQ" and "TQ==" pass, "TQ=" does not.
    if (text.size() % 4 == 1 || (padding > 0 && (text.size() + padding) % 4 != 0)) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        // The search covers exactly 64 characters, which keeps the array's closing NUL from
        // matching a NUL in the input. A third "=" also fails here.
        const char* found = std::char_traits<char>::find(kBase64Alphabet, 64, c);
        if (found == nullptr) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(found - kBase64Alphabet);
        bits += 6;
        // For "TQ" the buffer holds 19 * 64 + 16 = 1232 in 12 bits; shifting out 4 gives 77, "M",
        // and the 4 bits left over are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string toGB18030(std::string_view utf8) {
    Converter source = openStrict("UTF-8");
    Converter target = openStrict("GB18030");
    if (!source || !target) {
        return {};
    }
    // Empty input gives the same empty answer as a failure, so a caller that must tell them apart
    // has to look at its input.
    return transcode(target.get(), source.get(), utf8).value_or(std::string());
}

std::optional<std::string> fromGB18030(std::string_view bytes) {
    Converter source = openStrict("GB18030");
    Converter target = openStrict("UTF-8");
    if (!source || !target) {
        return std::nullopt;
    }
    return transcode(target.get(), source.get(), bytes);
}

}  // namespace kit

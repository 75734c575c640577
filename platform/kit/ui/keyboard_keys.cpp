/*
 * Filters typed text down to the characters a given phone keyboard could have produced, one test
 * per character.
 */
#include "kit/ui/keyboard_keys.h"

#include "kit/foundation/text.h"

namespace kit {

bool keyboardHasKey(KeyboardType kind, char32_t character) {
    const bool digit = character >= U'0' && character <= U'9';
    switch (kind) {
        case KeyboardType::NumberPad:
            return digit;
        case KeyboardType::DecimalPad:
            return digit || character == U'.';
        case KeyboardType::PhonePad:
            return digit || character == U'+' || character == U'*' || character == U'#';
        default:
            return true;
    }
}

std::string keyboardKeysOf(KeyboardType kind, std::string_view typed) {
    std::u32string kept;
    // Goes by whole code points, not bytes, so a character of several bytes is kept or dropped
    // whole. From "1a.5" a decimal pad keeps "1.5" and a number pad "15".
    for (const char32_t c : text::toUtf32(std::string(typed))) {
        if (keyboardHasKey(kind, c)) kept.push_back(c);
    }
    return text::fromUtf32(kept);
}

}  // namespace kit

/*
 * Checks which typed characters the keyboard kinds let through, first by filtering whole strings
 * through keyboardKeysOf and then by asking keyboardHasKey about single characters.
 */
#include "kit/ui/keyboard_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace keyboard_keys_test {
namespace {

using kit::KeyboardType;

TEST(KeyboardKeys, EachPadKeepsOnlyTheKeysItHas) {
    struct Case {
        KeyboardType kind;
        std::string typed;
        std::string kept;
    };
    // The decimal pad keeps the point but not the comma, so "1,5.0x" becomes "15.0".
    const Case cases[] = {
        {KeyboardType::NumberPad, "12ab3.4", "1234"},
        {KeyboardType::NumberPad, "abc", ""},
        {KeyboardType::DecimalPad, "1,5.0x", "15.0"},
        {KeyboardType::PhonePad, "+86 138-0*#", "+861380*#"},
        {KeyboardType::Default, "李a1.?", "李a1.?"},
        {KeyboardType::EmailAddress, "a@b.cn", "a@b.cn"},
        {KeyboardType::NumbersAndPunctuation, "1,5.a", "1,5.a"},
    };
    for (const auto& c : cases) {
        // The typed text is printed on failure to tell the rows apart.
        EXPECT_EQ(kit::keyboardKeysOf(c.kind, c.typed), c.kept) << c.typed;
    }
}

TEST(KeyboardKeys, FullWidthDigitsAreNotOnTheNumberPad) {
    EXPECT_FALSE(kit::keyboardHasKey(KeyboardType::NumberPad, U'１'));
    EXPECT_TRUE(kit::keyboardHasKey(KeyboardType::Default, U'１'));
}

}  // namespace
}  // namespace keyboard_keys_test

#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kit/testing/driver.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/keyboard_keys.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/view.h"

namespace mw::testing {

// Empties the field as a user does, with the delete key until nothing is
// left; false when a press is refused or text stays.
[[nodiscard]] inline bool clearText(kit::testing::Driver& driver,
                                    const std::shared_ptr<kit::TextField>& field) {
    if (!field) return false;
    for (std::size_t presses = field->text().size(); presses > 0 && !field->text().empty(); --presses) {
        if (!driver.deleteBackward(field)) return false;
    }
    return field->text().empty();
}

[[nodiscard]] inline bool clearText(kit::testing::Driver& driver,
                                    const std::shared_ptr<kit::TextView>& textView) {
    if (!textView) return false;
    for (std::size_t presses = textView->text().size(); presses > 0 && !textView->text().empty(); --presses) {
        if (!driver.deleteBackward(textView)) return false;
    }
    return textView->text().empty();
}

// Replaces the field's text as a user does: emptied, then typed. Text with a
// character the field's keyboard has no key for (a blank on a number pad)
// can only be pasted, so it goes in whole as a paste.
[[nodiscard]] inline bool enterText(kit::testing::Driver& driver,
                                    const std::shared_ptr<kit::TextField>& field, const std::string& text) {
    if (!clearText(driver, field)) return false;
    if (text.empty()) return true;
    const bool typeable = kit::keyboardKeysOf(field->keyboardType, text) == text;
    return typeable ? driver.type(field, text) : driver.paste(field, text);
}

// Puts the keyboard away as a user does before touching what it covers: the
// return key of the text field that has it. False when no text field has it,
// or its return key is refused or leaves the keyboard up.
[[nodiscard]] inline bool putKeyboardAway(kit::testing::Driver& driver) {
    auto field = std::dynamic_pointer_cast<kit::TextField>(kit::View::currentFirstResponder());
    if (!field || !driver.pressReturn(field)) return false;
    return !field->isFirstResponder();
}

// The same where a keyboard shows; true when none does.
[[nodiscard]] inline bool putAnyKeyboardAway(kit::testing::Driver& driver) {
    return !kit::Keyboard::isVisible() || putKeyboardAway(driver);
}

// The keyboard's keys: they go to whatever text input has the focus, as a
// person's typing does. False when nothing has the keyboard.
[[nodiscard]] inline bool typeIntoFocus(kit::testing::Driver& driver, const std::string& text) {
    const auto focus = kit::View::currentFirstResponder();
    if (auto textView = std::dynamic_pointer_cast<kit::TextView>(focus)) return driver.type(textView, text);
    if (auto field = std::dynamic_pointer_cast<kit::TextField>(focus)) return driver.type(field, text);
    return false;
}

// A finger on the input, then the keys: false unless the tap went through,
// gave that input the keyboard and it took the text.
[[nodiscard]] inline bool tapAndType(kit::testing::Driver& driver, const std::shared_ptr<kit::View>& input,
                                     const std::string& text) {
    if (!driver.tap(input) || kit::View::currentFirstResponder() != input) return false;
    return typeIntoFocus(driver, text);
}

}  // namespace mw::testing
